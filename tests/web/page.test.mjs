// The web build's page in headless Chromium (WebGL 2 on SwiftShader): it loads, the config tool
// saves what it offers, the game draws its title screen, Space starts play, a click launches
// the ball, P pauses, Escape ends it.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { existsSync } from 'node:fs';
import { fileURLToPath } from 'node:url';
import path from 'node:path';
import { chromium, changed, grab, launchBrowser } from './page_browser.mjs';
import { servePage } from './page_server.mjs';
import { saveOfferedSettings } from './page_settings.mjs';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const pageDir = path.join(root, 'build-web/wasm/page');
const sleep = ms => new Promise(resolve => setTimeout(resolve, ms));

function distinctColours(pixels) {
  const seen = new Set();
  for (let i = 0; i < pixels.length; i += 4) seen.add((pixels[i] >> 4) << 8 | (pixels[i + 1] >> 4) << 4 | pixels[i + 2] >> 4);
  return seen.size;
}

function framesLater(page, count) {
  return page.evaluate(n => new Promise(resolve => {
    const until = window.zandorFrames + n;
    const look = () => (window.zandorFrames >= until ? resolve() : setTimeout(look, 20));
    look();
  }), count);
}

// The game reads its keys once per pass and the page's events come in between frames: a key
// is held over two frames, as a person's press is.
async function hold(page, key) {
  await page.keyboard.down(key);
  await framesLater(page, 2);
  await page.keyboard.up(key);
}

// How much the picture moves over a short while, in frames the game draws.
async function motion(page, frames = 3) {
  const before = await grab(page);
  await framesLater(page, frames);
  return changed(before, await grab(page));
}

test('the game plays in the page', { skip: !existsSync(chromium) && `no browser at ${chromium}` }, async t => {
  const server = await servePage(pageDir);
  const browser = await launchBrowser();
  t.after(async () => { await browser.close(); await server.close(); });
  const page = await browser.newPage();
  await page.setViewport({ width: 1100, height: 850 });
  const problems = [];
  page.on('pageerror', error => problems.push(error.message));

  await t.test('the title screen is drawn and turns', async st => {
    await page.goto(server.url + '?play');
    await saveOfferedSettings(page);
    await page.waitForFunction(() => window.zandorFrames > 2, { timeout: 90000 });
    assert.equal(await page.title(), 'Tidra Zandor');
    const title = await grab(page);
    assert.ok(distinctColours(title) > 100, `the title screen has ${distinctColours(title)} colours`);
    // In Ready the camera circles the pool: much of the picture moves (in play, a few per cent).
    const moved = await motion(page, 6);
    st.diagnostic(`moved on the title screen: ${moved}`);
    assert.ok(moved > 0.1, `only ${moved} of the title screen moved`);
  });

  await t.test('Space starts play behind the bat, a click launches the ball', async st => {
    await hold(page, 'Space');
    await framesLater(page, 8);  // the camera glides to its place behind the bat
    const resting = await motion(page);
    st.diagnostic(`moved resting on the bat: ${resting}`);
    assert.ok(resting < 0.08, `the camera still moves in play: ${resting}`);
    // DirectInput reads the button once per pass: a held button, not a click within one frame.
    await page.mouse.move(550, 500);
    await page.mouse.down();
    await framesLater(page, 2);
    await page.mouse.up();
    const flying = await motion(page);
    st.diagnostic(`moved after the launch: ${flying}`);
    assert.ok(flying > resting, `nothing more moves after the launch (${flying} against ${resting})`);
  });

  await t.test('P pauses: the ball stops', async st => {
    await hold(page, 'KeyP');
    await framesLater(page, 2);
    const paused = await motion(page);
    await hold(page, 'KeyP');
    await framesLater(page, 2);
    const resumed = await motion(page);
    st.diagnostic(`moved paused: ${paused}, resumed: ${resumed}`);
    assert.ok(paused < resumed, `the paused picture moves as much as the running one (${paused}, ${resumed})`);
  });

  await t.test('a hidden tab draws nothing and comes back paused', async st => {
    const other = await browser.newPage();
    await other.bringToFront();
    await page.waitForFunction(() => document.visibilityState === 'hidden', { timeout: 10000 });
    const hiddenFrom = await page.evaluate(() => window.zandorFrames);
    await sleep(1500);
    assert.equal(await page.evaluate(() => window.zandorFrames), hiddenFrom, 'frames were drawn in a hidden tab');
    await page.bringToFront();
    await other.close();
    await framesLater(page, 3);
    const back = await motion(page);
    await hold(page, 'KeyP');
    await framesLater(page, 2);
    const playing = await motion(page);
    st.diagnostic(`moved back from hiding: ${back}, played on: ${playing}`);
    assert.ok(back < playing, `the game did not come back paused (${back}, ${playing})`);
  });

  await t.test('Escape ends the game with 0', async () => {
    // A locked pointer takes the first Escape for itself, as browsers do.
    for (let i = 0; i < 2 && await page.evaluate(() => window.zandorExit === undefined); ++i) {
      // Held for a while, not for frames: the game draws none once it has ended.
      await page.keyboard.down('Escape');
      await sleep(800);
      await page.keyboard.up('Escape');
      await sleep(800);
    }
    await page.waitForFunction(() => window.zandorExit !== undefined, { timeout: 20000 });
    assert.equal(await page.evaluate(() => window.zandorExit), 0);
    assert.deepEqual(problems, []);
  });
});
