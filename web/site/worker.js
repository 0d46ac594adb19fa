'use strict';
// The core lives in this worker rather than on the page: the font faces are
// lazy files of the module's file system, fetched by synchronous requests the
// moment the core opens one, and browsers allow those only off the main
// thread. The page talks to it with messages {id, op, args}; every answer is
// {id, ok, value} or {id, ok: false, error}, in the order the calls came, so a
// render sent after a set always draws what the set changed.
const bootAt = performance.timeOrigin + performance.now();

// The module's code and the font list are fetched and compiled while the
// loader script below is still arriving (importScripts waits for it).
const compiled = WebAssembly.compileStreaming(fetch('orvex.wasm')).catch(async () => {
  const r = await fetch('orvex.wasm');
  if (!r.ok) throw new Error('Не удалось загрузить orvex.wasm (' + r.status + ')');
  return WebAssembly.compile(await r.arrayBuffer());
});
const fontIndex = fetch('fonts/fonts.index').then((r) => {
  if (!r.ok) throw new Error('Не удалось загрузить список шрифтов (' + r.status + ')');
  return r.text();
});
compiled.catch(() => {});
fontIndex.catch(() => {});

importScripts('orvex.js');
const scriptAt = performance.timeOrigin + performance.now();
let moduleAt = 0;  // when the module was ready (the page's timings show the three)

let M = null;  // the module, once started
let C = null;  // its C calls

const started = start();

async function start() {
  // The loader would never settle if instantiation failed; the race says why.
  let failed;
  const failure = new Promise((resolve, reject) => { failed = reject; });
  const mod = await Promise.race([createOrvex({
    instantiateWasm(imports, receive) {
      compiled.then((m) => WebAssembly.instantiate(m, imports)).then((instance) => receive(instance)).catch(failed);
      return {};
    },
  }), failure]);
  const index = await fontIndex;
  moduleAt = performance.timeOrigin + performance.now();
  const fs = mod.FS;
  for (const dir of ['/fonts', '/tmp']) {
    try { fs.mkdir(dir); } catch (e) { /* already there */ }
  }
  fs.writeFile('/fonts/fonts.index', index);
  for (const line of index.split('\n')) {
    const name = line.split('\t')[0].trim();
    if (name) fs.createLazyFile('/fonts', name, 'fonts/' + name, true, false);
  }
  M = mod;
  const w = (name, ret, args) => mod.cwrap(name, ret, args);
  C = {
    fields: w('orvex_fields', 'string', []),
    error: w('orvex_error', 'string', []),
    warnings: w('orvex_warnings', 'string', []),
    data: mod._orvex_result_data,
    size: mod._orvex_result_size,
    width: mod._orvex_result_width,
    height: mod._orvex_result_height,
    newDesign: mod._orvex_new,
    openRvx: mod._orvex_open_rvx,
    saveRvx: mod._orvex_save_rvx,
    dump: w('orvex_dump', 'string', []),
    get: w('orvex_get', 'string', ['string']),
    set: w('orvex_set', 'number', ['string', 'string']),
    thumbnail: mod._orvex_thumbnail_rgba,
    thumbMove: mod._orvex_thumbnail_move,
    thumbUp: mod._orvex_thumbnail_up,
    render: mod._orvex_render_rgba,
    sealCreate: mod._orvex_seal_create,
    sealSeed: mod._orvex_seal_seed,
    sealApply: w('orvex_seal_apply', 'number', ['string', 'number', 'number']),
    sealUndo: mod._orvex_seal_undo,
    sealRedo: mod._orvex_seal_redo,
    canUndo: mod._orvex_seal_can_undo,
    canRedo: mod._orvex_seal_can_redo,
    sealRgba: mod._orvex_seal_rgba,
    sealFile: w('orvex_seal_file', 'number', ['string']),
  };
}

class CoreError extends Error {}

// A call that answers 0/1: a 1 becomes the core's message.
function check(code) {
  if (code !== 0) throw new CoreError(C.error() || 'Ошибка');
}

// The result bytes, copied out of the module's memory (which may move as it
// grows) into a buffer of their own that can be handed to the page.
function resultBytes() {
  const p = C.data(), n = C.size();
  return M.HEAPU8.slice(p, p + n);
}

function resultPixels() {
  const width = C.width(), height = C.height();
  const bytes = resultBytes();
  return { value: { width, height, buffer: bytes.buffer }, transfer: [bytes.buffer] };
}

// The seal bitmap is drawn here, straight from the module's memory, onto the
// page's canvas handed over as an OffscreenCanvas: a 2800 px seal is 31 MB of
// RGBA, and copying it out and across to the page cost more than making it.
// Without such a canvas the pixels go to the page as a buffer.
let sealCanvas = null, sealContext = null;

function sealState(withPixels) {
  const state = { canUndo: C.canUndo() === 1, canRedo: C.canRedo() === 1, width: 0, height: 0, buffer: null, timing: {} };
  if (!withPixels) return { value: state };
  const t0 = performance.now();
  check(C.sealRgba());
  const t1 = performance.now();
  state.timing.rgba = t1 - t0;
  state.width = C.width();
  state.height = C.height();
  if (!sealCanvas || state.width === 0) {
    const px = resultPixels();
    Object.assign(state, px.value);
    state.timing.copy = performance.now() - t1;
    return { value: state, transfer: px.transfer };
  }
  if (sealCanvas.width !== state.width || sealCanvas.height !== state.height) {
    sealCanvas.width = state.width;
    sealCanvas.height = state.height;
  }
  const pixels = new Uint8ClampedArray(M.HEAPU8.buffer, C.data(), state.width * state.height * 4);
  sealContext.putImageData(new ImageData(pixels, state.width, state.height), 0, 0);
  state.drawn = true;
  state.timing.draw = performance.now() - t1;
  return { value: state };
}

const ops = {
  init(seed) {
    C.sealSeed(seed >>> 0);
    return { value: { fields: JSON.parse(C.fields()), dump: JSON.parse(C.dump()),
      boot: { bootAt, scriptAt, moduleAt } } };
  },
  dump() { return { value: JSON.parse(C.dump()) }; },
  get(key) {
    const text = C.get(key);
    if (text === '') throw new CoreError(C.error());
    return { value: JSON.parse(text) };
  },
  // A failed set is an ordinary answer, not an exception: the page shows the
  // message beside the field and keeps what was typed.
  set(key, text) {
    return { value: C.set(key, text) === 0 ? null : (C.error() || 'Ошибка') };
  },
  // A picture set is { error } or { note }: what the import says of a
  // picture it brought down to the size a design file holds.
  picture(key, bytes) {
    const path = '/tmp/pic';
    M.FS.writeFile(path, new Uint8Array(bytes));
    try {
      return { value: C.set(key, '@' + path) === 0 ? { note: C.warnings() } : { error: C.error() || 'Ошибка' } };
    } finally {
      M.FS.unlink(path);
    }
  },
  render(side, preview) {
    const t0 = performance.now();
    check(C.render(side, preview ? 1 : 0));
    const answer = resultPixels();
    answer.value.ms = performance.now() - t0;
    return answer;
  },
  thumbnail() {
    check(C.thumbnail());
    return resultPixels();
  },
  thumbMove(x, y) {
    check(C.thumbMove(x, y));
    return ops.thumbnail();
  },
  thumbUp(right, x, y) {
    check(C.thumbUp(right ? 1 : 0, x, y));
    return ops.thumbnail();
  },
  newDesign() {
    check(C.newDesign());
    return { value: JSON.parse(C.dump()) };
  },
  openRvx(bytes) {
    const data = new Uint8Array(bytes);
    const p = M._malloc(Math.max(1, data.length));
    try {
      M.HEAPU8.set(data, p);
      check(C.openRvx(p, data.length));
    } finally {
      M._free(p);
    }
    return { value: { warnings: C.warnings(), dump: JSON.parse(C.dump()) } };
  },
  saveRvx() {
    check(C.saveRvx());
    const bytes = resultBytes();
    return { value: bytes.buffer, transfer: [bytes.buffer] };
  },
  sealCanvas(canvas) {
    sealCanvas = canvas;
    sealContext = canvas.getContext('2d', { alpha: false });
    return { value: true };
  },
  sealState() { return sealState(true); },
  sealCreate() {
    const t0 = performance.now();
    check(C.sealCreate());
    const made = performance.now() - t0;
    const answer = sealState(true);
    answer.value.timing.create = made;
    return answer;
  },
  sealApply(op, a, b) {
    check(C.sealApply(op, a | 0, b | 0));
    return sealState(true);
  },
  sealUndo() {
    C.sealUndo();
    return sealState(true);
  },
  sealRedo() {
    C.sealRedo();
    return sealState(true);
  },
  // Memory the module has never written to costs a page fault per page on
  // first use, and a 2800 px seal with its undo copy and its RGBA pixels
  // needs some 120 MB of it: made at "Создать", that was more than half of
  // its time. The page asks for it in small steps while nothing else is
  // waiting; once written and freed it stays with the module for the
  // allocator to hand out again.
  prepare(step, steps, total) {
    if (step === 0) prepared = M._malloc(total);
    if (!prepared) return { value: false };
    const size = Math.ceil(total / steps);
    const from = prepared + step * size;
    M.HEAPU8.fill(0, from, Math.min(prepared + total, from + size));
    if (step === steps - 1) {
      M._free(prepared);
      prepared = 0;
    }
    return { value: true };
  },
  sealFile(kind) {
    check(C.sealFile(kind));
    const bytes = resultBytes();
    return { value: bytes.buffer, transfer: [bytes.buffer] };
  },
};

let prepared = 0;  // the block being written by prepare
let dead = null;  // the module's abort: nothing more can be asked of it

const serve = async (e) => {
  const { id, op, args } = e.data;
  try {
    await started;
    if (dead) throw new Error(dead);
    const fn = ops[op];
    if (!fn) throw new Error('Неизвестная операция: ' + op);
    const t0 = performance.now();
    const { value, transfer } = fn(...(args || []));
    self.postMessage({ id, ok: true, value, ms: performance.now() - t0 }, transfer || []);
  } catch (err) {
    const known = err instanceof CoreError;
    if (!known && err instanceof WebAssembly.RuntimeError) {
      dead = 'Модуль остановился с ошибкой (' + err.message + '); перезагрузите страницу';
    }
    self.postMessage({ id, ok: false, error: dead || (err && err.message) || String(err), core: known });
  }
};

self.onmessage = serve;
