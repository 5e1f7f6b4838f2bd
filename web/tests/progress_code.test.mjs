// Progress codes in the browser: a code exported from the settings brings the progress
// back after the site's storage was cleared, and a bad code is refused with its message
// and changes nothing.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';

import {
  blankPath, Finger, launch, openGame, query, seedDataBeforeStart, serve, settledWidget,
  storedFile, tapToStart, waitForManager, waitForQuery,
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

const SAVE = '/zandrove/idleheroKorvathMergeZandroveGameDataFile202011.json';
const PREFS = '/zandrove/preferences.json';

const touchContext = () => browser.newContext({
  viewport: { width: 360, height: 640 }, deviceScaleFactor: 2, hasTouch: true, isMobile: true,
  permissions: ['clipboard-read', 'clipboard-write'],
});

// A returning player on level 5 with three heroes, written into the data folder before
// the game starts.
async function seedProgress(ctx) {
  const record = {
    gameLevel: 5, gameSubLevel: 1, bloodLevel: 1, spearNumLevel: 1, spearPowerLevel: 1,
    runSpeedLevel: 1, choosenSkinIndex: 0, choosenSpearSkinIndex: 0,
    currGameOffTime: '-8585864593554775808', gameMoney: 777, gameDiamond: 0, isMusicOn: true,
    isSoundOn: true, isVibrateOn: true, heroLevel: 6, wallLevel: 0, dizzyLevel: 0,
    unlockedAreaNum: 15,
    heroAreaList: [
      { areaID: 0, heroType: 0, heroAreaLevel: 3 },
      { areaID: 1, heroType: 1, heroAreaLevel: 2 },
      { areaID: 2, heroType: 2, heroAreaLevel: 1 },
    ],
    areaLevel: 0,
  };
  const prefs = {
    FirstGame: 1, CountOpenAds: 4, Tutorial1: 3, Tutorial2: 1, UnlockGun0: 1,
    ListUnlockedPlayerNear: '0,1,2', ListUnlockedPlayerFar: '0,1', ListUnlockedPlayerPhep: '0',
  };
  await seedDataBeforeStart(ctx, {
    [SAVE]: JSON.stringify({ idleheroKorvathMergeZandroveGameData2020: { gameData: record } }),
    [PREFS]: JSON.stringify(prefs),
  });
}

const readFiles = (page) => page.evaluate((paths) => paths.map((p) => {
  try { return window.Module.FS.readFile(p, { encoding: 'utf8' }); } catch (e) { return null; }
}), [SAVE, PREFS]);

async function openSettings(page, finger) {
  if (!/"active":true/.test(await query(page, 'print canvasGrp/settingMenuObj')))
    await finger.tap(await settledWidget(page, 'Setting_Btn'));
  await waitForQuery(page, 'print canvasGrp/settingMenuObj', (s) => s.includes('"active":true'));
}

// Import from the settings: the page's dialog takes the pasted text.
async function pasteCode(page, finger, text) {
  await openSettings(page, finger);
  await finger.tap(await settledWidget(page, 'ImportProgress_Btn'));
  await page.waitForSelector('#codeDialog', { state: 'visible' });
  assert.equal(await page.isVisible('#codeImport'), true);
  await page.fill('#codeText', text);
  await page.tap('#codeImport');
  await page.waitForSelector('#codeDialog', { state: 'hidden' });
}

async function alertText(page) {
  const out = await waitForQuery(page, 'print canvasGrp/AlertPanel',
    (s) => s.includes('"active":true'));
  return JSON.parse(out).components.find((c) => c.type === 'AlertPanel').DesAlert;
}

test('a code exported in the settings brings the progress back after the storage is cleared',
  async () => {
    const ctx = await touchContext();
    await seedProgress(ctx);
    const { page } = await openGame(browser, url, ctx);
    await tapToStart(page);
    const finger = await Finger.of(ctx, page);
    const played = await waitForManager(page, (m) => m.heroes === 3, 'the seeded progress');
    assert.deepEqual([played.gameLevel, played.gameMoney], [5, 777]);

    await openSettings(page, finger);
    await finger.tap(await settledWidget(page, 'ExportProgress_Btn'));
    await page.waitForSelector('#codeDialog', { state: 'visible' });
    const code = await page.inputValue('#codeText');
    assert.match(code, /^ZD1\.[A-Za-z0-9_-]+\.[0-9a-f]{8}$/);
    await page.waitForFunction(() => document.getElementById('codeNote').textContent !== '');
    assert.equal(await page.textContent('#codeNote'), 'Copied to the clipboard');
    assert.equal(await page.evaluate(() => navigator.clipboard.readText()), code);
    await page.tap('#codeClose');
    await page.waitForSelector('#codeDialog', { state: 'hidden' });

    // Away from the game, every bit of the site's storage goes.
    await page.goto(new URL(blankPath, url).href);
    const left = await page.evaluate(() => new Promise((ok, fail) => {
      localStorage.clear();
      const del = indexedDB.deleteDatabase('/zandrove');
      del.onblocked = () => fail(new Error('the game still holds IndexedDB open'));
      del.onerror = () => fail(del.error);
      del.onsuccess = async () => ok({
        databases: (await indexedDB.databases()).length, local: localStorage.length,
      });
    }));
    assert.deepEqual(left, { databases: 0, local: 0 });

    await page.goto(url);
    await page.waitForSelector('#start', { state: 'visible', timeout: 60000 });
    await tapToStart(page);
    const fresh = await waitForManager(page, (m) => m.heroes === 1, 'a new game');
    assert.equal(fresh.gameLevel, 1);
    // The first lesson's cover lifts with its first buy; then the settings can be reached.
    await finger.tap(await settledWidget(page, 'Tutorial1_BtnPlayerNear'));
    await waitForManager(page, (m) => m.heroes === 2, 'the lesson bought a hero');

    await pasteCode(page, finger, `\n  ${code}\n`);
    const back = await waitForManager(page, (m) => m.heroes === 3 && m.gameLevel === 5,
      'the imported progress');
    assert.equal(back.gameMoney, 777);
    assert.match(await query(page, 'print Tutorial1_BtnPlayerNear'), /no object|"active":false/);

    // Written through to IndexedDB: it is there after a reload.
    await page.evaluate(() => window.Module.zdSyncNow());
    assert.match(await storedFile(page, SAVE) || '', /"gameMoney": 777/);
    assert.match(await storedFile(page, PREFS) || '', /"Tutorial1": 3/);
    await page.reload();
    await page.waitForSelector('#start', { state: 'visible', timeout: 60000 });
    await tapToStart(page);
    const reloaded = await waitForManager(page, (m) => m.gameMoney !== undefined, 'the save loaded');
    assert.deepEqual([reloaded.gameLevel, reloaded.gameMoney, reloaded.heroes], [5, 777, 3]);
    await ctx.close();
  });

test('a bad code is refused with its message and changes nothing', async () => {
  const ctx = await touchContext();
  await seedProgress(ctx);
  const { page } = await openGame(browser, url, ctx);
  await tapToStart(page);
  const finger = await Finger.of(ctx, page);
  await waitForManager(page, (m) => m.heroes === 3, 'the seeded progress');
  await openSettings(page, finger);
  const before = await readFiles(page);

  const cases = [
    ['my progress', 'This is not a progress code'],
    ['ZD1.bm90IGEgY29kZQ.12345678', 'This progress code is damaged or incomplete'],
    ['ZD7.e30.00000000', 'This progress code is from another version of the game'],
    ['Z'.repeat(60000), 'This text is too long to be a progress code'],
  ];
  for (const [pasted, message] of cases) {
    await pasteCode(page, finger, pasted);
    assert.equal(await alertText(page), message, pasted.slice(0, 30));
    await finger.tap(await settledWidget(page, 'canvasGrp/AlertPanel/box/Close_Btn'));
    await waitForQuery(page, 'print canvasGrp/AlertPanel', (s) => s.includes('"active":false'));
  }

  // Cancelled, the dialog hands nothing to the game.
  await finger.tap(await settledWidget(page, 'ImportProgress_Btn'));
  await page.waitForSelector('#codeDialog', { state: 'visible' });
  await page.fill('#codeText', 'ZD1.whatever');
  await page.tap('#codeClose');
  await page.waitForSelector('#codeDialog', { state: 'hidden' });

  const m = await waitForManager(page, (s) => s.gameMoney !== undefined, 'the same game');
  assert.deepEqual([m.gameLevel, m.gameMoney, m.heroes], [5, 777, 3]);
  assert.match(await query(page, 'print canvasGrp/AlertPanel'), /"active":false/);
  assert.deepEqual(await readFiles(page), before);
  await ctx.close();
});
