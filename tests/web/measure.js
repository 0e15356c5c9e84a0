// The web page's figures on this machine: its size (each file gzipped, as a server would send
// it), the load time to the first picture, and pictures a second at 1280 x 720 on software WebGL
// (SwiftShader) in the opening and in the first mission.
//   node tests/web/measure.js [WEB_DIR [SECONDS]]     (default build/web, 10 s a figure)
// Needs the page (scripts/web build) and its test driver (tests/web/run.sh installs it).
'use strict';

const fs = require('node:fs');
const http = require('node:http');
const path = require('node:path');
const zlib = require('node:zlib');

const web = path.resolve(process.argv[2] || path.join(__dirname, '../../build/web'));
const seconds = Number(process.argv[3] || 10);
const { chromium } = require(path.join(web, 'driver/node_modules/playwright-core'));

const TYPES = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm' };

function chromiumPath() {
  if (process.env.KORVANE_CHROMIUM) return process.env.KORVANE_CHROMIUM;
  for (const dir of (process.env.PATH || '').split(':')) {
    const p = path.join(dir, 'chromium');
    if (fs.existsSync(p)) return p;
  }
  throw new Error('no chromium on PATH (or KORVANE_CHROMIUM)');
}

async function main() {
  let total = 0, totalGz = 0;
  for (const name of ['korvane.html', 'korvane.js', 'korvane.wasm', 'korvane.data']) {
    const bytes = fs.readFileSync(path.join(web, name));
    const gz = zlib.gzipSync(bytes, { level: 9 }).length;
    total += bytes.length;
    totalGz += gz;
    console.log(`${name.padEnd(14)} ${(bytes.length / 1e3).toFixed(1).padStart(9)} kB, gzip ${(gz / 1e3).toFixed(1).padStart(9)} kB`);
  }
  console.log(`${'the page'.padEnd(14)} ${(total / 1e3).toFixed(1).padStart(9)} kB, gzip ${(totalGz / 1e3).toFixed(1).padStart(9)} kB`);

  const server = http.createServer((req, res) => {
    const file = path.join(web, path.normalize(decodeURIComponent(new URL(req.url, 'http://x').pathname)));
    if (!file.startsWith(web) || !fs.existsSync(file) || fs.statSync(file).isDirectory()) {
      res.writeHead(404);
      res.end();
      return;
    }
    res.writeHead(200, { 'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream' });
    fs.createReadStream(file).pipe(res);
  });
  await new Promise((r) => server.listen(0, '127.0.0.1', r));
  const browser = await chromium.launch({
    executablePath: chromiumPath(),
    headless: true,
    chromiumSandbox: !(process.getuid && process.getuid() === 0),
    args: ['--disable-background-networking', '--disable-component-update', '--disable-sync', '--no-first-run',
      '--use-angle=swiftshader', '--enable-unsafe-swiftshader'],
  });
  try {
    // The page's bar takes 32 pixels above the game: the game's canvas is 1280 x 720.
    const page = await browser.newPage({ viewport: { width: 1280, height: 752 } });
    const pictures = '/tmp/pictures.txt';
    const count = () => page.evaluate((f) => (FS.analyzePath(f).exists
      ? FS.readFile(f, { encoding: 'utf8' }).split('\n').length - 1 : 0), pictures);
    const start = Date.now();
    await page.goto(`http://127.0.0.1:${server.address().port}/korvane.html?args=--present-stats ${pictures}`);
    await page.waitForFunction(() => window.Module && Module.korvaneStarted, null, { timeout: 120000, polling: 10 });
    const started = Date.now() - start;
    // The stats are flushed every 32 lines: the first flush is the 32nd picture, so the first
    // picture's time is its own start in the file, after the program's start.
    await page.waitForFunction((f) => FS.analyzePath(f).exists && FS.stat(f).size > 0, pictures,
      { timeout: 120000, polling: 10 });
    const first = await page.evaluate((f) => Number(FS.readFile(f, { encoding: 'utf8' }).split('\n')[0].split(' ')[1]), pictures);
    const size = await page.evaluate(() => [Module.canvas.width, Module.canvas.height]);
    console.log(`load: the game's start ${started} ms after the address was opened, its first picture ${(first / 1000).toFixed(0)} ms later (canvas ${size[0]} x ${size[1]})`);
    const rate = async (what) => {
      const a = await count();
      const t = Date.now();
      await page.waitForTimeout(seconds * 1000);
      const b = await count();
      console.log(`${what}: ${((b - a) / ((Date.now() - t) / 1000)).toFixed(1)} pictures a second`);
    };
    await rate('the opening');
    await page.keyboard.press('Escape');
    await page.waitForTimeout(1000);
    await page.keyboard.press('Enter');
    await page.waitForTimeout(1000);
    await page.keyboard.press('Enter');
    await page.waitForTimeout(2000);
    await rate('the first mission');
  } finally {
    await browser.close();
    server.close();
  }
}

main().catch((e) => {
  console.error(e);
  process.exit(1);
});
