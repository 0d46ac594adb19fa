// The page as a user drives it, in Debian's Chromium: type a ring text and see
// the preview follow, "Создать", download the PNG and find it byte for byte
// what orvex-cli renders from the same design; open an .rvx orvex-cli made and
// get orvex-cli's dump back from the page.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { after, before, test } from 'node:test';
import { cli, openPage, openSite } from './browser.mjs';

const work = fs.mkdtempSync(path.join(os.tmpdir(), 'orvex-e2e-'));
const env = { ...process.env, LC_ALL: 'C.UTF-8', LANG: 'C.UTF-8' };
const run = (...args) => execFileSync(cli, args, { cwd: work, env, maxBuffer: 64 << 20 });

let s, page;
before(async () => {
  s = await openSite();
  page = await openPage(s);
  const cdp = await page.createCDPSession();
  await cdp.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: work });
});
after(async () => s && s.close());

const previewPixels = () =>
  page.$eval('[data-testid=preview]', (c) => c.toDataURL('image/png'));

// The next preview drawn after `action`.
async function previewAfter(action) {
  const drawn = page.evaluate(
    () => new Promise((resolve) => window.addEventListener('orvex-preview', () => resolve(), { once: true })));
  await action();
  await drawn;
}

async function downloaded(name, click) {
  const file = path.join(work, name);
  fs.rmSync(file, { force: true });
  await click();
  for (let i = 0; i < 100 && !(fs.existsSync(file) && fs.statSync(file).size > 0); ++i)
    await new Promise((r) => setTimeout(r, 100));
  assert.ok(fs.existsSync(file), `${name} was not downloaded`);
  await new Promise((r) => setTimeout(r, 200));  // the browser finishes the file
  return fs.readFileSync(file);
}

test('a ring text typed key by key changes the preview', async () => {
  const before = await previewPixels();
  await page.click('[data-testid=upper-text]');
  await page.keyboard.down('Control');
  await page.keyboard.press('KeyA');
  await page.keyboard.up('Control');
  await previewAfter(() => page.keyboard.type('ПРОВЕРКА ПЕЧАТИ', { delay: 20 }));
  // Let the last keystroke's preview land.
  await page.waitForFunction(() => !document.querySelector('#preview-status')?.textContent);
  await new Promise((r) => setTimeout(r, 300));
  assert.notEqual(await previewPixels(), before);
  const dump = await page.evaluate(() => window.orvex.dump());
  assert.equal(dump.upperText.text, 'ПРОВЕРКА ПЕЧАТИ');
});

test('"Создать" and the PNG downloaded are what orvex-cli renders from the same design', async () => {
  // The richest golden design when the desktop's tests have left it (rings,
  // center text, pictures, a picture border), else the design typed above.
  const rich = path.join(path.dirname(cli), '../golden/scratch/golden-rich/design.rvx');
  if (fs.existsSync(rich)) await previewAfter(async () => (await page.$('[data-testid=open-rvx]')).uploadFile(rich));
  const resolution = await page.$('[data-testid=resolution]');
  await resolution.click({ count: 3 });
  await resolution.type('1000');
  await page.keyboard.press('Tab');
  await page.click('[data-testid=create]');
  await page.waitForFunction(() => {
    const seal = document.querySelector('[data-testid=seal]');
    const png = document.querySelector('[data-testid=download-png]');
    return seal && !seal.hidden && png && !png.disabled;
  });
  const png = await downloaded('печать.png', () => page.click('[data-testid=download-png]'));
  fs.writeFileSync(path.join(work, 'page.rvx'), await page.evaluate(async () => Array.from(await window.orvex.saveRvx())).then(Buffer.from));
  run('render', '--design', 'page.rvx', '--size', '1000', 'cli.png');
  assert.ok(png.equals(fs.readFileSync(path.join(work, 'cli.png'))), 'the page\'s PNG differs from orvex-cli\'s');
});

test("an .rvx orvex-cli made opens with orvex-cli's dump", async () => {
  run('fill', 'Печать организации', 'company.rvx', 'Название=ООО "Ромашка"', 'ОГРН=1026900000000', 'ИНН=6901234567',
      'Город=Тверь');
  const input = await page.$('[data-testid=open-rvx]');
  await previewAfter(() => input.uploadFile(path.join(work, 'company.rvx')));
  // The page hands the dump over parsed; the text itself is held to orvex-cli's in web/tests.
  assert.deepEqual(await page.evaluate(() => window.orvex.dump()), JSON.parse(run('dump', 'company.rvx').toString('utf8')));
  const saved = Buffer.from(await page.evaluate(async () => Array.from(await window.orvex.saveRvx())));
  assert.ok(saved.equals(fs.readFileSync(path.join(work, 'company.rvx'))), 'the page saves the design back changed');
});
