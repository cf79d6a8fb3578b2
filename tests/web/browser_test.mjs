// The browser build played in Debian's headless Chromium (WebGL 2 on
// SwiftShader) as a phone: touch only, 360 x 640 CSS pixels at pixel ratio 2.
// Usage: node browser_test.mjs SITE_DIR ARTEFACT_DIR [DESKTOP_BINARY]
// The site is served on 127.0.0.1 from this process, so a case can stop the
// server (offline) and start it again. The game is read through its one page
// hook, Module.harvestdayState(), the desktop `state` answer.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import http from 'node:http';
import { execFileSync } from 'node:child_process';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';
import puppeteer from 'puppeteer-core';

const siteDir = path.resolve(process.argv[2] ?? '../../build-web/site');
const artefacts = path.resolve(process.argv[3] ?? '../../build-web/test-artefacts');
const desktop = path.resolve(process.argv[4] ?? '../../build/frontends/harvestday');
const chromium = process.env.HARVEST_CHROMIUM ?? '/usr/bin/chromium';
const reference = { w: 720, h: 1280 };  // the game's own pixels; the phone shows them at half size
const phone = { width: 360, height: 640, deviceScaleFactor: 2, isMobile: true, hasTouch: true };
fs.mkdirSync(artefacts, { recursive: true });

// --- The server: loopback only, a free port, the types a host must send -------
const types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream', '.webmanifest': 'application/manifest+json', '.png': 'image/png',
  '.json': 'application/json',
};

function serve(port = 0) {
  const server = http.createServer((req, res) => {
    const url = new URL(req.url, 'http://localhost');
    const name = url.pathname === '/' ? 'index.html' : decodeURIComponent(url.pathname.slice(1));
    const file = path.join(siteDir, name);
    if (!file.startsWith(siteDir + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      res.writeHead(404).end('not found');
      return;
    }
    res.writeHead(200, { 'Content-Type': types[path.extname(file)] ?? 'application/octet-stream',
                         'Cache-Control': 'no-cache' });
    fs.createReadStream(file).pipe(res);
  });
  return new Promise((resolve) => server.listen(port, '127.0.0.1', () => resolve(server)));
}

function stop(server) {
  server.closeAllConnections();
  return new Promise((resolve) => server.close(resolve));
}

// --- The browser ----------------------------------------------------------------
async function launch(profile) {
  const args = ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--no-first-run',
                '--disable-background-networking', '--disable-component-update', '--disable-sync',
                '--disable-quic'];
  // Chromium refuses to run as root with its sandbox on.
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  return puppeteer.launch({ executablePath: chromium, headless: true, userDataDir: profile, args,
                            defaultViewport: phone, protocolTimeout: 120000 });
}

// navigator.storage as a browser that refuses to persist after a while, counting the calls
// of persist() in the site's localStorage (so reloads and restarts count on).
const stubbed = new WeakSet();
async function stubStorage(page) {
  if (stubbed.has(page)) return;
  stubbed.add(page);
  await page.evaluateOnNewDocument(() => {
    const calls = () => Number(localStorage.getItem('persistCalls') ?? 0);
    Object.defineProperty(navigator, 'storage', { configurable: true, value: {
      // Answered late, as when Firefox asks the player: the game must not ask again meanwhile.
      persist: () => {
        localStorage.setItem('persistCalls', String(calls() + 1));
        return new Promise((resolve) => setTimeout(() => resolve(false), 500));
      },
      persisted: async () => false,
    } });
  });
}
const persistCalls = (page) => page.evaluate(() => Number(localStorage.getItem('persistCalls') ?? 0));

// Opens the game and waits for its first frames; console errors are collected.
async function open(browser, url, page = null) {
  page ??= (await browser.pages())[0] ?? await browser.newPage();
  await stubStorage(page);
  const errors = [];
  page.on('console', (m) => { if (m.type() === 'error') errors.push(m.text()); });
  page.on('pageerror', (e) => errors.push(String(e)));
  await page.emulate({ viewport: phone, userAgent: (await browser.userAgent()).replace('HeadlessChrome', 'Chrome') + ' Mobile' });
  const started = Date.now();
  await page.goto(url, { waitUntil: 'load' });
  await page.waitForFunction(() => !document.getElementById('status') && window.Module?.harvestdayState?.()?.ok,
                             { timeout: 60000, polling: 100 });
  return { page, errors, loadMs: Date.now() - started };
}

const state = (page) => page.evaluate(() => Module.harvestdayState());

// Polls the game until `check(state)` holds; real time runs in a browser, so a deadline bounds it.
async function until(page, check, what, seconds = 20) {
  const deadline = Date.now() + seconds * 1000;
  let s;
  while (Date.now() < deadline) {
    s = await state(page);
    if (check(s)) return s;
    await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => r())));
  }
  throw new Error(`timed out waiting for ${what}; last state: ${JSON.stringify(s).slice(0, 600)}`);
}

const frames = (page, n) => page.evaluate((n) => new Promise((resolve) => {
  const next = () => (n-- <= 0 ? resolve() : requestAnimationFrame(next));
  next();
}), n);

// Reference pixels to CSS pixels (the phone's canvas shows the game at half size).
const css = (x, y) => ({ x: x * phone.width / reference.w, y: y * phone.height / reference.h });

async function tap(page, x, y) {
  const p = css(x, y);
  await page.touchscreen.touchStart(p.x, p.y);
  await frames(page, 3);
  await page.touchscreen.touchEnd();
  await frames(page, 3);
}

async function press(page, name) {
  const s = await until(page, (s) => s.buttons?.some((b) => b.name === name), `button ${name}`);
  const r = s.buttons.find((b) => b.name === name).rect;
  await tap(page, r.x + r.w / 2, r.y + r.h / 2);
}

// The loudest sample SDL's audio sends to the speakers over `n` animation frames,
// read by an AnalyserNode tapped onto SDL's ScriptProcessor (its only path to the output).
const loudest = (page, n) => page.evaluate((n) => new Promise((resolve) => {
  const ctx = Module.SDL2.audioContext, source = Module.SDL2.audio.scriptProcessorNode;
  const ear = ctx.createAnalyser();
  ear.fftSize = 2048;  // 43 ms at 48 kHz: longer than a frame, so no sample goes unread
  source.connect(ear);
  const samples = new Float32Array(ear.fftSize);
  let peak = 0;
  const next = () => {
    ear.getFloatTimeDomainData(samples);
    for (const v of samples) peak = Math.max(peak, Math.abs(v));
    if (n-- > 0) requestAnimationFrame(next);
    else { source.disconnect(ear); resolve(peak); }
  };
  next();
}), n);

// --- PNG pixels (for "the menu draws": colours on the canvas, not just a canvas) ---
function decodePng(buf) {
  let pos = 8, width = 0, height = 0, idat = [];
  while (pos < buf.length) {
    const len = buf.readUInt32BE(pos), type = buf.toString('latin1', pos + 4, pos + 8);
    const body = buf.subarray(pos + 8, pos + 8 + len);
    if (type === 'IHDR') {
      width = body.readUInt32BE(0); height = body.readUInt32BE(4);
      assert.equal(body[8], 8, 'PNG depth 8'); assert.ok(body[9] === 6 || body[9] === 2, 'PNG RGB(A)');
      var channels = body[9] === 6 ? 4 : 3;
    } else if (type === 'IDAT') idat.push(body);
    pos += 12 + len;
  }
  const raw = zlib.inflateSync(Buffer.concat(idat)), stride = width * channels, out = Buffer.alloc(stride * height);
  for (let y = 0; y < height; y++) {
    const f = raw[y * (stride + 1)], row = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let x = 0; x < stride; x++) {
      const a = x >= channels ? out[y * stride + x - channels] : 0, b = y > 0 ? out[(y - 1) * stride + x] : 0;
      const c = x >= channels && y > 0 ? out[(y - 1) * stride + x - channels] : 0;
      const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
      const pred = [0, a, b, (a + b) >> 1, pa <= pb && pa <= pc ? a : pb <= pc ? b : c][f];
      out[y * stride + x] = (row[x] + pred) & 255;
    }
  }
  return { width, height, channels, data: out };
}

// How many distinct colours (in steps of 16) a screenshot holds, and how much is not the page background.
async function look(page, file) {
  const png = await page.screenshot({ path: path.join(artefacts, file) });
  const img = decodePng(Buffer.from(png));
  const colours = new Set();
  let painted = 0;
  for (let i = 0; i < img.data.length; i += img.channels) {
    const [r, g, b] = [img.data[i], img.data[i + 1], img.data[i + 2]];
    colours.add((r >> 4) << 8 | (g >> 4) << 4 | (b >> 4));
    if (!(r === 0x2f && g === 0x4a && b === 0x22) && !(r === 0 && g === 0 && b === 0)) painted++;
  }
  return { colours: colours.size, painted: painted / (img.width * img.height), width: img.width, height: img.height };
}

// How many pixels of a screenshot lie within 8 of each given colour.
async function colourCounts(page, colours, file) {
  const img = decodePng(Buffer.from(await page.screenshot({ path: path.join(artefacts, file) })));
  const counts = colours.map(() => 0);
  for (let i = 0; i < img.data.length; i += img.channels) {
    colours.forEach((c, k) => {
      if (Math.abs(img.data[i] - c[0]) <= 8 && Math.abs(img.data[i + 1] - c[1]) <= 8 &&
          Math.abs(img.data[i + 2] - c[2]) <= 8) counts[k]++;
    });
  }
  return { counts, img };
}

// --- Playing ----------------------------------------------------------------------
const freeFields = (s) => s.board.fields.filter((f) => f.crop === null);
const cropCount = (s) => s.board.fields.length - freeFields(s).length;

// Where the pair's right crop lies from its left one, for each turn of the pair
// (a tap turns it by 90 degrees).
const rightOffset = { 0: [1, 0], 90: [0, -1], 180: [-1, 0], 270: [0, 1] };

// The greedy player: the placement whose crops touch the most crops of their
// own colour, fewer taps first; null when no two neighbouring fields are free.
function choosePlacement(s) {
  const at = new Map(s.board.fields.map((f) => [`${f.row},${f.column}`, f]));
  const free = (r, c) => at.get(`${r},${c}`)?.crop === null;
  const colourAt = (r, c) => at.get(`${r},${c}`)?.crop?.color;
  const [left, right] = s.hand.pair;
  const yaw = ((Math.round(s.hand.yaw) % 360) + 360) % 360;
  let best = null;
  for (const turn of [0, 90, 180, 270]) {
    const [dr, dc] = rightOffset[turn];
    for (const f of s.board.fields) {
      const [r, c] = [f.row, f.column];
      if (!free(r, c) || !free(r + dr, c + dc)) continue;
      let matched = left === right ? 1 : 0;
      for (const [nr, nc] of [[1, 0], [-1, 0], [0, 1], [0, -1]]) {
        if (colourAt(r + nr, c + nc) === left) matched++;
        if (colourAt(r + dr + nr, c + dc + nc) === right) matched++;
      }
      const taps = ((turn - yaw) % 360 + 360) % 360 / 90;
      if (!best || matched > best.matched || (matched === best.matched && taps < best.taps)) {
        best = { matched, taps, a: f, b: at.get(`${r + dr},${c + dc}`) };
      }
    }
  }
  return best;
}

const handReady = (s) => s.flags.finished || (!s.hand.busy && s.hand.pair.length === 2 && !s.board.busy);

// Turns the pair with taps, then drags it onto its fields as a finger does:
// grab, move in small steps, then line the pair's ground point up with the target.
async function placePair(page) {
  let s = await until(page, handReady, 'a pair in the hand');
  if (s.flags.finished) return false;
  const choice = choosePlacement(s);
  if (!choice) return false;
  for (let i = 0; i < choice.taps; i++) {
    await tap(page, s.hand.x, s.hand.y);
    s = await until(page, handReady, 'the pair turned');
  }
  const tx = (choice.a.x + choice.b.x) / 2, ty = (choice.a.y + choice.b.y) / 2;
  let fx = s.hand.x, fy = s.hand.y;
  let p = css(fx, fy);
  await page.touchscreen.touchStart(p.x, p.y);
  await frames(page, 2);
  for (let i = 1; i <= 8; i++) {
    p = css(fx + (tx - fx) * i / 8, fy + (ty - fy) * i / 8);
    await page.touchscreen.touchMove(p.x, p.y);
    await frames(page, 2);
  }
  fx = tx; fy = ty;
  for (let attempt = 0; attempt < 8; attempt++) {
    const now = await state(page);
    if (!now.hand.leftGround) break;
    const gx = (now.hand.leftGround.x + now.hand.rightGround.x) / 2, gy = (now.hand.leftGround.y + now.hand.rightGround.y) / 2;
    if (Math.hypot(tx - gx, ty - gy) < 4) break;
    fx += tx - gx; fy += ty - gy;
    p = css(fx, fy);
    await page.touchscreen.touchMove(p.x, p.y);
    await frames(page, 3);
  }
  await page.touchscreen.touchEnd();
  await frames(page, 2);
  return true;
}

// Plays the day by touch until its end panel; returns the final state.
async function playDay(page, maxPlacements = 80) {
  for (let i = 0; i < maxPlacements; i++) {
    if (!(await placePair(page))) break;
  }
  return until(page, (s) => s.flags.finished, 'the end of the day', 30);
}

// Waits until the page says the store is in IndexedDB, as seen by a check that began after this call.
async function saved(page) {
  const from = await page.evaluate(() => Number(document.body.dataset.saveChecks ?? 0));
  await page.waitForFunction((from) => Number(document.body.dataset.saveChecks) >= from + 2 &&
                             document.body.dataset.saves === 'saved', { timeout: 20000, polling: 50 }, from);
}

// --- The cases --------------------------------------------------------------------
const results = [];
async function testCase(name, body) {
  const started = Date.now();
  try {
    await body();
    results.push({ name, ok: true });
    console.log(`ok   ${name} (${((Date.now() - started) / 1000).toFixed(1)} s)`);
  } catch (e) {
    results.push({ name, ok: false });
    console.log(`FAIL ${name}\n     ${String(e.stack ?? e).split('\n').join('\n     ')}`);
  }
}

const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'harvestday-chromium-'));
let server = await serve();
const origin = `http://127.0.0.1:${server.address().port}`;
let browser = await launch(profile);
let firstSession = 0;

await testCase('the first load is at most 1.5 MB gzipped', async () => {
  let total = 0;
  for (const name of ['index.html', 'harvestday-web.js', 'harvestday.js', 'harvestday.wasm', 'harvestday.data']) {
    total += zlib.gzipSync(fs.readFileSync(path.join(siteDir, name)), { level: 9 }).length;
  }
  console.log(`     ${(total / 1e6).toFixed(2)} MB gzipped`);
  assert.ok(total <= 1.5e6, `${total} bytes`);
});

await testCase('the site loads with no console error and the menu draws', async () => {
  const { page, errors, loadMs } = await open(browser, `${origin}/?seed=3`);
  await frames(page, 10);
  const s = await state(page);
  assert.equal(s.scene, 'crop');
  assert.deepEqual(s.buttons.map((b) => b.name).sort(), ['Endless', 'Modes', 'Settings']);
  const shot = await look(page, 'menu-360x640.png');
  assert.equal(shot.width, 720, 'the screenshot is taken at pixel ratio 2');
  assert.ok(shot.colours >= 20, `the menu shows ${shot.colours} colours; a drawn garden has many`);
  assert.ok(shot.painted > 0.5, `only ${(shot.painted * 100).toFixed(0)} % of the page is drawn`);
  assert.deepEqual(errors, []);
  firstSession = s.options.session;
  console.log(`     first frame ${loadMs} ms after navigation; session ${firstSession}`);
});

await testCase('turning the phone and resizing keep every menu button on screen', async () => {
  const page = (await browser.pages())[0];
  const s = await state(page);
  // Each button's own colour, read in portrait where its place is known.
  const shot = decodePng(Buffer.from(await page.screenshot()));
  const buttons = s.buttons.map((b) => {
    const x = Math.round((b.rect.x + b.rect.w / 2) * shot.width / reference.w);
    const y = Math.round((b.rect.y + 8) * shot.height / reference.h);
    const i = (y * shot.width + x) * shot.channels;
    return { name: b.name, colour: [shot.data[i], shot.data[i + 1], shot.data[i + 2]] };
  });
  const portrait = (await colourCounts(page, buttons.map((b) => b.colour), 'buttons-portrait.png')).counts;
  for (const [w, h, file] of [[640, 360, 'landscape-640x360.png'], [412, 915, 'tall-412x915.png'], [360, 640, 'portrait-again.png']]) {
    await page.setViewport({ ...phone, width: w, height: h });
    await page.waitForFunction((w, h) => canvas.width === w * 2 && canvas.height === h * 2, { timeout: 10000, polling: 50 }, w, h);
    await frames(page, 5);
    const { counts } = await colourCounts(page, buttons.map((b) => b.colour), file);
    buttons.forEach((b, k) => assert.ok(counts[k] > portrait[k] * 0.3,
      `${b.name} at ${w}x${h}: ${counts[k]} pixels of its colour, ${portrait[k]} in portrait`));
  }
});

await testCase('a touch drag places the pair on the garden', async () => {
  const page = (await browser.pages())[0];
  const before = await until(page, handReady, 'a pair in the hand');
  // Headless Chromium lets sound start without a gesture, so only "running after the touch" is checked.
  assert.ok(await placePair(page), 'no free neighbouring fields');
  const after = await until(page, (s) => cropCount(s) >= cropCount(before) + 2, 'the pair on the board');
  assert.equal(after.flags.started, true, 'the first placement starts the day');
  await look(page, 'garden-after-drag.png');
});

await testCase("the browser's Back pauses the level and Back again resumes it", async () => {
  const page = (await browser.pages())[0];
  await page.evaluate(() => history.back());
  await until(page, (s) => s.paused, 'the level paused by Back');
  await page.evaluate(() => history.back());
  await until(page, (s) => !s.paused, 'the level resumed by Back');
});

await testCase('sound runs after the first touch and stops while the page is hidden', async () => {
  const page = (await browser.pages())[0];
  const audioState = () => page.evaluate(() => Module.SDL2?.audioContext?.state ?? 'none');
  await page.waitForFunction(() => Module.SDL2?.audioContext?.state === 'running', { timeout: 10000, polling: 50 });
  // A phone hides the page on an app switch; headless Chromium never does, so the page is told so.
  const hide = (hidden) => page.evaluate((hidden) => {
    Object.defineProperty(document, 'hidden', { value: hidden, configurable: true });
    Object.defineProperty(document, 'visibilityState', { value: hidden ? 'hidden' : 'visible', configurable: true });
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
  await hide(true);
  await page.waitForFunction(() => Module.SDL2.audioContext.state === 'suspended', { timeout: 5000, polling: 20 });
  await hide(false);
  await page.waitForFunction(() => Module.SDL2.audioContext.state === 'running', { timeout: 5000, polling: 20 });
  assert.equal(await audioState(), 'running');
});

await testCase('saving survives a browser restart with the same profile', async () => {
  let page = (await browser.pages())[0];
  await saved(page);
  await browser.close();
  browser = await launch(profile);
  ({ page } = await open(browser, `${origin}/?seed=3`));
  const s = await state(page);
  assert.equal(s.options.session, firstSession + 1, 'the second start counts on from the saved first one');
});

await testCase('a garden day played by touch to its win; a crash right after it keeps the next day', async () => {
  let page = (await browser.pages())[0];
  const start = await state(page);
  const end = await playDay(page);
  assert.equal(end.flags.success, true, `the day was lost: ${JSON.stringify(end.board.goals)}`);
  await look(page, 'day-won.png');
  await page.waitForFunction(() => Number(localStorage.getItem('persistCalls')) >= 1, { timeout: 10000, polling: 50 });
  assert.equal(await persistCalls(page), 1, 'persist() is asked once, at the first won day');
  await press(page, 'Next');
  const won = await until(page, (s) => s.options.level === start.options.level + 1, 'the next day stored');
  await saved(page);
  // The renderer dies as a killed tab does: no pagehide, no unload.
  const cdp = await page.createCDPSession();
  const gone = new Promise((resolve) => page.once('error', resolve));  // puppeteer's "Page crashed!"
  cdp.send('Page.crash').catch(() => {});  // answered never: the renderer is gone
  await gone;
  const crashed = page;
  ({ page } = await open(browser, `${origin}/?seed=3`, await browser.newPage()));
  await crashed.close();
  const next = await state(page);
  assert.equal(next.options.level, won.options.level, 'the day won before the crash is kept');
  assert.equal(next.options.bestScore, won.options.bestScore);
});

await testCase('a second tab plays without saving and says so; the first keeps saving', async () => {
  const first = (await browser.pages()).at(-1);
  const before = await state(first);
  const { page: second } = await open(browser, `${origin}/?seed=3`, await browser.newPage());
  assert.equal(await second.evaluate(() => document.body.dataset.saves), 'off');
  assert.match(await second.evaluate(() => document.getElementById('not-saved')?.textContent ?? ''), /without saving/);
  assert.equal((await state(second)).options.level, before.options.level, 'the second tab plays the saved progress');
  await saved(first);
  await second.close();
});

await testCase('offline: with the server stopped, a second visit starts and plays', async () => {
  let page = (await browser.pages()).at(-1);
  await page.evaluate(() => navigator.serviceWorker.ready.then(() => true));
  await page.waitForFunction(async () => (await caches.keys()).some((k) => k.startsWith('harvestday-')),
                             { timeout: 20000, polling: 100 });
  const port = server.address().port;
  await stop(server);
  const fresh = await fetch(`${origin}/index.html`).then(() => 'served', () => 'refused');
  assert.equal(fresh, 'refused', 'the server is really down');
  ({ page } = await open(browser, `${origin}/?seed=3`, page));
  assert.ok(await placePair(page), 'a pair placed offline');
  server = await serve(port);
});

await testCase('persist() was asked once; its refusal shows once in Settings, then what the browser keeps', async () => {
  const { page } = await open(browser, `${origin}/?seed=3`, (await browser.pages()).at(-1));
  assert.equal(await persistCalls(page), 1, 'asked once over every win, restart and reload since');
  await press(page, 'Settings');
  let s = await until(page, (s) => s.settings?.open, 'Settings open');
  const advice = s.settings.storage.replaceAll('\n', ' ');
  assert.match(advice, /Add to Home Screen/);
  assert.match(advice, /export your progress/);
  await press(page, 'SettingsClose');
  await press(page, 'Settings');
  s = await until(page, (s) => s.settings?.open, 'Settings open again');
  assert.equal(s.settings.storage.replaceAll('\n', ' '), 'Storage: the browser may clear it when short of room');
  await press(page, 'SettingsClose');
});

await testCase('with Sound switched off in Settings by touch, the page sends only silence', async () => {
  const { page } = await open(browser, `${origin}/?seed=3`, (await browser.pages()).at(-1));
  await page.waitForFunction(() => Module.SDL2?.audioContext?.state === 'running', { timeout: 10000, polling: 50 });
  assert.equal((await state(page)).options.sound, true);
  // The music is heard first, so the tap really listens to the game.
  const on = await loudest(page, 60);
  assert.ok(on > 0.001, `with Sound on the loudest sample is ${on}`);
  await press(page, 'Settings');
  await press(page, 'SettingsSound');
  await until(page, (s) => s.options.sound === false, 'the Sound switch off');
  await frames(page, 10);  // the output queue drains
  const off = await loudest(page, 120);
  assert.equal(off, 0, `with Sound off the loudest sample is ${off}`);
  await press(page, 'SettingsClose');
  console.log(`     loudest sample ${on.toFixed(3)} with Sound on, ${off} with it off`);
});

await testCase('an exported download imports into the desktop build, and a desktop export imports here', async () => {
  const { page } = await open(browser, `${origin}/?seed=3`, (await browser.pages()).at(-1));
  assert.ok(fs.existsSync(desktop), `the desktop build is needed at ${desktop}`);
  const work = fs.mkdtempSync(path.join(os.tmpdir(), 'harvestday-progress-'));
  const cdp = await browser.target().createCDPSession();
  await cdp.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: work, eventsEnabled: true });
  const here = await state(page);
  await press(page, 'Settings');
  await press(page, 'SettingsExport');
  const deadline = Date.now() + 10000;
  let file;
  while (!(file = fs.readdirSync(work).find((n) => /^harvestday-progress-.*\.json$/.test(n))) && Date.now() < deadline) {
    await frames(page, 2);
  }
  assert.ok(file, `no download in ${fs.readdirSync(work)}`);
  const run = (args, input = '') => execFileSync(desktop, args, { input, encoding: 'utf8', stdio: 'pipe' });
  assert.match(run(['--data-dir', path.join(work, 'desk'), '--import-progress', path.join(work, file)]), /^harvestday: imported /);
  const started = JSON.parse(run(['--headless', '--automation', '--data-dir', path.join(work, 'desk')], 'state\nquit\n').split('\n')[0]);
  assert.equal(started.options.level, here.options.level, 'the desktop starts on the browser\'s day');
  assert.equal(started.options.bestScore, here.options.bestScore);

  // The reverse: a desktop player on day 10.
  run(['--headless', '--seconds', '0.1', '--level', '9', '--data-dir', path.join(work, 'other')]);
  run(['--data-dir', path.join(work, 'other'), '--export-progress', path.join(work, 'other.json')]);
  const [chooser] = await Promise.all([page.waitForFileChooser({ timeout: 10000 }), press(page, 'SettingsImport')]);
  await chooser.accept([path.join(work, 'other.json')]);
  const s = await until(page, (s) => s.options.level === 9 && s.settings?.note.replaceAll('\n', '') === 'Progress imported from other.json.', 'the import');
  assert.equal(s.settings.open, true);
  await look(page, 'settings-imported.png');
  await saved(page);
  await press(page, 'SettingsClose');
  await cdp.detach();
  fs.rmSync(work, { recursive: true, force: true });
});

await testCase('the path puzzle\'s first level, reached through the modes by touch, is solved by taps', async () => {
  const { page } = await open(browser, `${origin}/?seed=3`, (await browser.pages()).at(-1));
  // Each block's designed cell, from the level file the site packs.
  const level = JSON.parse(fs.readFileSync(new URL('../../assets/pathpuzzle/simple.json', import.meta.url)));
  const cell = (p) => `${p[0]},${p[2]}`;
  const home = new Map(level.blocks.map((b) => [b.name, cell(b.position)]));
  await press(page, 'Modes');
  await press(page, 'pathpuzzle');
  await press(page, 'simple');
  let s = await until(page, (s) => s.scene === 'simple' && s.path?.state === 'Waiting', 'the level "simple"');
  assert.equal(s.path.blocks.length, home.size);
  await press(page, 'Play');
  s = await until(page, (s) => s.path.state === 'Idle' && !s.path.busy, 'the mixed blocks ready');
  const par = s.path.par;
  assert.ok(par >= 1, 'the mix is a swap or more from solved');
  let swaps = 0;
  for (; swaps < 8 && s.path.state === 'Idle'; swaps++) {
    // Tap the block on the first wrong cell, then the block that belongs there.
    const wrong = s.path.blocks.find((b) => home.get(b.name) !== cell(b.rest));
    assert.ok(wrong, 'every block home but the level not solved');
    const owner = s.path.blocks.find((b) => home.get(b.name) === cell(wrong.rest));
    await tap(page, wrong.x, wrong.y);
    await until(page, (s) => s.path.state === 'OnePicked' && s.path.blocks.find((b) => b.name === wrong.name).picked,
                `${wrong.name} picked`);
    await tap(page, owner.x, owner.y);
    s = await until(page, (s) => (s.path.state === 'Idle' && !s.path.busy) || ['Solved', 'Ended'].includes(s.path.state),
                    `${wrong.name} and ${owner.name} swapped`);
  }
  assert.ok(['Solved', 'Ended'].includes(s.path.state), `after ${swaps} swaps the level is ${s.path.state}`);
  assert.equal(s.path.moves, swaps);
  assert.ok(swaps >= par, `${swaps} swaps beat the fewest possible, ${par}`);
  s = await until(page, (s) => s.path.state === 'Ended' && s.flags.success, 'the level\'s end');
  await look(page, 'path-simple-solved.png');
  console.log(`     solved in ${swaps} swaps, par ${par}, ${s.path.stars} stars`);
});

await browser.close();
await stop(server);
fs.rmSync(profile, { recursive: true, force: true });
const failed = results.filter((r) => !r.ok);
console.log(`${results.length - failed.length}/${results.length} browser cases passed`);
process.exit(failed.length ? 1 : 0);
