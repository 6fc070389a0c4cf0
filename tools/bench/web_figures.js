#!/usr/bin/env node
// The browser build beside the native one, in one run: download size, time from start to the first
// frame, frames a second on the home scene at 540 x 960 in software GL, and memory.
//
//   xvfb-run -a -s '-screen 0 1024x1024x24' node tools/bench/web_figures.js \
//     --web build-web/web --game build/app/zentrova --content content [--seconds 10]
//
// The page runs in headless Chromium on SwiftShader, the native game in a window on the display in
// DISPLAY (llvmpipe under Xvfb). Both run uncapped (--fps 1000) from their first frame on, the home
// scene's fly-in included; a frame is counted natively by the game's own --frames limit, in the page
// by each clear of the screen's framebuffer (and, as "shown", each frame the browser composited).
// The page draws at most one frame a paint, so its figure tops out at the browser's paint rate.
'use strict';

const { execFileSync, spawn } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const web = require('../../tests/web/browser');

function options() {
  const o = { seconds: '10' };
  const rest = process.argv.slice(2);
  for (let i = 0; i < rest.length; i += 2) o[rest[i].replace(/^--/, '')] = rest[i + 1];
  for (const key of ['web', 'game', 'content']) {
    if (!o[key]) throw new Error(`give --${key} (see the top of ${path.basename(__filename)})`);
  }
  if (!process.env.DISPLAY) throw new Error('no DISPLAY for the native game (run it under xvfb-run -a)');
  o.seconds = Number(o.seconds);
  return o;
}

function folderBytes(folder) {
  let sum = 0;
  for (const entry of fs.readdirSync(folder, { withFileTypes: true })) {
    const full = path.join(folder, entry.name);
    if (entry.isDirectory()) sum += folderBytes(full);
    else if (entry.isFile()) sum += fs.statSync(full).size;
  }
  return sum;
}

// The program as a package would hold it, without its debugging sections.
function strippedBytes(program) {
  const copy = path.join(os.tmpdir(), `zentrova-figures-${process.pid}`);
  try {
    execFileSync('strip', ['--strip-all', '-o', copy, program]);
    return fs.statSync(copy).size;
  } finally {
    fs.rmSync(copy, { force: true });
  }
}

const mib = (bytes) => (bytes / (1 << 20)).toFixed(1);

function residentKiB(pid) {
  try {
    const line = fs.readFileSync(`/proc/${pid}/status`, 'utf8').split('\n').find((l) => l.startsWith('VmRSS:'));
    return line ? Number(line.split(/\s+/)[1]) : 0;
  } catch {
    return 0;
  }
}

// Chromium's processes under the browser's, by their --type (renderer, gpu-process, ...).
function chromiumProcesses(browserPid) {
  const found = [];
  for (const pid of fs.readdirSync('/proc').filter((name) => /^\d+$/.test(name))) {
    try {
      const stat = fs.readFileSync(`/proc/${pid}/stat`, 'utf8');
      const parent = Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]);
      const command = fs.readFileSync(`/proc/${pid}/cmdline`, 'utf8');
      const type = /--type=([\w-]+)/.exec(command)?.[1];
      if (type) found.push({ pid: Number(pid), parent, type });
    } catch {
      // ended meanwhile
    }
  }
  const ours = new Set([browserPid]);
  for (let grew = true; grew;) {
    grew = false;
    for (const p of found) {
      if (!ours.has(p.pid) && ours.has(p.parent)) {
        ours.add(p.pid);
        grew = true;
      }
    }
  }
  return found.filter((p) => ours.has(p.pid));
}

async function pageFigures(o, server) {
  const browser = await web.launchBrowser(['--window-size=540,960']);
  try {
    const page = await browser.newPage();
    await page.setViewport(web.DESKTOP);
    const fetched = new Map();
    page.on('requestfinished', (request) => {
      const name = new URL(request.url()).pathname.split('/').pop() || 'index.html';
      if (request.response()?.status() === 200) fetched.set(name, fs.statSync(path.join(o.web, name)).size);
    });
    await web.countFrames(page);
    await page.goto(web.pageUrl(server.url, '--log-startup --fps 1000'));
    const firstFrame = await (await page.waitForFunction(
      () => window.zenLog?.some((l) => l.includes('first frame shown')) && performance.now(),
      { polling: 10, timeout: 120000 })).jsonValue();
    const phases = await page.evaluate(() => window.zenLog.filter((l) => l.startsWith('start-up:')));
    const before = await page.evaluate(() => [window.zenFrames, performance.now(), window.zenShown]);
    await new Promise((resolve) => setTimeout(resolve, o.seconds * 1000));
    const after = await page.evaluate(() => [window.zenFrames, performance.now(), window.zenShown]);
    const frames = after[0] - before[0];
    const fps = frames / ((after[1] - before[1]) / 1000);
    const shownFps = (after[2] - before[2]) / ((after[1] - before[1]) / 1000);
    const wasmBytes = await page.evaluate(() => Module.HEAP8.buffer.byteLength);
    // The browser's own count for the page and its workers (only a cross-origin isolated page may ask).
    const pageBytes = await page.evaluate(async () => (await performance.measureUserAgentSpecificMemory()).bytes);
    const processes = chromiumProcesses(browser.process().pid);
    const resident = (list) => list.reduce((s, p) => s + residentKiB(p.pid), 0) * 1024;
    return {
      download: [...fetched.values()].reduce((s, n) => s + n, 0), files: [...fetched.keys()].sort(), firstFrame, phases,
      frames, fps, shownFps, wasmBytes, pageBytes, gpu: resident(processes.filter((p) => p.type === 'gpu-process')),
      browserResident: resident(processes) + residentKiB(browser.process().pid) * 1024,
    };
  } finally {
    await browser.close();
  }
}

// The native game: exec to its "first frame shown" line, then its frames a second from there to the
// end of a run of as many frames as the page drew.
function nativeFigures(o, frames) {
  const data = fs.mkdtempSync(path.join(os.tmpdir(), 'zentrova-figures-'));
  const args = ['--content-dir', o.content, '--data-dir', data, '--window', '540x960', '--log-startup', '--fps', '1000',
    '--frames', String(frames)];
  return new Promise((resolve, reject) => {
    const began = process.hrtime.bigint();
    const since = () => Number(process.hrtime.bigint() - began) / 1e6;
    const game = spawn(o.game, args, { stdio: ['ignore', 'ignore', 'pipe'] });
    let firstFrame = 0;
    let peakRss = 0;
    const sampler = setInterval(() => { peakRss = Math.max(peakRss, residentKiB(game.pid) * 1024); }, 100);
    let text = '';
    game.stderr.on('data', (chunk) => {
      text += chunk;
      if (!firstFrame && text.includes('first frame shown')) firstFrame = since();
    });
    game.on('exit', (code) => {
      clearInterval(sampler);
      fs.rmSync(data, { recursive: true, force: true });
      if (code !== 0 || !firstFrame) {
        reject(new Error(`the native game ended with status ${code}: ${text}`));
        return;
      }
      resolve({ download: strippedBytes(o.game) + folderBytes(o.content), firstFrame,
        fps: (frames - 1) / ((since() - firstFrame) / 1000), peakRss });
    });
  });
}

(async () => {
  const o = options();
  const server = await web.startServer(o.web);
  let page;
  try {
    page = await pageFigures(o, server);
  } finally {
    await server.stop();
  }
  const native = await nativeFigures(o, Math.max(page.frames, 60));
  const rows = [
    ['', 'browser', 'native'],
    ['download (MiB)', mib(page.download), `${mib(native.download)} (stripped program + content)`],
    ['start to first frame (ms)', page.firstFrame.toFixed(0), native.firstFrame.toFixed(0)],
    ['frames a second, home scene', `${page.fps.toFixed(1)} drawn, ${page.shownFps.toFixed(1)} shown`, native.fps.toFixed(1)],
    ['memory (MiB)', `${mib(page.pageBytes)} page + ${mib(page.gpu)} GPU process`, `${mib(native.peakRss)} peak resident`],
  ];
  for (const row of rows) console.log(`${row[0].padEnd(30)}${row[1].padEnd(34)}${row[2]}`);
  console.log(`page files: ${page.files.join(' ')}`);
  console.log(`page memory: the page and its workers as the browser counts them ${mib(page.pageBytes)} MiB, of it the ` +
    `wasm memory ${mib(page.wasmBytes)} MiB; all of Chromium's processes resident ${mib(page.browserResident)} MiB`);
  for (const line of page.phases) console.log(`page ${line}`);
})().catch((error) => {
  console.error(`web_figures: ${error.stack || error}`);
  process.exit(1);
});
