// Numbers as a Russian reader writes them (a decimal comma, digits grouped by
// a no-break space) on the page, and as the core reads them (a point, no
// grouping) on the way in. Either separator is taken when typed.

const GROUP = '\u00a0';

export function formatNumber(value, field) {
  if (typeof value !== 'number' || !Number.isFinite(value)) return String(value ?? '');
  let text = String(value);
  if (/e/i.test(text)) text = value.toFixed(field.decimal ? 6 : 0).replace(/\.?0+$/, '');
  let [whole, frac] = text.split('.');
  if (field.thousands) {
    const sign = whole.startsWith('-') ? '-' : '';
    const digits = sign ? whole.slice(1) : whole;
    whole = sign + digits.replace(/\B(?=(\d{3})+(?!\d))/g, GROUP);
  }
  return frac === undefined ? whole : whole + ',' + frac;
}

// The typed text as the core takes it. Spaces go only where the field groups
// digits; elsewhere they stay, and the core's message says what is wrong.
export function toCoreNumber(text, field) {
  let t = text.trim().replace(/[\u2212\u2012\u2013]/g, '-');
  if (field.thousands) t = t.replace(/[\s\u00a0\u202f']/g, '');
  return t.replace(',', '.');
}

// The core words its set errors for the command line, in English and with
// the key in front; the page says the same in Russian, beside the field, so
// the key goes. Messages the core already gives in Russian pass unchanged.
const MESSAGES = [
  [/is not a number/, () => 'Это не число'],
  [/is not a whole decimal number/, () => 'Нужно целое число'],
  [/is not a colour/, () => 'Это не цвет: нужен #RRGGBB'],
  [/is not 0 or 1/, () => 'Нужно 0 или 1'],
  [/takes a whole number from (-?\d+) to (-?\d+)/, (m) => `Нужно целое число от ${m[1]} до ${m[2]}`],
  [/each segment has four numbers/, () => 'В каждом отрезке четыре числа: [x1,y1,x2,y2]'],
  [/segments are \[\[/, () => 'Отрезки пишутся так: [[x1,y1,x2,y2],...] (числа с точкой)'],
  [/^File not found/, () => 'Файл не найден'],
  [/no such key/, () => 'Нет такого поля'],
  [/Read beyond end of file|not an? .*parameters? file|bad signature/i, () => 'файл повреждён или это не файл печати .rvx'],
];

export function russianMessage(text) {
  const message = String(text || '').trim();
  for (const [re, say] of MESSAGES) {
    const m = message.match(re);
    if (m) return say(m);
  }
  return message.replace(/^[\w.*]+: /, '') || 'Ошибка';
}
