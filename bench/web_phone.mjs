// The page's figures on phones, in Debian's headless Chromium with its CPU
// throttling and network emulation (median of the fresh loads):
//   - a mid phone (CPU x4, 9 Mbit/s, 60 ms) and a low-end one (CPU x6,
//     1.6 Mbit/s, 150 ms): from navigation to the title picture drawn (the
//     moment the tutor first waits for a key, its title on the canvas);
//   - a second visit, with the service worker in charge, at CPU x4 on the
//     mid phone's network: the same time, and the bytes the server sent;
//   - the site gzip'd, as the server sends it;
//   - wake-ups a second at rest (the page's timers that fire) on the title,
//     the main menu and a quiz's score window.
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
  options: {site: {type: 'string'}, runs: {type: 'string', default: '5'}},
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

const site = await startSiteServer(options.site);
const browser = await launchChromium();
try {
  console.log(`Phone benchmark: ${options.site}, headless ${await browser.version()}`);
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
} finally {
  await browser.close();
  await site.close();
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
