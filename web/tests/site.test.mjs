// The site around the game: what a phone downloads, how it is served, the manifest that
// lets it be installed, the service worker that plays it without a network and swaps
// builds whole, and the game already running behind "Tap to start".
import assert from 'node:assert/strict';
import { cpSync, mkdtempSync, readFileSync, rmSync, statSync, appendFileSync } from 'node:fs';
import { request } from 'node:http';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, test } from 'node:test';
import { brotliDecompressSync, gunzipSync } from 'node:zlib';

import { PAGE_FILES, packageSite } from '../package.mjs';
import {
  blankPath, Finger, launch, openGame, query, serve, settledObject, settledWidget, tapToStart,
  waitForManager, waitForQuery, webRoot,
} from './harness.mjs';

let browser, site, url;
const scratch = mkdtempSync(join(tmpdir(), 'zandrove-site-'));

before(async () => {
  ({ site, url } = await serve());
  browser = await launch();
});

after(async () => {
  await browser?.close();
  await site?.close();
  rmSync(scratch, { recursive: true, force: true });
});

// A fresh touch phone for each test, closed whatever happens: a page left running would
// slow the tests after it. The timed test has the phone size of the figures.
async function onPhone(run, big = false) {
  const ctx = await browser.newContext(big
    ? { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, hasTouch: true, isMobile: true }
    : { viewport: { width: 360, height: 640 }, deviceScaleFactor: 2, hasTouch: true, isMobile: true });
  try {
    return await run(ctx);
  } finally {
    await ctx.close();
  }
}

// One GET of a path as written, with the given Accept-Encoding: status, headers and the
// body as sent.
function get(path, acceptEncoding) {
  return new Promise((ok, fail) => {
    const headers = acceptEncoding === undefined ? {} : { 'Accept-Encoding': acceptEncoding };
    const { hostname, port } = new URL(url);
    request({ hostname, port, path, headers }, (res) => {
      const parts = [];
      res.on('data', (d) => parts.push(d));
      res.on('end', () => ok({ status: res.statusCode, headers: res.headers, body: Buffer.concat(parts) }));
    }).on('error', fail).end();
  });
}

const menuShown = (page) => waitForQuery(page, 'print Battle_Btn',
  (s) => s.includes('"active":true') && s.includes('screenRect'), 60000);

test('the page is at most 700 KB gzip, and every compressed copy is of its file', () => {
  const sizes = {};
  for (const name of [...PAGE_FILES, 'sw.js', 'manifest.webmanifest']) {
    const raw = readFileSync(join(webRoot, name));
    const gz = readFileSync(join(webRoot, name + '.gz'));
    const br = readFileSync(join(webRoot, name + '.br'));
    assert.ok(gunzipSync(gz).equals(raw), `${name}.gz is not ${name}`);
    assert.ok(brotliDecompressSync(br).equals(raw), `${name}.br is not ${name}`);
    sizes[name] = { raw: raw.length, gzip: gz.length, brotli: br.length };
  }
  console.log(JSON.stringify(sizes));
  const page = PAGE_FILES.reduce((sum, name) => sum + sizes[name].gzip, 0);
  assert.ok(page <= 700 * 1024, `html + js + wasm are ${page} bytes gzip`);
  // The fonts are cut to the game's characters: the whole wasm is smaller than one font was.
  assert.ok(statSync(join(webRoot, 'index.wasm')).size < 1.5 * 1024 * 1024);
});

test('the server sends the compressed copy the browser takes, with its headers', async () => {
  const wasm = readFileSync(join(webRoot, 'index.wasm'));
  const cases = [
    { accept: 'gzip, deflate, br', encoding: 'br' },
    { accept: 'br', encoding: 'br' },
    { accept: 'gzip', encoding: 'gzip' },
    { accept: 'br;q=0, gzip', encoding: 'gzip' },
    { accept: '*', encoding: 'br' },
    { accept: 'identity', encoding: undefined },
    { accept: undefined, encoding: undefined },
  ];
  for (const c of cases) {
    const res = await get('/index.wasm', c.accept);
    assert.equal(res.status, 200, c.accept);
    assert.equal(res.headers['content-encoding'], c.encoding, `Accept-Encoding: ${c.accept}`);
    assert.equal(res.headers['content-type'], 'application/wasm');
    assert.equal(res.headers.vary, 'Accept-Encoding');
    assert.equal(Number(res.headers['content-length']), res.body.length);
    const body = c.encoding === 'br' ? brotliDecompressSync(res.body)
      : c.encoding === 'gzip' ? gunzipSync(res.body) : res.body;
    assert.ok(body.equals(wasm), `the body for ${c.accept} is the wasm`);
  }
  const types = { '/': 'text/html; charset=utf-8', '/index.js': 'text/javascript; charset=utf-8',
    '/sw.js': 'text/javascript; charset=utf-8',
    '/manifest.webmanifest': 'application/manifest+json', '/icon-192.png': 'image/png' };
  for (const [path, type] of Object.entries(types))
    assert.equal((await get(path, 'br')).headers['content-type'], type, path);
  for (const path of ['/../CMakeCache.txt', '/%2e%2e/package.json', '/CMakeCache.txt',
    '/page/index.html', '/nothing.js', '/index.js.br', '/page'])
    assert.equal((await get(path, 'br')).status, 404, path);

  // What the browser itself receives.
  await onPhone(async (ctx) => {
  const page = await ctx.newPage();
  const seen = {};
  page.on('response', async (r) => {
    const name = new URL(r.url()).pathname.slice(1) || 'index.html';
    seen[name] = (await r.allHeaders())['content-encoding'];
  });
  await page.goto(url);
  await page.waitForSelector('#start', { state: 'visible', timeout: 60000 });
  assert.deepEqual([seen['index.html'], seen['index.js'], seen['index.wasm']], ['br', 'br', 'br']);
  });
});

test('the manifest is linked and valid, with its icons: the game can be installed', () => onPhone(async (ctx) => {
  const { page, errors } = await openGame(browser, url, ctx);
  const href = await page.evaluate(() => document.querySelector('link[rel=manifest]').href);
  const manifest = JSON.parse((await get(new URL(href).pathname)).body);
  assert.equal(manifest.name, 'Zandrove');
  assert.equal(manifest.display, 'standalone');
  assert.equal(manifest.orientation, 'portrait');
  assert.match(manifest.theme_color, /^#[0-9a-f]{6}$/);
  assert.match(manifest.background_color, /^#[0-9a-f]{6}$/);
  assert.equal(new URL(manifest.start_url, href).href, url);
  for (const size of [192, 512]) {
    const icon = manifest.icons.find((i) => i.sizes === `${size}x${size}` && i.purpose === 'any');
    assert.ok(icon, `a ${size} px icon`);
    const png = (await get('/' + icon.src)).body;
    assert.equal(png.toString('latin1', 1, 4), 'PNG');
    assert.deepEqual([png.readUInt32BE(16), png.readUInt32BE(20)], [size, size]);
  }
  assert.ok(manifest.icons.some((i) => i.purpose === 'maskable'));

  // The browser's own reading of it.
  const cdp = await ctx.newCDPSession(page);
  const got = await cdp.send('Page.getAppManifest');
  assert.deepEqual(got.errors, []);
  assert.equal(new URL(got.url).pathname, '/manifest.webmanifest');
  assert.deepEqual(errors, []);
}));

// A new page once the service worker holds this build; the worker's cache names.
async function offlineReady(ctx, at = url) {
  const { page } = await openGame(browser, at, ctx);
  const build = await page.evaluate(() => window.Module.zdBuild);
  const caches = await page.evaluate(async () => {
    const reg = await navigator.serviceWorker.ready;
    if (reg.active.state !== 'activated')
      await new Promise((ok) => reg.active.addEventListener('statechange', () => reg.active.state === 'activated' && ok()));
    return caches.keys();
  });
  return { page, build, caches };
}

test('with the network cut, a new game plays its lesson and a reload keeps it', () => onPhone(async (ctx) => {
  // The first visit leaves the service worker with this build; then the game's storage
  // is cleared (a start was counted, and a returning player skips the lesson).
  const own = await serve();
  const { page, build, caches } = await offlineReady(ctx, own.url);
  assert.deepEqual(caches, [`zandrove-${build}`]);
  await page.goto(new URL(blankPath, own.url).href);
  await page.evaluate(() => new Promise((ok, fail) => {
    localStorage.clear();
    const del = indexedDB.deleteDatabase('/zandrove');
    del.onblocked = () => fail(new Error('the game still holds IndexedDB open'));
    del.onsuccess = ok;
  }));
  await own.site.close();  // nothing answers on the game's address
  await ctx.setOffline(true);

  await page.goto(own.url);
  await page.waitForSelector('#start', { state: 'visible', timeout: 60000 });
  assert.equal(await page.evaluate(() => window.Module.zdBuild), build);
  await tapToStart(page);
  await menuShown(page);
  const finger = await Finger.of(ctx, page);
  await finger.tap(await settledWidget(page, 'Tutorial1_BtnPlayerNear'));
  await waitForManager(page, (m) => m.heroes === 2, 'the lesson bought a hero offline');
  const hero = (area) => `SceneGrp/BaseZandroveGrp/mergeArea/area${area}/heroGrp/PlayerNear1`;
  await finger.drag(await settledObject(page, hero(1)), await settledObject(page, hero(0)));
  await waitForManager(page, (m) => m.heroes === 1, 'the heroes merged offline');
  await finger.tap(await settledWidget(page, 'canvasGrp/UnlockedPlayerPanel/box/OK_Btn'));
  await page.evaluate(() => window.Module.zdSyncNow());

  await page.reload();
  await page.waitForSelector('#start', { state: 'visible', timeout: 60000 });
  await tapToStart(page);
  await menuShown(page);
  assert.match(await query(page, `print ${hero(0).replace('PlayerNear1', 'PlayerNear2')}`),
    /"active":true/, 'the merged hero is back after an offline reload');
}));

// The next build: the same game with a changed script, packaged as the build does.
function nextBuild() {
  const raw = join(scratch, 'raw');
  cpSync(join(webRoot, 'page'), raw, { recursive: true });
  appendFileSync(join(raw, 'index.js'), '\n// the next build\n');
  const out = join(scratch, 'next');
  return { dir: out, build: packageSite(raw, out).build };
}

test('a new build replaces the old one whole, once no page of the old one is open', () => onPhone(async (ctx) => {
  const { page: first, build: old } = await offlineReady(ctx);
  const next = nextBuild();
  assert.notEqual(next.build, old);
  site.root = next.dir;
  try {
    // The open page keeps its build; the new one is fetched and waits.
    await first.reload();
    await first.waitForSelector('#start', { state: 'visible', timeout: 60000 });
    assert.equal(await first.evaluate(() => window.Module.zdBuild), old);
    await first.evaluate(async () => {
      const reg = await navigator.serviceWorker.getRegistration();
      const until = Date.now() + 60000;
      while (!reg.waiting && Date.now() < until) {
        await reg.update().catch(() => {});
        await new Promise((ok) => setTimeout(ok, 200));
      }
      if (!reg.waiting) throw new Error('the new build never installed');
    });
    await first.close();

    const page = await ctx.newPage();
    const loaded = [];
    page.on('response', (r) => loaded.push(new URL(r.url())));
    await page.goto(url);
    await page.waitForSelector('#start', { state: 'visible', timeout: 60000 });
    assert.equal(await page.evaluate(() => window.Module.zdBuild), next.build);
    const sw = readFileSync(join(next.dir, 'sw.js'), 'utf8');
    for (const u of loaded.filter((u) => /index\.(js|wasm)$/.test(u.pathname)))
      assert.ok(sw.includes(`"${u.pathname.slice(1)}${u.search}"`), `${u} is of the new build`);
    assert.ok(loaded.some((u) => u.pathname === '/index.wasm'));
    const caches = await page.evaluate(async () => {
      await navigator.serviceWorker.ready;
      return caches.keys();
    });
    assert.deepEqual(caches, [`zandrove-${next.build}`]);
    await tapToStart(page);
    await menuShown(page);
  } finally {
    site.root = webRoot;
  }
}));

test('the game runs behind "Tap to start": the menu waits there, the tap starts it', () => onPhone(async (ctx) => {
  const page = await ctx.newPage();
  const loaded = Date.now();
  await page.goto(url);
  await page.waitForSelector('#start', { state: 'visible', timeout: 60000 });
  const ready = Date.now() - loaded;
  assert.equal(await page.evaluate(() => window.Module.zdRunning()), true);
  assert.equal(await page.evaluate(() => window.Module.zdStarted()), false);
  await menuShown(page);  // the splash ran its time while the page waited
  const menu = Date.now() - loaded;
  console.log(`page load to "Tap to start" ${ready} ms, to the main menu ${menu} ms (no tap)`);
  // Keys wait for the tap too: Escape here would otherwise quit the game.
  await page.keyboard.press('Escape');
  assert.equal(await page.isVisible('#start'), true);
  await tapToStart(page);
  assert.equal(await page.isVisible('#loading'), false);
  const finger = await Finger.of(ctx, page);
  await finger.tap(await settledWidget(page, 'Tutorial1_BtnPlayerNear'));
  await waitForManager(page, (m) => m.heroes === 2, 'a touch after the tap reaches the game');
}, true));
