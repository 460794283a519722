// `make web-test`: the browser build in headless Chromium.
//   node web/test/web-test.mjs --web build-web --desktop build/lancafe
// Chromium is found on PATH (chromium, chromium-browser, google-chrome) or
// in $CHROMIUM. Each check prints one line; the run exits 1 at the first
// failed check.
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import puppeteer from 'puppeteer-core';

const here = path.dirname(fileURLToPath(import.meta.url));
const root = path.resolve(here, '..', '..');

function option(name, fallback) {
  const i = process.argv.indexOf(name);
  return i > 0 && process.argv[i + 1] ? process.argv[i + 1] : fallback;
}
const webBuild = path.resolve(option('--web', path.join(root, 'build-web')));
const desktop = path.resolve(option('--desktop', path.join(root, 'build', 'lancafe')));
const site = path.join(webBuild, 'site');
const scene = path.join(root, 'assets', 'scenes', 'cafe.json');
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'lancafe-web-test-'));

class CheckFailed extends Error {}
function check(ok, what) {
  if (!ok) throw new CheckFailed(what);
}
function say(line) {
  console.log('web-test: ' + line);
}

function findChromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
    try {
      return execFileSync('sh', ['-c', 'command -v ' + name], { encoding: 'utf8' }).trim();
    } catch (e) {
      // not this one
    }
  }
  throw new CheckFailed('no Chromium on PATH (chromium, chromium-browser, google-chrome) and $CHROMIUM is unset');
}

// The site, and the test's own files under /t/, from a local server.
const types = { '.html': 'text/html', '.js': 'text/javascript', '.mjs': 'text/javascript', '.css': 'text/css',
  '.wasm': 'application/wasm', '.data': 'application/octet-stream', '.txt': 'text/plain' };
function serve() {
  const server = http.createServer((req, res) => {
    const url = new URL(req.url, 'http://localhost');
    const base = url.pathname.startsWith('/t/') ? work : site;
    const rel = decodeURIComponent(url.pathname.replace(/^\/t\//, '/')).replace(/^\/+/, '') || 'index.html';
    const file = path.join(base, rel);
    if (!file.startsWith(base) || !fs.existsSync(file) || fs.statSync(file).isDirectory()) {
      res.writeHead(404);
      res.end('not found');
      return;
    }
    // The site may be cached (a second visit is the warm start); the test's
    // own files never are.
    res.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream',
      'Cache-Control': base === site ? 'max-age=600' : 'no-store' });
    fs.createReadStream(file).pipe(res);
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

async function launch(extraArgs = []) {
  const args = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
    '--user-data-dir=' + fs.mkdtempSync(path.join(work, 'profile-')), ...extraArgs];
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  return puppeteer.launch({ executablePath: findChromium(), headless: true, args, ignoreDefaultArgs: ['--headless'],
    protocolTimeout: 240000 });
}

// A page whose errors (thrown, console errors, failed loads) are kept.
async function openPage(browser, viewport) {
  const page = await browser.newPage();
  const problems = [];
  page.on('pageerror', (e) => problems.push('page error: ' + e.message));
  page.on('console', (m) => {
    if (m.type() === 'error') problems.push('console error: ' + m.text());
  });
  page.on('requestfailed', (r) => problems.push('request failed: ' + r.url()));
  if (viewport) await page.setViewport(viewport);
  return { page, problems };
}

function gameUrl(base, args, files = []) {
  const q = new URLSearchParams();
  for (const f of files) q.append('file', f);
  for (const a of args) q.append('arg', a);
  return base + '/index.html?' + q.toString();
}

async function waitFor(page, expression, timeoutMs, what) {
  try {
    await page.waitForFunction(expression, { timeout: timeoutMs, polling: 100 });
  } catch (e) {
    const state = await page.evaluate(() => JSON.stringify({ state: lancafe.state, errors: lancafe.errors,
      gameTime: lancafe.gameTime })).catch(() => '?');
    throw new CheckFailed(what + ' (waited ' + timeoutMs / 1000 + ' s; page: ' + state + ')');
  }
}

const readFile = (page, file) => page.evaluate((f) => lancafe.module.FS.readFile(f, { encoding: 'utf8' }), file);

function runDesktop(args) {
  execFileSync(desktop, ['--headless', '--quiet', '--scene', scene, ...args], { stdio: ['ignore', 'ignore', 'pipe'] });
}

function frameFigures(times) {
  const gaps = [];
  for (let i = 1; i < times.length; ++i) gaps.push(times[i] - times[i - 1]);
  gaps.sort((a, b) => a - b);
  const at = (q) => gaps[Math.min(gaps.length - 1, Math.floor(q * gaps.length))];
  return { median: at(0.5), p99: at(0.99), frames: times.length };
}

// Captures what the page sends to the speakers: every buffer SDL fills.
function listenToSpeakers() {
  window.lancafeLoudest = 0;
  const make = AudioContext.prototype.createScriptProcessor;
  const native = Object.getOwnPropertyDescriptor(ScriptProcessorNode.prototype, 'onaudioprocess');
  AudioContext.prototype.createScriptProcessor = function (...args) {
    const node = make.apply(this, args);
    Object.defineProperty(node, 'onaudioprocess', {
      get: () => native.get.call(node),
      set: (fn) => native.set.call(node, (e) => {
        fn(e);
        for (let c = 0; c < e.outputBuffer.numberOfChannels; ++c) {
          const d = e.outputBuffer.getChannelData(c);
          for (let i = 0; i < d.length; ++i) window.lancafeLoudest = Math.max(window.lancafeLoudest, Math.abs(d[i]));
        }
      }),
    });
    return node;
  };
}

// 1. A desktop recording of autoplay replays in the page to the same dump.
async function replayCheck(base) {
  const seconds = 30;
  const replay = path.join(work, 'autoplay.replay');
  const desktopDump = path.join(work, 'desktop.json');
  runDesktop(['--autoplay', '--seconds', String(seconds), '--seed', '11', '--record', replay,
    '--save', path.join(work, 'desktop-save', 'prefs.db'), '--dump-state', desktopDump]);
  // The speakers may play here without a touch: this check listens to them.
  const browser = await launch(['--autoplay-policy=no-user-gesture-required']);
  try {
    const { page, problems } = await openPage(browser, { width: 540, height: 960, deviceScaleFactor: 1 });
    await page.evaluateOnNewDocument(listenToSpeakers);
    const started = Date.now();
    await page.goto(gameUrl(base, ['--input-script', '/files/autoplay.replay', '--check', '--dump-state', '/dump.json',
      '--quiet'], ['/t/autoplay.replay']));
    await waitFor(page, 'lancafe.state === "ended" || lancafe.state === "failed" || lancafe.errors.length > 0', 240000,
      'the replay ends');
    const result = await page.evaluate(() => ({ code: lancafe.exitCode, errors: lancafe.errors,
      first: lancafe.firstFrameMs, times: lancafe.frameTimes, loudest: window.lancafeLoudest }));
    check(result.code === 0, 'the replay exits 0 (exit code ' + result.code + '; ' + result.errors.join('; ') + ')');
    const dump = await readFile(page, '/dump.json');
    check(dump === fs.readFileSync(desktopDump, 'utf8'), 'the page\'s dump is the desktop\'s, byte for byte');
    check(problems.length === 0 && result.errors.length === 0,
      'no page or console error: ' + [...problems, ...result.errors].join('; '));
    check(result.loudest > 0.001, 'the speakers play: the loudest sample sent was ' + result.loudest);
    const f = frameFigures(result.times);
    say(`replay: ${seconds} s of desktop autoplay replayed in the page in ${((Date.now() - started) / 1000).toFixed(1)} s ` +
      `with --check: exit 0, same dump (${dump.length} bytes), no errors, loudest sample ${result.loudest.toFixed(3)}`);
    say(`frames at 540x960: first frame ${result.first.toFixed(0)} ms after the page opened, ` +
      `median ${f.median.toFixed(1)} ms, p99 ${f.p99.toFixed(1)} ms over ${f.frames} frames`);
  } finally {
    await browser.close();
  }
}

const savedValues = async (page) => JSON.parse(await readFile(page, '/dump.json')).prefs;

// 2. Saves survive a reload and a killed tab; a second tab is refused.
async function saveCheck(base) {
  const browser = await launch();
  try {
    const view = { width: 540, height: 960, deviceScaleFactor: 1 };
    const first = await openPage(browser, view);
    await first.page.goto(gameUrl(base, ['--set', 'Score=4321', '--set', 'Tutorial=1', '--seconds', '0.5']));
    await waitFor(first.page, 'lancafe.state === "ended" && lancafe.savesDone > 0', 60000, 'the first load saves');
    const second = await openPage(browser, view);
    await second.page.goto(gameUrl(base, ['--seconds', '0.2', '--dump-state', '/dump.json']));
    await waitFor(second.page, 'lancafe.state === "refused"', 30000, 'a second tab of the game is refused');
    const message = await second.page.$eval('#message-text', (e) => e.textContent);
    check(/already open/.test(message), 'the second tab says why: ' + message);
    await first.page.close();
    await waitFor(second.page, 'lancafe.state === "ended" && lancafe.savesDone > 0', 60000,
      'the refused tab starts by itself once the other one closes');
    await second.page.reload();
    await waitFor(second.page, 'lancafe.state === "ended"', 60000, 'the reloaded page runs');
    const values = await savedValues(second.page);
    check(values.Score === 4321 && values.Tutorial === 1,
      'values saved in one load come back after a reload: ' + JSON.stringify(values));
    await second.page.close();
    say('saves: a second tab is refused and starts once the first closes; Score 4321 and Tutorial 1 came back after a reload');

    // Autoplay with money in hand buys its first computer about 32 s in:
    // a desktop recording of it replays in a tab that is killed during the
    // purchase, with no chance to finish anything. The store that comes back
    // must be the store of a frame no older than the last copy the page saw
    // completed: the desktop replay, stopped at each such frame, says what
    // those stores hold.
    const sets = ['--set', 'Tutorial=1', '--set', 'FirstCustomerTutorial=1', '--set', 'Score=3000'];
    const replay = path.join(work, 'purchase.replay');
    runDesktop(['--autoplay', '--seconds', '40', '--seed', '5', ...sets, '--record', replay,
      '--save', path.join(work, 'purchase-save', 'prefs.db')]);
    const buying = await openPage(browser, view);
    await buying.page.goto(gameUrl(base, ['--input-script', '/files/purchase.replay', ...sets],
      ['/t/purchase.replay']));
    await waitFor(buying.page, 'lancafe.gameTime >= 32.4', 120000, 'the replay reaches the purchase');
    const before = await buying.page.evaluate(() => ({ saved: lancafe.savedBetween, now: lancafe.gameTime,
      log: lancafe.module.FS.stat('/save/prefs.db-wal').size }));
    check(before.saved, 'the page has copied the store to IndexedDB during the first 32 s');
    const session = await buying.page.target().createCDPSession();
    const { targetInfo } = await session.send('Target.getTargetInfo');
    await session.send('Target.closeTarget', { targetId: targetInfo.targetId }).catch(() => {});
    check(before.log <= 64 * 1024, 'the write-ahead log stays small: ' + before.log + ' bytes after 32 s of play');
    const after = await openPage(browser, view);
    await after.page.goto(gameUrl(base, ['--seconds', '0', '--dump-state', '/dump.json']));
    await waitFor(after.page, 'lancafe.state === "ended"', 60000, 'the page opens after the kill');
    const kept = await savedValues(after.page);
    const frame = (t) => Math.round(t * 60);
    const firstFrame = frame(before.saved.from);
    const lastFrame = frame(before.now) + 6; // the kill lands a few frames after the last look
    let match = null;
    for (let n = firstFrame; n <= lastFrame && !match; ++n) {
      const dump = path.join(work, 'at-' + n + '.json');
      runDesktop(['--input-script', replay, ...sets, '--seconds', String(n / 60), '--save',
        path.join(work, 'at-' + n, 'prefs.db'), '--dump-state', dump]);
      if (JSON.stringify(JSON.parse(fs.readFileSync(dump, 'utf8')).prefs) === JSON.stringify(kept)) match = n;
    }
    check(match !== null, `the store after the kill is a whole frame's, no older than frame ${firstFrame} ` +
      `(game time ${before.saved.from.toFixed(2)} s): ` + JSON.stringify(kept));
    say(`kill mid-purchase at ${before.now.toFixed(2)} s: the reloaded store is frame ${match}'s ` +
      `(Score ${kept.Score}, ${kept.ComputerCount} computer(s)); the write-ahead log held ${before.log} bytes`);
  } finally {
    await browser.close();
  }
}

function playerPosition(dumpText) {
  const objects = JSON.parse(dumpText).objects;
  const entry = Object.entries(objects).find(([p]) => /(^|\/)Player$/.test(p));
  check(entry, 'the dump holds the player');
  return entry[1].position;
}

// 3. A phone: touch, high density; a finger drag walks the player.
// Where the player stands after 4 s untouched (the desktop game says).
let resting = null;
function restingPlayer() {
  if (!resting) {
    const dump = path.join(work, 'rest.json');
    runDesktop(['--seconds', '4', '--set', 'Tutorial=1', '--save', path.join(work, 'rest', 'prefs.db'),
      '--dump-state', dump]);
    resting = playerPosition(fs.readFileSync(dump, 'utf8'));
  }
  return resting;
}

// Phones keep the speakers shut until the first touch; headless Chromium
// does not, so the page gets a browser that does.
function speakersWaitForATouch() {
  const Open = window.AudioContext;
  window.AudioContext = class extends Open {
    constructor(...args) {
      super(...args);
      this.suspend();
    }
  };
}

async function phoneCheck(base) {
  const browser = await launch();
  try {
    const phone = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
    const { page, problems } = await openPage(browser, phone);
    await page.evaluateOnNewDocument(speakersWaitForATouch);
    await page.goto(gameUrl(base, ['--seconds', '4', '--dump-state', '/dump.json', '--set', 'Tutorial=1']));
    await waitFor(page, 'lancafe.firstFrameMs !== null', 60000, 'the phone page draws');
    const canvas = await page.$eval('#canvas', (c) => ({ w: c.width, h: c.height, dpr: window.devicePixelRatio }));
    check(canvas.w === 780 && canvas.h === 1688,
      `the canvas has the device's pixels at density 2 (780x1688), not ${canvas.w}x${canvas.h}`);
    const audioBefore = await page.evaluate(() => lancafe.module.SDL2?.audioContext?.state ?? 'none');
    await page.touchscreen.touchStart(195, 600);
    for (let i = 1; i <= 20; ++i) {
      await page.touchscreen.touchMove(195, 600 - i * 5);
      await new Promise((r) => setTimeout(r, 50));
    }
    await new Promise((r) => setTimeout(r, 800));
    await page.touchscreen.touchEnd();
    const audioAfter = await page.evaluate(() => lancafe.module.SDL2?.audioContext?.state ?? 'none');
    await waitFor(page, 'lancafe.state === "ended"', 60000, 'the phone run ends');
    const moved = playerPosition(await readFile(page, '/dump.json'));
    const rest = restingPlayer();
    const walked = Math.hypot(moved[0] - rest[0], moved[2] - rest[2]);
    check(walked > 0.5, 'the finger drag walked the player (' + walked.toFixed(2) + ' m from where it rests)');
    check(audioBefore !== 'running' && audioAfter === 'running',
      `sound starts at the first touch (before: ${audioBefore}, after: ${audioAfter})`);
    check(problems.length === 0, 'no page or console error: ' + problems.join('; '));
    say(`phone 390x844 at density 3: canvas ${canvas.w}x${canvas.h} (density capped at 2), drag walked the ` +
      `player ${walked.toFixed(2)} m, sound ${audioBefore} -> ${audioAfter} at the first touch`);
  } finally {
    await browser.close();
  }
}

// 3b. Taps on the phone page reach the game's buttons: the pause button
// stops the cafe's clock, the panel's sound button turns the sound off (once:
// a tap that arrived twice would turn it back on) and Resume starts the clock
// again. What the game did is read from its clock, its dump and its save.
const pauseButton = 'Interface/Pause/PauseButton';
const panel = 'Interface/Pause/PausePanel';
const panelButton = (name) => panel + '/Window/' + name;

// The middle of a laid-out button, in the page's CSS pixels. The game places
// its interface in the canvas's pixels with y up; a button's middle is where
// its centred parts sit (the pause bars, the label across the button).
function tapPoint(objects, canvas, middleOf) {
  const parts = middleOf.map((p) => objects[p]?.position);
  check(parts.every(Boolean), 'the dump places ' + middleOf.join(', '));
  const x = parts.reduce((s, p) => s + p[0], 0) / parts.length;
  const y = parts.reduce((s, p) => s + p[1], 0) / parts.length;
  return { x: (x * canvas.cssW) / canvas.w, y: ((canvas.h - y) * canvas.cssH) / canvas.h };
}

// A finger on the glass for a tenth of a second, as a person taps.
async function fingerTap(page, at) {
  await page.touchscreen.touchStart(at.x, at.y);
  await new Promise((r) => setTimeout(r, 100));
  await page.touchscreen.touchEnd();
}

const clockNow = (page) => page.evaluate(() => ({ time: lancafe.gameTime, frames: lancafe.frameTimes.length }));
const pause = (ms) => new Promise((r) => setTimeout(r, ms));
// Waits for the page to draw `count` more frames (or for the run to end), so
// that a check spans frames however slowly the machine draws them.
async function afterFrames(page, count, what) {
  const from = (await clockNow(page)).frames;
  await waitFor(page, `lancafe.frameTimes.length >= ${from + count} || lancafe.state === "ended"`, 60000, what);
}

async function tapCheck(base) {
  const browser = await launch();
  try {
    const phone = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
    const { page, problems } = await openPage(browser, phone);
    // Where the buttons are on this screen, from the game itself: Escape
    // opens and closes the panel once so that its buttons are laid out.
    await page.goto(gameUrl(base, ['--seconds', '1', '--dump-state', '/dump.json', '--set', 'Tutorial=1']));
    await waitFor(page, 'lancafe.firstFrameMs !== null', 60000, 'the phone page draws');
    for (let i = 0; i < 2; ++i) {
      await page.keyboard.press('Escape');
      await afterFrames(page, 3, 'the layout run draws on after Escape');
    }
    await waitFor(page, 'lancafe.state === "ended"', 60000, 'the layout run ends');
    const canvas = await page.$eval('#canvas', (c) => ({ w: c.width, h: c.height, cssW: c.clientWidth,
      cssH: c.clientHeight }));
    const layout = JSON.parse(await readFile(page, '/dump.json')).objects;
    const at = {
      pause: tapPoint(layout, canvas, [pauseButton + '/BarLeft', pauseButton + '/BarRight']),
      sound: tapPoint(layout, canvas, [panelButton('Sound') + '/Label']),
      resume: tapPoint(layout, canvas, [panelButton('Resume') + '/Label']),
    };
    const inside = (p) => p.x > 0 && p.x < canvas.cssW && p.y > 0 && p.y < canvas.cssH;
    check(Object.values(at).every(inside), 'the buttons lie on the screen: ' + JSON.stringify(at));

    await page.goto(gameUrl(base, ['--seconds', '3', '--dump-state', '/dump.json', '--set', 'Tutorial=1']));
    await waitFor(page, 'lancafe.gameTime > 0.5', 60000, 'the tap run plays');
    // A quick tap: the finger may be down and up within one frame.
    await page.touchscreen.tap(at.pause.x, at.pause.y);
    await afterFrames(page, 3, 'the tap run draws on after the tap');
    const paused = await clockNow(page);
    await afterFrames(page, 6, 'the paused page draws on');
    const later = await clockNow(page);
    check(later.frames > paused.frames + 5 && later.time === paused.time && paused.time < 3,
      `a tap on the pause button stops the clock (game time ${paused.time.toFixed(3)} s -> ` +
      `${later.time.toFixed(3)} s over ${later.frames - paused.frames} frames)`);
    const savesBefore = await page.evaluate(() => lancafe.savesDone);
    await fingerTap(page, at.sound);
    await waitFor(page, `lancafe.savesDone > ${savesBefore}`, 10000, 'a tap on the sound button saves the choice');
    await pause(300);
    check((await clockNow(page)).time === paused.time, 'the clock stays stopped while the panel is up');
    await fingerTap(page, at.resume);
    await waitFor(page, 'lancafe.state === "ended"', 30000, 'a tap on Resume starts the clock again and the run ends');
    const dump = JSON.parse(await readFile(page, '/dump.json'));
    check(dump.objects[panel].active === false, 'Resume closed the panel');
    check(dump.prefs.SoundOff === 1 && dump.objects[panelButton('Sound') + '/Label'].text === 'Sound: Off',
      'one tap on the sound button turned the sound off: SoundOff ' + dump.prefs.SoundOff + ', label "' +
      dump.objects[panelButton('Sound') + '/Label'].text + '"');

    await page.goto(gameUrl(base, ['--seconds', '0', '--dump-state', '/dump.json']));
    await waitFor(page, 'lancafe.state === "ended"', 60000, 'the reloaded page runs');
    const kept = JSON.parse(await readFile(page, '/dump.json'));
    check(kept.prefs.SoundOff === 1, 'the sound stays off after a reload: SoundOff ' + kept.prefs.SoundOff);
    check(problems.length === 0, 'no page or console error: ' + problems.join('; '));
    say(`taps: pause (${at.pause.x.toFixed(0)}, ${at.pause.y.toFixed(0)}) stopped the clock at ` +
      `${paused.time.toFixed(2)} s, sound turned it off (SoundOff 1 after a reload), Resume closed the panel`);
  } finally {
    await browser.close();
  }
}

// 4. A desktop browser: the arrow keys walk the player; without WebGL2 the
// page says what it needs.
async function desktopBrowserCheck(base) {
  const browser = await launch();
  try {
    const { page, problems } = await openPage(browser, { width: 540, height: 960, deviceScaleFactor: 1 });
    await page.goto(gameUrl(base, ['--seconds', '4', '--dump-state', '/dump.json', '--set', 'Tutorial=1']));
    await waitFor(page, 'lancafe.firstFrameMs !== null', 60000, 'the desktop page draws');
    await page.keyboard.down('ArrowUp');
    await new Promise((r) => setTimeout(r, 1000));
    await page.keyboard.up('ArrowUp');
    await waitFor(page, 'lancafe.state === "ended"', 60000, 'the desktop run ends');
    const moved = playerPosition(await readFile(page, '/dump.json'));
    const rest = restingPlayer();
    const walked = Math.hypot(moved[0] - rest[0], moved[2] - rest[2]);
    check(walked > 0.5, 'the arrow key walked the player (' + walked.toFixed(2) + ' m from where it rests)');
    check(problems.length === 0, 'no page or console error: ' + problems.join('; '));
    say(`keys: ArrowUp held for 1 s walked the player ${walked.toFixed(2)} m`);
  } finally {
    await browser.close();
  }
  const noGl = await launch(['--disable-webgl2']);
  try {
    const { page } = await openPage(noGl);
    await page.goto(gameUrl(base, []));
    await waitFor(page, 'lancafe.state === "failed"', 30000, 'a browser without WebGL2 is told so');
    const message = await page.$eval('#message-text', (e) => e.textContent);
    check(/needs WebGL2/.test(message), 'the message names WebGL2: ' + message);
    say('no WebGL2: the page says "' + message.slice(0, 60) + '..."');
  } finally {
    await noGl.close();
  }
}

// 5. Frame time at a phone's full 1170x2532 pixels; the first frame of a
// first visit (cold) and of a second one, from the browser's cache (warm).
async function largeFrameCheck(base) {
  const browser = await launch();
  try {
    const { page } = await openPage(browser, { width: 585, height: 1266, deviceScaleFactor: 2 });
    const firsts = [];
    for (const visit of ['cold', 'warm']) {
      await page.goto(gameUrl(base, ['--autoplay', '--seconds', visit === 'cold' ? '10' : '1']));
      await waitFor(page, 'lancafe.state === "ended"', 120000, 'the 1170x2532 run ends');
      const r = await page.evaluate(() => ({ times: lancafe.frameTimes, first: lancafe.firstFrameMs,
        w: document.getElementById('canvas').width, h: document.getElementById('canvas').height }));
      firsts.push(`${visit} ${r.first.toFixed(0)} ms`);
      if (visit === 'cold') {
        const f = frameFigures(r.times);
        say(`frames at ${r.w}x${r.h}: median ${f.median.toFixed(1)} ms, p99 ${f.p99.toFixed(1)} ms over ${f.frames} ` +
          'frames');
      }
    }
    say('first frame after the page opened: ' + firsts.join(', '));
  } finally {
    await browser.close();
  }
}

async function main() {
  for (const [file, what] of [[path.join(site, 'lancafe.wasm'), 'the page (make web)'], [desktop, 'the desktop game']])
    check(fs.existsSync(file), `${file} is missing: build ${what} first`);
  const server = await serve();
  const base = 'http://127.0.0.1:' + server.address().port;
  const only = option('--only', '');
  const checks = { replay: replayCheck, saves: saveCheck, phone: phoneCheck, taps: tapCheck, desktop: desktopBrowserCheck,
    large: largeFrameCheck };
  try {
    for (const [name, run] of Object.entries(checks)) if (!only || only.split(',').includes(name)) await run(base);
    say('all checks passed');
  } finally {
    server.close();
    fs.rmSync(work, { recursive: true, force: true });
  }
}

main().catch((e) => {
  console.error('web-test: FAILED: ' + (e instanceof CheckFailed ? e.message : e.stack || e));
  process.exit(1);
});
