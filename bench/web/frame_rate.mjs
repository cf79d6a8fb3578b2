// Frame rate of the browser build in Debian's headless Chromium (WebGL 2 on
// SwiftShader, a phone of 360 x 640 at pixel ratio 2), from the page's own
// animation-frame timings: the menu's garden and the endless garden.
// Usage (after scripts/build-web.sh and the npm install of scripts/test-web.sh):
//   node bench/web/frame_rate.mjs build-web/site
// Compare with build/bench/bench_CropSceneFrameBench on the same machine.
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import { createRequire } from 'node:module';

const require = createRequire(path.resolve('tests/web/package.json'));
const puppeteer = require('puppeteer-core');
const siteDir = path.resolve(process.argv[2] ?? 'build-web/site');
const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm' };
const server = http.createServer((req, res) => {
  const name = new URL(req.url, 'http://x').pathname.slice(1) || 'index.html';
  const file = path.join(siteDir, name);
  if (!file.startsWith(siteDir) || !fs.existsSync(file)) return res.writeHead(404).end();
  res.writeHead(200, { 'Content-Type': types[path.extname(file)] ?? 'application/octet-stream' });
  fs.createReadStream(file).pipe(res);
});
await new Promise((r) => server.listen(0, '127.0.0.1', r));
const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'harvestday-bench-'));
const args = ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--no-first-run', '--disable-background-networking',
              '--disable-component-update', '--disable-sync', '--disable-quic'];
if (process.getuid?.() === 0) args.push('--no-sandbox');
const browser = await puppeteer.launch({ executablePath: '/usr/bin/chromium', headless: true, userDataDir: profile, args,
  defaultViewport: { width: 360, height: 640, deviceScaleFactor: 2, isMobile: true, hasTouch: true } });
const page = await browser.newPage();
for (const [what, query] of [['menu garden (3 x 3)', '?seed=3'], ['endless garden (5 x 5)', '?seed=3&endless']]) {
  await page.goto(`http://127.0.0.1:${server.address().port}/${query}`);
  await page.waitForFunction(() => !document.getElementById('status'), { timeout: 60000 });
  const ms = await page.evaluate(() => new Promise((resolve) => {
    const times = [];
    const tick = (t) => { times.push(t); if (times.length < 361) requestAnimationFrame(tick); else resolve(times); };
    requestAnimationFrame(tick);
  }));
  const gaps = ms.slice(61).map((t, i) => t - ms[60 + i]).sort((a, b) => a - b);  // the first second warms up
  const median = gaps[gaps.length >> 1], worst = gaps.at(-1);
  console.log(`${what}: median frame ${median.toFixed(1)} ms (${(1000 / median).toFixed(0)} fps), ` +
              `worst ${worst.toFixed(1)} ms, over ${gaps.length} frames`);
}
await browser.close();
server.close();
fs.rmSync(profile, { recursive: true, force: true });
