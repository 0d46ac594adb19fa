// The page: the core in a worker, the form made from its field table, the
// live preview, the seal bitmap with its tools, and files in and out.
import { Core } from './core.js';
import { DesignForm } from './form.js';
import { russianMessage } from './notation.js';

const PREVIEW_SIDE = 500;
const $ = (id) => document.getElementById(id);

let core;
try {
  core = new Core('worker.js', window.orvexWorker);
} catch (e) {
  // Opened as a file: workers need the page served over http.
  core = { pending: new Map(), call: () => Promise.reject(new Error('страницу нужно открыть через веб-сервер, не как файл')) };
}
const timings = { start: performance.now(), firstPreview: null, lastEdit: null, lastCreate: null };
let lastActivity = 0;  // when the latest edit asked for a preview

let resolveReady, rejectReady;
window.orvexReady = new Promise((res, rej) => { resolveReady = res; rejectReady = rej; });
window.orvexReady.catch(() => {});

// --- messages ---------------------------------------------------------------

function message(text, kind = 'error') {
  const box = $('messages');
  const item = document.createElement('div');
  item.className = `message ${kind}`;
  item.setAttribute('role', kind === 'error' ? 'alert' : 'status');
  const p = document.createElement('p');
  p.textContent = text;
  const close = document.createElement('button');
  close.type = 'button';
  close.className = 'close';
  close.setAttribute('aria-label', 'Закрыть сообщение');
  close.textContent = '×';
  close.addEventListener('click', () => item.remove());
  item.append(p, close);
  box.append(item);
  return item;
}

function clearMessages() {
  $('messages').replaceChildren();
}

// --- the preview --------------------------------------------------------------

// Every edit asks for a preview at once. While one is drawn, further asks
// only mark it stale; when it arrives one more is drawn, from the design as
// the latest edit left it (the worker answers in order, so all sets sent in
// the meantime are in it).
const preview = {
  canvas: $('preview'),
  ctx: $('preview').getContext('2d', { alpha: false }),
  running: false,
  again: false,
  since: null,  // when the oldest edit not yet drawn was made
};

// An opaque canvas starts black; until the first preview it is paper.
preview.ctx.fillStyle = '#fff';
preview.ctx.fillRect(0, 0, preview.canvas.width, preview.canvas.height);

function requestPreview(stamp = performance.now()) {
  lastActivity = performance.now();
  if (preview.since === null) preview.since = stamp;
  if (preview.running) {
    preview.again = true;
    return;
  }
  preview.running = true;
  const asked = preview.since;
  preview.since = null;
  core.call('render', PREVIEW_SIDE, 1).then((px) => {
    preview.ctx.putImageData(new ImageData(new Uint8ClampedArray(px.buffer), px.width, px.height), 0, 0);
    const now = performance.now();
    timings.lastEdit = now - asked;
    timings.renders = [...(timings.renders || []).slice(-49), [Math.round(now - asked), Math.round(px.ms)]];
    $('preview-status').textContent = '';
    window.dispatchEvent(new CustomEvent('orvex-preview', { detail: { ms: now - asked } }));
    if (timings.firstPreview === null) {
      timings.firstPreview = now;
      resolveReady({ firstPreviewMs: now });
    }
  }, (e) => {
    $('preview-status').textContent = 'Эскиз не нарисован: ' + russianMessage(e.message);
    if (timings.firstPreview === null) rejectReady(e);
  }).finally(() => {
    preview.running = false;
    if (preview.again) {
      preview.again = false;
      requestPreview(preview.since ?? performance.now());
    }
  });
}

// --- the seal bitmap -----------------------------------------------------------

const seal = {
  shown: false,
  stale: false,
  busy: 0,
  canUndo: false,
  canRedo: false,
  width: 0,
  height: 0,
};
let form = null;

function sealControls() {
  return document.querySelectorAll('.seal-tools button, #click-mode');
}

function updateSealControls() {
  const idle = seal.busy === 0;
  for (const b of sealControls()) {
    let enabled = idle;
    if (b.id === 'undo') enabled = idle && seal.canUndo;
    else if (b.id === 'redo') enabled = idle && seal.canRedo;
    else if (b.id !== 'create') enabled = idle && seal.shown;
    b.disabled = !enabled;
  }
  $('seal-stale').hidden = !(seal.shown && seal.stale);
}

function showSeal(state) {
  seal.canUndo = !!state.canUndo;
  seal.canRedo = !!state.canRedo;
  const canvas = $('seal');
  if (state.width > 0 && (state.drawn || state.buffer)) {
    if (state.buffer) {
      if (canvas.width !== state.width || canvas.height !== state.height) {
        canvas.width = state.width;
        canvas.height = state.height;
      }
      const t0 = performance.now();
      canvas.getContext('2d', { alpha: false })
        .putImageData(new ImageData(new Uint8ClampedArray(state.buffer), state.width, state.height), 0, 0);
      state.timing.draw = performance.now() - t0;
    }
    seal.shown = true;
    seal.width = state.width;
    seal.height = state.height;
    $('seal-info').textContent = `${state.width} × ${state.height} пикс.`;
  } else if (state.width === 0) {
    seal.shown = false;
    seal.width = seal.height = 0;
    $('seal-info').textContent = '';
  }
  if (state.timing) timings.seal = Object.assign(state.timing, { op: core.lastMs });
  canvas.hidden = !seal.shown;
  $('seal-empty').hidden = seal.shown;
  fitSeal();
  updateSealControls();
}

// The seal was made from the design as it was; after an edit that changes
// the drawing, the frame says so until the next "Создать".
function sealOutdated() {
  if (seal.shown && !seal.stale) {
    seal.stale = true;
    updateSealControls();
  }
}

// Enlarged, the bitmap's pixels stay square and sharp; made smaller it is
// smoothed, which keeps thin lines from breaking up.
function fitSeal() {
  const canvas = $('seal');
  if (canvas.hidden) return;
  const shown = canvas.getBoundingClientRect().width * (window.devicePixelRatio || 1);
  canvas.classList.toggle('pixelated', shown >= seal.width);
}

// The preview is drawn as the window draws it, without smoothing; shown at
// twice its size or more (a 2x screen) its pixels are kept square, while a
// small fractional enlargement (a phone) reads better smoothed.
function fitPreview() {
  const c = preview.canvas;
  const scale = (c.getBoundingClientRect().width * (window.devicePixelRatio || 1)) / c.width;
  c.classList.toggle('pixelated', scale >= 1.5);
}

function sealError(text) {
  const p = $('seal-message');
  p.textContent = text || '';
  p.hidden = !text;
}

// Long work on the seal: the tools wait, the frame shows what is being done.
async function sealWork(caption, op, ...args) {
  seal.busy++;
  sealError('');
  $('seal-busy-text').textContent = caption;
  $('seal-busy').hidden = false;
  $('seal-frame').setAttribute('aria-busy', 'true');
  updateSealControls();
  try {
    const state = await core.call(op, ...args);
    if (op === 'sealCreate') seal.stale = false;
    showSeal(state);
    return state;
  } catch (e) {
    sealError(russianMessage(e.message));
    return null;
  } finally {
    seal.busy--;
    if (seal.busy === 0) {
      $('seal-busy').hidden = true;
      $('seal-frame').setAttribute('aria-busy', 'false');
    }
    updateSealControls();
  }
}

function retouchMode() {
  return form && form.dump ? Number(form.dump.retouchMode) : 1;
}

function buildSealTools(section) {
  const tools = $('seal-tools').content.firstElementChild.cloneNode(true);
  section.append(tools);
  for (const slot of tools.querySelectorAll('[data-slot]')) {
    const w = form.widgets.get(slot.dataset.slot);
    if (w) slot.replaceWith(w.row);
    else slot.remove();
  }
  // What stays in the page's own field list (the ink colour) goes first.
  const rest = section.querySelector(':scope > .fields');
  if (rest && !rest.children.length) rest.remove();

  $('create').addEventListener('click', async () => {
    // A resolution the field refused would leave the core with the last one
    // it took, which the user no longer sees: ask for a good one instead.
    const resolution = form.widgets.get('retouch.resolution');
    if (resolution && resolution.pending) await resolution.pending;  // its last keystroke's answer
    if (resolution && resolution.error) {
      sealError('Разрешение: ' + resolution.err.textContent);
      resolution.control.focus();
      return;
    }
    const t0 = performance.now();
    const wasShown = seal.shown;
    const state = await sealWork('Создание печати…', 'sealCreate');
    if (state) {
      timings.lastCreate = performance.now() - t0;
      // The first seal appears below the tools: bring it into view.
      if (!wasShown) $('seal-frame').scrollIntoView({ block: 'nearest', behavior: 'smooth' });
    }
  });
  for (const b of tools.querySelectorAll('.directions button')) {
    b.addEventListener('click', () => sealWork(retouchMode() === 1 ? 'Размытие…' : 'Неточность…',
      'sealApply', 'direction', Number(b.dataset.col), Number(b.dataset.row)));
  }
  $('auto').addEventListener('click', () => sealWork('Автоматическая коррекция…', 'sealApply', 'auto', 0, 0));
  $('rotate').addEventListener('click', () => sealWork('Поворот…', 'sealApply', 'rotate', 0, 0));
  $('negative').addEventListener('click', () => sealWork('Негатив…', 'sealApply', 'negative', 0, 0));
  $('mirror').addEventListener('click', () => sealWork('Зеркало…', 'sealApply', 'mirror', 0, 0));
  $('undo').addEventListener('click', () => sealWork('Отмена…', 'sealUndo'));
  $('redo').addEventListener('click', () => sealWork('Повтор…', 'sealRedo'));

  $('seal').addEventListener('click', (e) => {
    const mode = $('click-mode').value;
    if (!mode || seal.busy) return;
    const canvas = e.currentTarget;
    const r = canvas.getBoundingClientRect();
    const x = Math.floor(((e.clientX - r.left) * seal.width) / r.width);
    const y = Math.floor(((e.clientY - r.top) * seal.height) / r.height);
    if (mode === 'fill') sealWork('Заливка…', 'sealApply', 'fill', x, y);
    else {
      const blur = retouchMode() === 1;
      sealWork(blur ? 'Размытие…' : 'Неточность…', 'sealApply', blur ? 'blur' : 'inaccuracy', x, y);
    }
  });
  $('click-mode').addEventListener('change', () => {
    $('seal').classList.toggle('pick', !!$('click-mode').value);
  });

  const download = (kind) => async () => {
    sealError('');
    try {
      save(await core.call('sealFile', kind), `печать.${kind}`, MIME[kind]);
    } catch (e) {
      sealError(russianMessage(e.message));
    }
  };
  for (const kind of ['png', 'bmp', 'svg']) $(`download-${kind}`).addEventListener('click', download(kind));
  new ResizeObserver(fitSeal).observe($('seal-frame'));
  new ResizeObserver(fitPreview).observe(preview.canvas);
  updateSealControls();
}

// --- files ------------------------------------------------------------------------

const MIME = { png: 'image/png', bmp: 'image/bmp', svg: 'image/svg+xml', rvx: 'application/octet-stream' };

function save(buffer, name, type) {
  const url = URL.createObjectURL(new Blob([buffer], { type }));
  const a = document.createElement('a');
  a.href = url;
  a.download = name;
  document.body.append(a);
  a.click();
  a.remove();
  setTimeout(() => URL.revokeObjectURL(url), 10000);
}

// A new or opened design replaces the old one with its seal; the form and
// the preview show it at once.
function designReplaced(dump) {
  form.showDesign(dump);
  seal.stale = false;
  showSeal({ canUndo: false, canRedo: false, width: 0, height: 0, buffer: null });
  sealError('');
  form.redrawThumbnail();
  requestPreview();
}

async function openRvx(bytes, name = '') {
  const buffer = bytes instanceof ArrayBuffer ? bytes : bytes.buffer.slice(bytes.byteOffset, bytes.byteOffset + bytes.byteLength);
  clearMessages();
  let answer;
  try {
    answer = await core.call('openRvx', buffer);
  } catch (e) {
    message(`Файл ${name ? '«' + name + '» ' : ''}не открыт: ${russianMessage(e.message)}`);
    throw e;
  }
  designReplaced(answer.dump);
  if (answer.warnings) message(`Файл ${name ? '«' + name + '» ' : ''}открыт с замечаниями:\n${answer.warnings}`, 'warning');
  return answer;
}

async function openFile(file) {
  if (!file) return;
  try {
    await openRvx(await file.arrayBuffer(), file.name);
  } catch (e) { /* said in the message area */ }
}

function wireFileBar() {
  $('new').addEventListener('click', async () => {
    clearMessages();
    try {
      designReplaced(await core.call('newDesign'));
    } catch (e) {
      message('Не удалось начать новую печать: ' + russianMessage(e.message));
    }
  });
  $('open').addEventListener('click', () => $('open-file').click());
  $('open-file').addEventListener('change', () => {
    const file = $('open-file').files[0];
    $('open-file').value = '';
    openFile(file);
  });
  $('save-rvx').addEventListener('click', async () => {
    try {
      save(await core.call('saveRvx'), 'печать.rvx', MIME.rvx);
    } catch (e) {
      message('Не удалось сохранить: ' + russianMessage(e.message));
    }
  });

  // A file dropped anywhere on the page is opened as a design.
  let depth = 0;
  const drop = $('drop');
  const hasFiles = (e) => e.dataTransfer && Array.from(e.dataTransfer.types || []).includes('Files');
  window.addEventListener('dragenter', (e) => {
    if (!hasFiles(e)) return;
    e.preventDefault();
    depth++;
    drop.hidden = false;
  });
  window.addEventListener('dragover', (e) => {
    if (!hasFiles(e)) return;
    e.preventDefault();
    e.dataTransfer.dropEffect = 'copy';
  });
  window.addEventListener('dragleave', (e) => {
    if (!hasFiles(e)) return;
    depth = Math.max(0, depth - 1);
    if (depth === 0) drop.hidden = true;
  });
  window.addEventListener('drop', (e) => {
    if (!hasFiles(e)) return;
    e.preventDefault();
    depth = 0;
    drop.hidden = true;
    openFile(e.dataTransfer.files[0]);
  });
}

// --- start ------------------------------------------------------------------------

function buildNav(pages) {
  const nav = $('pages');
  for (const page of pages) {
    const a = document.createElement('a');
    a.href = `#page-${page.page}`;
    a.textContent = page.caption;
    nav.append(a);
  }
}

async function start() {
  wireFileBar();
  let init;
  try {
    init = await core.call('init', Date.now() >>> 0);
  } catch (e) {
    $('preview-status').textContent = '';
    $('form').replaceChildren();
    message('Модуль не запустился: ' + russianMessage(e.message));
    rejectReady(e);
    return;
  }
  timings.boot = Object.fromEntries(Object.entries(init.boot).map(([k, v]) => [k, Math.round(v - performance.timeOrigin)]));
  timings.boot.initAt = Math.round(performance.now());
  // The preview first: the form is built while it is drawn.
  requestPreview(timings.start);
  window.orvexReady.then(prepareMemory, () => {});

  const root = $('form');
  root.replaceChildren();
  form = new DesignForm({
    core,
    table: init.fields,
    root,
    onEdit: (key) => {
      requestPreview();
      if (!/^retouch\.|^retouchMode$|^currentRingLine$|^activeRingEditor$/.test(key)) sealOutdated();
    },
    onOutline: (done) => {
      requestPreview();
      if (done) {
        form.redrawThumbnail();
        sealOutdated();
      }
    },
  });
  buildNav(init.fields.pages);
  buildSealTools(form.sections.get(4));
  form.showDesign(init.dump);
  root.setAttribute('aria-busy', 'false');
  form.redrawThumbnail();
  const canvas = $('seal');
  if (canvas.transferControlToOffscreen) {
    try {
      await core.call('sealCanvas', canvas.transferControlToOffscreen());
    } catch (e) { /* the pixels then come as a buffer */ }
  }
  core.call('sealState').then(showSeal, () => {});
}

// See prepare in worker.js: the memory a large seal needs is written once
// after start-up, two megabytes at a time, and only while the page is idle
// (nothing asked of the worker, no edit for a moment), so that typing never
// waits behind it for long.
function prepareMemory() {
  const total = 128 << 20, steps = 64;
  const t0 = performance.now();
  let step = 0;
  const next = () => {
    if (core.pending.size || performance.now() - lastActivity < 300) return setTimeout(next, 100);
    core.call('prepare', step, steps, total).then((going) => {
      if (!going || ++step >= steps) {
        timings.prepared = performance.now() - t0;
        return;
      }
      setTimeout(next, 0);
    }, () => {});
  };
  next();
}

// The hooks an end-to-end test (or a curious console) calls.
window.orvex = {
  timings,
  async dump() { return core.call('dump'); },
  async saveRvx() { return new Uint8Array(await core.call('saveRvx')); },
  async sealFile(kind) { return new Uint8Array(await core.call('sealFile', kind)); },
  async openRvx(bytes) { return openRvx(bytes); },
  async newDesign() { return designReplaced(await core.call('newDesign')); },
  async create() { return sealWork('Создание печати…', 'sealCreate'); },
};

start();
