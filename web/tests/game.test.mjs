// The browser game end to end in headless chromium: it loads and draws, a tap and a click
// reach the game, a fight starts from the battle button and the saved progress (IndexedDB)
// survives a reload.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';

import {
  distinctColours, launch, openGame, query, serve, storedFile, tapToStart, waitForQuery,
  widgetPoint,
} from './harness.mjs';

let browser, server, url;

before(async () => {
  ({ server, url } = await serve());
  browser = await launch();
});

after(async () => {
  await browser?.close();
  server?.close();
});

const heroPath = (area) => `SceneGrp/BaseZandroveGrp/mergeArea/area${area}/heroGrp/PlayerNear1`;

async function waitForManager(page, test, what) {
  const out = await waitForQuery(page, 'print idleHeroGameManager', (s) => {
    if (!s.startsWith('{')) return false;
    const m = JSON.parse(s).components.find((c) => c.type === 'idleHeroGameManager');
    return m && test(m);
  });
  assert.ok(out, what);
  return JSON.parse(out).components.find((c) => c.type === 'idleHeroGameManager');
}

async function runScript(page, text) {
  assert.ok(await page.evaluate((t) => window.Module.zdRunScript(t), text));
  await page.waitForFunction(() => !window.Module.zdScriptStatus().startsWith('running'),
    null, { timeout: 30000 });
  const status = await page.evaluate(() => window.Module.zdScriptStatus());
  assert.ok(status.startsWith('done'), status);
}

test('the page loads, starts on a tap and draws the game sharp at the pixel ratio', async () => {
  const started = Date.now();
  const { ctx, page, errors } = await openGame(browser, url);
  console.log(`loaded to "Tap to start" in ${Date.now() - started} ms`);
  assert.equal(await page.isVisible('#canvas'), true);
  await tapToStart(page);
  await waitForQuery(page, 'print Battle_Btn', (s) => s.includes('screenRect'));
  const size = await page.evaluate(() => {
    const c = document.getElementById('canvas');
    return { w: c.width, h: c.height, cssW: c.clientWidth, cssH: c.clientHeight };
  });
  assert.deepEqual([size.w, size.h], [size.cssW * 2, size.cssH * 2]);
  const shot = await page.locator('#canvas').screenshot();
  assert.ok(await distinctColours(browser, shot) > 20, 'the canvas shows more than a fill');
  assert.deepEqual(errors, []);
  await ctx.close();
});

test('a wide window shows the portrait game letterboxed', async () => {
  const ctx = await browser.newContext({ viewport: { width: 1280, height: 720 } });
  const { page } = await openGame(browser, url, ctx);
  const box = await page.locator('#canvas').boundingBox();
  assert.equal(Math.round(box.height), 720);
  assert.equal(Math.round(box.width), Math.round((720 * 9) / 16));
  assert.equal(Math.round(box.x), Math.round((1280 - box.width) / 2));
  await ctx.close();
});

test('a finger buys through the first lesson', async () => {
  const ctx = await browser.newContext({
    viewport: { width: 360, height: 640 }, deviceScaleFactor: 2, hasTouch: true, isMobile: true,
  });
  const { page } = await openGame(browser, url, ctx);
  await tapToStart(page);
  const p = await widgetPoint(page, 'Tutorial1_BtnPlayerNear');
  const cdp = await ctx.newCDPSession(page);
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [p] });
  await page.waitForTimeout(120);
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  await waitForManager(page, (m) => m.heroes === 2 && m.gameMoney === 50, 'the hero was bought');
  await ctx.close();
});

test('the battle button starts a fight, and the progress survives a reload', async () => {
  const ctx = await browser.newContext({ viewport: { width: 360, height: 640 }, deviceScaleFactor: 2 });
  let { page } = await openGame(browser, url, ctx);
  await tapToStart(page);
  // The first lesson: buy with its button, then merge the two heroes.
  const buy = await widgetPoint(page, 'Tutorial1_BtnPlayerNear');
  await page.mouse.click(buy.x, buy.y, { delay: 100 });
  await waitForManager(page, (m) => m.heroes === 2, 'the lesson bought a hero');
  await page.waitForTimeout(500);  // the hero drops into its area
  await runScript(page, `drag-object ${heroPath(1)} ${heroPath(0)} 0.6\nwait 0.5\n`);
  await waitForManager(page, (m) => m.heroes === 1, 'the heroes merged');
  // The first merged hero is announced; its panel covers the menu until closed.
  const close = 'canvasGrp/UnlockedPlayerPanel/box/OK_Btn';
  const ok = await widgetPoint(page, close);
  await page.waitForTimeout(500);  // the panel has opened
  await page.mouse.click(ok.x, ok.y, { delay: 100 });
  await waitForQuery(page, 'print canvasGrp/UnlockedPlayerPanel', (s) => s.includes('"active":false'));
  const battle = await widgetPoint(page, 'Battle_Btn');
  await page.mouse.click(battle.x, battle.y, { delay: 100 });
  const fighting = await waitForManager(page, (m) => m.isGameStarted, 'the fight started');

  await page.evaluate(() => window.Module.zdSyncNow());
  await page.reload();
  await page.waitForSelector('#start', { state: 'visible', timeout: 60000 });
  const files = await page.evaluate(() => window.Module.FS.readdir('/zandrove'));
  assert.ok(files.some((f) => /GameDataFile.*\.json$/.test(f)), `save file in ${files}`);
  await tapToStart(page);
  const back = await waitForManager(page, (m) => m.gameMoney !== undefined, 'the save loaded');
  assert.equal(back.gameLevel, fighting.gameLevel);
  assert.equal(back.gameMoney, 50);
  assert.equal(back.heroes, 1);
  // The lessons done stay done.
  assert.match(await query(page, 'print Tutorial1_BtnPlayerNear'), /no object|"active":false/);
  await ctx.close();
});

test('a hidden page stops its frames, saves to IndexedDB and plays on when shown', async () => {
  const ctx = await browser.newContext({ viewport: { width: 360, height: 640 }, deviceScaleFactor: 2 });
  const { page } = await openGame(browser, url, ctx);
  await tapToStart(page);
  const buy = await widgetPoint(page, 'Tutorial1_BtnPlayerNear');
  await page.mouse.click(buy.x, buy.y, { delay: 100 });
  await waitForManager(page, (m) => m.heroes === 2 && m.gameMoney === 50, 'the hero was bought');
  // A store write reaches IndexedDB by itself, shortly after.
  const until = Date.now() + 10000;
  let prefs = null;
  while (Date.now() < until && !/"Tutorial1": 2/.test(prefs || '')) {
    await page.waitForTimeout(200);
    prefs = await storedFile(page, '/zandrove/preferences.json');
  }
  assert.match(prefs || '', /"Tutorial1": 2/);

  const setHidden = (hidden) => page.evaluate((h) => {
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => h });
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
  const frame = () => page.evaluate(() => window.Module.zdDump().frame);
  await setHidden(true);
  const hiddenAt = await frame();
  await page.waitForTimeout(500);
  assert.equal(await frame(), hiddenAt, 'no frames while hidden');
  await page.evaluate(() => window.Module.zdSyncNow());
  await setHidden(false);
  await page.waitForFunction((f) => window.Module.zdDump().frame > f, hiddenAt);

  // Only IndexedDB this time: the unload copy is dropped before the reload.
  await setHidden(true);
  await page.evaluate(() => window.Module.zdSyncNow());
  await page.evaluate(() => {
    window.addEventListener('pagehide', () => localStorage.clear());
  });
  await page.reload();
  await page.waitForSelector('#start', { state: 'visible', timeout: 60000 });
  await tapToStart(page);
  const back = await waitForManager(page, (m) => m.gameMoney !== undefined, 'the save loaded');
  assert.equal(back.gameMoney, 50);
  assert.equal(back.heroes, 2);
  await ctx.close();
});

test('a lost WebGL context stops the game with a message instead of a dead canvas', async () => {
  const { ctx, page } = await openGame(browser, url);
  await tapToStart(page);
  await waitForQuery(page, 'print idleHeroGameManager', (s) => s.startsWith('{'));
  await page.evaluate(() => {
    document.getElementById('canvas').getContext('webgl2').getExtension('WEBGL_lose_context')
      .loseContext();
  });
  await page.waitForSelector('#loading', { state: 'visible' });
  assert.match(await page.textContent('#status'), /Reload the page/);
  await ctx.close();
});
