// Serves build/web from this process and drives the page in headless chromium.
import { join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';

import { createSiteServer } from '../server.mjs';

const here = fileURLToPath(new URL('.', import.meta.url));
export const webRoot = resolve(process.env.ZANDROVE_WEB_DIR || join(here, '../../build/web'));

// An empty page of the game's origin, to clear its storage while no game holds it open.
export const blankPath = '/__blank';

// The site as scripts/play --web serves it (compressed copies and all); `site.root` can
// be pointed at another build.
export async function serve(root = webRoot) {
  const site = createSiteServer(root, {
    [blankPath]: (req, res) =>
      res.writeHead(200, { 'Content-Type': 'text/html; charset=utf-8' }).end('<!doctype html>'),
  });
  const url = await site.listen();
  return { server: site, site, url };
}

export async function launch() {
  return chromium.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    headless: true,
    args: ['--enable-unsafe-swiftshader', '--use-angle=swiftshader', '--no-sandbox',
      '--autoplay-policy=no-user-gesture-required'],
  });
}

// A phone-shaped page: 360x640 CSS pixels at device pixel ratio 2.
export async function openGame(browser, url, context) {
  const ctx = context || (await browser.newContext({
    viewport: { width: 360, height: 640 }, deviceScaleFactor: 2, hasTouch: false,
  }));
  const page = await ctx.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(String(e)));
  page.on('console', (m) => { if (m.type() === 'error') errors.push(m.text()); });
  await page.goto(url);
  await page.waitForSelector('#start', { state: 'visible', timeout: 60000 });
  return { ctx, page, errors };
}

// Files written into the data folder of the next page of `ctx` just before the game's main
// runs (the page starts the game as soon as it has loaded); once a tab.
export async function seedDataBeforeStart(ctx, files) {
  await ctx.addInitScript((seed) => {
    if (sessionStorage.getItem('zd-seeded')) return;
    let module;
    Object.defineProperty(window, 'Module', {
      configurable: true,
      get: () => module,
      set: (m) => {
        if (m === module) return;
        module = m;
        const init = m.onRuntimeInitialized;
        m.onRuntimeInitialized = function (...args) {
          for (const [path, text] of Object.entries(seed)) m.FS.writeFile(path, text);
          sessionStorage.setItem('zd-seeded', '1');
          return init.apply(this, args);
        };
      },
    });
  }, files);
}

export async function tapToStart(page) {
  await page.click('#loading');
  await page.waitForFunction(() => window.Module.zdStarted());
}

export async function query(page, text) {
  return page.evaluate((t) => window.Module.zdQuery(t), text);
}

// Waits until a query's output satisfies the test (a few seconds of game at most).
export async function waitForQuery(page, text, test, timeoutMs = 30000) {
  let last = '';
  const until = Date.now() + timeoutMs;
  while (Date.now() < until) {
    last = await query(page, text);
    if (test(last)) return last;
    await page.waitForTimeout(200);
  }
  throw new Error(`"${text}" never matched; last output:\n${last}`);
}

// The centre of a widget in CSS pixels of the page, from its dumped screen rect (engine
// pixels, origin bottom left).
export async function widgetPoint(page, name) {
  const out = await waitForQuery(page, `print ${name}`, (s) => s.includes('screenRect'));
  const rect = JSON.parse(out).components.find((c) => c.screenRect).screenRect;
  return page.evaluate(([x, y, w, h]) => {
    const c = document.getElementById('canvas');
    const box = c.getBoundingClientRect();
    const k = box.width / c.width;
    return { x: box.left + (x + w / 2) * k, y: box.top + (c.height - (y + h / 2)) * k };
  }, rect);
}

// Waits for the next frame of the page (the game runs one per animation frame).
export async function nextFrames(page, n = 1) {
  for (let i = 0; i < n; ++i)
    await page.evaluate(() => new Promise((ok) => requestAnimationFrame(() => ok())));
}

// Engine pixels (origin bottom left) to CSS pixels of the page.
async function toPage(page, x, y) {
  return page.evaluate(([px, py]) => {
    const c = document.getElementById('canvas');
    const box = c.getBoundingClientRect();
    const k = box.width / c.width;
    return { x: box.left + px * k, y: box.top + (c.height - py) * k };
  }, [x, y]);
}

// The screen point of a scene object (a hero on the board), in CSS pixels.
export async function objectPoint(page, path) {
  const until = Date.now() + 30000;
  for (;;) {
    const out = await page.evaluate((p) => window.Module.zdScreenPoint(p), path);
    if (out) {
      const [x, y] = out.split(' ').map(Number);
      return toPage(page, x, y);
    }
    if (Date.now() > until) throw new Error(`${path} is not on the screen`);
    await page.waitForTimeout(200);
  }
}

// A finger on the touch screen, through the browser's own touch events.
export class Finger {
  constructor(cdp, page) {
    this.cdp = cdp;
    this.page = page;
  }
  static async of(ctx, page) { return new Finger(await ctx.newCDPSession(page), page); }
  async down(p) {
    await this.cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [p] });
    await nextFrames(this.page, 2);
  }
  async move(p) {
    await this.cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: [p] });
    await nextFrames(this.page);
  }
  async up() {
    await this.cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
    await nextFrames(this.page, 2);
  }
  async tap(p) {
    await this.down(p);
    await this.up();
  }
  // Down on `from`, along a straight line to `to` in `steps` frames, held, then up.
  async drag(from, to, steps = 20) {
    await this.down(from);
    for (let i = 1; i <= steps; ++i)
      await this.move({ x: from.x + ((to.x - from.x) * i) / steps, y: from.y + ((to.y - from.y) * i) / steps });
    await nextFrames(this.page, 4);
    await this.up();
  }
}

// The session's state once `test` holds for it (polled).
export async function waitForManager(page, test, what, timeoutMs = 30000) {
  const pick = (s) => {
    if (!s.startsWith('{')) return null;
    return JSON.parse(s).components.find((c) => c.type === 'idleHeroGameManager') || null;
  };
  let out;
  try {
    out = await waitForQuery(page, 'print idleHeroGameManager', (s) => {
      const m = pick(s);
      return m !== null && test(m);
    }, timeoutMs);
  } catch (e) {
    throw new Error(`${what}: ${e.message}`);
  }
  return pick(out);
}

// Reads a point until two reads a few frames apart agree: a panel has finished opening,
// a hero has dropped into its area.
async function settled(page, read) {
  const until = Date.now() + 30000;
  let last = await read();
  for (;;) {
    await nextFrames(page, 3);
    const now = await read();
    if (Math.abs(now.x - last.x) < 0.5 && Math.abs(now.y - last.y) < 0.5) return now;
    if (Date.now() > until) throw new Error('the point never settled');
    last = now;
  }
}

// The centre of an active widget once it holds still, in CSS pixels.
export async function settledWidget(page, name) {
  await waitForQuery(page, `print ${name}`, (s) => s.includes('"active":true'));
  return settled(page, () => widgetPoint(page, name));
}

export async function settledObject(page, path) {
  return settled(page, () => objectPoint(page, path));
}

export async function manager(page) {
  const out = await waitForQuery(page, 'print idleHeroGameManager', (s) => s.startsWith('{'));
  return JSON.parse(out).components.find((c) => c.type === 'idleHeroGameManager') || JSON.parse(out);
}

// Distinct colours in a screenshot (read back through a 2D canvas of a blank page).
export async function distinctColours(browser, png) {
  const page = await browser.newPage();
  const n = await page.evaluate(async (url) => {
    const img = new Image();
    img.src = url;
    await img.decode();
    const c = document.createElement('canvas');
    c.width = img.width;
    c.height = img.height;
    const g = c.getContext('2d');
    g.drawImage(img, 0, 0);
    const d = g.getImageData(0, 0, c.width, c.height).data;
    const seen = new Set();
    for (let i = 0; i < d.length; i += 16) seen.add((d[i] << 16) | (d[i + 1] << 8) | d[i + 2]);
    return seen.size;
  }, 'data:image/png;base64,' + png.toString('base64'));
  await page.close();
  return n;
}

// A file as IndexedDB holds it (IDBFS keeps one record per path), or null.
export async function storedFile(page, path) {
  return page.evaluate((p) => new Promise((ok, fail) => {
    const open = indexedDB.open('/zandrove');
    open.onerror = () => fail(open.error);
    open.onsuccess = () => {
      const db = open.result;
      if (!db.objectStoreNames.contains('FILE_DATA')) return ok(null);
      const get = db.transaction(['FILE_DATA'], 'readonly').objectStore('FILE_DATA').get(p);
      get.onsuccess = () => {
        db.close();
        ok(get.result && get.result.contents ? new TextDecoder().decode(get.result.contents) : null);
      };
      get.onerror = () => fail(get.error);
    };
  }), path);
}
