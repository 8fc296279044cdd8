// The web build on three emulated devices in a real headless Chromium, by touch: a phone lying
// across (844 x 390 CSS pixels at 3x), the same phone upright (390 x 844) and a tablet
// (1280 x 800 at 2x). On each, every screen of the game is opened by taps and the game is asked
// what it drew (the page's layout hook, src/platform/runner/PageHooks.h: every text and control
// with its box in CSS pixels): any text under 12 CSS pixels (a caption under 11), any control
// a finger uses under 44 x 44 with its hit area, or anything off the screen fails. Upright, the
// phone shows the prompt to turn it over a held game, which goes on once turned. The page is
// served as scripts/web.sh serves it (scripts/web_serve.py: the build's compressed files), its
// loading bar counts the whole download in per cent, the browser finds it installable (DevTools'
// Page.getInstallabilityErrors), after one visit it reloads and plays with the network off, and
// a new build served is the one the next visit plays, the saves kept.
//
// Usage: node tests/web/phone_test.js PAGE_DIR OUT_DIR SERVER
//   PAGE_DIR: the web build's folder; SERVER: scripts/web_serve.py; screenshots of every screen
//   on each device go to OUT_DIR (and, with SL_UPDATE_SCREENSHOTS=1, to docs/phone/ as well).
//   CHROMIUM: the browser (default /usr/bin/chromium). Exit code 0 when every check held.
'use strict';
const fs = require('fs');
const http = require('http');
const net = require('net');
const os = require('os');
const path = require('path');
const { spawn } = require('child_process');
const { chromium } = require('playwright-core');

const [pageDir, outDir, serverScript] = process.argv.slice(2);
if (!pageDir || !outDir || !serverScript) {
  console.error('usage: node phone_test.js PAGE_DIR OUT_DIR SERVER');
  process.exit(2);
}
fs.mkdirSync(outDir, { recursive: true });
const docsDir = process.env.SL_UPDATE_SCREENSHOTS ? path.join(__dirname, '..', '..', 'docs', 'phone') : null;
if (docsDir) fs.mkdirSync(docsDir, { recursive: true });

const failures = [];
const consoleLines = [];
const started = Date.now();
function check(ok, what) {
  console.log((ok ? 'ok    ' : 'FAILED') + ' ' + ((Date.now() - started) / 1000).toFixed(1).padStart(5) + ' s  ' + what);
  if (!ok) failures.push(what);
  return ok;
}
function require_(ok, what) {
  if (!check(ok, what)) throw new Error('cannot go on: ' + what);
}

// Every request the server answered ("GET /supplylines.data HTTP/1.1" 200 -).
const serverLog = [];
const downloads = f => serverLog.filter(l => l.includes('"GET /' + f + ' ') && / 200 /.test(l)).length;

// The least sizes, CSS pixels.
const TEXT_MIN = 12, CAPTION_MIN = 11, TOUCH_MIN = 44;

// ---- the server: scripts/web_serve.py over a copy of the build ------------------------------

// The copy is what is served, so that a new build can be put in its place during the test.
function copyPage(from, to) {
  fs.mkdirSync(to, { recursive: true });
  for (const f of fs.readdirSync(from)) {
    if (!/^(supplylines(_node)?\.(html|js|wasm|data|files\.json|webmanifest)|sw\.js|icon-\d+\.png)(\.gz|\.br)?$/.test(f)) continue;
    fs.copyFileSync(path.join(from, f), path.join(to, f));
  }
}
function freePort() {
  return new Promise((resolve, reject) => {
    const s = net.createServer();
    s.on('error', reject);
    s.listen(0, '127.0.0.1', () => { const p = s.address().port; s.close(() => resolve(p)); });
  });
}
async function startServer(dir) {
  const port = await freePort();
  const proc = spawn('python3', [serverScript, dir, String(port)], { stdio: ['ignore', 'ignore', 'pipe'] });
  proc.stderr.on('data', d => {
    for (const line of String(d).split('\n').filter(Boolean)) {
      serverLog.push(line);
      consoleLines.push('server: ' + line);
    }
  });
  for (let i = 0; i < 100; i++) {
    const up = await new Promise(r => {
      const req = http.get({ host: '127.0.0.1', port, path: '/supplylines.files.json' }, res => { res.resume(); r(true); });
      req.on('error', () => r(false));
    });
    if (up) return { proc, port };
    await new Promise(r => setTimeout(r, 100));
  }
  throw new Error('the page\'s server did not start');
}
function head(port, file, encoding, etag) {
  const headers = {};
  if (encoding) headers['Accept-Encoding'] = encoding;
  if (etag) headers['If-None-Match'] = etag;
  return new Promise((resolve, reject) => {
    const req = http.request({ host: '127.0.0.1', port, path: '/' + file, method: 'GET', headers }, res => {
      let n = 0;
      res.on('data', c => { n += c.length; });
      res.on('end', () => resolve({ status: res.statusCode, headers: res.headers, bytes: n }));
    });
    req.on('error', reject);
    req.end();
  });
}

// ---- the game through the page's hooks -------------------------------------------------------

async function frames(page) { return page.evaluate(() => (Module.slFrames ? Module.slFrames.count : 0)); }
async function waitFrames(page, n) {
  const target = (await frames(page)) + n;
  await page.waitForFunction(t => Module.slFrames.count >= t, target, { timeout: 60000 });
}
async function value(page, name) {
  const text = await page.evaluate(n => Module.ccall('sl_page_watch', 'string', ['string'], [n]), name);
  if (text.startsWith('error:')) throw new Error(text);
  const row = text.split('\n')[1] || '';
  return row.slice(row.indexOf(',') + 1).replace(/^"|"$/g, '');
}
async function gameTime(page) {
  const text = await page.evaluate(() => Module.ccall('sl_page_watch', 'string', ['string'], ['GameCtl.PLRCredits']));
  return Number(text.split('\n')[1].split(',')[0]);
}
async function waitValue(page, name, want, what) {
  for (let i = 0; i < 200; i++) {
    if ((await value(page, name)) === want) return check(true, what);
    await waitFrames(page, 1);
  }
  return check(false, what + ' (' + name + ' is ' + (await value(page, name)) + ', not ' + want + ')');
}
async function script(page, lines) {
  const why = await page.evaluate(l => Module.ccall('sl_page_script', 'string', ['string'], [l]), lines);
  require_(why === '', 'the page runs "' + lines + '"' + (why ? ': ' + why : ''));
}
// A control's rectangle in CSS pixels (centre and size), or null.
async function control(page, p) {
  return page.evaluate(p => {
    const j = Module.ccall('sl_page_control', 'string', ['string'], [p]);
    if (!j) return null;
    const r = JSON.parse(j);
    const c = document.getElementById('canvas');
    const k = c.getBoundingClientRect().width / c.width;
    return { x: r.x * k, y: r.y * k, w: r.w * k, h: r.h * k, usable: r.usable };
  }, p);
}
// What the last frame drew (frameLogJson, CSS pixels).
async function layout(page) {
  const text = await page.evaluate(() => Module.ccall('sl_page_layout', 'string', ['string'], ['']));
  require_(text.startsWith('{'), 'the page tells what its last frame drew');
  return JSON.parse(text);
}

class Fingers {
  constructor(cdp) { this.cdp = cdp; this.down = new Map(); }
  points() { return [...this.down.entries()].map(([id, p]) => ({ x: p.x, y: p.y, id })); }
  async press(id, x, y) {
    this.down.set(id, { x, y });
    await this.cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: this.points() });
  }
  async lift(id) {
    const p = this.down.get(id);
    this.down.delete(id);
    await this.cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [{ x: p.x, y: p.y, id }] });
  }
}
async function tap(page, fingers, p) {
  let r = null;
  for (let i = 0; i < 100 && !(r && r.usable); i++) {
    r = await control(page, p);
    if (!(r && r.usable)) await waitFrames(page, 1);
  }
  require_(r && r.usable, 'the control ' + p + ' is on screen and usable');
  await fingers.press(9, r.x, r.y);
  await waitFrames(page, 2);
  await fingers.lift(9);
  await waitFrames(page, 3);
}

// Every text and control the frame drew, against the least sizes and the screen's edges; the
// screen it measured them on is the page's (view: its CSS size), a side scene's too.
function checkLayout(device, screen, l, view) {
  const W = l.screen.w, H = l.screen.h, bad = [];
  if (view && (Math.abs(W - view.width) > 1 || Math.abs(H - view.height) > 1))
    bad.push('measured on a screen of ' + W.toFixed(0) + ' x ' + H.toFixed(0) + ' px, the page is ' + view.width + ' x ' + view.height);
  for (const t of l.texts) {
    const min = t.caption ? CAPTION_MIN : TEXT_MIN;
    const what = (t.path || 'drawn by the game') + ' "' + t.text.replace(/\n/g, ' ').slice(0, 30) + '"';
    if (t.size < min - 0.05) bad.push('text ' + t.size.toFixed(1) + ' px < ' + min + ': ' + what);
    if (t.x < -1 || t.y < -1 || t.x + t.w > W + 1 || t.y + t.h > H + 1) bad.push('text off the screen: ' + what);
  }
  let touchable = 0;
  for (const c of l.controls) {
    if (!c.interactable) continue;
    touchable++;
    if (c.fingerW < TOUCH_MIN - 0.05 || c.fingerH < TOUCH_MIN - 0.05)
      bad.push('control ' + c.fingerW.toFixed(0) + ' x ' + c.fingerH.toFixed(0) + ' px: ' + c.path);
    const cx = c.x + c.w / 2, cy = c.y + c.h / 2;
    if (cx < 0 || cy < 0 || cx > W || cy > H) bad.push('control off the screen: ' + c.path);
  }
  check(bad.length === 0, device + ', ' + screen + ': ' + l.texts.length + ' texts of 12 px and more (captions 11), ' +
        touchable + ' controls of 44 x 44 px and more, all on the screen' + (bad.length ? ':\n        ' + bad.join('\n        ') : ''));
  return l;
}

async function shot(page, device, name) {
  const file = device + '-' + name + '.png';
  await page.screenshot({ path: path.join(outDir, file), scale: 'css' });
  if (docsDir) fs.copyFileSync(path.join(outDir, file), path.join(docsDir, file));
}

// One screen: a few frames to settle, what it drew checked, a screenshot taken.
async function screen(page, device, name, what) {
  await waitFrames(page, 6);
  const l = checkLayout(device, what, await layout(page), page.viewportSize());
  await shot(page, device, name);
  return l;
}

// ---- the page ---------------------------------------------------------------------------------

const browserArgs = ['--disable-background-networking', '--disable-component-update', '--no-first-run'];
if (process.getuid && process.getuid() === 0) browserArgs.push('--no-sandbox');

const DEVICES = {
  phone: { viewport: { width: 844, height: 390 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true,
           userAgent: 'Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/130.0 Mobile Safari/537.36' },
  upright: { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true,
             userAgent: 'Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/130.0 Mobile Safari/537.36' },
  tablet: { viewport: { width: 1280, height: 800 }, deviceScaleFactor: 2, isMobile: true, hasTouch: true,
            userAgent: 'Mozilla/5.0 (Linux; Android 14; Pixel Tablet) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/130.0 Safari/537.36' },
};

const profiles = [];  // removed at the end, once their browsers are gone

// Each device a browser of its own with a profile of its own (a context of a browser's is
// private, and a private window cannot install a page).
async function openPage(device, url, throttle) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'sl_phone_' + device + '_'));
  const ctx = await chromium.launchPersistentContext(profile, { executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
                                                                args: browserArgs, ...DEVICES[device] });
  profiles.push(profile);
  // Every text the cover's status line shows, from the page's start.
  await ctx.addInitScript(() => {
    window.slStatusSeen = [];
    document.addEventListener('DOMContentLoaded', () => {
      const s = document.getElementById('status');
      const note = () => { if (window.slStatusSeen[window.slStatusSeen.length - 1] !== s.textContent) window.slStatusSeen.push(s.textContent); };
      note();
      new MutationObserver(note).observe(s, { childList: true, characterData: true, subtree: true });
    });
  });
  const page = ctx.pages()[0] || await ctx.newPage();
  page.on('pageerror', e => consoleLines.push(device + ': page error: ' + (e.stack || e.message)));
  page.on('console', m => consoleLines.push(device + ': ' + m.text()));
  const cdp = await ctx.newCDPSession(page);
  if (throttle) {
    await cdp.send('Network.enable');
    await cdp.send('Network.emulateNetworkConditions', { offline: false, latency: 20, downloadThroughput: throttle,
                                                         uploadThroughput: throttle });
  }
  await page.goto(url);
  if (throttle) {
    // The bar part way.
    await page.waitForFunction(() => /Loading\.\.\. ([3-9]\d) %/.test(document.getElementById('status').textContent), null,
                               { timeout: 120000 }).catch(() => {});
    await shot(page, device, '00-loading');
  }
  await page.waitForFunction(() => document.getElementById('cover').classList.contains('ready') ||
                                   document.getElementById('cover').classList.contains('failed'), null, { timeout: 120000 });
  require_(await page.evaluate(() => document.getElementById('cover').classList.contains('ready')),
           device + ': the page loads (' + (await page.evaluate(() => document.getElementById('status').textContent)) + ')');
  if (throttle) await cdp.send('Network.emulateNetworkConditions', { offline: false, latency: 0, downloadThroughput: -1,
                                                                     uploadThroughput: -1 });
  return { ctx, page, cdp, fingers: new Fingers(cdp) };
}

// The cover's tap starts the game (and its sound); resolves once the first frame is drawn.
async function startGame(page, fingers) {
  const before = await page.evaluate(() => typeof AL !== 'undefined' && AL.currentCtx ? 1 : 0);
  await fingers.press(1, 100, 100);
  await fingers.lift(1);
  await page.waitForFunction(() => Module.slFrames && Module.slFrames.count > 0, null, { timeout: 60000 });
  await page.evaluate(() => Module.ccall('sl_page_layout', 'string', ['string'], ['on']));
  return before;
}

async function installable(cdp) {
  const r = await cdp.send('Page.getInstallabilityErrors');
  return r.installabilityErrors || [];
}

// A value of the world on screen, or null where it has no such object (another scene plays).
async function valueOrNull(page, name) {
  try { return await value(page, name); } catch (e) { return null; }
}
async function waitScene(page, name, what) {
  for (let i = 0; i < 400; i++) {
    if ((await valueOrNull(page, name)) !== null) return check(true, what);
    await waitFrames(page, 1);
  }
  return check(false, what + ' (no ' + name + ' on the page)');
}

// The driving school from the map's button: its lesson and its list of lessons, then back.
async function school(page, fingers, device) {
  await tap(page, fingers, 'Menus/M01/School/SchoolBtn');
  await waitScene(page, 'School.DrivingSchool.phase', device + ': the driving school opens');
  // The school's scene keeps its own record of what it drew.
  await page.evaluate(() => Module.ccall('sl_page_layout', 'string', ['string'], ['on']));
  await screen(page, device, '12-school-lesson', 'the driving school\'s lesson');
  await tap(page, fingers, 'Screen/Panel/LessonsBtn');
  await waitValue(page, 'Screen/Menu.active', '1', device + ': the school\'s list of lessons opens');
  await screen(page, device, '13-school-lessons', 'the driving school\'s lessons');
  await tap(page, fingers, 'Screen/Menu/LeaveBtn');
  await waitScene(page, 'Menus/M01.active', device + ': leaving the school, the map is back');
  await waitValue(page, 'Menus/M01.active', '1', device + ': the route map shows');
}

async function tour(page, fingers, device) {
  // A new player's first start offers the driving school over the map: read it, then skip it.
  if ((await value(page, 'Menus/M01/SchoolOffer.active')) === '1') {
    await screen(page, device, '00-school-offer', 'the driving school\'s offer');
    await tap(page, fingers, 'Menus/M01/SchoolOffer/SkipBtn');
    await waitValue(page, 'Menus/M01/SchoolOffer.active', '0', device + ': the offer is skipped');
  }
  await screen(page, device, '01-map', 'the route map');
  await school(page, fingers, device);
  await tap(page, fingers, 'Menus/M01/Panel/RouteMenuBtn');
  await waitValue(page, 'Menus/M02.active', '1', device + ': the route menu opens');
  await screen(page, device, '02-route', 'the route menu');
  await tap(page, fingers, 'Menus/M02/TrucksBtn');
  await waitValue(page, 'Menus/M03.active', '1', device + ': the truck garage opens');
  const l = await screen(page, device, '03-truck-garage', 'the truck garage');
  // The plot opens large from the plot itself (wide) or a button of its own (compact).
  await tap(page, fingers, l.compact ? 'Menus/M03/Panel/CurvesBtn' : 'Menus/M03/Panel/CurvesPic');
  await waitValue(page, 'Menus/M03/CurvesView/View.active', '1', device + ': a tap opens the torque plot large');
  await waitFrames(page, 6);  // its picture is drawn the first time it shows
  const plot = await screen(page, device, '04-torque-plot', 'the torque plot');
  const numbers = plot.texts.filter(t => /^Menus\/M03\/CurvesView\/View\/(Tick|Ratio|GearName|TorquePeak|PowerPeak)/.test(t.path));
  check(numbers.length >= 8, device + ': the plot\'s numbers are text the game draws (' + numbers.length + ')');
  await tap(page, fingers, 'Menus/M03/CurvesView/View/CloseBtn');
  await waitValue(page, 'Menus/M03/CurvesView/View.active', '0', device + ': the plot closes');
  await tap(page, fingers, 'Menus/M03/Panel/NextMenuBtn');
  await waitValue(page, 'Menus/M04.active', '1', device + ': the trailer garage opens');
  await screen(page, device, '05-trailer-garage', 'the trailer garage');
  await tap(page, fingers, 'Menus/M04/Panel/NextMenuBtn');
  await waitValue(page, 'GameCtl.Game_Playing_Active', '1', device + ': the drive starts');
  await waitValue(page, 'Menus/Drive/LoadMenuBtn.active', '1', device + ': in the yard the drive offers loading');
  await screen(page, device, '06-drive', 'the drive');
  await tap(page, fingers, 'Menus/Drive/LoadMenuBtn');
  await waitValue(page, 'Menus/Drive/LoadMenu.active', '1', device + ': the crane panel opens');
  await screen(page, device, '07-loading', 'loading with the crane');
  await tap(page, fingers, 'Menus/Drive/LoadMenu/Controls/ExitBtn');
  await tap(page, fingers, 'Menus/Drive/PauseBtn');
  await waitValue(page, 'Menus/Pause.active', '1', device + ': the pause menu opens');
  await screen(page, device, '08-pause', 'the pause menu');
  await tap(page, fingers, 'Menus/Pause/SettingsBtn');
  await waitValue(page, 'Menus/Settings/Screen.active', '1', device + ': the settings open');
  await screen(page, device, '09-settings', 'the settings');
  await tap(page, fingers, 'Menus/Settings/Screen/CloseBtn');
  await tap(page, fingers, 'Menus/Pause/ResumeBtn');
  await waitValue(page, 'Menus/Pause.active', '0', device + ': the drive resumes');
  // Past the end line the unloading leads here; a whole route is not driven for it.
  await script(page, '0 call GameCtl MenuShowTripFinished');
  await waitValue(page, 'Menus/M08.active', '1', device + ': the trip-finished menu opens');
  await screen(page, device, '10-trip-finished', 'the trip-finished menu');
  await tap(page, fingers, 'Menus/M08/AdBtn');
  await page.waitForFunction(() => Module.ccall('sl_page_layout', 'string', ['string'], ['']).includes('advert skip'),
                             null, { timeout: 30000 });
  await screen(page, device, '11-advert', 'the house advert');
  const skip = (await layout(page)).controls.find(c => c.path === 'advert skip');
  await fingers.press(9, skip.x + skip.w / 2, skip.y + skip.h - 3);  // near its lower edge: the part a phone adds
  await waitFrames(page, 2);
  await fingers.lift(9);
  await waitFrames(page, 6);
  check(!(await layout(page)).controls.some(c => c.path === 'advert skip'), device + ': a tap on the skip control ends the advert');
}

async function main() {
  const served = fs.mkdtempSync(path.join(os.tmpdir(), 'sl_phone_page_'));
  copyPage(pageDir, served);
  const { proc, port } = await startServer(served);
  const url = 'http://127.0.0.1:' + port + '/supplylines.html';
  const sizes = {};
  try {
    // ---- served compressed, with the right headers
    for (const f of ['supplylines.wasm', 'supplylines.data', 'supplylines.js', 'supplylines.html']) {
      const plain = await head(port, f, null), gz = await head(port, f, 'gzip'), br = await head(port, f, 'gzip, deflate, br');
      sizes[f] = { raw: plain.bytes, gzip: gz.bytes, br: br.headers['content-encoding'] === 'br' ? br.bytes : null };
      check(plain.status === 200 && !plain.headers['content-encoding'] && gz.headers['content-encoding'] === 'gzip' &&
            gz.bytes < plain.bytes && (br.headers['content-encoding'] === 'br' || !fs.existsSync(path.join(served, f + '.br'))) &&
            /no-cache/.test(plain.headers['cache-control'] || '') && /Accept-Encoding/.test(gz.headers['vary'] || ''),
            f + ' is served as asked: ' + plain.bytes + ' bytes, gzip ' + gz.bytes + (sizes[f].br ? ', brotli ' + sizes[f].br : ''));
    }
    // The whole download a first visit takes, as served: at most 2,000,000 bytes with brotli.
    const asServed = Object.values(sizes).reduce((n, s) => n + (s.br || s.gzip), 0);
    if (Object.values(sizes).every(s => s.br))
      check(asServed <= 2000000, 'the download as served (brotli) is at most 2,000,000 bytes: ' + asServed);
    else
      console.log('(no brotli files: the download as served, gzip, is ' + asServed + ' bytes)');
    const wasm = await head(port, 'supplylines.wasm', 'br');
    check(wasm.headers['content-type'] === 'application/wasm', 'the WebAssembly is served as application/wasm (' +
          wasm.headers['content-type'] + ')');
    const again = await head(port, 'supplylines.wasm', 'br', wasm.headers['etag']);
    check(again.status === 304 && again.bytes === 0, 'asked again with its ETag, the server answers 304 Not Modified (' +
          again.status + ')');
    const outside = [await head(port, '../CMakeLists.txt'), await head(port, '.compressed/supplylines.data.sha256'),
                     await head(port, 'supplylines_node.js')];
    check(outside.every(r => r.status === 404), 'nothing but the page\'s files is served (' + outside.map(r => r.status) + ')');

    // ---- the phone lying across: the download counted, every screen, installable, offline
    serverLog.length = 0;
    {
      const { ctx, page, cdp, fingers } = await openPage('phone', url, 2 * 1024 * 1024);
      const seen = await page.evaluate(() => window.slStatusSeen);
      const pcts = seen.map(s => /Loading\.\.\. (\d+) %/.exec(s)).filter(Boolean).map(m => Number(m[1]));
      check(pcts.length >= 5 && pcts.every((p, i) => i === 0 || p >= pcts[i - 1]) && pcts[pcts.length - 1] === 100 &&
            seen[seen.length - 1] === 'Tap to start',
            'the loading bar counts the whole download in per cent, then asks for the tap (' +
            pcts.slice(0, 4).join(', ') + ' ... ' + pcts[pcts.length - 1] + ' %, "' + seen[seen.length - 1] + '")');
      await shot(page, 'phone', '00-tap-to-start');
      const before = await startGame(page, fingers);
      const audio = await page.evaluate(() => typeof AL !== 'undefined' && AL.currentCtx ? AL.currentCtx.audioCtx.state : 'none');
      check(before === 0 && audio !== 'none', 'the sound starts with the tap that starts the game (its context ' + audio + ')');
      await tour(page, fingers, 'phone');

      // Installable: the manifest, its icons and the worker that keeps the page.
      await page.evaluate(() => navigator.serviceWorker.ready);
      check(['supplylines.js', 'supplylines.wasm', 'supplylines.data'].every(f => downloads(f) === 1),
            'the first visit downloads the game once (the worker keeps what the page loaded): ' +
            ['supplylines.js', 'supplylines.wasm', 'supplylines.data'].map(f => f + ' ' + downloads(f)).join(', '));
      const errors = await installable(cdp);
      check(errors.length === 0, 'the browser finds the page installable' + (errors.length ? ': ' + JSON.stringify(errors) : ''));
      const manifest = JSON.parse(fs.readFileSync(path.join(served, 'supplylines.webmanifest'), 'utf8'));
      check(manifest.display === 'standalone' && manifest.orientation === 'landscape' && manifest.name === 'Supply Lines' &&
            ['192x192', '512x512'].every(s => manifest.icons.some(i => i.sizes === s)),
            'the manifest: standalone, landscape, the game\'s icon at 192 and 512');

      // A save written now is in the browser's storage for the visits below.
      await page.evaluate(async () => {
        FS.mkdirTree('/home/web_user/.local/share/supplylines');
        FS.writeFile('/home/web_user/.local/share/supplylines/phone-test-mark.txt', 'kept');
        Module.slSyncSaves();
        while (!Module.slSavesSettled()) await new Promise(r => setTimeout(r, 20));
      });

      // Offline: the page reloads and plays from what the worker kept.
      await page.waitForFunction(() => caches.keys().then(k => k.some(n => n.startsWith('supplylines-'))), null, { timeout: 30000 });
      await ctx.setOffline(true);
      await page.reload();
      await page.waitForFunction(() => document.getElementById('cover').classList.contains('ready') ||
                                       document.getElementById('cover').classList.contains('failed'), null, { timeout: 60000 });
      require_(await page.evaluate(() => document.getElementById('cover').classList.contains('ready')),
               'with the network off the page loads again (' + (await page.evaluate(() => document.getElementById('status').textContent)) + ')');
      await startGame(page, fingers);
      await tap(page, fingers, 'Menus/M01/Panel/RouteMenuBtn');
      await tap(page, fingers, 'Menus/M02/TrucksBtn');
      await tap(page, fingers, 'Menus/M03/Panel/NextMenuBtn');
      await tap(page, fingers, 'Menus/M04/Panel/NextMenuBtn');
      await waitValue(page, 'GameCtl.Game_Playing_Active', '1', 'offline, the drive starts');
      await tap(page, fingers, 'Cab/EngIgnSwitch');
      await waitValue(page, 'TRK_Powertrain.EngIgnSwtBtn', '1', 'offline, the ignition key turns');
      check(await page.evaluate(() => {
        try { return FS.readFile('/home/web_user/.local/share/supplylines/phone-test-mark.txt', { encoding: 'utf8' }) === 'kept'; }
        catch (e) { return false; }
      }), 'offline, the save written before is there');
      await ctx.setOffline(false);

      // A new build served: the next visit installs its worker and plays it; the saves stay.
      const list = JSON.parse(fs.readFileSync(path.join(served, 'supplylines.files.json'), 'utf8'));
      const newVersion = 'newbuild' + Date.now().toString(16);
      fs.writeFileSync(path.join(served, 'supplylines.files.json'), JSON.stringify({ version: newVersion, files: list.files }));
      for (const f of ['supplylines.files.json.gz', 'supplylines.files.json.br', 'sw.js.gz', 'sw.js.br'])
        fs.rmSync(path.join(served, f), { force: true });
      const worker = fs.readFileSync(path.join(served, 'sw.js'), 'utf8');
      fs.writeFileSync(path.join(served, 'sw.js'), worker.replace(/const VERSION = '[^']*'/, "const VERSION = '" + newVersion + "'"));
      await page.reload();
      await page.waitForFunction(v => Module.slVersion === v && document.getElementById('cover').classList.contains('ready'),
                                 newVersion, { timeout: 60000 }).catch(() => {});
      check((await page.evaluate(() => Module.slVersion)) === newVersion,
            'a new build served is the one the next visit plays (' + (await page.evaluate(() => Module.slVersion)) + ')');
      const cachesNow = await page.evaluate(() => caches.keys());
      check(cachesNow.length === 1 && cachesNow[0] === 'supplylines-' + newVersion,
            'its worker keeps the new build\'s files and drops the old (' + cachesNow.join(', ') + ')');
      check(await page.evaluate(() => {
        try { return FS.readFile('/home/web_user/.local/share/supplylines/phone-test-mark.txt', { encoding: 'utf8' }) === 'kept'; }
        catch (e) { return false; }
      }), 'the saves stay in the browser\'s storage through the new build');
      await ctx.close();
    }

    // ---- the tablet: the wide layout, every screen
    {
      const { ctx, page, cdp, fingers } = await openPage('tablet', url, 0);
      await shot(page, 'tablet', '00-tap-to-start');
      await startGame(page, fingers);
      check(!(await layout(page)).compact, 'the tablet (1280 x 800) has the wide layout');
      await tour(page, fingers, 'tablet');
      await page.evaluate(() => navigator.serviceWorker.ready);
      const errors = await installable(cdp);
      check(errors.length === 0, 'the tablet finds the page installable' + (errors.length ? ': ' + JSON.stringify(errors) : ''));
      await ctx.close();
    }

    // ---- the phone upright: the prompt to turn it, over a held game that goes on once turned
    {
      const { ctx, page, fingers } = await openPage('upright', url, 0);
      await shot(page, 'upright', '00-tap-to-start');
      await startGame(page, fingers);
      await waitFrames(page, 6);
      let l = checkLayout('upright', 'the prompt to turn the phone', await layout(page), page.viewportSize());
      check(l.texts.some(t => t.text === 'Turn your phone') && l.controls.length === 0,
            'upright, the phone shows only the prompt to turn it');
      await shot(page, 'upright', '01-turn-your-phone');
      const t0 = await gameTime(page);
      await waitFrames(page, 20);
      check((await gameTime(page)) === t0, 'upright, the game waits (' + t0 + ' s)');
      // Turned: the map, and the game goes on; into a drive, upright again and back.
      await page.setViewportSize({ width: 844, height: 390 });
      await waitFrames(page, 10);
      check((await gameTime(page)) > t0, 'turned, the game goes on');
      l = checkLayout('upright', 'turned across', await layout(page), page.viewportSize());
      check(l.texts.some(t => /Route/.test(t.text)), 'turned, the route map shows');
      if ((await value(page, 'Menus/M01/SchoolOffer.active')) === '1')
        await tap(page, fingers, 'Menus/M01/SchoolOffer/SkipBtn');
      await tap(page, fingers, 'Menus/M01/Panel/RouteMenuBtn');
      await tap(page, fingers, 'Menus/M02/TrucksBtn');
      await tap(page, fingers, 'Menus/M03/Panel/NextMenuBtn');
      await tap(page, fingers, 'Menus/M04/Panel/NextMenuBtn');
      await waitValue(page, 'GameCtl.Game_Playing_Active', '1', 'turned, the drive starts');
      await page.setViewportSize({ width: 390, height: 844 });
      await waitFrames(page, 6);
      const held = await gameTime(page);
      await waitFrames(page, 20);
      check((await gameTime(page)) === held && (await layout(page)).texts.some(t => t.text === 'Turn your phone'),
            'upright during the drive, the prompt holds the drive (' + held + ' s)');
      await shot(page, 'upright', '02-drive-held');
      await page.setViewportSize({ width: 844, height: 390 });
      await waitFrames(page, 10);
      check((await gameTime(page)) > held && (await value(page, 'GameCtl.Game_Playing_Active')) === '1',
            'turned back, the drive goes on');
      await ctx.close();
    }
  } finally {
    proc.kill();
    for (const dir of [served, ...profiles]) {
      try { fs.rmSync(dir, { recursive: true, force: true, maxRetries: 10, retryDelay: 200 }); } catch (e) {}
    }
  }

  const kib = n => (n / 1024).toFixed(0) + ' KiB';
  console.log('figures (served by scripts/web_serve.py):');
  let raw = 0, gz = 0, br = 0;
  for (const [f, s] of Object.entries(sizes)) {
    raw += s.raw; gz += s.gzip; br += s.br || s.gzip;
    console.log('  ' + f.padEnd(18) + kib(s.raw).padStart(9) + ' raw, ' + kib(s.gzip).padStart(9) + ' gzip' +
                (s.br ? ', ' + kib(s.br).padStart(9) + ' brotli' : ''));
  }
  console.log('  download total    ' + kib(raw).padStart(9) + ' raw, ' + kib(gz).padStart(9) + ' gzip, ' +
              kib(br).padStart(9) + ' as served (brotli; ' + raw + ' / ' + gz + ' / ' + br + ' bytes)');
}

main().then(() => {
  if (failures.length) console.log('the pages\' console, last lines:\n  ' + consoleLines.slice(-40).join('\n  '));
  console.log(failures.length ? failures.length + ' check(s) failed' : 'every check held');
  process.exit(failures.length ? 1 : 0);
}, e => {
  console.error(e.stack || String(e));
  console.log('the pages\' console, last lines:\n  ' + consoleLines.slice(-40).join('\n  '));
  process.exit(1);
});
