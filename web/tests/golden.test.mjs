// Every golden design drawn by the WebAssembly module equals the desktop's
// render byte for byte. The desktop's golden test leaves each case's design
// and its render in build/golden/scratch (./test.sh runs it first).
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { test } from 'node:test';
import { loadOrvex, root } from './module.mjs';

const scratch = process.env.ORVEX_GOLDEN_SCRATCH || path.join(root, 'build/golden/scratch');
const kGoldenSize = 480;

const cases = fs.existsSync(scratch)
  ? fs.readdirSync(scratch).filter((d) => d.startsWith('golden-') && fs.existsSync(path.join(scratch, d, 'seal.bmp')))
  : [];

test('the desktop left its golden renders to compare with', () => {
  assert.ok(cases.length >= 20, `only ${cases.length} golden cases in ${scratch}: run the desktop's golden tests first`);
});

const orvex = await loadOrvex();
for (const dir of cases.sort()) {
  test(`${dir.slice(7)}: the module's BMP is the desktop's`, () => {
    orvex.openRvx(fs.readFileSync(path.join(scratch, dir, 'design.rvx')));
    const bmp = orvex.renderFile(kGoldenSize, 'bmp');
    const desktop = fs.readFileSync(path.join(scratch, dir, 'seal.bmp'));
    if (!bmp.equals(desktop)) {
      fs.writeFileSync(path.join(scratch, dir, 'seal-web.bmp'), bmp);
      assert.fail(`${dir}: differs from the desktop's seal.bmp (the module's is beside it as seal-web.bmp)`);
    }
  });
}
