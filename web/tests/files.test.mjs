// The module and orvex-cli agree on files: the same edits give the same .rvx
// bytes, a design orvex-cli made dumps the same, and a broken file is refused
// with the design left as it was.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { test } from 'node:test';
import { loadOrvex, root } from './module.mjs';

const cli = process.env.ORVEX_CLI || path.join(root, 'build/bin/orvex-cli');
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'orvex-web-'));
const env = { ...process.env, LC_ALL: 'C.UTF-8', LANG: 'C.UTF-8' };
const run = (...args) => execFileSync(cli, args, { cwd: work, env, maxBuffer: 64 << 20 });
const orvex = await loadOrvex();

// Edits of every kind of field a page sends, outline placement included.
const edits = [
  ['upperText', 'ОБЩЕСТВО С ОГРАНИЧЕННОЙ ОТВЕТСТВЕННОСТЬЮ'],
  ['lowerText', 'г. Москва'],
  ['center.centerText', 'ДЛЯ\nДОКУМЕНТОВ'],
  ['ringLines.2.topOffset', '1.25'],
  ['ringLines.50.charWidthPercent', '120'],
  ['border.borderGap', '0.75'],
  ['border.borderColor', '#1a2b3c'],
  ['centerPictures.1.enabled', '0'],
  ['inkColor', '#203080'],
  ['outline.outlineKind', '2'],
  ['outline.polygonCornerCount', '6'],
  ['outline.outlineRadius', '19.5'],
  ['retouch.resolution', '2800'],
];

test('the same edits give the same .rvx bytes as orvex-cli set', () => {
  run('new', 'cli.rvx');
  run('set', 'cli.rvx', 'cli.rvx', ...edits.map(([k, v]) => `${k}=${v}`));
  orvex.check(orvex.call('orvex_new'));
  for (const [k, v] of edits) orvex.set(k, v);
  assert.ok(orvex.saveRvx().equals(fs.readFileSync(path.join(work, 'cli.rvx'))));
});

test("a design orvex-cli made dumps as orvex-cli dumps it, and saves back unchanged", () => {
  run('fill', 'Печать организации', 'company.rvx', 'Название=ООО "Ромашка"', 'ОГРН=1026900000000', 'ИНН=6901234567', 'Город=Тверь');
  const bytes = fs.readFileSync(path.join(work, 'company.rvx'));
  orvex.openRvx(bytes);
  assert.equal(orvex.dump(), run('dump', 'company.rvx').toString('utf8'));
  assert.ok(orvex.saveRvx().equals(bytes));
});

test('a picture larger than a design file holds is brought down as orvex-cli brings it, and said so', () => {
  execFileSync('convert', ['-size', '5000x2500', 'xc:white', '-fill', 'black', '-draw', 'circle 2500,1250 2500,100', 'wide.png'],
               { cwd: work });
  run('new', 'pic.rvx');
  run('set', 'pic.rvx', 'pic.rvx', 'centerPictures.1.bitmap=@wide.png');
  orvex.check(orvex.call('orvex_new'));
  orvex.M.FS.writeFile('/tmp/wide.png', fs.readFileSync(path.join(work, 'wide.png')));
  orvex.set('centerPictures.1.bitmap', '@/tmp/wide.png');
  assert.match(orvex.text('orvex_warnings'), /рисунок уменьшен до 4096 × 2048 точек/);
  assert.ok(orvex.saveRvx().equals(fs.readFileSync(path.join(work, 'pic.rvx'))));
});

test('a broken file is refused and the design stays', () => {
  orvex.check(orvex.call('orvex_new'));
  orvex.set('upperText', 'ОСТАЁТСЯ');
  const before = orvex.dump();
  const bytes = fs.readFileSync(path.join(work, 'cli.rvx'));
  assert.throws(() => orvex.openRvx(bytes.subarray(0, 100)), /Read beyond end of file/);
  assert.throws(() => orvex.set('ringLines.2.topOffset', '1,5'), /ringLines\.2\.topOffset/);
  assert.throws(() => orvex.set('nosuch.key', '1'), /nosuch/);
  assert.equal(orvex.dump(), before);
});

test('the seal: created, aged with a seed and saved as orvex-cli creates, ages and saves it', () => {
  orvex.check(orvex.call('orvex_new'));
  orvex.set('retouch.resolution', '1000');
  fs.writeFileSync(path.join(work, 'seal.rvx'), orvex.saveRvx());
  orvex.check(orvex.call('orvex_seal_create'));
  orvex.check(orvex.call('orvex_seal_file', 'svg'));
  const svg = orvex.result();
  orvex.check(orvex.call('orvex_seal_file', 'bmp'));
  const bmp = orvex.result();
  run('render', '--design', 'seal.rvx', 'seal.svg');
  run('render', '--design', 'seal.rvx', '--size', '1000', 'seal.bmp');
  assert.ok(svg.equals(fs.readFileSync(path.join(work, 'seal.svg'))), 'the SVG differs from orvex-cli render');
  assert.ok(bmp.equals(fs.readFileSync(path.join(work, 'seal.bmp'))), 'the BMP differs from orvex-cli render');

  // The pixels the page shows are the BMP's, colour for colour.
  orvex.check(orvex.call('orvex_seal_rgba'));
  const rgba = orvex.result();
  const offset = bmp.readUInt32LE(10), width = bmp.readInt32LE(18), height = bmp.readInt32LE(22);
  const stride = Math.ceil((width * 2) / 4) * 4;
  const expand = (v) => (v << 3) | (v >> 2);
  for (let y = 0; y < height; y += 7) {
    for (let x = 0; x < width; x += 3) {
      const w = bmp.readUInt16LE(offset + (height - 1 - y) * stride + 2 * x), at = 4 * (y * width + x);
      const want = [expand((w >> 10) & 31), expand((w >> 5) & 31), expand(w & 31), 255];
      assert.deepEqual([...rgba.subarray(at, at + 4)], want, `pixel ${x},${y}`);
    }
  }

  orvex.call('orvex_seal_seed', 12345);
  orvex.check(orvex.call('orvex_seal_apply', 'auto', 0, 0));
  orvex.check(orvex.call('orvex_seal_apply', 'mirror', 0, 0));
  orvex.check(orvex.call('orvex_seal_file', 'bmp'));
  const aged = orvex.result();
  run('retouch', 'seal.bmp', 'aged.bmp', '--seed', '12345', 'auto', 'mirror');
  assert.ok(aged.equals(fs.readFileSync(path.join(work, 'aged.bmp'))), 'the aged seal differs from orvex-cli retouch');
  // Undo goes back step by step to the created seal.
  assert.equal(orvex.call('orvex_seal_undo'), 0);
  assert.equal(orvex.call('orvex_seal_undo'), 0);
  orvex.check(orvex.call('orvex_seal_file', 'bmp'));
  assert.ok(orvex.result().equals(bmp));
});
