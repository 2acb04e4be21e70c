// Headless Chromium for the browser checks (WebGL 2 on SwiftShader, a fresh profile each
// launch) and the page's pictures compared at a small size.

export const chromium = process.env.ZANDOR_CHROMIUM ?? '/usr/bin/chromium';

export async function launchBrowser() {
  const { default: puppeteer } = await import('puppeteer-core');
  return puppeteer.launch({
    executablePath: chromium,
    headless: true,
    args: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--no-sandbox'],
  });
}

// The canvas now, or the game's first picture (`first`), scaled down to 128 x 96, as RGBA bytes.
export function grab(page, first = false) {
  return page.evaluate(first => {
    const small = document.createElement('canvas');
    small.width = 128;
    small.height = 96;
    const g = small.getContext('2d');
    g.drawImage(first ? window.zandorFirstPicture : document.getElementById('canvas'), 0, 0, small.width, small.height);
    return Array.from(g.getImageData(0, 0, small.width, small.height).data);
  }, first);
}

// The share of pixels whose colour moved by more than a small step in some channel.
export function changed(a, b) {
  let moved = 0;
  for (let i = 0; i < a.length; i += 4) {
    if ([0, 1, 2].some(c => Math.abs(a[i + c] - b[i + c]) > 24)) moved++;
  }
  return moved / (a.length / 4);
}
