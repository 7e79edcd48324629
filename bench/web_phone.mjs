// The page's figures on phones, in Debian's headless Chromium with its CPU
// throttling and network emulation (median of the fresh loads):
//   - a mid phone (CPU x4, 9 Mbit/s, 60 ms) and a low-end one (CPU x6,
//     1.6 Mbit/s, 150 ms): from navigation to the title picture drawn (the
//     moment the tutor first waits for a key, its title on the canvas);
//   - a second visit, with the service worker in charge, at CPU x4 on the
//     mid phone's network: the same time, and the bytes the server sent;
//   - the site gzip'd, as the server sends it;
//   - wake-ups a second at rest (the page's timers that fire) on the title,
//     the main menu and a quiz's score window;
//   - on phones upright and on their side (393 x 851, 360 x 640), the
//     smallest character cell the learner reads on each screen (the main
//     menu, a question's answer line, its result line, the Plotting Options
//     form, the F1 list, the score window), in CSS pixels, as the page renders
//     it: the page text where the page shows the program's lines as text,
//     else the picture's cell (16 pixels of the text screen, 8 of the chart's
//     font) at the size the canvas is shown; and the menu's row spacing.
// It prints figures and judges nothing.
//
//   node bench/web_phone.mjs --site build-web/site [--runs N]
import {readdirSync, readFileSync, statSync} from 'node:fs';
import {join} from 'node:path';
import {parseArgs} from 'node:util';
import {gzipSync} from 'node:zlib';

import {launchChromium} from '../tests/web/chromium.mjs';
import {startSiteServer} from '../web/serve.mjs';

const {values: options} = parseArgs({
  options: {site: {type: 'string'}, runs: {type: 'string', default: '5'},
            'reading-only': {type: 'boolean', default: false},
            shots: {type: 'string'}},
});
if (!options.site) {
  console.error('usage: node bench/web_phone.mjs --site SITE-FOLDER [--runs N]');
  process.exit(2);
}
const runs = Number(options.runs);
const kRestSeconds = 10;
const kPhone = {width: 393, height: 851, deviceScaleFactor: 2.75, isMobile: true, hasTouch: true};
const kMbit = 1000 * 1000 / 8;
const kProfiles = [
  {name: 'mid phone (CPU x4, 9 Mbit/s, 60 ms)', cpu: 4, bytesPerSecond: 9 * kMbit, latency: 60},
  {name: 'low-end phone (CPU x6, 1.6 Mbit/s, 150 ms)', cpu: 6, bytesPerSecond: 1.6 * kMbit,
   latency: 150},
];

const pause = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const range = (values, unit = 'ms', digits = 0) =>
  `median ${median(values).toFixed(digits)} ${unit} (min ${Math.min(...values).toFixed(digits)}, ` +
  `max ${Math.max(...values).toFixed(digits)}, ${values.length} runs)`;

// The page's timers that fire, counted; and the moment the title is drawn:
// the first frame after which the tutor waits (the hint shows; the older page
// shows its hint from the start, so there the last frame before a pause).
function instrument() {
  window.zenTimers = 0;
  const setTimer = window.setTimeout;
  window.setTimeout = function(callback, ...rest) {
    return setTimer.call(this, function(...args) {
      ++window.zenTimers;
      return callback.apply(this, args);
    }, ...rest);
  };
  window.zenFrames = [];
  const put = CanvasRenderingContext2D.prototype.putImageData;
  CanvasRenderingContext2D.prototype.putImageData = function(...args) {
    const result = put.apply(this, args);
    window.zenFrames.push(performance.now());
    return result;
  };
}

async function phonePage(context, profile) {
  const page = await context.newPage();
  await page.setViewport(kPhone);
  await page.evaluateOnNewDocument(instrument);
  const cdp = await page.createCDPSession();
  await cdp.send('Network.enable');
  await cdp.send('Network.emulateNetworkConditions', {
    offline: false, latency: profile.latency, downloadThroughput: profile.bytesPerSecond,
    uploadThroughput: profile.bytesPerSecond});
  await page.emulateCPUThrottling(profile.cpu);
  return page;
}

// Milliseconds from navigation to the title drawn: the last frame before
// the page has drawn nothing for a second.
async function loadToTitle(page, url) {
  await page.goto(url);
  await page.waitForFunction(() => window.zenFrames.length > 0, {timeout: 60000});
  for (;;) {
    const [count, last] = await page.evaluate(() => [window.zenFrames.length,
                                                     window.zenFrames.at(-1)]);
    await pause(1000);
    if (await page.evaluate(() => window.zenFrames.length) === count) {
      return last;
    }
  }
}

async function wakeUpsAtRest(page) {
  const before = await page.evaluate(() => window.zenTimers);
  await pause(kRestSeconds * 1000);
  return (await page.evaluate(() => window.zenTimers) - before) / kRestSeconds;
}


// --- what the learner reads -------------------------------------------------

const kReadingPhones = [
  {name: '393 x 851 upright', width: 393, height: 851, deviceScaleFactor: 2.75},
  {name: '393 x 851 on its side', width: 851, height: 393, deviceScaleFactor: 2.75},
  {name: '360 x 640 upright', width: 360, height: 640, deviceScaleFactor: 2},
  {name: '360 x 640 on its side', width: 640, height: 360, deviceScaleFactor: 2},
];

// The smallest cell the learner reads now, in CSS pixels: the page's copy of
// the program's lines where it shows one (the reading view), else the
// picture's cell at the canvas's size, or part of the picture magnified.
function readingCell() {
  const lines = document.getElementById('lines');
  if (lines && lines.offsetParent !== null && lines.textContent.trim() !== '') {
    let smallest = Infinity;
    for (const line of lines.children) {
      if (line.textContent.trim() !== '') {
        smallest = Math.min(smallest, parseFloat(getComputedStyle(line).lineHeight));
      }
    }
    return {cell: smallest, rows: null, from: 'page text'};
  }
  const canvas = document.getElementById('screen');
  const scale = canvas.getBoundingClientRect().height / canvas.height;
  const glyph = canvas.width === 720 ? 16 : 8;
  return {cell: glyph * scale, rows: canvas.width === 720 ? 16 * scale : null, from: 'picture'};
}

async function readingFigures(browser, url) {
  const screens = ['main menu', 'question', 'result', 'F1 list', 'score', 'form'];
  const table = [];
  for (const phone of kReadingPhones) {
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    await page.setViewport({...phone, isMobile: true, hasTouch: true});
    await page.goto(url + '?seed=7');
    await page.waitForFunction(() => window.zenFrames?.length > 0 ||
                               document.getElementById('hint')?.hidden === false,
                               {timeout: 60000}).catch(() => {});
    await pause(1500);
    const seen = {};
    const at = async (name) => {
      await pause(700);
      seen[name] = await page.evaluate(readingCell);
      if (options.shots) {
        const tag = `${phone.width}x${phone.height}-${name.replace(/ /g, '-')}`;
        await page.screenshot({path: join(options.shots, `phone-${tag}.png`)});
      }
    };
    const key = (k) => page.keyboard.press(k);
    await key('Enter');
    await at('main menu');
    await key('1');
    await pause(800);
    await page.keyboard.type('de');  // the first question (seed 7) is Del
    await at('question');
    await key('F1');
    await at('F1 list');
    await key('Escape');
    await pause(500);
    await page.keyboard.type('l');
    await key('Enter');
    await at('result');
    await key('Escape');
    await at('score');
    await key('Escape');
    await pause(500);
    await key('5');
    await pause(500);
    await key('3');
    await at('form');
    await context.close();
    table.push({phone: phone.name, seen});
  }
  for (const {phone, seen} of table) {
    const cells = screens.map((s) => `${s} ${seen[s].cell.toFixed(1)}` +
                               (seen[s].from === 'page text' ? ' (page text)' : ''));
    console.log(`${phone}: smallest cell read (CSS px): ${cells.join(', ')}; ` +
                `menu rows ${seen['main menu'].rows?.toFixed(1) ?? '-'} px apart`);
  }
}

const site = await startSiteServer(options.site);
const browser = await launchChromium();
try {
  console.log(`Phone benchmark: ${options.site}, headless ${await browser.version()}`);
  await readingFigures(browser, site.url);
  if (!options['reading-only']) {
    await loadFigures();
  }
} finally {
  await browser.close();
  await site.close();
}

async function loadFigures() {
  for (const profile of kProfiles) {
    const loads = [];
    const bytes = [];
    for (let i = 0; i < runs; ++i) {
      const context = await browser.createBrowserContext();
      const page = await phonePage(context, profile);
      const sent = site.bytesSent();
      loads.push(await loadToTitle(page, site.url));
      bytes.push((site.bytesSent() - sent) / 1024);
      await context.close();
    }
    console.log(`${profile.name}: navigation to the title drawn ${range(loads)}; ` +
                `first visit ${range(bytes, 'KiB')}`);
  }

  // The second visit: the same profile, its service worker in charge.
  const visits = [];
  const visitBytes = [];
  let controlled = 0;
  for (let i = 0; i < runs; ++i) {
    const context = await browser.createBrowserContext();
    const first = await phonePage(context, kProfiles[0]);
    await loadToTitle(first, site.url);
    const hasWorker = await first.evaluate(() => 'serviceWorker' in navigator &&
        navigator.serviceWorker.getRegistrations().then((r) => r.length > 0));
    if (hasWorker) {
      await first.waitForFunction(() => navigator.serviceWorker.controller !== null,
                                  {timeout: 60000});
      // The worker's own copies are made: wait until it is active and idle.
      await first.evaluate(() => navigator.serviceWorker.ready);
      await pause(2000);
    }
    await first.close();
    const page = await phonePage(context, kProfiles[0]);
    const sent = site.bytesSent();
    visits.push(await loadToTitle(page, site.url));
    visitBytes.push((site.bytesSent() - sent) / 1024);
    controlled += await page.evaluate(() => navigator.serviceWorker?.controller ? 1 : 0);
    await context.close();
  }
  console.log(`second visit at CPU x4 (${controlled} of ${runs} from the service worker): ` +
              `navigation to the title drawn ${range(visits)}; sent ${range(visitBytes, 'KiB', 2)}`);

  // At rest, unthrottled.
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport(kPhone);
  await page.evaluateOnNewDocument(instrument);
  await page.goto(site.url + '?seed=7&arg=q');
  await page.waitForFunction(() => window.zenFrames.length > 0);
  await pause(1500);
  const rest = [];
  rest.push(`the title ${(await wakeUpsAtRest(page)).toFixed(1)}`);
  await page.keyboard.press('Enter');
  await pause(1500);
  rest.push(`the main menu ${(await wakeUpsAtRest(page)).toFixed(1)}`);
  await page.keyboard.press('1');
  await pause(2000);
  rest.push(`a question's answer line ${(await wakeUpsAtRest(page)).toFixed(1)}`);
  await page.keyboard.press('Escape');  // judged wrong
  await pause(1000);
  await page.keyboard.press('Escape');  // the score window
  await pause(1500);
  rest.push(`the score window ${(await wakeUpsAtRest(page)).toFixed(1)}`);
  console.log(`wake-ups a second at rest over ${kRestSeconds} s: ${rest.join(', ')}`);
  await context.close();
}

// The site gzip'd: the files the page loads, and every file (the icons too).
const kPageFiles = /^(index\.html|page\.(js|css)|progress\.js|zenthora\.(js|wasm|data))$/;
const sizes = {page: 0, all: 0};
for (const name of readdirSync(options.site)) {
  if (/\.(gz|br)$/.test(name) || !statSync(join(options.site, name)).isFile()) {
    continue;
  }
  const packed = gzipSync(readFileSync(join(options.site, name)), {level: 9}).length;
  sizes.all += packed;
  sizes.page += kPageFiles.test(name) ? packed : 0;
}
console.log(`the site gzip'd: the page's files ${(sizes.page / 1024).toFixed(1)} KiB, ` +
            `every file ${(sizes.all / 1024).toFixed(1)} KiB`);
