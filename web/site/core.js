// The page's side of the worker that runs the core: calls become promises,
// answered in the order they were made. A rejected promise carries the core's
// own message (or the worker's, if the module itself failed).

export class CoreError extends Error {}

export class Core {
  constructor(url, started = null) {
    this.worker = started || new Worker(url);
    this.next = 1;
    this.pending = new Map();
    this.worker.onmessage = (e) => this.answer(e.data);
    this.worker.onerror = (e) => {
      e.preventDefault();
      this.failAll(e.message || 'Не удалось запустить модуль');
    };
  }

  // call(op, ...args): the worker's answer; buffers among the arguments are
  // handed over, not copied.
  call(op, ...args) {
    const id = this.next++;
    const transfer = args.filter((a) => a instanceof ArrayBuffer ||
      (typeof OffscreenCanvas !== 'undefined' && a instanceof OffscreenCanvas));
    return new Promise((resolve, reject) => {
      this.pending.set(id, { resolve, reject, op });
      this.worker.postMessage({ id, op, args }, transfer);
    });
  }

  answer({ id, ok, value, error, ms }) {
    const p = this.pending.get(id);
    if (!p) return;
    this.pending.delete(id);
    if (ok) {
      this.lastMs = ms;
      p.resolve(value);
    } else {
      p.reject(new CoreError(error));
    }
  }

  failAll(message) {
    for (const p of this.pending.values()) p.reject(new CoreError(message));
    this.pending.clear();
  }
}
