// What the page tests and the web figures share: the page's server on a free loopback port, the
// machine's Chromium with software WebGL, and reading the game's log and picture out of the page.
'use strict';

const { execFileSync, spawn } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const readline = require('readline');
const { decodePng } = require('./png');

const ROOT = path.resolve(__dirname, '..', '..');
// The driver lives in a cache folder outside the checkout; install.sh puts it there once.
const driver = execFileSync(path.join(__dirname, 'install.sh'), { encoding: 'utf8', stdio: ['ignore', 'pipe', 'inherit'] });
const puppeteer = require(path.join(driver.trim(), 'puppeteer-core'));

// Chromium from the setting, else the first one on PATH.
function findChromium() {
  if (process.env.ZEN_CHROMIUM) return process.env.ZEN_CHROMIUM;
  for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
    for (const dir of (process.env.PATH || '').split(path.delimiter)) {
      const candidate = path.join(dir, name);
      try {
        fs.accessSync(candidate, fs.constants.X_OK);
        return candidate;
      } catch {
        // not in this folder
      }
    }
  }
  throw new Error('no Chromium: install Debian\'s chromium or set ZEN_CHROMIUM to the browser');
}

// tools/web/serve.py on a free loopback port; stop() ends it by its PID and checks it ended well.
function startServer(folder) {
  return new Promise((resolve, reject) => {
    const server = spawn('python3', [path.join(ROOT, 'tools/web/serve.py'), '--dir', folder, '--port', '0'],
      { stdio: ['ignore', 'pipe', 'pipe'] });
    const errors = [];
    server.stderr.on('data', (chunk) => errors.push(chunk));
    const ended = new Promise((done) => server.on('exit', (code, signal) => done({ code, signal })));
    ended.then(({ code }) => reject(new Error(`the server ended at once (status ${code}): ${Buffer.concat(errors)}`)));
    readline.createInterface({ input: server.stdout }).once('line', (url) => {
      resolve({
        url,
        async stop() {
          process.kill(server.pid, 'SIGTERM');
          const { code, signal } = await ended;
          if (code !== 0) throw new Error(`the server ended with status ${code} (${signal || 'no signal'})`);
        },
      });
    });
  });
}

// Software WebGL2 through SwiftShader; no background traffic (this machine has no network), and no
// sandbox only where Chromium refuses to run with one, as root.
async function launchBrowser(extraArgs = []) {
  const args = ['--use-gl=angle', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
    '--disable-background-networking', '--disable-component-update', '--disable-sync', '--no-first-run',
    '--disable-quic', ...extraArgs];
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'zentrova-chromium-'));
  const browser = await puppeteer.launch({ executablePath: findChromium(), headless: true, args, userDataDir: profile });
  const close = browser.close.bind(browser);
  browser.close = async () => {
    await close();
    fs.rmSync(profile, { recursive: true, force: true });
  };
  return browser;
}

const PHONE = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
const DESKTOP = { width: 540, height: 960, deviceScaleFactor: 1 };

// From the page's next load on, window.zenFrames counts the frames the game draws (each clear of
// the screen's framebuffer) and window.zenShown the browser's paints.
async function countFrames(page) {
  await page.evaluateOnNewDocument(() => {
    window.zenFrames = 0;
    window.zenShown = 0;
    const shown = () => {
      window.zenShown++;
      requestAnimationFrame(shown);
    };
    requestAnimationFrame(shown);
    const clear = WebGL2RenderingContext.prototype.clear;
    WebGL2RenderingContext.prototype.clear = function (mask) {
      if (!this.getParameter(this.FRAMEBUFFER_BINDING)) window.zenFrames++;
      return clear.call(this, mask);
    };
  });
}

async function openPage(browser, url, viewport) {
  const page = await browser.newPage();
  await page.setViewport(viewport);
  page.on('pageerror', (error) => console.log(`page error: ${error.message}`));
  await page.goto(url);
  return page;
}

function pageUrl(base, gameArgs) {
  return gameArgs ? `${base}?args=${encodeURIComponent(gameArgs)}` : base;
}

async function waitForLog(page, text, timeout = 60000) {
  try {
    await page.waitForFunction((t) => (window.zenLog || []).some((line) => line.includes(t)),
      { timeout, polling: 100 }, text);
  } catch {
    const log = await page.evaluate(() => (window.zenLog || []).slice(-20).join('\n'));
    throw new Error(`"${text}" did not appear in the game's log within ${timeout / 1000} s; its last lines:\n${log}`);
  }
}

async function logCount(page, text) {
  return page.evaluate((t) => (window.zenLog || []).filter((line) => line.includes(t)).length, text);
}

async function waitForExit(page, timeout) {
  await page.waitForFunction(() => window.zenExitStatus !== undefined && !window.zenSyncing, { timeout, polling: 200 });
  return page.evaluate(() => window.zenExitStatus);
}

// A file of the game's virtual file system, as text (null when it is not there).
async function readGameFile(page, file) {
  return page.evaluate((f) => {
    try {
      return new TextDecoder().decode(Module.FS.readFile(f));
    } catch {
      return null;
    }
  }, file);
}

async function picture(page, file) {
  const png = await page.screenshot({ type: 'png', path: file });
  return decodePng(Buffer.from(png));
}

// A picture is blank when one colour (to a few levels) covers nearly all of it.
function colourSpread(shot) {
  const counts = new Map();
  const pixels = shot.width * shot.height;
  for (let i = 0; i < pixels * 4; i += 4) {
    const key = (shot.rgba[i] >> 4) << 8 | (shot.rgba[i + 1] >> 4) << 4 | shot.rgba[i + 2] >> 4;
    counts.set(key, (counts.get(key) || 0) + 1);
  }
  return { colours: counts.size, commonest: Math.max(...counts.values()) / pixels };
}

function changedShare(a, b) {
  let changed = 0;
  for (let i = 0; i < a.rgba.length; i += 4) {
    const d = Math.abs(a.rgba[i] - b.rgba[i]) + Math.abs(a.rgba[i + 1] - b.rgba[i + 1]) + Math.abs(a.rgba[i + 2] - b.rgba[i + 2]);
    if (d > 48) changed++;
  }
  return changed / (a.width * a.height);
}

// The centre of the pixels of one colour inside a box given in shares of the picture, in CSS
// pixels of a page of that width (null when there are too few of them).
function findColour(shot, cssWidth, colour, box) {
  let sx = 0;
  let sy = 0;
  let n = 0;
  for (let y = Math.floor(box.top * shot.height); y < box.bottom * shot.height; y++) {
    for (let x = Math.floor(box.left * shot.width); x < box.right * shot.width; x++) {
      const i = (y * shot.width + x) * 4;
      const d = Math.abs(shot.rgba[i] - colour[0]) + Math.abs(shot.rgba[i + 1] - colour[1]) + Math.abs(shot.rgba[i + 2] - colour[2]);
      if (d < 60) {
        sx += x;
        sy += y;
        n++;
      }
    }
  }
  if (n < shot.width * shot.height * 0.002) return null;
  const scale = cssWidth / shot.width;
  return { x: (sx / n) * scale, y: (sy / n) * scale };
}

module.exports = {
  ROOT, PHONE, DESKTOP, startServer, launchBrowser, countFrames, openPage, pageUrl, waitForLog, logCount, waitForExit,
  readGameFile, picture, colourSpread, changedShare, findColour,
};
