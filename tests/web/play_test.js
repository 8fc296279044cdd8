// The web build played in a real headless Chromium on an emulated phone, by touch only:
// the page fits the screen in portrait and landscape, the first tap lifts the cover and starts
// the game, the route map and both garages are tapped through, a truck is bought with credits
// from a save, the engine is started, the truck is driven a few seconds with two fingers
// (throttle held, clutch let in), a film plays in the page and is skipped, and after a reload
// the save still holds the credits.
// Screenshots go to the output folder; the figures (download size, the first frame drawn under
// the cover and the cover asking for the tap, each after the page began loading, frame time
// while driving) are printed at the end. The page must hold the build's made pictures and sounds (PAGE_DIR/assets/made.txt).
//
// Usage: node tests/web/play_test.js PAGE_DIR FIXTURES_DIR OUT_DIR
//   PAGE_DIR: the web build's folder (supplylines.html .js .wasm .data); CHROMIUM: the browser
//   (default /usr/bin/chromium). Exit code 0 when every check held.
'use strict';
const fs = require('fs');
const http = require('http');
const path = require('path');
const zlib = require('zlib');
const { chromium } = require('playwright-core');

const [pageDir, fixturesDir, outDir] = process.argv.slice(2);
if (!pageDir || !fixturesDir || !outDir) {
  console.error('usage: node play_test.js PAGE_DIR FIXTURES_DIR OUT_DIR');
  process.exit(2);
}
fs.mkdirSync(outDir, { recursive: true });

const failures = [];
const consoleLines = [];  // the page's console, shown when something fails
const started = Date.now();
function check(ok, what) {
  console.log((ok ? 'ok    ' : 'FAILED') + ' ' + ((Date.now() - started) / 1000).toFixed(1).padStart(5) + ' s  ' + what);
  if (!ok) failures.push(what);
  return ok;
}
function require_(ok, what) {
  if (!check(ok, what)) throw new Error('cannot go on: ' + what);
}

// ---- the page served on 127.0.0.1 ------------------------------------------------------------

const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
                '.data': 'application/octet-stream', '.json': 'application/json',
                '.webmanifest': 'application/manifest+json', '.png': 'image/png' };
function serve() {
  const server = http.createServer((req, res) => {
    const name = path.basename(decodeURIComponent(req.url.split('?')[0]));
    const file = path.join(pageDir, name);
    if (!types[path.extname(name)] || !fs.existsSync(file)) {
      res.writeHead(404);
      res.end();
      return;
    }
    res.writeHead(200, { 'Content-Type': types[path.extname(name)], 'Cache-Control': 'no-store' });
    fs.createReadStream(file).pipe(res);
  });
  return new Promise(resolve => server.listen(0, '127.0.0.1', () => resolve(server)));
}

// ---- the game through the page's hooks (src/platform/runner/PageHooks.h) ----------------------------

async function frames(page) { return page.evaluate(() => Module.slFrames.count); }
async function waitFrames(page, n) {
  const target = (await frames(page)) + n;
  await page.waitForFunction(t => Module.slFrames.count >= t, target, { timeout: 30000 });
}
// Watched fields as an object: {"GameCtl.PLRCredits": "2150", ...}.
async function watch(page, names) {
  const text = await page.evaluate(n => Module.ccall('sl_page_watch', 'string', ['string'], [n]), names.join(','));
  if (text.startsWith('error:')) throw new Error(text);
  const [head, row] = text.split('\n');
  const cells = [];
  let cur = '', quoted = false;
  for (let i = 0; i < row.length; i++) {
    const c = row[i];
    if (quoted) {
      if (c === '"' && row[i + 1] === '"') { cur += '"'; i++; } else if (c === '"') quoted = false; else cur += c;
    } else if (c === '"') quoted = true;
    else if (c === ',') { cells.push(cur); cur = ''; } else cur += c;
  }
  cells.push(cur);
  const out = {};
  head.split(',').forEach((h, i) => { out[h] = cells[i]; });
  return out;
}
async function value(page, name) { return (await watch(page, [name]))[name]; }
async function waitValue(page, name, want, what) {
  for (let i = 0; i < 120; i++) {
    if ((await value(page, name)) === want) return check(true, what);
    await waitFrames(page, 1);
  }
  return check(false, what + ' (' + name + ' is ' + (await value(page, name)) + ', not ' + want + ')');
}
// A control's rectangle in the page's CSS pixels, or null.
async function control(page, p) {
  return page.evaluate(p => {
    const j = Module.ccall('sl_page_control', 'string', ['string'], [p]);
    if (!j) return null;
    const r = JSON.parse(j);
    const c = document.getElementById('canvas');
    const k = c.getBoundingClientRect().width / c.width;
    return { x: r.x * k, y: r.y * k, w: r.w * k, h: r.h * k, usable: r.usable, value: r.value };
  }, p);
}

// Fingers on the touch screen, through the DevTools protocol's touch events: a press or a move
// lists every finger down (the browser compares it with the last event), a lift the one finger
// that goes up (the others stay down).
class Fingers {
  constructor(cdp) { this.cdp = cdp; this.down = new Map(); }
  points() { return [...this.down.entries()].map(([id, p]) => ({ x: p.x, y: p.y, id })); }
  async press(id, x, y) {
    this.down.set(id, { x, y });
    await this.cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: this.points() });
  }
  async move(id, x, y) {
    this.down.set(id, { x, y });
    await this.cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: this.points() });
  }
  async lift(id) {
    const p = this.down.get(id);
    this.down.delete(id);
    await this.cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [{ x: p.x, y: p.y, id }] });
  }
}

async function tap(page, fingers, p, id = 9) {
  const r = await control(page, p);
  require_(r && r.usable, 'the control ' + p + ' is on screen and usable');
  await fingers.press(id, r.x, r.y);
  await waitFrames(page, 2);
  await fingers.lift(id);
  await waitFrames(page, 3);
}

async function shot(page, name) {
  await page.screenshot({ path: path.join(outDir, name) });
  console.log('      screenshot ' + path.join(outDir, name));
}

// Loads the page and waits until its cover says the game is ready to start (its files loaded,
// the game started under the cover and its first frame drawn); returns the time to it in ms.
// The cover's tap lifts it.
async function load(page, reload) {
  if (reload) await page.reload(); else await page.goto(page.slUrl);
  await page.waitForFunction(() => document.getElementById('cover').classList.contains('ready'), null,
                             { timeout: 60000 });
  return page.evaluate(() => Module.slReadyAt);
}

// The game's clock (game seconds).
async function clock(page) {
  return Number((await page.evaluate(() => Module.ccall('sl_page_watch', 'string', ['string'], ['']))).split('\n')[1]);
}

// The game has started under the cover and drawn its first frame there; it waits, its clock
// standing, until the first tap lifts the cover. Resolves with the first frame's time after
// the page began loading, in ms, once the game goes on (upright, it waits on under the prompt
// to turn the phone: goesOn false).
async function liftCover(page, fingers, goesOn = true) {
  await page.waitForFunction(() => document.getElementById('cover').classList.contains('ready'));
  const t = await page.evaluate(() => ({ first: Module.slFrames.firstAt, ready: Module.slReadyAt }));
  check(t.first > 0 && t.first <= t.ready, 'the game draws its first frame under the cover before it asks for the tap (' +
        t.first.toFixed(0) + ' ms, "Tap to start" at ' + t.ready.toFixed(0) + ' ms)');
  const waiting = await clock(page);
  await page.waitForTimeout(300);
  check((await clock(page)) === waiting, 'under the cover the game waits (its clock at ' + waiting + ' s)');
  await fingers.press(1, 200, 200);
  await fingers.lift(1);
  await page.waitForFunction(() => document.getElementById('cover').classList.contains('gone'), null,
                             { timeout: 5000 }).catch(() => {});
  check(await page.evaluate(() => document.getElementById('cover').classList.contains('gone')),
        'the first tap lifts the cover');
  if (!goesOn) return t.first;
  await page.waitForFunction(w => Number(Module.ccall('sl_page_watch', 'string', ['string'], ['']).split('\n')[1]) > w,
                             waiting, { timeout: 10000 }).catch(() => {});
  check((await clock(page)) > waiting, 'the tap lets the game go on');
  return t.first;
}

const savePath = '/home/web_user/.local/share/supplylines/prefs.txt';

async function main() {
  const server = await serve();
  const url = 'http://127.0.0.1:' + server.address().port + '/supplylines.html';
  const args = ['--disable-background-networking', '--disable-component-update', '--no-first-run'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const browser = await chromium.launch({ executablePath: process.env.CHROMIUM || '/usr/bin/chromium', args });
  const phone = { isMobile: true, hasTouch: true, deviceScaleFactor: 2,
                  userAgent: 'Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) ' +
                             'Chrome/130.0 Mobile Safari/537.36' };
  const figures = {};
  try {
    // Portrait: the canvas fills the screen and the game draws into it.
    {
      const ctx = await browser.newContext({ ...phone, viewport: { width: 390, height: 844 } });
      const page = await ctx.newPage();
      page.slUrl = url;
      await load(page, false);
      await liftCover(page, new Fingers(await ctx.newCDPSession(page)), false);
      await waitFrames(page, 5);
      const fit = await page.evaluate(() => {
        const r = document.getElementById('canvas').getBoundingClientRect();
        return { w: r.width, h: r.height, vw: innerWidth, vh: innerHeight, px: document.getElementById('canvas').width,
                 dpx: innerWidth * devicePixelRatio, meta: document.querySelector('meta[name=viewport]').content };
      });
      check(fit.w === fit.vw && fit.h === fit.vh, 'portrait: the canvas fills the screen (' + fit.w + 'x' + fit.h + ')');
      check(fit.px === fit.dpx, 'the canvas is drawn at the screen\'s own pixels (' + fit.px + ' at 2x)');
      check(/width=device-width/.test(fit.meta), 'the page sets a phone viewport');
      await shot(page, 'web-01-portrait.png');
      await ctx.close();
    }

    // Landscape, the way the game is played: at one pixel a point unless SL_WEB_DPR says more
    // (headless Chromium composites in software, and at 2x the run takes three times as long).
    const ctx = await browser.newContext({ ...phone, deviceScaleFactor: Number(process.env.SL_WEB_DPR || 1), viewport: { width: 844, height: 390 } });
    const page = await ctx.newPage();
    page.slUrl = url;
    const errors = [];
    page.on('pageerror', e => { errors.push(e.message); consoleLines.push('page error: ' + (e.stack || e.message)); });
    page.on('console', m => {
      consoleLines.push(m.text());
      if (/abort|exception|the run failed/i.test(m.text())) errors.push(m.text());
    });
    const cdp = await ctx.newCDPSession(page);
    const fingers = new Fingers(cdp);

    figures.readyMs = await load(page, false);
    check(figures.readyMs > 0, 'the page is ready to start (' + figures.readyMs.toFixed(0) + ' ms after loading began)');
    await shot(page, 'web-02-cover.png');
    // The pictures and sounds the build made are in the page, so it reads them as the desktop
    // does instead of generating them.
    const made = fs.readFileSync(path.join(pageDir, 'assets', 'made.txt'), 'utf8').split('\n').filter(Boolean);
    const bundled = await page.evaluate(files => files.filter(f => {
      try { return FS.stat('/assets/' + f).size > 0; } catch (e) { return false; }
    }).length, made);
    check(made.length > 100 && bundled === made.length,
          'the page holds every picture and sound the build made (' + bundled + ' of ' + made.length + ')');
    figures.firstFrameMs = await liftCover(page, fingers);
    const fit = await page.evaluate(() => [document.getElementById('canvas').width, innerWidth * devicePixelRatio]);
    check(fit[0] === fit[1], 'landscape: the canvas is drawn at the screen\'s own pixels (' + fit[0] + ')');
    require_((await value(page, 'Menus/M01.active')) === '1', 'the game opens on the route map');
    await shot(page, 'web-03-map.png');

    // A save with progress and 2150 credits, put where the game keeps it, kept in the browser,
    // and read by the game after a reload.
    const seed = fs.readFileSync(path.join(fixturesDir, 'menus', 'progress_prefs.txt'));
    await page.evaluate(async ({ p, bytes }) => {
      FS.mkdirTree(p.substring(0, p.lastIndexOf('/')));
      FS.writeFile(p, new Uint8Array(bytes));
      Module.slSyncSaves();
      while (!Module.slSavesSettled()) await new Promise(r => setTimeout(r, 20));
    }, { p: savePath, bytes: [...seed] });
    await load(page, true);
    await liftCover(page, fingers);
    require_((await value(page, 'GameCtl.PLRCredits')) === '2150', 'after a reload the game has the save\'s 2150 credits');

    // The map, the route menu and the truck garage, by touch.
    await tap(page, fingers, 'Menus/M01/RouteMap/Route01Btn');
    await waitValue(page, 'GameCtl.RouteSelected', '1', 'a tap on route 1 selects it');
    await tap(page, fingers, 'Menus/M01/Panel/RouteMenuBtn');
    await waitValue(page, 'Menus/M02.active', '1', 'the route menu opens');
    await shot(page, 'web-04-route-menu.png');
    await tap(page, fingers, 'Menus/M02/TrucksBtn');
    await waitValue(page, 'Menus/M03.active', '1', 'the truck garage opens');

    // The save has bought the one model of the smallest class; the next class (1400 credits a
    // model) is open to it: one class down the list, and Buy shows.
    const credits = Number(await value(page, 'GameCtl.PLRCredits'));
    await tap(page, fingers, 'Menus/M03/Panel/ClassUpBtn');
    const buy = await control(page, 'Menus/M03/Panel/BuyBtn');
    require_(buy && buy.usable, 'the truck garage offers a model of the next class to buy');
    await shot(page, 'web-05-truck-garage.png');
    const before = await page.evaluate(() => Module.slSaves.synced);
    await tap(page, fingers, 'Menus/M03/Panel/BuyBtn');
    const after = Number(await value(page, 'GameCtl.PLRCredits'));
    check(after < credits, 'buying a truck costs credits (' + credits + ' -> ' + after + ')');
    await page.waitForFunction(b => Module.slSaves.synced > b && Module.slSavesSettled(), before, { timeout: 10000 })
      .catch(() => {});
    check(await page.evaluate(b => Module.slSaves.synced > b && Module.slSaves.failed === 0, before),
          'the purchase is written to the browser\'s storage at once');
    await shot(page, 'web-06-truck-bought.png');

    await tap(page, fingers, 'Menus/M03/Panel/NextMenuBtn');
    await waitValue(page, 'Menus/M04.active', '1', 'the trailer garage opens');
    await shot(page, 'web-07-trailer-garage.png');
    await tap(page, fingers, 'Menus/M04/Panel/NextMenuBtn');
    await waitValue(page, 'GameCtl.Game_Playing_Active', '1', 'the drive starts');
    await waitFrames(page, 20);
    await shot(page, 'web-08-drive.png');

    // The engine: the ignition key, then the starter held.
    await tap(page, fingers, 'Cab/EngIgnSwitch');
    const crank = await control(page, 'Cab/EngCrnkBtn');
    require_(crank && crank.usable, 'the starter button is on screen');
    await fingers.press(2, crank.x, crank.y);
    await page.waitForTimeout(1500);
    await fingers.lift(2);
    await page.waitForTimeout(500);
    const idle = Number(await value(page, 'TRK_Powertrain.EngSpd'));
    check(idle > 300, 'the engine runs after the starter (' + idle.toFixed(0) + ' rpm)');

    // Two fingers: the left thumb holds the clutch down while the right taps first gear and
    // then holds the throttle open; the left lets the clutch in slowly.
    const clutch = await control(page, 'Cab/PedalClutchSlider');
    const throttle = await control(page, 'Cab/PedalThrottleSlider');
    require_(clutch && throttle, 'the pedals are on screen');
    const bottom = r => r.y + r.h * 0.45, top = r => r.y - r.h * 0.45;
    await fingers.press(3, clutch.x, bottom(clutch));
    await waitFrames(page, 3);
    // First gear's place in the shift pattern is the truck's own: try the gate's slots in turn.
    let first = false;
    for (let n = 1; n <= 6 && !first; n++) {
      const gear = await control(page, 'Cab/TRN' + n);
      if (!gear || !gear.usable) continue;
      await fingers.press(4, gear.x, gear.y);
      await waitFrames(page, 3);
      await fingers.lift(4);
      await waitFrames(page, 3);
      first = (await value(page, 'TRK_Powertrain.TrnGear')) === '1';
    }
    require_(first, 'with the clutch held down a tap on the shift pattern engages first gear');
    const held = await control(page, 'Cab/PedalClutchSlider');
    check(held.value < 0.1, 'the clutch stays down under one finger while the other shifts (' + held.value + ')');
    await fingers.press(4, throttle.x, top(throttle));
    const x0 = Number(await value(page, 'TRK_Powertrain.RbWheel1PosX'));
    const timesFrom = await page.evaluate(() => Module.slFrames.count);
    for (let i = 1; i <= 20; i++) {
      await fingers.move(3, clutch.x, bottom(clutch) + (top(clutch) - bottom(clutch)) * i / 20);
      await page.waitForTimeout(100);
    }
    await page.waitForTimeout(2500);
    const pedals = [await control(page, 'Cab/PedalClutchSlider'), await control(page, 'Cab/PedalThrottleSlider')];
    check(pedals[0].value > 0.9 && pedals[1].value > 0.9,
          'the clutch is let in and the throttle held open (' + pedals[0].value + ', ' + pedals[1].value + ')');
    const driving = await watch(page, ['TRK_Powertrain.RbWheel1PosX', 'TRK_Powertrain.TRKSpdMphStat',
                                       'TRK_Powertrain.EngSpd']).catch(e => ({ error: e.message }));
    await shot(page, 'web-09-driving.png');
    const drive = await page.evaluate(from => {
      const f = Module.slFrames;
      const n = Math.min(f.count - from, f.times.length);
      const t = f.times.slice(f.times.length - n).sort((a, b) => a - b);
      return { n, median: t[Math.floor(n / 2)], p95: t[Math.floor(n * 0.95)], mean: t.reduce((a, b) => a + b, 0) / n };
    }, timesFrom);
    figures.drive = drive;
    await fingers.lift(4);
    await fingers.lift(3);
    console.log('      driving: ' + JSON.stringify(driving));
    const x1 = Number(driving['TRK_Powertrain.RbWheel1PosX']);
    check(x1 - x0 > 1, 'two fingers drive the truck off (' + x0.toFixed(2) + ' m -> ' + x1.toFixed(2) + ' m, ' +
          Number(driving['TRK_Powertrain.TRKSpdMphStat']).toFixed(1) + ' mph)');

    // A film from the pause menu plays in the page, over the paused drive; skipped, the paused
    // drive is back, and drives on.
    await tap(page, fingers, 'Menus/Drive/PauseBtn');
    await waitValue(page, 'Menus/Pause.active', '1', 'the pause menu opens');
    const popup = ctx.waitForEvent('page', { timeout: 3000 }).catch(() => null);
    await tap(page, fingers, 'Menus/Pause/FilmStartEngBtn');
    await waitValue(page, 'Film.FilmPlayer.caption', '0', 'the film plays in the page, its first caption shown');
    await shot(page, 'web-09b-film.png');
    check(!(await popup), 'the film opens no tab');
    await tap(page, fingers, 'Screen/Buttons/SkipBtn');
    await waitValue(page, 'Menus/Pause.active', '1', 'skipped, the paused drive is back');
    await tap(page, fingers, 'Menus/Pause/ResumeBtn');
    await waitValue(page, 'Menus/Pause.active', '0', 'the drive resumes');
    await waitFrames(page, 10);

    // Reload: the save in the browser still holds the credits left after the purchase.
    await load(page, true);
    await liftCover(page, fingers);
    check((await value(page, 'GameCtl.PLRCredits')) === String(after), 'after a reload the credits are the saved ' + after);
    await tap(page, fingers, 'Menus/M01/Panel/RouteMenuBtn');
    await tap(page, fingers, 'Menus/M02/TrucksBtn');
    await waitValue(page, 'Menus/M03/Panel/CreditIndTxt.TextLabel.text', String(after),
                    'the truck garage shows the saved credits');
    await shot(page, 'web-10-credits-after-reload.png');
    check(errors.length === 0, 'no error in the page' + (errors.length ? ': ' + errors.join(' | ') : ''));

    // A game that cannot start (its save a folder in the browser's storage) says why on the cover.
    await page.evaluate(async p => {
      FS.unlink(p);
      FS.mkdir(p);
      Module.slSyncSaves();
      while (!Module.slSavesSettled()) await new Promise(r => setTimeout(r, 20));
    }, savePath);
    await page.reload();
    await page.waitForFunction(() => document.getElementById('cover').classList.contains('failed'), null, { timeout: 30000 })
      .catch(() => {});
    const said = await page.evaluate(() => document.getElementById('status').textContent);
    check(said.startsWith('The game could not start: ') && said.includes('prefs.txt: the save file: a folder'),
          'a game that cannot start says why on the cover ("' + said + '")');
  } finally {
    await browser.close();
    server.close();
  }

  const size = f => fs.statSync(path.join(pageDir, f)).size;
  const gz = f => zlib.gzipSync(fs.readFileSync(path.join(pageDir, f)), { level: 9 }).length;
  const kib = n => (n / 1024).toFixed(0) + ' KiB';
  console.log('figures:');
  for (const f of ['supplylines.wasm', 'supplylines.data', 'supplylines.js', 'supplylines.html'])
    console.log('  ' + f.padEnd(18) + kib(size(f)).padStart(9) + ' raw, ' + kib(gz(f)).padStart(9) + ' gzip');
  const all = ['supplylines.wasm', 'supplylines.data', 'supplylines.js', 'supplylines.html'];
  console.log('  download total    ' + kib(all.reduce((a, f) => a + size(f), 0)).padStart(9) + ' raw, ' +
              kib(all.reduce((a, f) => a + gz(f), 0)).padStart(9) + ' gzip');
  console.log('  ready to start    ' + figures.readyMs.toFixed(0) + ' ms after the page began loading');
  console.log('  first frame       ' + figures.firstFrameMs.toFixed(0) + ' ms after the page began loading (under the cover)');
  if (figures.drive)
    console.log('  drive frame       median ' + figures.drive.median.toFixed(2) + ' ms, 95th percentile ' +
                figures.drive.p95.toFixed(2) + ' ms, mean ' + figures.drive.mean.toFixed(2) + ' ms over ' +
                figures.drive.n + ' frames');
}

main().then(() => {
  if (failures.length) console.log('the page\'s console, last lines:\n  ' + consoleLines.slice(-30).join('\n  '));
  console.log(failures.length ? failures.length + ' check(s) failed' : 'every check held');
  process.exit(failures.length ? 1 : 0);
}, e => {
  console.error(e.stack || String(e));
  console.log('the page\'s console, last lines:\n  ' + consoleLines.slice(-30).join('\n  '));
  process.exit(1);
});
