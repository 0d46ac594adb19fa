// Debian's Chromium, headless, against the site served on loopback by
// python3 -m http.server: what the end-to-end test and the page benchmark share.
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import net from 'node:net';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import puppeteer from 'puppeteer-core';

export const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
export const site = process.env.ORVEX_SITE || path.join(root, 'build-web/site');
export const cli = process.env.ORVEX_CLI || path.join(root, 'build/bin/orvex-cli');

function freePort() {
  return new Promise((resolve, reject) => {
    const s = net.createServer();
    s.on('error', reject);
    s.listen(0, '127.0.0.1', () => {
      const { port } = s.address();
      s.close(() => resolve(port));
    });
  });
}

async function waitForServer(url) {
  for (let i = 0; i < 100; ++i) {
    try {
      if ((await fetch(url)).ok) return;
    } catch {
      // not listening yet
    }
    await new Promise((r) => setTimeout(r, 100));
  }
  throw new Error(`the site did not come up at ${url}`);
}

// The site served and a browser started; close() ends both.
export async function openSite() {
  const port = await freePort();
  const server = spawn('python3', ['-m', 'http.server', '-d', site, '--bind', '127.0.0.1', String(port)], {
    stdio: 'ignore',
  });
  const url = `http://127.0.0.1:${port}/`;
  await waitForServer(url);
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'orvex-chromium-'));
  const browser = await puppeteer.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    headless: true,
    userDataDir: profile,
    args: ['--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
           '--disable-component-update', '--disable-sync'],
  });
  return {
    url,
    browser,
    async close() {
      await browser.close();
      server.kill();
      fs.rmSync(profile, { recursive: true, force: true });
    },
  };
}

// A page at the given size, loaded until its first preview is drawn.
export async function openPage(s, width = 1280, height = 800, scale = 1) {
  const page = await s.browser.newPage();
  await page.setViewport({ width, height, deviceScaleFactor: scale });
  page.on('pageerror', (e) => console.error('page error:', e.message));
  await page.goto(s.url);
  await page.evaluate(() => window.orvexReady);
  return page;
}
