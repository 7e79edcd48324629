// The web page's figures, in Debian's headless Chromium on 127.0.0.1:
//   - from navigation to the title picture on the canvas,
//   - from a key press to the changed frame on the canvas (the main menu's
//     highlight moving; a quiz chart after Enter),
//   - the site's size, gzip'd,
//   - the page's CPU at rest at the main menu over 10 s.
// Times come from the page's own clock: the key event's time stamp and the
// moment the backend puts its pixels on the canvas (seen through a wrapper
// of putImageData that this benchmark installs). It prints figures and
// judges nothing.
//
//   node bench/web_page.mjs --site build-web/site [--runs N]
import {execFileSync} from 'node:child_process';
import {readdirSync, readFileSync} from 'node:fs';
import {join} from 'node:path';
import {parseArgs} from 'node:util';
import {gzipSync} from 'node:zlib';

import {launchChromium} from '../tests/web/chromium.mjs';
import {startSiteServer} from '../web/serve.mjs';

const {values: options} = parseArgs({
  options: {site: {type: 'string'}, runs: {type: 'string', default: '10'}},
});
if (!options.site) {
  console.error('usage: node bench/web_page.mjs --site SITE-FOLDER [--runs N]');
  process.exit(2);
}
const runs = Number(options.runs);
const kRestSeconds = 10;

function summary(values, unit = 'ms', digits = 1) {
  const sorted = [...values].sort((a, b) => a - b);
  const median = sorted[Math.floor(sorted.length / 2)];
  const f = (v) => v.toFixed(digits);
  return `median ${f(median)} ${unit}, min ${f(sorted[0])}, max ${f(sorted[sorted.length - 1])} ` +
      `(${values.length} runs)`;
}

async function instrumentedPage(context) {
  const page = await context.newPage();
  await page.evaluateOnNewDocument(() => {
    window.zenFrames = [];
    window.zenKeys = [];
    const put = CanvasRenderingContext2D.prototype.putImageData;
    CanvasRenderingContext2D.prototype.putImageData = function(...args) {
      const result = put.apply(this, args);
      window.zenFrames.push(performance.now());
      return result;
    };
    window.addEventListener('keydown', (e) => window.zenKeys.push(e.timeStamp), true);
  });
  return page;
}

const frameCount = (page) => page.evaluate(() => window.zenFrames.length);

async function waitForFrames(page, count) {
  await page.waitForFunction((n) => window.zenFrames.length >= n, {polling: 5, timeout: 15000},
                             count);
}

// Presses key and returns the milliseconds from its event to the first
// frame that follows it.
async function keyToFrame(page, key) {
  const frames = await frameCount(page);
  await page.keyboard.press(key);
  await waitForFrames(page, frames + 1);
  return page.evaluate((n) => window.zenFrames[n] - window.zenKeys[window.zenKeys.length - 1],
                       frames);
}

const pause = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// CPU seconds of the browser and every process it started, from /proc, in
// all and of its renderers (the processes that run pages).
function browserCpuSeconds(rootPid) {
  const ticks = Number(execFileSync('getconf', ['CLK_TCK']).toString());
  const stats = new Map();
  for (const name of readdirSync('/proc')) {
    if (!/^\d+$/.test(name)) {
      continue;
    }
    try {
      const stat = readFileSync(`/proc/${name}/stat`, 'utf8');
      const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      const renderer = readFileSync(`/proc/${name}/cmdline`, 'utf8').includes('--type=renderer');
      stats.set(Number(name),
                {ppid: Number(fields[1]), cpu: Number(fields[11]) + Number(fields[12]), renderer});
    } catch {
      // the process has gone
    }
  }
  let total = 0;
  let renderers = 0;
  for (const [pid, s] of stats) {
    for (let p = pid; p; p = stats.get(p)?.ppid) {
      if (p === rootPid) {
        total += s.cpu;
        renderers += s.renderer ? s.cpu : 0;
        break;
      }
    }
  }
  return {total: total / ticks, renderers: renderers / ticks};
}

const site = await startSiteServer(options.site);
const browser = await launchChromium();
try {
  console.log(`Web page benchmark: ${options.site} on ${site.url}, headless ${await browser.version()}`);

  // --- load ------------------------------------------------------------------
  const loads = [];
  for (let i = 0; i < runs; ++i) {
    const context = await browser.createBrowserContext();
    const page = await instrumentedPage(context);
    await page.goto(site.url);
    await waitForFrames(page, 1);
    loads.push(await page.evaluate(() => window.zenFrames[0]));
    await context.close();
  }
  console.log(`navigation to the title picture drawn: ${summary(loads)}`);

  // --- key to frame ----------------------------------------------------------
  const context = await browser.createBrowserContext();
  const page = await instrumentedPage(context);
  await page.goto(site.url + '?seed=1&arg=q');
  await waitForFrames(page, 1);
  await keyToFrame(page, 'Enter');  // to the main menu
  await pause(300);
  const highlight = [];
  for (let i = 0; i < runs * 2; ++i) {
    highlight.push(await keyToFrame(page, 'ArrowDown'));
    await pause(60);
  }
  console.log(`key to frame, the main menu's highlight (Down): ${summary(highlight, 'ms', 2)}`);
  await page.keyboard.press('Home');  // Constellation Quiz, wherever the highlight is
  await pause(100);
  const firstChart = await keyToFrame(page, '1');  // text mode to the first chart
  const charts = [];
  for (let i = 0; i < runs; ++i) {
    await pause(100);
    await keyToFrame(page, 'Enter');  // an empty answer: judged wrong
    await pause(100);
    charts.push(await keyToFrame(page, 'Enter'));  // the next question's chart
  }
  console.log(`key to frame, the first quiz chart from the main menu (1): ${firstChart.toFixed(1)} ms`);
  console.log(`key to frame, the next quiz chart after Enter: ${summary(charts)}`);

  // --- at rest ---------------------------------------------------------------
  await page.keyboard.press('Escape');  // the question's answer, judged wrong
  await pause(300);
  await page.keyboard.press('Escape');  // the end of the run: the score window
  await pause(300);
  await page.keyboard.press('Enter');  // back to the main menu
  await pause(1000);
  // The page's main thread (Chromium's own count of its tasks) and every
  // process of the browser, over kRestSeconds.
  const pid = browser.process().pid;
  async function rest(restingPage) {
    const cdp = await restingPage.createCDPSession();
    await cdp.send('Performance.enable');
    const taskSeconds = async () => (await cdp.send('Performance.getMetrics')).metrics
        .find((m) => m.name === 'TaskDuration').value;
    const tasks = await taskSeconds();
    const cpu = browserCpuSeconds(pid);
    const start = performance.now();
    await pause(kRestSeconds * 1000);
    const seconds = (performance.now() - start) / 1000;
    const pageShare = (await taskSeconds() - tasks) / seconds * 100;
    const after = browserCpuSeconds(pid);
    const share = (key) => ((after[key] - cpu[key]) / seconds * 100).toFixed(1);
    await cdp.detach();
    return `${seconds.toFixed(1)} s: the page's main thread ${pageShare.toFixed(2)} % of a ` +
        `core; processes (1/100 s resolution): the renderers ${share('renderers')} %, all of ` +
        `the browser's ${share('total')} %`;
  }
  for (let i = 0; i < 3; ++i) {
    const frames = await frameCount(page);
    const figures = await rest(page);
    console.log(`at rest at the main menu, ${figures}, ` +
        `${await frameCount(page) - frames} frames drawn`);
  }
  await context.close();
  // For comparison: the same browser with an empty page.
  const blankContext = await browser.createBrowserContext();
  const blank = await blankContext.newPage();
  await blank.goto('about:blank');
  await pause(1000);
  console.log(`an empty page for comparison, ${await rest(blank)}`);
  await blankContext.close();
} finally {
  await browser.close();
  await site.close();
}

// --- size ------------------------------------------------------------------------
let total = 0;
const sizes = [];
for (const name of ['zenthora.wasm', 'zenthora.js', 'zenthora.data', 'index.html']) {
  const bytes = readFileSync(join(options.site, name));
  const packed = gzipSync(bytes, {level: 9}).length;
  if (name !== 'index.html') {
    total += packed;
  }
  sizes.push(`${name} ${bytes.length} B (${packed} gzip'd)`);
}
console.log(`site: ${sizes.join(', ')}`);
console.log(`wasm + js + data gzip'd: ${total} B (${(total / 1024).toFixed(1)} KiB)`);
