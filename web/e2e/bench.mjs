// The page's speed in headless Chromium on this machine: load to the first
// preview, a keystroke in the ring text to the updated 500 px preview, and
// "Создать" at 2800 px. Medians of several runs; prints, asserts nothing.
//   node web/e2e/bench.mjs [runs]
import { openPage, openSite } from './browser.mjs';

const runs = Number(process.argv[2] || 7);
const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
const s = await openSite();
try {
  const loads = [], keys = [], creates = [];
  for (let i = 0; i < runs; ++i) {
    const t0 = Date.now();
    const page = await openPage(s);
    loads.push(Date.now() - t0);
    await page.click('[data-testid=upper-text]');
    for (const ch of 'ПРОВЕРКА') {
      const ms = page.evaluate(() => new Promise((resolve) =>
        window.addEventListener('orvex-preview', (e) => resolve(e.detail.ms), { once: true })));
      await page.keyboard.type(ch);
      keys.push(await ms);
      await new Promise((r) => setTimeout(r, 60));  // a typist's pause: each key its own preview
    }
    const create = await page.evaluate(async () => {
      const field = document.querySelector('[data-testid=resolution]');
      field.value = '2800';
      field.dispatchEvent(new Event('input', { bubbles: true }));
      field.dispatchEvent(new Event('change', { bubbles: true }));
      await new Promise((r) => setTimeout(r, 200));
      const t = performance.now();
      await window.orvex.create();
      return performance.now() - t;
    });
    creates.push(create);
    await page.close();
  }
  const f = (x) => x.toFixed(0);
  console.log(`load to first preview   median ${f(median(loads))} ms   (${loads.map(f).join(' ')})`);
  console.log(`keystroke to preview    median ${f(median(keys))} ms   (max ${f(Math.max(...keys))}, ${keys.length} keys)`);
  console.log(`Создать 2800 px         median ${f(median(creates))} ms   (${creates.map(f).join(' ')})`);
} finally {
  await s.close();
}
