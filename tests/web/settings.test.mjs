// The config tool in the page (headless Chromium): with no settings yet Play opens it first; it
// shows the survey's adapter and modes; Cancel stores nothing; "Save" stores d3d.ini in the
// browser and the game starts with it; a reload keeps the settings, and the game draws with them.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { existsSync } from 'node:fs';
import { fileURLToPath } from 'node:url';
import path from 'node:path';
import { chromium, changed, grab, launchBrowser } from './page_browser.mjs';
import { servePage } from './page_server.mjs';
import {
  clickControl, clickItem, control, dialogOpen, dialogState, statusAfterTool, storedSettings, waitForDialog,
  waitForDialogToClose,
} from './page_settings.mjs';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const pageDir = path.join(root, 'build-web/wasm/page');
const sleep = ms => new Promise(resolve => setTimeout(resolve, ms));

// The game's first picture (pass 0: the title screen before anything moves).
async function firstPicture(page) {
  await page.waitForFunction(() => window.zandorFirstPicture !== undefined, { timeout: 90000 });
  return grab(page, true);
}

const lines = text => text.split('\r\n');
const gameStarted = page => page.evaluate(() => !!document.querySelector('script[src="zandor.js"]'));

test('the config tool in the page', { skip: !existsSync(chromium) && `no browser at ${chromium}` }, async t => {
  const server = await servePage(pageDir);
  const browser = await launchBrowser();  // a fresh profile: the browser keeps nothing yet
  t.after(async () => { await browser.close(); await server.close(); });
  const page = await browser.newPage();
  await page.setViewport({ width: 1100, height: 850 });
  const problems = [];
  page.on('pageerror', error => problems.push(error.message));
  let defaults = null;

  await t.test('with no settings Play opens the config tool first, with the survey\'s modes', async () => {
    await page.goto(server.url);
    await page.click('#play');
    await waitForDialog(page);
    assert.equal(await page.$eval('#dialog h1', h => h.textContent), 'Tidra Zandor Config');
    assert.equal(await gameStarted(page), false, 'the game loaded before any settings were saved');
    const state = await dialogState(page);
    assert.equal(state[control.adapters].items.length, 1, 'the page is one adapter');
    assert.equal(state[control.adapters].selected, 0);
    const modes = state[control.modes].items;
    assert.ok(modes.length > 0 && modes.every(m => /^\d+ x \d+ - (16|32) bit$/.test(m)), `modes: ${modes}`);
    // The page's canvas is the desktop: its mode is the one selected.
    assert.equal(modes[state[control.modes].selected], '1024 x 768 - 32 bit');
    assert.equal(state[control.save].text, 'Save');
    assert.equal(state[control.high].checked, true);
    assert.equal(state[control.normal].checked, true);
  });

  await t.test('the keys go through the dialog: Tab walks the tab stops, the arrows move in a list', async () => {
    const focused = async () => Object.entries(await dialogState(page)).filter(([, c]) => c.focused).map(([id]) => Number(id));
    const modes = async () => (await dialogState(page))[control.modes].selected;
    assert.deepEqual(await focused(), [control.save], 'the first tab stop has the focus');
    const first = await modes();
    // Template order: Save, the adapter list, Cancel, the mode list.
    const steps = [
      ['Tab', control.adapters, first], ['Tab', control.cancel, first], ['Tab', control.modes, first],
      ['ArrowDown', control.modes, first + 1], ['ArrowUp', control.modes, first], ['Home', control.modes, 0],
    ];
    for (const [key, id, selected] of steps) {
      await page.keyboard.press(key);
      assert.deepEqual(await focused(), [id], `focus after ${key}`);
      assert.equal(await modes(), selected, `mode selected after ${key}`);
    }
    await page.keyboard.down('Shift');
    await page.keyboard.press('Tab');
    await page.keyboard.up('Shift');
    assert.deepEqual(await focused(), [control.cancel], 'focus after Shift+Tab');
    await clickItem(page, control.modes, '1024 x 768 - 32 bit');
  });

  await t.test('a click goes through the dialog: radio groups, check boxes, Enter and Escape', async () => {
    await clickControl(page, control.low);
    await clickControl(page, control.veryLarge);
    let state = await dialogState(page);
    assert.deepEqual([control.low, control.medium, control.high].map(id => state[id].checked), [true, false, false]);
    assert.deepEqual([control.normal, control.large, control.veryLarge].map(id => state[id].checked), [false, false, true]);
    // The tool's dialog closes by its buttons only.
    for (const key of ['Enter', 'Escape']) {
      await page.keyboard.press(key);
      await sleep(200);
      assert.ok(await dialogOpen(page), `${key} closed the dialog`);
    }
    // A disabled box does not change; an enabled one toggles.
    state = await dialogState(page);
    for (const id of [control.mipMapping, control.wBuffering]) {
      const before = state[id].checked;
      await clickControl(page, id);
      const after = (await dialogState(page))[id].checked;
      assert.equal(after, state[id].enabled ? !before : before, `box ${id} (enabled ${state[id].enabled})`);
      if (after !== before) await clickControl(page, id);
    }
  });

  await t.test('Cancel stores nothing and starts nothing', async () => {
    const spaceTaken = () => page.evaluate(() => {
      const key = new KeyboardEvent('keydown', { code: 'Space', key: ' ', cancelable: true, bubbles: true });
      window.dispatchEvent(key);
      return key.defaultPrevented;
    });
    assert.equal(await spaceTaken(), true, 'the probe sees no key handler of the running tool');
    await clickControl(page, control.cancel);
    await waitForDialogToClose(page);
    assert.match(await statusAfterTool(page), /No settings were saved/);
    // An ended tool leaves the page's keys to the game that comes next.
    assert.equal(await spaceTaken(), false, 'the ended tool still takes the page\'s keys');
    assert.equal(await storedSettings(page), null);
    assert.equal(await gameStarted(page), false);
    assert.equal(await page.$eval('#play', b => b.disabled), false);
  });

  await t.test('Save stores d3d.ini and the game starts with it', async () => {
    await page.click('#play');
    await waitForDialog(page);
    await clickControl(page, control.save);
    await waitForDialogToClose(page);
    const saved = await storedSettings(page);
    assert.ok(saved, 'nothing was stored');
    const values = lines(saved);
    assert.deepEqual(values.slice(1, 3), ['1024', '768']);
    assert.equal(values[11], '2', 'mesh detail High');
    assert.equal(values[18], '1', 'normal waves');
    defaults = await firstPicture(page);
    // The game read what was stored, and nothing else.
    assert.equal(await page.evaluate(() => new TextDecoder('latin1').decode(Module.FS.readFile('/d3d.ini'))), saved);
  });

  await t.test('Settings saves other choices; a reload plays with them', async () => {
    await page.goto(server.url + '?settings');
    await waitForDialog(page);
    const modes = (await dialogState(page))[control.modes].items;
    const other = modes.find(m => m !== '1024 x 768 - 32 bit' && m.endsWith('32 bit')) ?? modes[0];
    await clickItem(page, control.modes, other);
    await clickControl(page, control.point);
    await clickControl(page, control.low);
    await clickControl(page, control.veryLarge);
    const state = await dialogState(page);
    assert.equal(state[control.modes].items[state[control.modes].selected], other);
    // Mip-mapping off too: the textures are then sampled as they are, which the picture shows.
    if (state[control.mipMapping].checked) await clickControl(page, control.mipMapping);
    await clickControl(page, control.save);
    await waitForDialogToClose(page);
    assert.match(await statusAfterTool(page), /saved/);
    assert.equal(await gameStarted(page), false, 'Settings alone started the game');
    const values = lines(await storedSettings(page));
    const [width, height] = other.split(/ x | - /).map(Number);
    assert.deepEqual(values.slice(1, 3).map(Number), [width, height]);
    assert.deepEqual([values[6], values[8], values[11], values[18]], ['0', '0', '0', '2'],
                     'filter, mip-mapping, mesh detail, wave height');

    await page.goto(server.url + '?play');
    const chosen = await firstPicture(page);
    assert.equal(await dialogOpen(page), false, 'the tool opened again though settings were stored');
    const difference = changed(defaults, chosen);
    t.diagnostic(`first pictures apart: ${difference}`);
    assert.ok(difference > 0.02, `the game drew the same with other settings (${difference})`);
    assert.deepEqual(problems, []);
  });

  await t.test('a save that cannot replace d3d.ini says why in the page and keeps the dialog open', async () => {
    // A folder where d3d.ini goes, as the browser's storage keeps one (IDBFS: a mode, no contents).
    await page.evaluate(() => new Promise((resolve, reject) => {
      const request = indexedDB.open('/persist');
      request.onerror = () => reject(request.error);
      request.onsuccess = () => {
        const db = request.result;
        const put = db.transaction('FILE_DATA', 'readwrite').objectStore('FILE_DATA')
          .put({ timestamp: new Date(), mode: 0o40777 }, '/persist/d3d.ini');
        put.onsuccess = () => { db.close(); resolve(); };
        put.onerror = () => reject(put.error);
      };
    }));
    await page.goto(server.url + '?settings');
    await waitForDialog(page);
    await clickControl(page, control.save);
    await page.waitForFunction(() => document.getElementById('box').style.display === 'block', { timeout: 20000 });
    assert.equal(await page.$eval('#box-caption', h => h.textContent), 'Tidra Zandor Config');
    assert.match(await page.$eval('#box-text', p => p.textContent), /^Replace d3d\.ini Failed\.\n\n\/persist\/d3d\.ini/);
    await page.click('#box-buttons button');
    await sleep(300);
    assert.ok(await dialogOpen(page), 'the dialog closed after a failed save');
    await clickControl(page, control.cancel);
    await waitForDialogToClose(page);
    assert.equal(await statusAfterTool(page), 'Nothing was changed.');
  });

  await t.test('a browser that cannot keep the settings says so and does not play', async () => {
    const blocked = await browser.newPage();
    await blocked.evaluateOnNewDocument(() => {
      IDBFactory.prototype.open = () => { throw new DOMException('storage is switched off', 'SecurityError'); };
    });
    await blocked.goto(server.url);
    await blocked.click('#play');
    await waitForDialog(blocked);
    await clickControl(blocked, control.save);
    await blocked.waitForFunction(() => document.getElementById('box').style.display === 'block', { timeout: 20000 });
    assert.match(await blocked.$eval('#box-text', p => p.textContent), /could not be stored in this browser.*switched off/);
    await blocked.click('#box-buttons button');
    await blocked.waitForFunction(() => !document.getElementById('play').disabled, { timeout: 20000 });
    assert.match(await blocked.$eval('#status', s => s.textContent), /No settings were saved/);
    assert.equal(await gameStarted(blocked), false);
    await blocked.close();
  });
});
