// The web build in the machine's own Chromium, headless, on software WebGL: the page opens without
// a console error and plays; the input the page's game steps ran on is played again by
// korvane-sim, which says what the keys, the mouse and the pause did; a recorded run played in
// the page ends with korvane-sim's summary; the player's own data folder is read; a setting changed
// in the page (Alt+Enter's window_mode) is back after a reload.
//
// Run by tests/web/run.sh (scripts/test): KORVANE_WEB_DIR is the built page (build/web),
// KORVANE_SIM korvane-sim, KORVANE_CHROMIUM the browser (default: chromium on PATH).
'use strict';

const test = require('node:test');
const assert = require('node:assert');
const fs = require('node:fs');
const http = require('node:http');
const os = require('node:os');
const path = require('node:path');
const { execFileSync } = require('node:child_process');

const web = process.env.KORVANE_WEB_DIR;
const sim = process.env.KORVANE_SIM;
const { chromium } = require(path.join(web, 'driver/node_modules/playwright-core'));

// A run file: a 40-byte header (game/shell/run_header.h), then 260 bytes a step.
const HEADER_BYTES = 40;
const RECORD_BYTES = 260;
const VK_LBUTTON = 0x01;
const VK_ESCAPE = 0x1b;

function findChromium() {
  if (process.env.KORVANE_CHROMIUM) return process.env.KORVANE_CHROMIUM;
  for (const dir of (process.env.PATH || '').split(':')) {
    for (const name of ['chromium', 'chromium-browser']) {
      const p = path.join(dir, name);
      try {
        fs.accessSync(p, fs.constants.X_OK);
        return p;
      } catch (e) { /* not here */ }
    }
  }
  throw new Error('no chromium on PATH (or KORVANE_CHROMIUM)');
}

const TYPES = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm' };

// The page's folder on 127.0.0.1, on a port of its own.
function serve(dir) {
  const server = http.createServer((req, res) => {
    const name = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    const file = path.join(dir, path.normalize(name));
    if (!file.startsWith(dir) || !fs.existsSync(file) || fs.statSync(file).isDirectory()) {
      res.writeHead(404);
      res.end();
      return;
    }
    res.writeHead(200, { 'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream' });
    fs.createReadStream(file).pipe(res);
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

let server, browser, base;

test.before(async () => {
  server = await serve(path.resolve(web));
  base = 'http://127.0.0.1:' + server.address().port + '/korvane.html';
  browser = await chromium.launch({
    executablePath: findChromium(),
    headless: true,
    // The sandbox cannot start as root; anyone else keeps it.
    chromiumSandbox: !(process.getuid && process.getuid() === 0),
    args: ['--disable-background-networking', '--disable-component-update', '--disable-sync',
      '--no-first-run', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
      '--autoplay-policy=no-user-gesture-required'],
  });
});

test.after(async () => {
  if (browser) await browser.close();
  if (server) server.close();
});

// A page of the game in a context of its own (its own storage), with what it said kept.
async function openGame(query, context) {
  const ctx = context || await browser.newContext({ viewport: { width: 1280, height: 720 } });
  const page = await ctx.newPage();
  const said = { errors: [], lines: [], dialogs: [] };
  page.on('console', (m) => {
    said.lines.push(m.text());
    // Chromium says a GL error as a warning: the page's brightness pass (a copy of the
    // picture, on by default) once made one every frame.
    if (m.type() === 'error' || /WebGL|GL_INVALID/.test(m.text())) said.errors.push(m.text());
  });
  page.on('pageerror', (e) => said.errors.push(String(e)));
  page.on('dialog', (d) => {
    said.dialogs.push(d.message());
    d.dismiss().catch(() => {});
  });
  await page.goto(base + (query ? '?' + query : ''));
  await page.waitForFunction(() => window.Module && Module.korvaneStarted, null, { timeout: 60000 });
  return { page, said, context: ctx };
}

function fileSize(page, file) {
  return page.evaluate((f) => {
    const at = FS.analyzePath(f);
    return at.exists ? FS.stat(f).size : -1;
  }, file);
}

async function steps(page, file) {
  return Math.floor(Math.max(0, (await fileSize(page, file)) - HEADER_BYTES) / RECORD_BYTES);
}

// Waits until the game has run `n` more steps than now.
async function runSteps(page, file, n) {
  const target = (await steps(page, file)) + n;
  await page.waitForFunction(([f, t]) => FS.analyzePath(f).exists && FS.stat(f).size >= 40 + t * 260,
    [file, target], { timeout: 60000 });
}

// Waits until the step count has stood still for a second (at most a minute); returns it.
async function settledSteps(page, file) {
  let last = await steps(page, file);
  for (let waited = 0; waited < 60000; waited += 1000) {
    await page.waitForTimeout(1000);
    const now = await steps(page, file);
    if (now === last) return now;
    last = now;
  }
  assert.fail('the steps never stopped: ' + last + ' steps a minute on');
}

async function readFile(page, file) {
  return Buffer.from(await page.evaluate((f) => Array.from(FS.readFile(f)), file));
}

function runSim(args) {
  return execFileSync(sim, args, { encoding: 'utf8', stdio: ['ignore', 'pipe', 'pipe'] });
}

function summaryOf(text, key) {
  const line = text.split('\n').find((l) => l.startsWith(key + ' '));
  return line === undefined ? undefined : line.substring(key.length + 1);
}

// Waits until the page has said a line holding `text` (or shown it in a dialog).
async function waitForLine(said, text) {
  for (let i = 0; i < 200; ++i) {
    if (said.lines.concat(said.dialogs).some((l) => l.includes(text))) return;
    await new Promise((r) => setTimeout(r, 100));
  }
  assert.fail('the page never said "' + text + '":\n' + said.lines.concat(said.dialogs).join('\n'));
}

function canvasPicture(page) {
  return page.locator('#canvas').screenshot();
}

test('the page opens without a console error and the opening plays', async () => {
  const { page, said, context } = await openGame('args=--record /tmp/input.rec');
  await runSteps(page, '/tmp/input.rec', 40);
  const first = await canvasPicture(page);
  await runSteps(page, '/tmp/input.rec', 30);
  const second = await canvasPicture(page);
  assert.notDeepStrictEqual(first, second, 'the opening stands still');
  assert.deepStrictEqual(said.errors, []);
  await context.close();
});

test('keys, mouse look, fire and the pause reach the game as the desktop game gets them', async () => {
  const rec = '/tmp/input.rec';
  const { page, said, context } = await openGame('args=--seed 7 --record ' + rec);
  await runSteps(page, rec, 10);
  await page.keyboard.press('Escape');  // the opening gives way to the menu
  await runSteps(page, rec, 15);
  await page.keyboard.press('Enter');  // the chosen mission's briefing
  await runSteps(page, rec, 15);
  await page.keyboard.press('Enter');  // the mission
  await runSteps(page, rec, 30);
  const inMission = await steps(page, rec);
  // Mouse look: in a mission the game holds the pointer from the next click; the movement
  // arrives as its counts.
  await page.mouse.move(640, 400);
  await page.mouse.down();
  await page.mouse.up();
  await runSteps(page, rec, 5);
  for (let i = 0; i < 3; ++i) {
    await page.mouse.move(640 + 100 * (i + 1), 400);
    await runSteps(page, rec, 1);
  }
  await page.mouse.down();
  await runSteps(page, rec, 10);
  await page.mouse.up();
  await runSteps(page, rec, 5);
  // P: the steps stop until P again. The key reaches the game with its next frame, which on
  // software WebGL can be slow: the pause is taken from when the count stops changing.
  await page.keyboard.press('p');
  const pausedAt = await settledSteps(page, rec);
  await page.waitForTimeout(1500);
  assert.strictEqual(await steps(page, rec), pausedAt, 'steps ran in the pause');
  await page.keyboard.press('p');
  await runSteps(page, rec, 10);

  const input = await readFile(page, rec);
  const file = path.join(os.tmpdir(), 'korvane-web-input-' + process.pid + '.rec');
  fs.writeFileSync(file, input);
  const game = path.join(web, 'game');
  const summary = runSim(['--dir', game, '--seed', '7', '--play', file]);
  assert.strictEqual(summaryOf(summary, 'state'), '3', 'no mission started:\n' + summary);
  const records = (input.length - HEADER_BYTES) / RECORD_BYTES;
  const at = (r) => HEADER_BYTES + r * RECORD_BYTES;
  const held = (k, from, to) => {
    let n = 0;
    for (let r = from; r < to; ++r) if (input[at(r) + k] & 0x80) ++n;
    return n;
  };
  assert.ok(held(VK_LBUTTON, inMission, records) > 0, 'the fire button never reached a step');
  // The same input without the look, and without the shots, is another game.
  const without = (edit) => {
    const copy = Buffer.from(input);
    for (let r = inMission; r < records; ++r) edit(copy, at(r));
    fs.writeFileSync(file, copy);
    return runSim(['--dir', game, '--seed', '7', '--play', file]);
  };
  const still = without((b, at) => b.writeInt16LE(0, at + 256));
  const quiet = without((b, at) => { b[at + VK_LBUTTON] = 0; });
  fs.unlinkSync(file);
  assert.notStrictEqual(summaryOf(still, 'checksum'), summaryOf(summary, 'checksum'),
    'the mouse did not turn the view');
  assert.notStrictEqual(summaryOf(quiet, 'checksum'), summaryOf(summary, 'checksum'),
    'the fire button shot nothing');
  assert.ok(held(VK_ESCAPE, 0, inMission) > 0, 'Escape never reached a step');
  assert.deepStrictEqual(said.errors, []);
  await context.close();
});

test('a hidden page holds the game still, and it goes on when shown', async () => {
  const rec = '/tmp/input.rec';
  const { page, said, context } = await openGame('args=--record ' + rec);
  await runSteps(page, rec, 20);
  const show = (state) => page.evaluate((v) => {
    Object.defineProperty(document, 'visibilityState', { value: v, configurable: true });
    document.dispatchEvent(new Event('visibilitychange'));
  }, state);
  await show('hidden');
  const hiddenAt = await steps(page, rec);
  await page.waitForTimeout(1500);
  assert.strictEqual(await steps(page, rec), hiddenAt, 'steps ran while the page was hidden');
  await show('visible');
  await runSteps(page, rec, 20);
  assert.deepStrictEqual(said.errors, []);
  await context.close();
});

// The recorded winning runs the same in the page as in korvane-sim, byte for byte.
for (const mission of ['05', '09']) {
  test('the winning run of mission ' + mission + ' ends in the page with korvane-sim\'s summary', async () => {
    const { page, said, context } = await openGame(
      'args=--play /pack/runs/m' + mission + '.rec --summary /tmp/summary.txt');
    await page.waitForFunction(() => FS.analyzePath('/tmp/summary.txt').exists, null, { timeout: 120000 });
    const inPage = (await readFile(page, '/tmp/summary.txt')).toString('utf8');
    // The run file says its mission and seed. The page's game plays on after the run, with no
    // key down, until it is back in the menu: korvane-sim plays as many frames.
    const frames = summaryOf(inPage, 'frames');
    const headless = runSim(['--dir', path.join(web, 'game'), '--play', path.join(web, 'runs/m' + mission + '.rec'),
      '--frames', frames]);
    assert.strictEqual(inPage, headless);
    assert.match(inPage, new RegExp('^result 1 mission ' + Number(mission) + ' ', 'm'));
    assert.deepStrictEqual(said.errors, []);
    await context.close();
  });
}

// A folder picked in the page, as the player would: `files` maps names under it to contents.
async function openFolder(page, name, files) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'korvane-web-folder-'));
  const root = path.join(dir, name);
  for (const [file, from] of Object.entries(files)) {
    fs.mkdirSync(path.dirname(path.join(root, file)), { recursive: true });
    if (typeof from === 'string') fs.cpSync(from, path.join(root, file), { recursive: true });
    else fs.writeFileSync(path.join(root, file), from);
  }
  const loaded = page.waitForURL(/dir=/, { timeout: 120000 });
  await page.setInputFiles('#folder', root);
  await loaded;
  await page.waitForFunction(() => window.Module && Module.korvaneStarted, null, { timeout: 60000 });
  fs.rmSync(dir, { recursive: true, force: true });
}

test('a data folder opened in the page is played, and kept with the settings', async () => {
  const { page, said, context } = await openGame('');
  await waitForLine(said, 'wrote the default settings');
  await openFolder(page, 'mine', { data: path.join(web, 'game/data') });
  assert.match(page.url(), /dir=mine/);
  // The settings written by the first start were kept: this start found them.
  const settings = '/home/web_user/.config/korvane/config.dat';
  assert.strictEqual(await fileSize(page, settings), 45);
  // The folder is the game's now, and plays.
  const where = await context.newPage();
  const lines = [];
  where.on('console', (m) => lines.push(m.text()));
  await where.goto(base + '?dir=mine&args=--where');
  await where.waitForFunction(() => window.Module && Module.korvaneStarted, null, { timeout: 60000 });
  await waitForLine({ lines, dialogs: [] }, '/home/web_user/folders/mine');
  assert.ok(lines.some((l) => l.includes('/home/web_user/folders/mine')), lines.join('\n'));
  assert.ok(!lines.some((l) => l.includes('wrote the default settings')), lines.join('\n'));
  const played = await context.newPage();
  const errors = [];
  played.on('console', (m) => { if (m.type() === 'error') errors.push(m.text()); });
  await played.goto(base + '?dir=mine&args=--record /tmp/input.rec');
  await played.waitForFunction(() => window.Module && Module.korvaneStarted, null, { timeout: 60000 });
  await runSteps(played, '/tmp/input.rec', 30);
  assert.deepStrictEqual(errors, []);
  assert.deepStrictEqual(said.errors, []);
  await context.close();
});

test('a broken data folder gives the game\'s own message', async () => {
  const { page, said, context } = await openGame('');
  said.lines.length = 0;
  await openFolder(page, 'broken', { 'data/readme.txt': Buffer.from('no maps here\n') });
  await waitForLine(said, 'block data open failed');
  const all = said.lines.concat(said.dialogs).join('\n');
  assert.match(all, /folders\/broken\/(\.\/)?data\/map10\/temp\.bd1: No such file or directory/);
  await context.close();
});

// The stored korvane.cfg's window_mode line, in the page's memory or in the browser's storage
// (IDBFS keeps a file under its path in its mount's database), '' when there is none.
const KEPT_CFG = '/home/web_user/.config/korvane/korvane.cfg';
function windowModeIn(text) {
  const m = /^window_mode = (.*)$/m.exec(text || '');
  return m ? m[1] : '';
}
async function windowModeInMemory(page) {
  return windowModeIn(await page.evaluate((f) => (FS.analyzePath(f).exists ? FS.readFile(f, { encoding: 'utf8' }) : ''), KEPT_CFG));
}
async function windowModeStored(page) {
  return windowModeIn(await page.evaluate((f) => new Promise((resolve) => {
    const open = indexedDB.open('/home/web_user/.config');
    open.onerror = () => resolve('');
    open.onsuccess = () => {
      const db = open.result;
      try {
        const get = db.transaction(['FILE_DATA'], 'readonly').objectStore('FILE_DATA').get(f);
        get.onsuccess = () => {
          const v = get.result;
          db.close();
          resolve(v && v.contents ? new TextDecoder().decode(v.contents) : '');
        };
        get.onerror = () => { db.close(); resolve(''); };
      } catch (e) { db.close(); resolve(''); }
    };
  }), KEPT_CFG));
}

// A page is closed, never ended: a setting kept in korvane.cfg is written and kept in the
// browser's storage when it changes, and the next load of the page finds it.
test('Alt+Enter\'s window_mode is kept in korvane.cfg across a reload of the page', async () => {
  const rec = '/tmp/input.rec';
  const { page, said, context } = await openGame('args=--record ' + rec);
  await runSteps(page, rec, 20);
  assert.ok(!['window', 'full'].includes(await windowModeInMemory(page)), 'Alt+Enter\'s choice before any');
  await page.keyboard.press('Alt+Enter');
  await runSteps(page, rec, 5);
  const chosen = await windowModeInMemory(page);
  assert.ok(['window', 'full'].includes(chosen), 'korvane.cfg was not written: window_mode "' + chosen + '"');
  // In the browser's storage, not only in the page's memory, with the game still running.
  let stored = '';
  for (let i = 0; i < 100 && stored !== chosen; ++i) {
    await page.waitForTimeout(100);
    stored = await windowModeStored(page);
  }
  assert.strictEqual(stored, chosen, 'the browser\'s storage never got korvane.cfg\'s window_mode');
  await page.reload();
  await page.waitForFunction(() => window.Module && Module.korvaneStarted, null, { timeout: 60000 });
  assert.strictEqual(await windowModeInMemory(page), chosen);
  // The game opened as it was left: Alt+Enter now goes the other way.
  await runSteps(page, rec, 20);
  await page.keyboard.press('Alt+Enter');
  await runSteps(page, rec, 5);
  assert.strictEqual(await windowModeInMemory(page), chosen === 'full' ? 'window' : 'full');
  assert.deepStrictEqual(said.errors, []);
  await context.close();
});
