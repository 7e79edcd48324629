// Lighthouse's figures for the page, as a phone sees it: its default mobile
// run (simulated slow 4G, CPU x4) in Debian's headless Chromium, started as
// the page's tests start it, against the server make web-serve runs. It
// prints each run's four category scores, time to interactive, the largest
// contentful paint and its element, the audits that did not pass, and the
// median of the runs; it judges nothing.
//
// Lighthouse is pinned in package.json beside this file, installed by
// make bench-web alone (npm ci --ignore-scripts: nothing is downloaded).
//
//   node bench/web/lighthouse.mjs --site build-web/site [--runs N]
import lighthouse from 'lighthouse';
import {parseArgs} from 'node:util';

import {launchChromium} from '../../tests/web/chromium.mjs';
import {startSiteServer} from '../../web/serve.mjs';

const {values: options} = parseArgs({
  options: {site: {type: 'string'}, runs: {type: 'string', default: '3'}},
});
if (!options.site) {
  console.error('usage: node bench/web/lighthouse.mjs --site SITE-FOLDER [--runs N]');
  process.exit(2);
}
const runs = Number(options.runs);
const kCategories = ['performance', 'accessibility', 'best-practices', 'seo'];
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

const site = await startSiteServer(options.site);
const browser = await launchChromium();
const results = [];
try {
  const port = Number(new URL(browser.wsEndpoint()).port);
  console.log(`Lighthouse ${(await import('lighthouse/package.json', {with: {type: 'json'}}))
                  .default.version}: ${options.site}, headless ${await browser.version()}`);
  for (let i = 0; i < runs; ++i) {
    const {lhr} = await lighthouse(site.url, {port, output: 'json', logLevel: 'error'});
    const scores = Object.fromEntries(
        kCategories.map((name) => [name, Math.round(lhr.categories[name].score * 100)]));
    const tti = lhr.audits.interactive.numericValue;
    const lcp = lhr.audits['largest-contentful-paint'].numericValue;
    const lcpItem = lhr.audits['largest-contentful-paint-element']?.details?.items?.[0];
    const lcpNode = lcpItem?.items?.[0]?.node ?? lcpItem?.node;
    const failing = Object.values(lhr.audits)
        .filter((audit) => audit.score !== null && audit.score < 1 &&
                audit.scoreDisplayMode !== 'informative' &&
                audit.scoreDisplayMode !== 'manual')
        .map((audit) => `${audit.id} (${audit.displayValue || audit.score})`);
    results.push({scores, tti, lcp});
    console.log(`run ${i + 1}: ${kCategories.map((name) => `${name} ${scores[name]}`).join(', ')}; ` +
                `time to interactive ${(tti / 1000).toFixed(2)} s, ` +
                `largest contentful paint ${(lcp / 1000).toFixed(2)} s ` +
                `(${lcpNode?.snippet ?? 'no element'}); ` +
                `FCP ${(lhr.audits['first-contentful-paint'].numericValue / 1000).toFixed(2)} s, ` +
                `TBT ${lhr.audits['total-blocking-time'].numericValue.toFixed(0)} ms; ` +
                `audits not passed: ${failing.join(', ') || 'none'}`);
  }
} finally {
  await browser.close();
  await site.close();
}
console.log(`median of ${runs}: ` +
            `${kCategories.map((name) => `${name} ${median(results.map((r) => r.scores[name]))}`)
                .join(', ')}; ` +
            `time to interactive ${(median(results.map((r) => r.tti)) / 1000).toFixed(2)} s, ` +
            `largest contentful paint ${(median(results.map((r) => r.lcp)) / 1000).toFixed(2)} s`);
