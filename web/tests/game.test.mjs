// The browser game end to end in headless chromium: it loads and draws, a finger plays the
// first lesson through to the next level, the saved progress (IndexedDB) survives a reload
// and a hidden page, and a lost WebGL context says what to do.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';

import {
  distinctColours, Finger, launch, nextFrames, openGame, query, serve, settledObject,
  settledWidget, storedFile, tapToStart, waitForManager, waitForQuery, widgetPoint,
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

const touchContext = () => browser.newContext({
  viewport: { width: 360, height: 640 }, deviceScaleFactor: 2, hasTouch: true, isMobile: true,
});

test('the first lesson by touch: buy, drag to merge, win the fight, continue; a reload keeps it',
  async () => {
    const ctx = await touchContext();
    const { page } = await openGame(browser, url, ctx);
    await tapToStart(page);
    const finger = await Finger.of(ctx, page);
    const start = await waitForManager(page, (m) => m.heroes === 1, 'a new game');
    assert.equal(start.gameLevel, 1);

    await finger.tap(await settledWidget(page, 'Tutorial1_BtnPlayerNear'));
    const bought = await waitForManager(page, (m) => m.heroes === 2, 'the lesson bought a hero');
    assert.ok(bought.gameMoney < start.gameMoney, 'the hero cost coins');

    // One finger drags the new hero onto the first: they merge into one of the next level.
    const from = await settledObject(page, heroPath(1));
    const to = await settledObject(page, heroPath(0));
    await finger.drag(from, to);
    await waitForManager(page, (m) => m.heroes === 1, 'the heroes merged');
    assert.match(await query(page, `print ${heroPath(0).replace('PlayerNear1', 'PlayerNear2')}`),
      /"active":true/);

    // The first merged hero is announced; its panel covers the menu until closed.
    await finger.tap(await settledWidget(page, 'canvasGrp/UnlockedPlayerPanel/box/OK_Btn'));
    await waitForQuery(page, 'print canvasGrp/UnlockedPlayerPanel', (s) => s.includes('"active":false'));
    await finger.tap(await settledWidget(page, 'Battle_Btn'));
    await waitForManager(page, (m) => m.isGameStarted, 'the fight started');

    // The shooting lesson's two pages, then the auto-fire switch they point at.
    await finger.tap(await settledWidget(page, 'canvasGrp/TutorialShoot_Panel/box/Next_Btn'));
    await finger.tap(await settledWidget(page, 'canvasGrp/TutorialAutoGun_Panel/box/Next_Btn'));
    await finger.tap(await settledWidget(page, 'canvasGrp/Auto_Btn'));

    const result = await waitForQuery(page, 'print canvasGrp/WinPanel\nprint canvasGrp/LosePanel',
      (s) => /"active":true/.test(s), 180000);
    assert.match(result.split('\n')[0], /"active":true/, 'the lesson\'s heroes win level 1');
    await finger.tap(await settledWidget(page, 'canvasGrp/WinPanel/box/Replay_Btn'));
    const next = await waitForManager(page, (m) => m.gameLevel === 2 && !m.isGameStarted,
      'the next level is on the menu');
    assert.ok(next.gameMoney > bought.gameMoney, 'the win paid coins');
    assert.equal(next.heroes, 1);

    await page.evaluate(() => window.Module.zdSyncNow());
    await page.reload();
    await page.waitForSelector('#start', { state: 'visible', timeout: 60000 });
    const files = await page.evaluate(() => window.Module.FS.readdir('/zandrove'));
    assert.ok(files.some((f) => /GameDataFile.*\.json$/.test(f)), `save file in ${files}`);
    await tapToStart(page);
    const back = await waitForManager(page, (m) => m.gameMoney !== undefined, 'the save loaded');
    assert.deepEqual([back.gameLevel, back.gameMoney, back.heroes],
      [next.gameLevel, next.gameMoney, next.heroes]);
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
  const bought = await waitForManager(page, (m) => m.heroes === 2, 'the hero was bought');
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
  // Thirty frames of the page, in which a running game would have played thirty of its own.
  await nextFrames(page, 30);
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
  assert.equal(back.gameMoney, bought.gameMoney);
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
