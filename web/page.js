// The page around the game: it downloads the build with a progress bar, keeps the data folder in
// the browser's storage, turns the back gesture into the back key and shows what went wrong in one
// line. The game itself is zentrova.js and zentrova.wasm, started here with Module.
'use strict';

(() => {
  const DOWNLOADS = ['zentrova.wasm', 'zentrova.data'];
  const KEPT_LOG_LINES = 2000;
  const canvas = document.getElementById('canvas');
  const loading = document.getElementById('loading');
  const fill = document.getElementById('fill');
  const status = document.getElementById('status');
  const retry = document.getElementById('retry');
  const message = document.getElementById('message');

  // The game's output, for the console and for tests.
  window.zenLog = [];
  function keep(line) {
    window.zenLog.push(line);
    if (window.zenLog.length > KEPT_LOG_LINES) window.zenLog.splice(0, window.zenLog.length - KEPT_LOG_LINES);
  }

  // One message at a time: the newest problem is the one the player can act on.
  let messageTimer = 0;
  function say(text, seconds) {
    message.textContent = text;
    message.hidden = false;
    clearTimeout(messageTimer);
    if (seconds) messageTimer = setTimeout(() => { message.hidden = true; }, seconds * 1000);
  }

  function hasWebGL2() {
    try {
      return !!document.createElement('canvas').getContext('webgl2');
    } catch {
      return false;
    }
  }

  function megabytes(bytes) {
    return (bytes / 1e6).toFixed(1);
  }

  // A fetch of one file, counted as it arrives. A precompressed copy is taken where the browser
  // can unpack it: the bar then counts the bytes that really travel.
  async function open(name) {
    if ('DecompressionStream' in window) {
      const packed = await fetch(name + '.gz');
      if (packed.ok) return { name, response: packed, packed: true };
    }
    const plain = await fetch(name);
    if (!plain.ok) throw new Error(`${name}: the server answered ${plain.status}`);
    return { name, response: plain, packed: false };
  }

  async function receive(file, counted) {
    const expected = Number(file.response.headers.get('Content-Length')) || 0;
    const reader = file.response.body.getReader();
    const chunks = [];
    let received = 0;
    for (;;) {
      const { done, value } = await reader.read();
      if (done) break;
      chunks.push(value);
      received += value.length;
      counted(value.length);
    }
    if (expected && received !== expected) throw new Error(`${file.name}: ${received} of ${expected} bytes arrived`);
    const blob = new Blob(chunks);
    if (!file.packed) return blob.arrayBuffer();
    return new Response(blob.stream().pipeThrough(new DecompressionStream('gzip'))).arrayBuffer();
  }

  async function downloadAll() {
    const files = await Promise.all(DOWNLOADS.map(open));
    const total = files.reduce((sum, f) => sum + (Number(f.response.headers.get('Content-Length')) || 0), 0);
    let done = 0;
    const counted = (bytes) => {
      done += bytes;
      const share = total ? Math.min(1, done / total) : 0;
      fill.style.width = `${(share * 100).toFixed(1)}%`;
      status.textContent = total ? `Downloading ${megabytes(done)} of ${megabytes(total)} MB` : `Downloading ${megabytes(done)} MB`;
    };
    const [wasm, data] = await Promise.all(files.map((f) => receive(f, counted)));
    return { wasm, data };
  }

  // Until the service worker runs the page, what is downloaded is not kept for offline play; it
  // takes over at once on the first visit, so wait for it, but not for long.
  function serviceWorker() {
    if (!('serviceWorker' in navigator)) return Promise.resolve();
    const registered = navigator.serviceWorker.register('sw.js').catch((error) => {
      console.warn('zentrova: no offline copy:', error);
    });
    if (navigator.serviceWorker.controller) return Promise.resolve();
    const controlling = new Promise((resolve) => navigator.serviceWorker.addEventListener('controllerchange', resolve));
    const patience = new Promise((resolve) => setTimeout(resolve, 3000));
    return registered.then(() => Promise.race([controlling, patience]));
  }

  // The data folder lives in IndexedDB: loaded before the game starts, written back after each
  // save the game reports. A refused or full store costs only saving across reloads.
  const STORAGE_PATIENCE_MS = 15000;
  let storageFailed = false;
  let syncing = false;
  let syncAgain = false;
  let syncRound = 0;
  window.zenSyncing = false;

  function storageProblem(error) {
    console.warn('zentrova: storage:', error);
    if (storageFailed) return;
    storageFailed = true;
    say('This browser refused to store the game (storage full, or private browsing): ' +
      'you can play, but progress made now will be lost when the page closes.', 12);
  }

  // One copy between the data folder and IndexedDB. Emscripten's store never calls back when the
  // browser fails a write (a full disk): past a while that counts as a failure, and a late answer
  // of that round is ignored.
  function sync(populate, finished) {
    const round = ++syncRound;
    const answer = (error) => {
      if (round !== syncRound) return;
      syncRound++;
      clearTimeout(timer);
      if (error) storageProblem(error);
      finished();
    };
    const timer = setTimeout(() => answer(new Error('the browser\'s storage did not answer')), STORAGE_PATIENCE_MS);
    try {
      Module.FS.syncfs(populate, answer);
    } catch (error) {
      answer(error);
    }
  }

  function mountData() {
    const FS = Module.FS;
    FS.mkdir('/data');
    FS.mount(FS.filesystems.IDBFS, {}, '/data');
    Module.addRunDependency('zentrova-data');
    sync(true, () => Module.removeRunDependency('zentrova-data'));
  }

  function saveData() {
    if (syncing) {
      syncAgain = true;
      return;
    }
    syncing = window.zenSyncing = true;
    sync(false, () => {
      syncing = false;
      if (syncAgain) {
        syncAgain = false;
        saveData();
      } else {
        window.zenSyncing = false;
      }
    });
  }

  // The back gesture and Escape are the game's back key. The entry pushed here is what a back
  // gesture pops; browsers honour it only after the player has touched the page.
  function pressBack() {
    const init = { key: 'Escape', code: 'Escape', keyCode: 27, which: 27, bubbles: true };
    window.dispatchEvent(new KeyboardEvent('keydown', init));
    window.dispatchEvent(new KeyboardEvent('keyup', init));
  }

  function catchBackGesture() {
    let armed = false;
    const arm = () => {
      if (armed || window.zenExitStatus !== undefined) return;
      armed = true;
      history.pushState({ zentrova: 'back' }, '');
    };
    addEventListener('pointerdown', arm);
    addEventListener('keydown', arm);
    addEventListener('popstate', () => {
      armed = false;
      if (window.zenExitStatus !== undefined) return;
      pressBack();
      arm();
    });
  }

  // The game follows one finger; a second one would only zoom or scroll the page.
  function oneFinger() {
    let told = false;
    canvas.addEventListener('touchstart', (event) => {
      if (event.touches.length > 1 && !told) {
        told = true;
        say('Zentrova is played with one finger: the second finger does nothing.', 4);
      }
    }, { passive: true });
  }

  function gameArguments() {
    const extra = new URLSearchParams(location.search).get('args');
    return ['--content-dir', '/content', '--data-dir', '/data', ...(extra ? extra.trim().split(/\s+/) : [])];
  }

  function start(files) {
    status.textContent = 'Starting…';
    window.Module = {
      canvas,
      arguments: gameArguments(),
      wasmBinary: files.wasm,
      getPreloadedPackage: () => files.data,
      preRun: [mountData],
      zenDataSaved: saveData,
      print: (line) => { console.log(line); keep(line); },
      printErr: (line) => { console.warn(line); keep(line); },
      onRuntimeInitialized: () => { loading.hidden = true; canvas.focus(); },
      onExit: (code) => {
        window.zenExitStatus = code;
        say('Zentrova has closed. Reload the page to play again.');
      },
      onAbort: (what) => {
        keep(`abort: ${what}`);
        window.zenExitStatus = 'abort';
        say('The game stopped on an internal error. Reload the page to play again; your progress is kept.');
      },
    };
    canvas.addEventListener('webglcontextlost', (event) => {
      event.preventDefault();
      say('The browser took the game\'s graphics away. Reload the page to play again; your progress is kept.');
    });
    const script = document.createElement('script');
    script.src = 'zentrova.js';
    script.onerror = () => failedDownload(new Error('zentrova.js did not load'));
    document.body.appendChild(script);
  }

  function failedDownload(error) {
    console.warn('zentrova:', error);
    status.textContent = 'The download was cut short. Check the connection and try again.';
    retry.hidden = false;
  }

  async function load() {
    retry.hidden = true;
    fill.style.width = '0';
    status.textContent = 'Loading…';
    try {
      await serviceWorker();
      start(await downloadAll());
    } catch (error) {
      failedDownload(error);
    }
  }

  // Where the game cannot run at all, the message takes the whole page.
  function stopWith(text) {
    loading.hidden = true;
    canvas.hidden = true;
    message.classList.add('fatal');
    say(text);
  }

  if (!hasWebGL2()) {
    stopWith('Zentrova needs WebGL 2, which this browser does not offer or has turned off ' +
      '(turning hardware acceleration on may bring it back).');
    return;
  }
  if (!window.crossOriginIsolated) {
    stopWith('This page must be served cross-origin isolated, from a secure address (https, or 127.0.0.1): ' +
      'start it with scripts/web.sh serve.');
    return;
  }
  retry.addEventListener('click', load);
  catchBackGesture();
  oneFinger();
  load();
})();
