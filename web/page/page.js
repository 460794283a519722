// The page around the game: checks what the browser offers, shows the
// loading bar, keeps the save in IndexedDB, and starts the game.
//
// The address may carry a command line for the game, one `arg` a word, and
// `file` addresses to fetch first into /files/ (for replays and tests):
//   index.html?file=run.replay&arg=--input-script&arg=/files/run.replay&arg=--check
'use strict';

(function () {
  const SAVE_DIR = '/save';
  const LOCK_NAME = 'lancafe-save';
  // Drawn at the screen's own pixels, but never more than two per CSS pixel:
  // three-times screens would triple the pixels to fill for no visible gain.
  const MAX_DENSITY = 2;

  const page = {
    state: 'loading', // loading | running | ended | refused | failed
    exitCode: null,
    errors: [],
    firstFrameMs: null,
    frameTimes: [],
    gameTime: 0,
    savesDone: 0,
    savedBetween: null, // game times around the frame IndexedDB holds
    saveError: null,
    module: null,
  };
  window.lancafe = page;

  const canvas = document.getElementById('canvas');
  const loading = document.getElementById('loading');
  const fill = document.getElementById('loading-fill');
  const statusText = document.getElementById('loading-status');

  function showMessage(text) {
    loading.hidden = true;
    document.getElementById('message-text').textContent = text;
    document.getElementById('message').hidden = false;
  }

  function fail(text) {
    page.state = 'failed';
    page.errors.push(text);
    showMessage(text);
  }

  function capDensity() {
    const real = window.devicePixelRatio || 1;
    Object.defineProperty(window, 'devicePixelRatio', {
      configurable: true,
      get: () => Math.min(real, MAX_DENSITY),
    });
  }

  function hasWebGL2() {
    try {
      return !!document.createElement('canvas').getContext('webgl2');
    } catch (e) {
      return false;
    }
  }

  // Nothing on the page scrolls or zooms: the game takes every touch.
  function holdThePageStill() {
    const stop = (e) => e.preventDefault();
    for (const type of ['touchmove', 'gesturestart', 'gesturechange', 'dblclick'])
      document.addEventListener(type, stop, { passive: false });
  }

  // The save folder lives in memory while the game runs and is copied to
  // IndexedDB after every frame that changed it. Copies never overlap: a
  // frame that ends while one is on its way is copied, with any later ones,
  // by the next copy, so IndexedDB always holds the store as some frame left
  // it, frames arrive in order and none is skipped over.
  const save = { stamp: '', busy: false, again: false };

  function saveStamp(FS) {
    let stamp = '';
    for (const name of FS.readdir(SAVE_DIR)) {
      if (name === '.' || name === '..') continue;
      const st = FS.stat(SAVE_DIR + '/' + name);
      stamp += name + ':' + st.size + ':' + st.mtime.getTime() + ';';
    }
    return stamp;
  }

  function copySave() {
    const FS = page.module.FS;
    if (save.busy) {
      save.again = true;
      return;
    }
    save.busy = true;
    save.again = false;
    // The copy holds the store as a frame between these two times left it.
    const from = page.gameTime;
    FS.syncfs(false, (err) => {
      save.busy = false;
      if (!err) page.savedBetween = { from, to: page.gameTime };
      if (err) {
        page.saveError = String(err);
        console.error('lancafe: the save could not be copied to IndexedDB: ' + err);
      } else {
        page.savesDone++;
      }
      if (save.again) copySave();
    });
  }

  function frameEnded(gameTime) {
    const now = performance.now();
    page.gameTime = gameTime;
    if (page.firstFrameMs === null) {
      page.firstFrameMs = now;
      loading.hidden = true;
    }
    page.frameTimes.push(now);
    if (page.frameTimes.length > 4000) page.frameTimes.splice(0, 2000);
    const stamp = saveStamp(page.module.FS);
    if (stamp !== save.stamp) {
      save.stamp = stamp;
      copySave();
    }
  }

  // A tab put away or closed copies at once whatever is still waiting.
  function copyOnLeave() {
    const leave = () => {
      if (page.module && page.state === 'running') copySave();
    };
    document.addEventListener('visibilitychange', () => {
      if (document.visibilityState === 'hidden') leave();
    });
    window.addEventListener('pagehide', leave);
  }

  function mountSave(Module) {
    const FS = Module.FS;
    FS.mkdir(SAVE_DIR);
    FS.mount(Module.IDBFS || FS.filesystems.IDBFS, {}, SAVE_DIR);
    Module.addRunDependency('lancafe-save');
    FS.syncfs(true, (err) => {
      if (err) console.error('lancafe: the save could not be read from IndexedDB: ' + err);
      save.stamp = saveStamp(FS);
      Module.removeRunDependency('lancafe-save');
    });
  }

  function fetchFiles(Module, urls) {
    const FS = Module.FS;
    FS.mkdir('/files');
    for (const url of urls) {
      const name = url.split('/').pop().split('?')[0];
      Module.addRunDependency('file ' + url);
      fetch(url)
        .then((r) => {
          if (!r.ok) throw new Error(url + ': ' + r.status + ' ' + r.statusText);
          return r.arrayBuffer();
        })
        .then((bytes) => {
          FS.writeFile('/files/' + name, new Uint8Array(bytes));
          Module.removeRunDependency('file ' + url);
        })
        .catch((e) => fail('A file the game was asked to read could not be fetched: ' + e.message));
    }
  }

  function setStatus(text) {
    // "Downloading data... (loaded/total)" while the scene data comes.
    const m = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text || '');
    if (m) fill.style.width = Math.round((100 * Number(m[1])) / Math.max(1, Number(m[2]))) + '%';
    if (text) statusText.textContent = text.replace(/\s*\(.*\)$/, '');
  }

  function start() {
    const query = new URLSearchParams(location.search);
    const args = query.getAll('arg');
    const files = query.getAll('file');
    const config = {
      canvas,
      arguments: args,
      print: (text) => console.log(text),
      printErr: (text) => {
        console.warn(text);
        if (/^lancafe: /.test(text)) page.errors.push(text);
      },
      setStatus,
      locateFile: (path) => path,
      preRun: [
        (Module) => {
          mountSave(Module);
          if (files.length) fetchFiles(Module, files);
        },
      ],
      onAbort: (what) => fail('The game stopped: ' + what),
      lancafeFrameEnded: frameEnded,
      lancafeRunEnded: (code) => {
        page.exitCode = code;
        page.state = 'ended';
        copySave();
      },
    };
    LanCafe(config).then((Module) => {
      page.module = Module;
      page.state = 'running';
      setStatus('Starting...');
      fill.style.width = '100%';
      Module.callMain(args);
    }, (e) => fail('The game could not load: ' + e));
  }

  // One tab plays a save: a second one would write over the first one's
  // progress, so it says so and waits instead. It starts by itself once the
  // other one lets go: the player closed it, or a tab that crashed or was
  // killed has finally gone (which can take a moment after it vanished).
  function startWhenAlone() {
    if (!navigator.locks) {
      start();
      return;
    }
    const holdAndStart = () => {
      start();
      return new Promise(() => {}); // held until the tab closes
    };
    navigator.locks.request(LOCK_NAME, { ifAvailable: true }, (lock) => {
      if (lock) return holdAndStart();
      page.state = 'refused';
      showMessage('LAN Cafe is already open in another tab or window. Close it there to play here.');
      navigator.locks.request(LOCK_NAME, () => {
        document.getElementById('message').hidden = true;
        loading.hidden = false;
        page.state = 'loading';
        return holdAndStart();
      });
      return undefined;
    });
  }

  window.addEventListener('error', (e) => page.errors.push(String(e.message)));
  window.addEventListener('unhandledrejection', (e) => page.errors.push(String(e.reason)));

  if (!hasWebGL2()) {
    fail('LAN Cafe needs WebGL2, which this browser does not offer. Open the page in a current Safari, Chrome, ' +
      'Firefox or Edge, with hardware acceleration on.');
    return;
  }
  capDensity();
  holdThePageStill();
  copyOnLeave();
  const script = document.createElement('script');
  script.src = 'lancafe.js';
  script.onload = startWhenAlone;
  script.onerror = () => fail('The game could not load: lancafe.js did not arrive.');
  document.body.appendChild(script);
})();
