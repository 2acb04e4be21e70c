// The config tool's dialog in the page, for the browser checks and the benchmark: its controls
// by id, their state as the page shows it, and the d3d.ini the browser keeps.

// The dialog's controls by their template ids.
export const control = {
  save: 100, cancel: 101, adapters: 102, modes: 103, hardwareVertexProcessing: 104, mipMapping: 105,
  wBuffering: 106, environmentMapping: 107, point: 108, linear: 109, anisotropic: 110,
  low: 111, medium: 112, high: 113, normal: 114, large: 115, veryLarge: 116,
};

export const dialogOpen = page => page.evaluate(() => document.getElementById('dialog') !== null);

export function waitForDialog(page, timeout = 60000) {
  return page.waitForSelector(`#dialog [data-id="${control.save}"]`, { timeout });
}

export function waitForDialogToClose(page, timeout = 20000) {
  return page.waitForFunction(() => document.getElementById('dialog') === null, { timeout });
}

// What the page says once the tool has ended. The dialog goes first; the page writes its line
// and frees its buttons only when the browser has stored the settings, a little later.
export async function statusAfterTool(page, timeout = 20000) {
  await page.waitForFunction(() => !document.getElementById('play').disabled, { timeout });
  return page.$eval('#status', s => s.textContent);
}

export const clickControl = (page, id) => page.click(`#dialog [data-id="${id}"]`);

// A click on an item of a list box, by its text.
export async function clickItem(page, id, text) {
  const rows = await page.$$(`#dialog [data-id="${id}"] > div`);
  for (const row of rows) {
    if (await row.evaluate(r => r.textContent) === text) { await row.click(); return; }
  }
  throw new Error(`list ${id} has no item "${text}"`);
}

// Every control as the page shows it: its text, whether it is usable, checked or focused, and a
// list's items with the selected one.
export function dialogState(page) {
  return page.evaluate(() => {
    const state = {};
    for (const element of document.querySelectorAll('#dialog [data-id]')) {
      const input = element.querySelector('input');
      const rows = element.classList.contains('list') ? [...element.children] : null;
      state[element.dataset.id] = {
        text: rows ? '' : element.textContent,
        enabled: !element.classList.contains('disabled'),
        checked: input ? input.checked : undefined,
        items: rows ? rows.map(r => r.textContent) : undefined,
        selected: rows ? rows.findIndex(r => r.classList.contains('selected')) : undefined,
        focused: element.classList.contains('focused'),
      };
    }
    return state;
  });
}

// The d3d.ini the browser keeps (Emscripten's IDBFS in IndexedDB), read without the page's
// help: its text, or null when there is none. Makes no database when there is none.
export function storedSettings(page) {
  return page.evaluate(() => new Promise((resolve, reject) => {
    const request = indexedDB.open('/persist');
    request.onupgradeneeded = () => request.transaction.abort();
    request.onerror = () => resolve(null);
    request.onsuccess = () => {
      const db = request.result;
      if (!db.objectStoreNames.contains('FILE_DATA')) { db.close(); resolve(null); return; }
      const get = db.transaction('FILE_DATA').objectStore('FILE_DATA').get('/persist/d3d.ini');
      get.onsuccess = () => {
        db.close();
        resolve(get.result ? new TextDecoder('latin1').decode(get.result.contents) : null);
      };
      get.onerror = () => { db.close(); reject(get.error); };
    };
  }));
}

// The first visit's settings: the config tool opens, "Save" takes what it offers.
export async function saveOfferedSettings(page) {
  await waitForDialog(page);
  await clickControl(page, control.save);
  await waitForDialogToClose(page);
}
