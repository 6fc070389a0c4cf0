// The browser build in headless Chromium, one case per run:
//   node page_test.js CASE --web DIR --game NATIVE_ZENTROVA --content DIR --shots DIR
// CASE is play (the home scene, a touch on Play, the back gesture, the pause while hidden,
// screenshots at a phone's size), progress (the bot's level 1 gives the native progress file, kept
// across a reload), trouble (no WebGL2, storage refused, a download cut short, two fingers) or
// offline (installable, and a reload without a network).
'use strict';

const assert = require('assert/strict');
const { execFileSync } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const web = require('./browser');

const GREEN = [52, 199, 98];
const RED = [220, 65, 75];
// The quit panel's red Quit, left of the middle, and its green Stay on the right.
const QUIT_AREA = { left: 0.1, right: 0.5, top: 0.35, bottom: 0.6 };
const STAY_AREA = { left: 0.5, right: 0.9, top: 0.35, bottom: 0.6 };
// Play is the green control in the middle of the lower half, on the home scene and on the start screen.
const PLAY_AREA = { left: 0.3, right: 0.7, top: 0.5, bottom: 0.95 };

function options() {
  const [, , name, ...rest] = process.argv;
  const o = { name };
  for (let i = 0; i < rest.length; i += 2) o[rest[i].replace(/^--/, '')] = rest[i + 1];
  for (const key of ['web', 'game', 'content', 'shots']) assert.ok(o[key], `give --${key}`);
  fs.mkdirSync(o.shots, { recursive: true });
  return o;
}

const pause = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// The home scene's fly-in ends with Play on screen: a full picture with the green control.
async function waitForPlay(page, shotFile, timeout = 60000) {
  const until = Date.now() + timeout;
  for (;;) {
    const shot = await web.picture(page, shotFile);
    const play = web.findColour(shot, page.viewport().width, GREEN, PLAY_AREA);
    const spread = web.colourSpread(shot);
    if (play && spread.colours > 40 && spread.commonest < 0.6) return { shot, play };
    if (Date.now() > until) {
      throw new Error(`no Play on the page within ${timeout / 1000} s (${spread.colours} colours, ` +
        `the commonest on ${(spread.commonest * 100).toFixed(0)}%): see ${shotFile}`);
    }
    await pause(500);
  }
}

// Taps Play until the game's log shows it took the press (the fly-in may still hide it).
async function tapUntil(page, where, logLine, count) {
  for (let attempt = 0; attempt < 20; attempt++) {
    await page.touchscreen.tap(where.x, where.y);
    try {
      await page.waitForFunction((t, n) => window.zenLog.filter((l) => l.includes(t)).length >= n,
        { timeout: 1000, polling: 100 }, logLine, count);
      return;
    } catch {
      // not yet
    }
  }
  throw new Error(`a tap on Play at ${Math.round(where.x)},${Math.round(where.y)} never gave "${logLine}"`);
}

// What the server sends: the isolation headers on every file, wasm as wasm, revalidation.
async function served(server) {
  for (const [file, type] of [['', 'text/html'], ['zentrova.wasm', 'application/wasm'], ['sw.js', 'text/javascript']]) {
    const answer = await fetch(server.url + file);
    assert.equal(answer.status, 200, file);
    assert.ok(answer.headers.get('content-type').startsWith(type), `${file}: ${answer.headers.get('content-type')}`);
    assert.equal(answer.headers.get('cross-origin-opener-policy'), 'same-origin', file);
    assert.equal(answer.headers.get('cross-origin-embedder-policy'), 'require-corp', file);
    assert.equal(answer.headers.get('cache-control'), 'no-cache', file);
  }
  assert.match(server.url, /^http:\/\/127\.0\.0\.1:\d+\/$/, 'loopback unless asked');
}

async function play(o, server) {
  await served(server);
  const browser = await web.launchBrowser();
  try {
    const page = await browser.newPage();
    await page.setViewport(web.PHONE);
    await web.countFrames(page);
    // A slow line, for a picture of the loading screen part way (the service worker's own fetches
    // would not be slowed).
    await page.setBypassServiceWorker(true);
    await page.emulateNetworkConditions({ download: 1e6, upload: 1e6, latency: 20 });
    await page.goto(server.url);
    await page.waitForFunction(() => parseFloat(document.getElementById('fill').style.width) > 20, { timeout: 60000 });
    await web.picture(page, path.join(o.shots, 'phone-loading.png'));
    await page.emulateNetworkConditions(null);

    const home = await waitForPlay(page, path.join(o.shots, 'phone-home.png'));
    // Each frame drawn is shown: a loop woken by timers once kept the page so busy that the browser
    // painted one frame in a hundred.
    const counts = () => page.evaluate(() => [window.zenFrames, window.zenShown]);
    const before = await counts();
    await pause(3000);
    const after = await counts();
    const [drawn, shown] = [after[0] - before[0], after[1] - before[1]];
    assert.ok(drawn > 0 && shown >= drawn * 0.8, `${drawn} frames drawn in 3 s, ${shown} paints`);
    assert.deepEqual(await page.evaluate(() => [crossOriginIsolated, devicePixelRatio,
      document.getElementById('canvas').width, document.getElementById('canvas').height]),
    [true, 3, 390 * 3, 844 * 3], 'the canvas fills the phone\'s screen at its pixel ratio');
    // Turned sideways the canvas stays portrait, as tall as the screen; turned back it fills it again.
    // The game takes the new size at its next frame: in software WebGL on two cores, a few a second
    // at 1170 x 2532.
    const canvasIs = (width, height) => page.waitForFunction((w, h) => {
      const c = document.getElementById('canvas');
      return c.width === w && c.height === h;
    }, { timeout: 60000 }, width, height);
    await page.setViewport({ ...web.PHONE, width: 844, height: 390 });
    await canvasIs(Math.floor(390 * 0.75 * 3), 390 * 3);
    await page.setViewport(web.PHONE);
    await canvasIs(390 * 3, 844 * 3);

    // The level scene's first start finds no progress file and says so.
    await tapUntil(page, home.play, 'file not exist', 1);
    const start = await waitForPlay(page, path.join(o.shots, 'phone-start.png'));
    assert.ok(web.changedShare(home.shot, start.shot) > 0.2, 'the start screen of level 1 replaced the home scene');

    // The back gesture is the back key: on the start screen it opens the quit panel.
    await page.goBack();
    await pause(1000);
    const quit = await web.picture(page, path.join(o.shots, 'phone-back.png'));
    assert.ok(web.findColour(quit, web.PHONE.width, RED, QUIT_AREA), 'the back gesture opened the quit panel');
    assert.equal(page.url(), server.url, 'the back gesture stayed on the page');
    await page.touchscreen.tap(...Object.values(web.findColour(quit, web.PHONE.width, GREEN, STAY_AREA)));
    await pause(1000);
    const again = await waitForPlay(page, path.join(o.shots, 'phone-start-again.png'));
    assert.equal(web.findColour(again.shot, web.PHONE.width, RED, QUIT_AREA), null, 'Stay closed the quit panel');

    await tapUntil(page, again.play, 'RequestBanner - ', 1);
    await pause(3000);
    const playing = await web.picture(page, path.join(o.shots, 'phone-play.png'));
    const spread = web.colourSpread(playing);
    assert.ok(spread.colours > 40 && spread.commonest < 0.6, 'the level is drawn');

    // Another tab in front hides the page: the game takes it as the application pause, which
    // schedules the reminder, as when a phone puts the game away.
    const other = await browser.newPage();
    await other.bringToFront();
    await web.waitForLog(page, 'scheduled in', 10000);
    await page.bringToFront();
  } finally {
    await browser.close();
  }
}

// The native game's progress file after the same run, as --print-progress shows it.
function printProgress(o, dataDir) {
  return execFileSync(o.game, ['--print-progress', '--data-dir', dataDir], { encoding: 'utf8' });
}

async function progress(o, server) {
  const work = fs.mkdtempSync(path.join(os.tmpdir(), 'zentrova-web-progress-'));
  try {
    const nativeData = path.join(work, 'native');
    const table = execFileSync(o.game, ['--headless', '--autoplay', '--levels', '1', '--content-dir', o.content,
      '--data-dir', nativeData], { encoding: 'utf8' });
    const expected = printProgress(o, nativeData);

    const browser = await web.launchBrowser();
    try {
      // Headless as the native run: only the fixed frame time replays the same game. Drawn, frames
      // take their real length, which on a loaded machine (two cores) changed the bot's run.
      const page = await web.openPage(browser, web.pageUrl(server.url, '--headless --autoplay --levels 1'), web.DESKTOP);
      assert.equal(await web.waitForExit(page, 240000), 0, 'the bot\'s run in the page ended well');
      const row = (text) => text.split('\n').find((l) => /^\s*1\s+(yes|no)\s/.test(l))?.trim().split(/\s+/).slice(0, 7);
      assert.deepEqual(row((await page.evaluate(() => window.zenLog)).join('\n')), row(table),
        'level 1 played the same in the page');
      const pageData = path.join(work, 'page');
      fs.mkdirSync(pageData);
      const progressFile = await page.evaluate(() => Array.from(Module.FS.readFile('/data/PlayerData.dat')));
      fs.writeFileSync(path.join(pageData, 'PlayerData.dat'), Buffer.from(progressFile));
      assert.equal(printProgress(o, pageData), expected, 'the page\'s progress file is the native one');
      const prefs = await web.readGameFile(page, '/data/prefs.json');
      assert.ok(prefs && JSON.parse(prefs).LastLevel === 2, `prefs.json after the win: ${prefs}`);

      // A new page load reads the data folder back out of IndexedDB: a run of one frame finds both.
      await page.goto(web.pageUrl(server.url, '--frames 1'));
      assert.equal(await web.waitForExit(page, 60000), 0, 'the one-frame run ended well');
      const reloaded = await page.evaluate(() => Array.from(Module.FS.readFile('/data/PlayerData.dat')));
      fs.writeFileSync(path.join(pageData, 'PlayerData.dat'), Buffer.from(reloaded));
      assert.equal(printProgress(o, pageData), expected, 'the reloaded page has the same progress');
      assert.equal(await web.readGameFile(page, '/data/prefs.json'), prefs, 'the reloaded page has the same prefs.json');
    } finally {
      await browser.close();
    }
  } finally {
    fs.rmSync(work, { recursive: true, force: true });
  }
}

async function messageOf(page) {
  return page.evaluate(() => {
    const m = document.getElementById('message');
    return m.hidden ? '' : m.textContent;
  });
}

// The trouble cases at a phone's size but one pixel a point: at three, software WebGL on two cores
// drew so slowly that they outran their time.
const LOW_PHONE = { ...web.PHONE, deviceScaleFactor: 1 };

async function trouble(o, server) {
  // Without WebGL2: the message instead of the canvas, and nothing downloaded.
  let browser = await web.launchBrowser(['--disable-webgl2']);
  try {
    const page = await web.openPage(browser, server.url, LOW_PHONE);
    await page.waitForFunction(() => !document.getElementById('message').hidden, { timeout: 10000 });
    assert.match(await messageOf(page), /needs WebGL 2/);
    assert.equal(await page.evaluate(() => document.getElementById('canvas').hidden), true);
    await web.picture(page, path.join(o.shots, 'phone-no-webgl2.png'));
  } finally {
    await browser.close();
  }

  browser = await web.launchBrowser();
  try {
    // Storage refused, as in a private window of some browsers: said once, and the game plays on.
    const page = await browser.newPage();
    await page.setViewport(LOW_PHONE);
    await page.evaluateOnNewDocument(() => {
      IDBFactory.prototype.open = () => { throw new DOMException('The user denied permission.', 'SecurityError'); };
    });
    // The data package's download fails the first time.
    await page.setBypassServiceWorker(true);
    await page.setRequestInterception(true);
    let cut = true;
    page.on('request', (request) => {
      if (cut && /zentrova\.data/.test(request.url())) request.abort('connectionreset');
      else request.continue();
    });
    await page.goto(server.url);
    await page.waitForFunction(() => !document.getElementById('retry').hidden, { timeout: 30000 });
    assert.match(await page.evaluate(() => document.getElementById('status').textContent), /cut short/);
    await web.picture(page, path.join(o.shots, 'phone-cut-short.png'));
    cut = false;
    await page.click('#retry');
    await page.waitForFunction(() => /refused to store the game/.test(document.getElementById('message').textContent),
      { timeout: 60000 });
    const home = await waitForPlay(page, path.join(o.shots, 'phone-storage-refused.png'));

    // Two fingers: the game follows the first, the page says once that the second does nothing.
    const first = await page.touchscreen.touchStart(home.play.x - 40, home.play.y - 200);
    const second = await page.touchscreen.touchStart(home.play.x + 40, home.play.y - 200);
    await pause(200);
    await second.end();
    await first.end();
    await page.waitForFunction(() => /one finger/.test(document.getElementById('message').textContent), { timeout: 5000 });
    await tapUntil(page, home.play, 'file not exist', 1);
    assert.equal(await page.evaluate(() => window.zenExitStatus), undefined, 'the game goes on');
  } finally {
    await browser.close();
  }
  await storageFull(o, server);
}

// What was saved before the browser's storage filled up is still there after the failed writes.
async function storageFull(o, server) {
  const browser = await web.launchBrowser();
  try {
    const stored = async (page) => {
      await page.waitForFunction(() => !window.zenSyncing && window.Module?.FS, { timeout: 30000 });
      return web.readGameFile(page, '/data/prefs.json');
    };
    let page = await web.openPage(browser, server.url, LOW_PHONE);
    await waitForPlay(page, path.join(o.shots, 'phone-storage-first.png'));
    const before = await stored(page);
    assert.ok(before, 'the first visit saved prefs.json');
    await page.close();

    // Every write is refused for want of space.
    page = await browser.newPage();
    await page.setViewport(LOW_PHONE);
    await page.evaluateOnNewDocument(() => {
      IDBObjectStore.prototype.put = () => { throw new DOMException('The disk is full.', 'QuotaExceededError'); };
    });
    // The bot's win saves the progress (headless: drawn, the level would take its real length).
    await page.goto(web.pageUrl(server.url, '--headless --autoplay --levels 1'));
    await page.waitForFunction(() => /refused to store the game/.test(document.getElementById('message').textContent),
      { timeout: 60000 });
    await web.picture(page, path.join(o.shots, 'phone-storage-full.png'));
    await web.waitForLog(page, '1 levels, 1 won', 120000);
    assert.notEqual(await web.readGameFile(page, '/data/prefs.json'), before, 'the win changed prefs.json');
    await page.close();

    page = await web.openPage(browser, server.url, LOW_PHONE);
    await waitForPlay(page, path.join(o.shots, 'phone-storage-after.png'));
    assert.equal(await stored(page), before, 'the failed writes lost nothing stored before');
    assert.equal(await web.readGameFile(page, '/data/PlayerData.dat'), null, 'the unsaved win is not there');
  } finally {
    await browser.close();
  }
}

async function offline(o, server) {
  const browser = await web.launchBrowser();
  try {
    const page = await web.openPage(browser, server.url, web.DESKTOP);
    await waitForPlay(page, path.join(o.shots, 'desktop-online.png'));
    // What a phone needs to add the page to its home screen: the manifest, its icons, the worker.
    const client = await page.createCDPSession();
    assert.deepEqual((await client.send('Page.getInstallabilityErrors')).installabilityErrors, []);
    await page.setOfflineMode(true);
    await page.reload();
    await waitForPlay(page, path.join(o.shots, 'desktop-offline.png'));
    assert.equal(await page.evaluate(() => crossOriginIsolated), true, 'the kept page is still isolated');
  } finally {
    await browser.close();
  }
}

const CASES = { play, progress, trouble, offline };

(async () => {
  const o = options();
  const run = CASES[o.name];
  assert.ok(run, `no case ${o.name}: one of ${Object.keys(CASES).join(', ')}`);
  const server = await web.startServer(o.web);
  try {
    await run(o, server);
  } finally {
    await server.stop();
  }
  console.log(`web ${o.name}: passed`);
})().catch((error) => {
  console.error(`web: ${error.stack || error}`);
  process.exit(1);
});
