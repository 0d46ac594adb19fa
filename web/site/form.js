// The design's form, made from the core's field table: one section per page
// of the window, one control per field. Every edit goes to the core at once
// (a keystroke is a set); what the control shows after it is left is read
// back from the design, so the page never keeps a value of its own.
import { formatNumber, toCoreNumber, russianMessage } from './notation.js';

// Radio groups: choices with few values that read better as buttons (their
// captions come with the field table, as do the list's).
const RADIOS = new Set(['outline.outlineKind', 'retouchMode', 'activeRingEditor']);
const TEXT_ROWS = { upperText: 3, lowerText: 3, 'center.centerText': 4 };
const GROUPS = [
  ['ringLines.*.', 'Выбранная строка'],
  ['centerPictures.*.', 'Рисунки в центре'],
  ['border.', 'Рамка'],
];
const PICTURE_TYPES = '.png,.jpg,.jpeg,.bmp,image/png,image/jpeg,image/bmp';

let serial = 0;
const uid = (stem) => `${stem}-${++serial}`;

function el(tag, attrs = {}, ...children) {
  const e = document.createElement(tag);
  for (const [k, v] of Object.entries(attrs)) {
    if (v === undefined || v === null || v === false) continue;
    if (k === 'class') e.className = v;
    else if (k === 'text') e.textContent = v;
    else if (k in e && typeof v !== 'string') e[k] = v;
    else e.setAttribute(k, v === true ? '' : v);
  }
  for (const c of children) if (c) e.append(c);
  return e;
}

// TColor is 0x00BBGGRR; the page's colour inputs speak #rrggbb.
export function colourToHex(c) {
  const v = Number(c) >>> 0;
  const hex = (n) => n.toString(16).padStart(2, '0');
  return '#' + hex(v & 255) + hex((v >> 8) & 255) + hex((v >> 16) & 255);
}

function bounded(x) {
  return Number.isFinite(x) && Math.abs(x) < 1e300 && Math.abs(x) < 2147483647;
}

// The design JSON's value for a field key, '*' taken as the given 1-based index.
function lookup(dump, key, index) {
  let v = dump;
  for (const part of key.split('.')) {
    if (v == null) return undefined;
    v = part === '*' ? v[index - 1] : v[part];
  }
  return v;
}

export class DesignForm {
  /**
   * core: the worker; fields/pages: the core's table; root: where the page
   * sections go; onEdit(key): called as soon as an edit is sent (the preview
   * follows it); onCommit(): after an edit is finished.
   */
  constructor({ core, table, root, onEdit, onCommit, onOutline }) {
    this.core = core;
    this.table = table;
    this.root = root;
    this.onEdit = onEdit || (() => {});
    this.onCommit = onCommit || (() => {});
    this.onOutline = onOutline || (() => {});
    this.widgets = new Map();
    this.sections = new Map();
    this.ringLine = 1;
    this.pictureIndex = 1;
    this.outlineKind = 0;
    this.dump = null;
    this.refreshing = null;
    this.refreshAgain = false;
    this.build();
  }

  // --- building ---------------------------------------------------------

  build() {
    for (const page of this.table.pages) {
      const headingId = `page-${page.page}-title`;
      const section = el('section', { class: 'page', id: `page-${page.page}`, 'aria-labelledby': headingId },
        el('h2', { id: headingId, text: page.caption }));
      this.sections.set(page.page, section);
      this.root.append(section);
      const groups = new Map();
      let plain = null;
      for (const f of this.table.fields.filter((x) => x.page === page.page)) {
        if (f.key === 'currentRingLine') continue;  // the switch inside the line's group
        const group = GROUPS.find(([prefix]) => f.key.startsWith(prefix));
        let box;
        if (group) {
          box = groups.get(group[0]);
          if (!box) {
            box = this.group(group[0], group[1]);
            groups.set(group[0], box);
            section.append(box.closest('fieldset'));
            plain = null;
          }
        } else {
          if (!plain) {
            plain = el('div', { class: 'fields' });
            section.append(plain);
          }
          box = plain;
        }
        const w = this.widget(f);
        this.widgets.set(f.key, w);
        box.append(w.row);
        if (f.key === 'outline.outlineKind') {
          this.thumb = this.thumbnail();
          box.append(this.thumb.row);
        }
      }
    }
  }

  group(prefix, legend) {
    const fields = el('div', { class: 'fields' });
    const set = el('fieldset', { class: 'group' }, el('legend', { text: legend }));
    if (prefix === 'ringLines.*.') {
      const f = this.table.fields.find((x) => x.key === 'currentRingLine');
      if (f) {
        const w = this.widget(f);
        this.widgets.set(f.key, w);
        w.row.classList.add('switch');
        set.append(w.row);
      }
    } else if (prefix === 'centerPictures.*.') {
      const count = this.table.fields.find((x) => x.key.startsWith(prefix))?.count || 5;
      const id = uid('picture-switch');
      const select = el('select', { id, 'data-testid': 'picture-switch' });
      for (let i = 1; i <= count; ++i) select.append(el('option', { value: String(i), text: String(i) }));
      select.addEventListener('change', () => {
        this.pictureIndex = Number(select.value);
        this.switched(prefix);
      });
      this.pictureSwitch = select;
      set.append(el('div', { class: 'field switch' }, el('label', { for: id, text: 'Рисунок №' }), select));
    }
    set.append(fields);
    return fields;
  }

  widget(f) {
    const id = uid('f');
    const errId = id + '-err';
    const row = el('div', { class: `field kind-${f.kind}`, 'data-key': f.key });
    const err = el('p', { class: 'error', id: errId, role: 'alert', hidden: true });
    const w = { f, row, err, control: null, error: null, show: () => {} };
    const label = (text = f.caption) => el('label', { for: id, text });

    switch (f.kind) {
      case 'number':
      case 'integer': {
        const negative = !(f.lo >= 0);
        const input = el('input', {
          id, type: 'text', autocomplete: 'off', spellcheck: 'false', 'aria-describedby': errId,
          inputmode: negative ? 'text' : f.kind === 'integer' ? 'numeric' : 'decimal',
          'data-field': f.key,
        });
        if (f.key === 'retouch.resolution') input.dataset.testid = 'resolution';
        w.control = input;
        w.show = (v) => { input.value = formatNumber(v, f); };
        input.addEventListener('input', () => this.typed(w, input.value));
        input.addEventListener('keydown', (e) => {
          if (e.key === 'Enter') { e.preventDefault(); input.blur(); }
        });
        input.addEventListener('blur', () => this.leave(w));
        row.append(label(), input);
        break;
      }
      case 'flag': {
        const input = el('input', { id, type: 'checkbox', 'aria-describedby': errId, 'data-field': f.key });
        w.control = input;
        w.show = (v) => { input.checked = !!v; };
        input.addEventListener('change', () => this.choose(w, input.checked ? '1' : '0'));
        row.append(input, label());
        break;
      }
      case 'colour': {
        const input = el('input', { id, type: 'color', 'aria-describedby': errId, 'data-field': f.key });
        w.control = input;
        w.show = (v) => { input.value = colourToHex(v); };
        input.addEventListener('input', () => this.send(w, input.value));
        input.addEventListener('change', () => this.choose(w, input.value));
        row.append(label(), input);
        break;
      }
      case 'text':
      case 'segments': {
        const rows = f.kind === 'segments' ? 3 : TEXT_ROWS[f.key] || 3;
        const area = el('textarea', {
          id, rows: String(rows), spellcheck: f.kind === 'text' ? 'true' : 'false', 'aria-describedby': errId,
          'data-field': f.key,
        });
        if (f.key === 'upperText') area.dataset.testid = 'upper-text';
        if (f.key === 'lowerText') area.dataset.testid = 'lower-text';
        if (f.key === 'center.centerText') area.dataset.testid = 'center-text';
        w.control = area;
        w.show = f.kind === 'text'
          ? (v) => { const t = v && typeof v === 'object' ? v.text : v; if (area.value !== t) area.value = t ?? ''; }
          : (v) => { area.value = JSON.stringify(v ?? []).replace(/\],\[/g, '],\n['); };
        area.addEventListener('input', () => this.send(w, area.value));
        area.addEventListener('blur', () => this.leave(w));
        // As in the window: the ring editor that gains focus becomes the active one.
        const editor = { upperText: 1, lowerText: 2 }[f.key];
        if (editor) {
          area.addEventListener('focus', () => {
            const active = this.widgets.get('activeRingEditor');
            if (active && this.dump && Number(this.dump.activeRingEditor) !== editor) {
              this.dump.activeRingEditor = editor;
              this.choose(active, String(editor));
            }
          });
        }
        row.append(label(), area);
        if (f.kind === 'segments') {
          row.append(el('p', { class: 'hint', text: 'Отрезки в мм: [[x1,y1,x2,y2],...], числа с точкой. Их же можно нарисовать щелчками по образцу формы.' }));
        }
        break;
      }
      case 'choice': {
        const options = RADIOS.has(f.key) && f.options;
        if (options) {
          const name = uid('radio');
          const set = el('fieldset', { class: 'radios', 'aria-describedby': errId, 'data-field': f.key },
            el('legend', { text: f.caption }));
          const inputs = [];
          for (const [value, caption] of options) {
            const rid = uid('r');
            const input = el('input', { type: 'radio', name, id: rid, value: String(value) });
            input.addEventListener('change', () => { if (input.checked) this.choose(w, input.value); });
            inputs.push(input);
            set.append(el('span', { class: 'radio' }, input, el('label', { for: rid, text: caption })));
          }
          w.control = set;
          w.show = (v) => { for (const i of inputs) i.checked = i.value === String(v); };
          row.classList.add('wide');
          row.append(set);
        } else {
          const select = el('select', { id, 'aria-describedby': errId, 'data-field': f.key });
          const list = f.options ||
            Array.from({ length: f.hi - f.lo + 1 }, (_, i) => [f.lo + i, String(f.lo + i)]);
          for (const [value, caption] of list) select.append(el('option', { value: String(value), text: caption }));
          w.control = select;
          w.show = (v) => { select.value = String(v); };
          select.addEventListener('change', () => this.choose(w, select.value));
          row.append(label(), select);
        }
        break;
      }
      case 'picture': {
        const input = el('input', { id, type: 'file', accept: PICTURE_TYPES, class: 'file', 'data-field': f.key });
        const info = el('span', { class: 'info' });
        info.id = `${id}-info`;
        const button = el('button', {
          type: 'button', text: 'Выбрать файл…', 'aria-label': `${f.caption}: выбрать файл`,
          'aria-describedby': `${id}-info ${errId}`,
        });
        button.addEventListener('click', () => input.click());
        input.addEventListener('change', async () => {
          const file = input.files && input.files[0];
          input.value = '';
          if (file) await this.loadPicture(w, file);
        });
        w.control = button;
        w.show = (v) => {
          info.textContent = v && v.width ? `${v.width} × ${v.height} пикс.` : 'нет рисунка';
          if (v && v.width && w.note) info.textContent += ` (${w.note})`;
        };
        row.append(el('span', { class: 'caption', text: f.caption }), el('span', { class: 'picture' }, button, info), input);
        break;
      }
      default:
        row.append(el('span', { text: f.caption }));
    }
    if (f.kind === 'text' || f.kind === 'segments') row.classList.add('wide');
    row.append(err);
    return w;
  }

  // The outline sample: on "Ломанная линия" the outline is drawn by clicks on
  // it, a right click (or Escape) ending the line; for the other forms a move
  // sizes the outline and a click fixes it, as in the window. Arrow keys move
  // a cursor over it for those without a mouse.
  thumbnail() {
    const hintId = uid('thumb-hint');
    const canvas = el('canvas', { width: 150, height: 150, class: 'thumb', tabindex: '0', 'data-testid': 'outline-thumbnail',
      role: 'application', 'aria-label': 'Образец формы', 'aria-describedby': hintId });
    const hint = el('p', { class: 'hint', id: hintId, text: '' });
    const row = el('div', { class: 'field wide thumb-row' }, canvas, hint);
    const ctx = canvas.getContext('2d');
    const t = { row, canvas, hint, cursor: null, moving: false, nextMove: null };
    const draw = (px) => {
      if (!px || !px.width) return;
      ctx.putImageData(new ImageData(new Uint8ClampedArray(px.buffer), px.width, px.height), 0, 0);
      if (t.cursor && document.activeElement === canvas) {
        const [x, y] = t.cursor;
        ctx.strokeStyle = '#d00';
        ctx.lineWidth = 1;
        ctx.beginPath();
        ctx.moveTo(x - 6 + 0.5, y + 0.5); ctx.lineTo(x + 6 + 0.5, y + 0.5);
        ctx.moveTo(x + 0.5, y - 6 + 0.5); ctx.lineTo(x + 0.5, y + 6 + 0.5);
        ctx.stroke();
      }
    };
    t.draw = draw;
    const at = (e) => {
      const r = canvas.getBoundingClientRect();
      const x = Math.floor(((e.clientX - r.left) * 150) / r.width);
      const y = Math.floor(((e.clientY - r.top) * 150) / r.height);
      return [Math.max(0, Math.min(149, x)), Math.max(0, Math.min(149, y))];
    };
    // Moves are many; only the latest waits while one is on its way.
    const move = async (x, y) => {
      if (t.moving) { t.nextMove = [x, y]; return; }
      t.moving = true;
      try {
        draw(await this.core.call('thumbMove', x, y));
        this.onOutline(false);
      } catch (e) { /* a failed move leaves the sample as it was */ }
      t.moving = false;
      if (t.nextMove) { const [nx, ny] = t.nextMove; t.nextMove = null; move(nx, ny); }
    };
    const up = async (right, x, y) => {
      t.nextMove = null;
      try {
        draw(await this.core.call('thumbUp', right, x, y));
      } catch (e) { /* nothing to show */ }
      this.onOutline(true);
      this.refresh();
    };
    // A move matters only while a line is being drawn or a size chosen; a
    // pointer merely passing over the sample leaves the design as it was.
    const following = () => {
      const o = this.dump && this.dump.outline;
      return !!o && (Number(o.outlineSet) === 0 || Number(o.polylineDrawing) === 1);
    };
    canvas.addEventListener('pointermove', (e) => {
      if (!following()) return;
      const [x, y] = at(e);
      move(x, y);
    });
    canvas.addEventListener('pointerup', (e) => {
      if (e.button !== 0 && e.button !== 2) return;
      const [x, y] = at(e);
      up(e.button === 2, x, y);
    });
    canvas.addEventListener('contextmenu', (e) => e.preventDefault());
    canvas.addEventListener('keydown', (e) => {
      const step = e.shiftKey ? 1 : 5;
      const d = { ArrowLeft: [-step, 0], ArrowRight: [step, 0], ArrowUp: [0, -step], ArrowDown: [0, step] }[e.key];
      t.cursor = t.cursor || [75, 75];
      if (d) {
        e.preventDefault();
        t.cursor = [Math.max(0, Math.min(149, t.cursor[0] + d[0])), Math.max(0, Math.min(149, t.cursor[1] + d[1]))];
        if (following()) move(...t.cursor);
        else this.redrawThumbnail();
      } else if (e.key === 'Enter' || e.key === ' ') {
        e.preventDefault();
        up(false, ...t.cursor);
      } else if (e.key === 'Escape') {
        e.preventDefault();
        up(true, ...t.cursor);
      }
    });
    canvas.addEventListener('focus', () => this.redrawThumbnail());
    canvas.addEventListener('blur', () => this.redrawThumbnail());
    return t;
  }

  async redrawThumbnail() {
    if (!this.thumb) return;
    try {
      this.thumb.draw(await this.core.call('thumbnail'));
    } catch (e) { /* an older module without the sample */ }
  }

  // --- edits ------------------------------------------------------------

  key(w) {
    const k = w.f.key;
    if (!k.includes('*')) return k;
    return k.replace('*', String(k.startsWith('ringLines.') ? this.ringLine : this.pictureIndex));
  }

  setError(w, message) {
    w.error = message || null;
    w.err.textContent = w.error ? russianMessage(w.error) : '';
    w.err.hidden = !w.error;
    w.row.classList.toggle('invalid', !!w.error);
    if (w.control) w.control.setAttribute('aria-invalid', w.error ? 'true' : 'false');
  }

  // A number as typed: checked against the field's bounds here (the core
  // takes any number; the window's edits stop at these), then sent.
  typed(w, text) {
    const f = w.f;
    const value = toCoreNumber(text, f);
    const n = Number(value);
    if (value !== '' && Number.isFinite(n) && ((bounded(f.lo) && n < f.lo) || (bounded(f.hi) && n > f.hi))) {
      w.seq = (w.seq || 0) + 1;  // answers to earlier keystrokes no longer speak for the field
      this.setError(w, `Допустимо от ${formatNumber(f.lo, f)} до ${formatNumber(f.hi, f)}`);
      return;
    }
    this.send(w, value);
  }

  // An edit goes to the core at once and the preview follows it; sets are
  // answered in order, so the last answer is the state of the last keystroke.
  send(w, text) {
    const key = this.key(w);
    const seq = w.seq = (w.seq || 0) + 1;
    const answer = this.core.call('set', key, text).then(
      (message) => {
        if (seq === w.seq) this.setError(w, message);
        if (!message && w.f.key.startsWith('outline.')) this.onOutline(true);
        return !message;
      },
      (e) => { if (seq === w.seq) this.setError(w, e.message); return false; });
    w.pending = answer;
    this.onEdit(key);
    return answer;
  }

  // Leaving a field: unless what was typed is in error (then it stays, with
  // the message), the field shows the design's value again, as the core
  // holds it, and the rest of the form follows whatever the edit changed.
  async leave(w) {
    if (w.pending) await w.pending;
    w.pending = null;
    if (w.error) return;
    try {
      const v = await this.core.call('get', this.key(w));
      if (!w.error && document.activeElement !== w.control) w.show(v);
    } catch (e) { /* the field keeps its text */ }
    this.onCommit();
    this.refresh();
  }

  async choose(w, value) {
    const ok = await this.send(w, value);
    if (ok && w.f.key === 'currentRingLine') {
      this.ringLine = Number(value);
      this.switched('ringLines.*.');
    }
    this.onCommit();
    await this.refresh();
  }

  // Another ring line or centre picture: its fields show its values, and a
  // message left from the one before no longer applies.
  switched(prefix) {
    const mine = (w) => w.f.key.startsWith(prefix);
    for (const w of this.widgets.values()) if (mine(w)) {
      this.setError(w, null);
      w.note = '';
    }
    this.showAll(this.dump, mine, true);
  }

  async loadPicture(w, file) {
    const key = this.key(w);
    let message;
    try {
      const answer = await this.core.call('picture', key, await file.arrayBuffer());
      message = answer.error;
      w.note = answer.note || '';
    } catch (e) {
      message = e.message;
    }
    this.setError(w, message);
    this.onEdit(key);
    this.onCommit();
    await this.refresh();
  }

  // --- showing the design --------------------------------------------------

  // Reads the whole design back (one dump) and shows it in every control but
  // the one being typed in; several asks while one runs make one more read.
  async refresh() {
    if (this.refreshing) {
      this.refreshAgain = true;
      return this.refreshing;
    }
    this.refreshing = (async () => {
      do {
        this.refreshAgain = false;
        try {
          this.show(await this.core.call('dump'));
        } catch (e) { /* the form keeps what it shows */ }
      } while (this.refreshAgain);
    })();
    try { await this.refreshing; } finally { this.refreshing = null; }
  }

  // After a new or opened design: every field, errors cleared.
  showDesign(dump) {
    for (const w of this.widgets.values()) this.setError(w, null);
    this.show(dump, null, true);
  }

  show(dump, only, force = false) {
    this.dump = dump;
    this.ringLine = Number(dump.currentRingLine) || 1;
    this.showAll(dump, only, force);
    this.showOutlineKind(Number(dump.outline && dump.outline.outlineKind));
  }

  showAll(dump, only, force = false) {
    if (!dump) return;
    const active = document.activeElement;
    for (const w of this.widgets.values()) {
      if (only && !only(w)) continue;
      const typing = w.control && (w.control === active) && /^(INPUT|TEXTAREA)$/.test(active.tagName) &&
        active.type !== 'checkbox' && active.type !== 'radio';
      if (!force && (typing || w.error)) continue;
      const index = w.f.key.startsWith('ringLines.') ? this.ringLine : this.pictureIndex;
      const v = lookup(dump, w.f.key, index);
      if (v !== undefined) w.show(v);
    }
  }

  showOutlineKind(kind) {
    if (!kind) return;
    this.outlineKind = kind;
    for (const w of this.widgets.values()) {
      if (w.f.outlineKinds) w.row.hidden = !w.f.outlineKinds.includes(kind);
    }
    if (this.thumb) {
      this.thumb.hint.textContent = kind === 1
        ? 'Щёлкайте по образцу, чтобы ставить вершины ломанной; правая кнопка мыши завершает линию. ' +
          'С клавиатуры: стрелки двигают курсор, Enter ставит вершину, Escape завершает.'
        : 'Движение мыши над образцом задаёт размер формы, щелчок его закрепляет ' +
          '(с клавиатуры: стрелки и Enter).';
    }
  }
}
