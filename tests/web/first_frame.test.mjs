// The page's first picture against the native build's: the game's first frame (pass 0, the
// title screen before anything moved) drawn by the same Direct3D 8 device on WebGL 2 in
// headless Chromium and on OpenGL under Xvfb, read back through Direct3D by the native scene
// runner (bench/scene). Needs the ordinary build (build-test) and a display, as ./test has.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { existsSync, mkdtempSync, readFileSync, rmSync, symlinkSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { fileURLToPath } from 'node:url';
import path from 'node:path';
import { chromium, launchBrowser } from './page_browser.mjs';
import { servePage } from './page_server.mjs';
import { saveOfferedSettings, storedSettings } from './page_settings.mjs';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const nativeBuild = process.env.ZANDOR_NATIVE_BUILD ?? path.join(root, 'build-test');
const sceneRun = path.join(nativeBuild, 'bench/scene/zandor-scene-run');
const sleep = ms => new Promise(resolve => setTimeout(resolve, ms));

const missing = !existsSync(chromium) ? `no browser at ${chromium}`
  : !existsSync(sceneRun) ? `no native scene runner at ${sceneRun}`
  : !process.env.DISPLAY ? 'no display for the native build' : false;

// The native first frame as RGB rows, top first, from the runner's 32-bit top-down BMP, drawn
// with the settings the page's config tool saved.
async function nativeFirstFrame(settings) {
  const dir = mkdtempSync(path.join(tmpdir(), 'zandor-first-frame-'));
  try {
    // Xvfb tells no refresh rate: its modes run "at any rate", 0 in the file; the picture is the same.
    const lines = settings.split('\r\n');
    lines[3] = '0';
    writeFileSync(path.join(dir, 'd3d.ini'), lines.join('\r\n'), 'latin1');
    for (const name of ['models', 'textures']) symlinkSync(path.join(nativeBuild, 'run', name), path.join(dir, name));
    const run = spawn(sceneRun, ['shot'], { cwd: dir, stdio: ['ignore', 'ignore', 'pipe'] });
    let stderr = '';
    run.stderr.on('data', chunk => { stderr += chunk; });
    const ended = new Promise(resolve => run.on('exit', code => resolve(code)));
    for (let i = 0; i < 600 && !existsSync(path.join(dir, 'scene_run.drawn')) && run.exitCode === null; ++i) await sleep(100);
    // A runner that never drew shows a message box and waits for a person: it is stopped.
    if (!existsSync(path.join(dir, 'scene_run.drawn'))) run.kill();
    writeFileSync(path.join(dir, 'scene_run.read'), '\n');
    assert.equal(await ended, 0, `the native scene runner failed: ${stderr}`);
    const bmp = readFileSync(path.join(dir, 'scene_run.bmp'));
    const width = bmp.readInt32LE(18), height = -bmp.readInt32LE(22), offset = bmp.readUInt32LE(10);
    const rgb = new Uint8Array(width * height * 3);
    for (let p = 0; p < width * height; ++p) {
      rgb[p * 3] = bmp[offset + p * 4 + 2];
      rgb[p * 3 + 1] = bmp[offset + p * 4 + 1];
      rgb[p * 3 + 2] = bmp[offset + p * 4];
    }
    return { width, height, rgb };
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
}

async function webFirstFrame() {
  const server = await servePage(path.join(root, 'build-web/wasm/page'));
  const browser = await launchBrowser();
  try {
    const page = await browser.newPage();
    await page.goto(server.url + '?play');
    await saveOfferedSettings(page);
    const settings = await storedSettings(page);
    await page.waitForFunction(() => window.zandorFirstPicture !== undefined, { timeout: 90000 });
    const picture = await page.evaluate(() => {
      const c = window.zandorFirstPicture;
      const rgba = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
      let text = '';
      for (let i = 0; i < rgba.length; i += 4) text += String.fromCharCode(rgba[i], rgba[i + 1], rgba[i + 2]);
      return { width: c.width, height: c.height, rgb: btoa(text) };
    });
    return { ...picture, rgb: new Uint8Array(Buffer.from(picture.rgb, 'base64')), settings };
  } finally {
    await browser.close();
    await server.close();
  }
}

test('the first frame in the page is the native one', { skip: missing }, async t => {
  const web = await webFirstFrame();
  assert.ok(web.settings, 'the page stored no settings');
  const native = await nativeFirstFrame(web.settings);
  assert.deepEqual([web.width, web.height], [native.width, native.height], 'the two frames differ in size');
  // The conformance table probes flat areas within 0 to 3; a whole scene also has edges and
  // minified, blended textures that two software rasterisers (SwiftShader, llvmpipe) place and
  // filter a little apart. A pixel counts as the same within 24 a channel, and nearly all of
  // them must be: a wrong state, texture or transform changes far more than the edges.
  const tolerance = 24;
  let same = 0, worst = 0;
  for (let p = 0; p < native.rgb.length; p += 3) {
    const d = Math.max(...[0, 1, 2].map(c => Math.abs(native.rgb[p + c] - web.rgb[p + c])));
    worst = Math.max(worst, d);
    if (d <= tolerance) same++;
  }
  const share = same / (native.rgb.length / 3);
  t.diagnostic(`pixels within ${tolerance}: ${share}, largest difference ${worst}`);
  assert.ok(share > 0.99, `only ${share} of the pixels match the native first frame`);
});
