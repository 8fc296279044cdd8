// The page's figures in headless Chromium: how soon the game's first frame comes after the page
// began loading, what start-up spent its time on, and what a frame of a drive costs at one and
// two pixels a point. Prints figures; fails only when the page does not start or drive.
//
// Usage: node bench/web_page.js PAGE_DIR [PAGE_DIR...] [--runs N] [--start-dpr D] [--drive-seconds S]
//                                [--drive-runs N] [--dpr 1,2] [--no-drive]
//   PAGE_DIR: the web build's folder (build-web/cmake, or build/web/cmake after the suite's
//   WebBuildCompiles); several are measured in turn, run for run (to compare two builds on a
//   machine whose load changes). Each is served by scripts/web_serve.py as scripts/web.sh serves
//   it (compressed, on 127.0.0.1); CHROMIUM names the browser (default /usr/bin/chromium).
//
// Start-up: N loads of the page (default 7), each a first visit (a browser context of its own:
// no cache, no service worker), at D pixels a point (default 1). Times are milliseconds after
// the page began loading (the navigation's start, performance.now's origin): the download done,
// the game started, each of start-up's steps as the game notes them (Module.slMarks; each
// step's own time is from the one before it), the first frame drawn (Module.slFrames.firstAt),
// the cover saying "Tap to start". The game loads and draws its first frame under the cover;
// the tap only lifts it and starts the sound (a step of its own, timed from the tap). A build
// whose game starts on the tap instead is tapped as soon as its cover asks.
//
// The drive: the route-1 trip (tests/fixtures/game/route1_trip.txt: menus, crane, the drive off)
// played in the page by its own times, each line between two frames at its game time, on an
// emulated phone across (844 x 390) at each pixel density asked (default 1 and 2); the frames
// from the moment the truck drives off (13 s) for S seconds (default 20), as the game times
// them (its events, steps and drawing: Module.slFrames). The machine's load is printed with
// every run.
'use strict';
const fs = require('fs');
const http = require('http');
const net = require('net');
const os = require('os');
const path = require('path');
const { spawn } = require('child_process');
const root = path.join(__dirname, '..');
const { chromium } = require(path.join(root, 'tests/web/node_modules/playwright-core'));

const argv = process.argv.slice(2);
const valued = new Set(['--runs', '--start-dpr', '--drive-seconds', '--drive-runs', '--dpr']);
const pageDirs = argv.filter((a, i) => !a.startsWith('--') && !valued.has(argv[i - 1]));
function option(name, fallback) {
  const i = argv.indexOf(name);
  return i >= 0 && i + 1 < argv.length ? argv[i + 1] : fallback;
}
if (!pageDirs.length || !pageDirs.every(d => fs.existsSync(path.join(d, 'supplylines.html')))) {
  console.error('usage: node bench/web_page.js PAGE_DIR [PAGE_DIR...] [--runs N] [--start-dpr D] [--drive-seconds S] ' +
                '[--drive-runs N] [--dpr 1,2] [--no-drive]');
  process.exit(2);
}
const runs = Number(option('--runs', 7));
const startDpr = Number(option('--start-dpr', 1));
const driveSeconds = Number(option('--drive-seconds', 20));
const driveRuns = Number(option('--drive-runs', 1));
const densities = option('--dpr', '1,2').split(',').map(Number);
const drive = !argv.includes('--no-drive');
const trip = fs.readFileSync(path.join(root, 'tests/fixtures/game/route1_trip.txt'), 'utf8');

function freePort() {
  return new Promise((resolve, reject) => {
    const s = net.createServer();
    s.on('error', reject);
    s.listen(0, '127.0.0.1', () => { const p = s.address().port; s.close(() => resolve(p)); });
  });
}
async function startServer(pageDir) {
  const port = await freePort();
  const proc = spawn('python3', [path.join(root, 'scripts/web_serve.py'), pageDir, String(port)],
                     { stdio: ['ignore', 'ignore', 'ignore'] });
  for (let i = 0; i < 100; i++) {
    const up = await new Promise(r => {
      const req = http.get({ host: '127.0.0.1', port, path: '/supplylines.files.json' }, res => { res.resume(); r(true); });
      req.on('error', () => r(false));
    });
    if (up) return { proc, port };
    await new Promise(r => setTimeout(r, 100));
  }
  proc.kill();
  throw new Error('scripts/web_serve.py did not start');
}

const load = () => os.loadavg().map(x => x.toFixed(1)).join(' ');
const sorted = a => [...a].sort((x, y) => x - y);
const at = (s, q) => s[Math.min(s.length - 1, Math.floor(s.length * q))];
const fmt = x => (x === undefined || x === null || Number.isNaN(x) ? '-' : x.toFixed(0));

// The page up to its first frame, then the cover tapped (the game's sound starts on it).
async function startPage(browser, url, dpr) {
  const ctx = await browser.newContext({
    isMobile: true, hasTouch: true, deviceScaleFactor: dpr, viewport: { width: 844, height: 390 },
    serviceWorkers: 'block',
  });
  const page = await ctx.newPage();
  const errors = [];
  page.on('pageerror', e => errors.push(e.message));
  page.on('console', m => { if (/abort|exception|the run failed/i.test(m.text())) errors.push(m.text()); });
  await page.goto(url);
  await page.waitForFunction(() => document.getElementById('cover').classList.contains('ready') ||
                                   document.getElementById('cover').classList.contains('failed'), null,
                             { timeout: 60000 });
  // A page whose game starts on the tap (no frame under the cover) is tapped at once.
  const early = await page.evaluate(() => !!(Module.slFrames && Module.slFrames.count > 0));
  await page.tap('#cover');
  await page.waitForFunction(() => Module.slFrames && Module.slFrames.count > 0, null, { timeout: 60000 });
  await page.waitForTimeout(100);
  const t = await page.evaluate(() => ({
    loaded: Module.slLoadedAt, ready: Module.slReadyAt, started: Module.slStartedAt,
    tapped: Module.slTappedAt || Module.slStartedAt, first: Module.slFrames.firstAt, marks: Module.slMarks || [],
  }));
  t.early = early;
  return { ctx, page, t, errors };
}

function startLine(t) {
  const marks = t.marks.map(m => m.what + ' ' + fmt(m.at)).join(', ');
  return 'downloaded ' + fmt(t.loaded) + ', ' +
         (t.early ? 'game started ' + fmt(t.started) + ', first frame ' + fmt(t.first) + ' (under the cover)'
                  : 'tapped at once ' + fmt(t.started) + ', first frame ' + fmt(t.first)) +
         ', "Tap to start" ' + fmt(t.ready) + (marks ? '; ' + marks : '');
}

function startSummary(dir, rows) {
  const med = f => at(sorted(rows.map(f)), 0.5);
  console.log('start-up of ' + dir + ' at ' + startDpr + 'x, median of ' + rows.length +
              ' (ms after the page began loading; its own time in brackets):');
  console.log('  download done      ' + fmt(med(r => r.loaded)));
  console.log('  game started       ' + fmt(med(r => r.started)) + (rows[0].early ? '' : ' (the tap)'));
  const names = rows[0].marks.map(m => m.what);
  for (const n of names) {
    const own = med(r => {
      const i = r.marks.findIndex(m => m.what === n);
      const m = r.marks[i];
      // A step after the first frame came with the tap.
      const from = m.at > r.first ? r.tapped : i > 0 ? r.marks[i - 1].at : r.started;
      return m.at - from;
    });
    const late = rows[0].marks.find(m => m.what === n).at > rows[0].first;
    console.log('  ' + n.padEnd(18) + ' ' + fmt(med(r => r.marks.find(m => m.what === n).at)) + '  (' + fmt(own) +
                (late ? ' from the tap' : '') + ')');
  }
  console.log('  first frame        ' + fmt(med(r => r.first)) + '  (runs: ' + rows.map(r => fmt(r.first)).join(' ') + ')');
  console.log('  "Tap to start"     ' + fmt(med(r => r.ready)));
}

// The route-1 trip's lines played in the page at their game times, between two frames; the
// frames' own times from the drive off on.
async function driveFigures(browser, url, pageDir, dpr) {
  const { ctx, page, errors } = await startPage(browser, url, dpr);
  try {
    const lines = trip.split('\n').map(l => l.replace(/#.*/, '').trim()).filter(Boolean)
      .map(l => ({ at: Number(l.split(/\s+/)[0]), text: l }));
    await page.evaluate(({ lines, from, to }) => {
      const f = Module.slFrames;
      const done = Module.slFrameDone;
      const clock = () => Number(Module.ccall('sl_page_watch', 'string', ['string'], ['']).split('\n')[1]);
      const t0 = clock();
      let next = 0;
      window.slDrive = { times: [], errors: [], to };
      Module.slFrameDone = function (ms) {
        done(ms);
        const t = clock() - t0;
        if (t >= from && t < to) window.slDrive.times.push(ms);
        while (next < lines.length && lines[next].at <= t) {
          const why = Module.ccall('sl_page_script', 'string', ['string'], ['0 ' + lines[next].text.replace(/^\S+\s+/, '')]);
          if (why) window.slDrive.errors.push(lines[next].text + ': ' + why);
          next++;
        }
        window.slDrive.t = t;
      };
      void f;
    }, { lines, from: 13, to: 13 + driveSeconds });
    await page.waitForFunction(() => window.slDrive.t >= window.slDrive.to, null,
                               { timeout: (driveSeconds + 60) * 1000, polling: 500 });
    const d = await page.evaluate(() => window.slDrive);
    // The crane's lines aim at a crate placed for the desktop's screen; on the phone's they may
    // miss it, which changes nothing of the drive off.
    for (const e of d.errors) console.log('  (the page skipped ' + e + ')');
    const speed = await page.evaluate(() => Module.ccall('sl_page_watch', 'string', ['string'], ['TRK_Powertrain.TRKSpdMphStat']));
    if (errors.length) throw new Error('the page said: ' + errors.join(' | '));
    const mph = Number(speed.split('\n')[1].split(',')[1]);
    if (!(mph > 5)) throw new Error('the truck did not drive off (' + speed + ')');
    const s = sorted(d.times);
    const mean = s.reduce((a, b) => a + b, 0) / s.length;
    console.log('drive of ' + pageDir + ' at ' + dpr + 'x (' + 844 * dpr + ' x ' + 390 * dpr + ' pixels), ' + s.length + ' frames: median ' +
                at(s, 0.5).toFixed(2) + ' ms, 95th percentile ' + at(s, 0.95).toFixed(2) + ' ms, 99th ' +
                at(s, 0.99).toFixed(2) + ' ms, mean ' + mean.toFixed(2) + ' ms  (' +
                mph.toFixed(0) + ' mph at the end)  [load ' + load() + ']');
  } finally {
    await ctx.close();
  }
}

async function main() {
  const servers = [];
  for (const dir of pageDirs) servers.push({ dir, ...(await startServer(dir)) });
  const args = ['--disable-background-networking', '--disable-component-update', '--no-first-run'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const browser = await chromium.launch({ executablePath: process.env.CHROMIUM || '/usr/bin/chromium', args });
  try {
    console.log(os.cpus().length + ' processors, load ' + load());
    const rows = servers.map(() => []);
    for (let i = 0; i < runs; i++)
      for (let k = 0; k < servers.length; k++) {
        const url = 'http://127.0.0.1:' + servers[k].port + '/supplylines.html';
        const { ctx, t, errors } = await startPage(browser, url, startDpr);
        await ctx.close();
        if (errors.length) throw new Error(servers[k].dir + ': the page said: ' + errors.join(' | '));
        rows[k].push(t);
        console.log('  ' + servers[k].dir + ' run ' + (i + 1) + ': ' + startLine(t) + '  [load ' + load() + ']');
      }
    if (runs > 0) servers.forEach((s, k) => startSummary(s.dir, rows[k]));
    if (drive)
      for (const dpr of densities)
        for (let i = 0; i < driveRuns; i++)
          for (const s of servers)
            await driveFigures(browser, 'http://127.0.0.1:' + s.port + '/supplylines.html', s.dir, dpr);
  } finally {
    await browser.close();
    for (const s of servers) s.proc.kill();
  }
}

main().catch(e => {
  console.error(e.stack || String(e));
  process.exit(1);
});
