// The web build's page timed in headless Chromium (WebGL 2 on SwiftShader): page load to the
// first presented frame, frames a second on the title screen and in play, and the sizes the
// page downloads. Measures only; prints a Markdown table for docs/benchmarks.md.
//
//   node bench/web/page_bench.mjs [LOADS]     (after tools/web-build.sh and npm ci in tests/web)
import { statSync } from 'node:fs';
import { createRequire } from 'node:module';
import { fileURLToPath } from 'node:url';
import path from 'node:path';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const require = createRequire(path.join(root, 'tests/web/package.json'));
const puppeteer = require('puppeteer-core');
const { servePage } = await import(path.join(root, 'tests/web/page_server.mjs'));
const { saveOfferedSettings } = await import(path.join(root, 'tests/web/page_settings.mjs'));

const pageDir = path.join(root, 'build-web/wasm/page');
const loads = Number(process.argv[2] ?? 3);
const sleep = ms => new Promise(resolve => setTimeout(resolve, ms));
const median = values => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

async function framesPerSecond(page, seconds) {
  const from = await page.evaluate(() => [window.zandorFrames, performance.now()]);
  await sleep(seconds * 1000);
  const to = await page.evaluate(() => [window.zandorFrames, performance.now()]);
  return (to[0] - from[0]) / ((to[1] - from[1]) / 1000);
}

const server = await servePage(pageDir);
const browser = await puppeteer.launch({
  executablePath: process.env.ZANDOR_CHROMIUM ?? '/usr/bin/chromium',
  headless: true,
  args: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--no-sandbox'],
});
// The first visit saves the settings the config tool offers; the timed loads find them stored.
{
  const page = await browser.newPage();
  await page.goto(server.url + '?settings');
  await saveOfferedSettings(page);
  await page.close();
}
const firstFrames = [];
let title = 0, play = 0;
for (let i = 0; i < loads; ++i) {
  const page = await browser.newPage();
  await page.setViewport({ width: 1100, height: 850 });
  await page.goto(server.url + '?play');
  await page.waitForFunction(() => window.zandorFrames > 0, { timeout: 120000 });
  firstFrames.push(await page.evaluate(() => window.zandorFirstFrame));
  if (i === loads - 1) {
    title = await framesPerSecond(page, 10);
    await page.keyboard.down('Space');
    await sleep(500);
    await page.keyboard.up('Space');
    await page.mouse.move(550, 500);
    await page.mouse.down();
    await sleep(500);
    await page.mouse.up();
    play = await framesPerSecond(page, 10);
  }
  await page.close();
}
await browser.close();
await server.close();

const size = name => (statSync(path.join(pageDir, name)).size / 1024).toFixed(0);
console.log('| measure | figure |');
console.log('|---|---|');
console.log(`| page load to first presented frame, median of ${loads} (ms) | ${median(firstFrames).toFixed(0)} (${firstFrames.map(f => f.toFixed(0)).join(' ')}) |`);
console.log(`| title screen, frames a second (10 s) | ${title.toFixed(1)} |`);
console.log(`| in play, frames a second (10 s) | ${play.toFixed(1)} |`);
console.log(`| zandor.wasm / zandor.js / zandor.data (KiB) | ${size('zandor.wasm')} / ${size('zandor.js')} / ${size('zandor.data')} |`);
