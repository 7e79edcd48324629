// Debian's Chromium, headless, driven by puppeteer-core (which downloads no
// browser). The browser is the one named by ZEN_CHROMIUM, else the first of
// chromium, chromium-browser or google-chrome on PATH. Each launch has a
// profile folder of its own, removed when the browser closes.
import {accessSync, constants, mkdtempSync, rmSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {delimiter, join} from 'node:path';
import puppeteer from 'puppeteer-core';

export function findChromium() {
  if (process.env.ZEN_CHROMIUM) {
    return process.env.ZEN_CHROMIUM;
  }
  for (const dir of (process.env.PATH || '').split(delimiter)) {
    for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
      try {
        accessSync(join(dir, name), constants.X_OK);
        return join(dir, name);
      } catch {
        // not here
      }
    }
  }
  throw new Error('no Chromium found: install Debian\'s chromium or set ZEN_CHROMIUM');
}

export async function launchChromium() {
  const profile = mkdtempSync(join(tmpdir(), 'zenthora-chromium-'));
  const args = [
    '--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
    '--disable-background-networking', '--disable-component-update', '--disable-sync',
    `--user-data-dir=${profile}`, '--autoplay-policy=user-gesture-required',
  ];
  // Chromium's sandbox cannot start as root; users' browsers keep it.
  if (process.getuid?.() === 0) {
    args.push('--no-sandbox');
  }
  const browser = await puppeteer.launch({
    executablePath: findChromium(),
    headless: true,
    args,
    defaultViewport: {width: 1024, height: 800},
  });
  const close = browser.close.bind(browser);
  browser.close = async () => {
    try {
      await close();
    } finally {
      rmSync(profile, {recursive: true, force: true});
    }
  };
  return browser;
}
