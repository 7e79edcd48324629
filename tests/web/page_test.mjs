// The tutor's page in headless Chromium, screen for screen against
// zenthora-script: each test runs a script natively (zenthora-script with
// the same seed and parameter) and the same keys in the page, and at each
// snap the canvas must come to hold exactly the native snapshot's pixels.
// The blinking cursors are no exception: the comparison waits for the phase
// in which the page shows what the snapshot shows.
//
//   node tests/web/page_test.mjs --site SITE --script-bin ZENTHORA-SCRIPT
//                                --data DATA-FOLDER --out OUTPUT-FOLDER [--case NAME]
//   node tests/web/page_test.mjs --list
//
// --list prints the name of every case, one a line after "case: ", and runs
// none; --case runs the case of that name alone. ctest runs each case as an
// entry of its own (tests/web/page_cases.cmake).
import assert from 'node:assert/strict';
import {execFileSync} from 'node:child_process';
import {cpSync, mkdirSync, readFileSync, rmSync, writeFileSync} from 'node:fs';
import {dirname, join} from 'node:path';
import {after, test as nodeTest} from 'node:test';
import {fileURLToPath, pathToFileURL} from 'node:url';
import {parseArgs} from 'node:util';

import {startSiteServer} from '../../web/serve.mjs';
import {launchChromium} from './chromium.mjs';
import {readIndexedPng} from './png.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const e2eScripts = join(here, '..', 'e2e', 'scripts');
const {values: options} = parseArgs({
  options: {
    'site': {type: 'string'},
    'script-bin': {type: 'string'},
    'data': {type: 'string'},
    'out': {type: 'string'},
    'list': {type: 'boolean'},
    'case': {type: 'string'},
  },
});
for (const name of options.list ? [] : ['site', 'script-bin', 'data', 'out']) {
  if (!options[name]) {
    throw new Error(`--${name} is missing`);
  }
}
let caseFound = false;
// A --case that names no case fails, rather than running nothing.
process.on('exit', () => {
  if (options.case !== undefined && !caseFound) {
    console.error(`no case is named ${options.case}`);
    process.exitCode = 1;
  }
});

// A case of the page's test: listed with --list, run alone with --case.
function test(name, body) {
  if (options.list) {
    console.log(`case: ${name}`);
  } else if (options.case === undefined || options.case === name) {
    caseFound = true;
    nodeTest(name, async (t) => {
      await startOnce();
      return body(t);
    });
  }
}
const kEnded = (code) => `The program has ended (exit code ${code}).`;
const kScreenTimeoutMs = 15000;
// A press comes as a person's does, a moment after the screen it is aimed at
// appeared: the tutor takes no press (click or tap) made within the
// double-click time (500 ms) of a new screen.
const kAfterNewScreenMs = 600;
const pause = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

let browser;
let site;
// How the test's server damages the site: name -> (bytes) -> bytes or null.
let damage = new Map();

// The site's server and the browser, started for the first case that runs.
let started = null;
function startOnce() {
  started ??= (async () => {
    rmSync(options.out, {recursive: true, force: true});
    mkdirSync(options.out, {recursive: true});
    site = await startSiteServer(options.site, (name, bytes) =>
      damage.has(name) ? damage.get(name)(bytes) : bytes);
    browser = await launchChromium();
  })();
  return started;
}

after(async () => {
  await browser?.close();
  await site?.close();
});

// --- the native side ------------------------------------------------------------

// zenthora-script on a data folder; its messages (the file errors it reports)
// only show when it fails.
function zenthoraScript(args) {
  execFileSync(options['script-bin'], args, {stdio: 'pipe'});
}

// Runs zenthora-script on a copy of the data (which prepare may change) and
// returns the folders of its snapshots and of its data.
function runNative(name, script, args = [], prepare = () => {}) {
  const dir = join(options.out, name);
  const data = join(dir, 'data');
  const snaps = join(dir, 'native');
  cpSync(options.data, data, {recursive: true});
  prepare(data);
  mkdirSync(snaps, {recursive: true});
  writeFileSync(join(dir, 'script.zs'), script);
  zenthoraScript(['--data', data, ...args, join(dir, 'script.zs'), snaps]);
  return {dir, data, snaps};
}

function nativeTones(snaps) {
  return readFileSync(join(snaps, 'events.log'), 'utf8').split('\n')
      .filter((line) => line.startsWith('tone ')).map((line) => Number(line.split(' ')[1]));
}

// --- the page -------------------------------------------------------------------

// Opens the site at query on a page of a browser profile of its own (so
// with storage of its own), with the tones its speaker starts recorded and
// beforeLoad run first in every document, in the viewport given (a phone's,
// say) or the browser's, and runs body(page). The page must raise no error
// meanwhile.
async function onPage(query, body, beforeLoad = () => {}, viewport = null) {
  const context = await browser.createBrowserContext();
  try {
    const page = await context.newPage();
    if (viewport) {
      await page.setViewport(viewport);
    }
    const errors = [];
    page.on('pageerror', (e) => errors.push(e.message));
    await page.evaluateOnNewDocument(() => {
      window.zenTones = [];
      const start = OscillatorNode.prototype.start;
      OscillatorNode.prototype.start = function(...args) {
        window.zenTones.push(this.frequency.value);
        return start.apply(this, args);
      };
    });
    await page.evaluateOnNewDocument(beforeLoad);
    await page.goto(site.url + query);
    await body(page);
    assert.deepEqual(errors, [], 'errors of the page');
  } finally {
    await context.close();
  }
}

async function statusText(page) {
  return page.$eval('#status', (e) => e.textContent);
}

async function waitForStatus(page, text) {
  await page.waitForFunction((t) => document.getElementById('status').textContent.includes(t),
                             {timeout: kScreenTimeoutMs}, text);
}

// Waits until the canvas holds exactly the pixels of the native snapshot.
async function expectScreen(page, snaps, name) {
  const expected = readIndexedPng(join(snaps, `${name}.png`));
  await page.evaluate((base64, width, height) => {
    const bytes = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
    window.zenExpected = {width, height, pixels: new Uint32Array(bytes.buffer)};
  }, Buffer.from(expected.rgba).toString('base64'), expected.width, expected.height);
  const sameScreen = () => {
    const canvas = document.getElementById('screen');
    const e = window.zenExpected;
    if (canvas.width !== e.width || canvas.height !== e.height) {
      return false;
    }
    const shown = canvas.getContext('2d').getImageData(0, 0, e.width, e.height).data;
    const pixels = new Uint32Array(shown.buffer);
    for (let i = 0; i < pixels.length; ++i) {
      if (pixels[i] !== e.pixels[i]) {
        return false;
      }
    }
    return true;
  };
  try {
    await page.waitForFunction(sameScreen, {polling: 20, timeout: kScreenTimeoutMs});
  } catch (error) {
    const report = await page.evaluate(() => {
      const canvas = document.getElementById('screen');
      const e = window.zenExpected;
      if (canvas.width !== e.width || canvas.height !== e.height) {
        return `the canvas is ${canvas.width}x${canvas.height}, the snapshot ${e.width}x${e.height}`;
      }
      const shown = new Uint32Array(
          canvas.getContext('2d').getImageData(0, 0, e.width, e.height).data.buffer);
      let count = 0;
      let first = -1;
      for (let i = 0; i < shown.length; ++i) {
        if (shown[i] !== e.pixels[i]) {
          count += 1;
          first = first < 0 ? i : first;
        }
      }
      return `${count} pixels differ, the first at x ${first % e.width} y ` +
          `${Math.floor(first / e.width)}`;
    });
    const shot = join(snaps, '..', `page-${name}.png`);
    await (await page.$('#screen')).screenshot({path: shot});
    assert.fail(`screen ${name}: ${report} (${error.message}); the page showed ${shot}`);
  }
}

// The names of zenthora-script's keys as the browser's keyboard presses them.
const kKeys = {
  Enter: ['Enter'], Esc: ['Escape'], Tab: ['Tab'], ShiftTab: ['Shift', 'Tab'],
  Backspace: ['Backspace'], CtrlBackspace: ['Control', 'Backspace'], Space: ['Space'],
  Del: ['Delete'], Ins: ['Insert'], Home: ['Home'], End: ['End'], PgUp: ['PageUp'],
  PgDn: ['PageDown'], Up: ['ArrowUp'], Down: ['ArrowDown'], Left: ['ArrowLeft'],
  Right: ['ArrowRight'], CtrlLeft: ['Control', 'ArrowLeft'], CtrlRight: ['Control', 'ArrowRight'],
  CtrlHome: ['Control', 'Home'], CtrlEnd: ['Control', 'End'], CtrlPgUp: ['Control', 'PageUp'],
  CtrlPgDn: ['Control', 'PageDown'],
};

function browserKeys(name) {
  if (kKeys[name]) {
    return kKeys[name];
  }
  if (/^F([1-9]|1[0-2])$/.test(name)) {
    return [name];
  }
  const combination = /^(Ctrl|Alt)-([A-Z])$/.exec(name);
  if (combination) {
    return [combination[1] === 'Ctrl' ? 'Control' : 'Alt', combination[2].toLowerCase()];
  }
  if (name.length === 1) {
    return [name];
  }
  throw new Error(`no browser key for ${name}`);
}

// Presses the last of keys with the others (shift keys) held down.
async function pressChord(page, keys) {
  for (const modifier of keys.slice(0, -1)) {
    await page.keyboard.down(modifier);
  }
  await page.keyboard.press(keys[keys.length - 1]);
  for (const modifier of keys.slice(0, -1).reverse()) {
    await page.keyboard.up(modifier);
  }
}

// The point of the page over pixel x, y of the picture the canvas shows
// (its backing store), in the page's CSS pixels: the middle of that pixel.
async function pagePoint(page, x, y) {
  return page.$eval('#screen', (canvas, px, py) => {
    const box = canvas.getBoundingClientRect();
    return [box.left + (px + 0.5) * box.width / canvas.width,
            box.top + (py + 0.5) * box.height / canvas.height];
  }, x, y);
}

// The pointer lines of zenthora-script as the browser's mouse and touch
// screen make them: point moves the mouse there, click and rclick press and
// release a button there, tap touches there (on a page with touch).
async function pointer(page, command, x, y) {
  const [px, py] = await pagePoint(page, x, y);
  if (command !== 'point') {
    await pause(kAfterNewScreenMs);
  }
  if (command === 'point') {
    await page.mouse.move(px, py);
  } else if (command === 'tap') {
    await page.touchscreen.tap(px, py);
  } else {
    await page.mouse.click(px, py, {button: command === 'click' ? 'left' : 'right'});
  }
}

// Plays a script of zenthora-script's language in the page: keys and typed
// text as key presses, pointer lines as the mouse or the touch screen on the
// canvas, each snap as a screen to wait for. The page's pointer always has a
// position, so the steps of a mouse without one (mouse lines) have no
// counterpart there.
async function replay(page, script, snaps) {
  for (const line of script.split('\n')) {
    const [command, ...rest] = line.trim().split(/\s+/);
    if (command === 'key') {
      for (const name of rest) {
        await pressChord(page, browserKeys(name));
      }
    } else if (command === 'type') {
      await page.keyboard.type(line.slice(line.indexOf('type') + 5));
    } else if (['point', 'click', 'rclick', 'tap'].includes(command)) {
      await pointer(page, command, Number(rest[0]), Number(rest[1]));
    } else if (command === 'snap') {
      await expectScreen(page, snaps, rest[0]);
    } else if (command && !command.startsWith('#')) {
      throw new Error(`the page test cannot play "${line}"`);
    }
  }
}

async function paste(page, text) {
  await page.evaluate((t) => {
    const data = new DataTransfer();
    data.setData('text/plain', t);
    window.dispatchEvent(new ClipboardEvent('paste', {clipboardData: data, bubbles: true}));
  }, text);
}

async function storedConfig(page) {
  return page.evaluate(() => localStorage.getItem('zenthora/CONFIG.DAT'));
}

// --- the tests ------------------------------------------------------------------

test('the title picture, the main menu and End Program are the native screens', async () => {
  const script = readFileSync(join(e2eScripts, 'mainmenu.zs'), 'utf8');
  const {snaps} = runNative('mainmenu', script);
  await onPage('', async (page) => {
    // The hint comes once the title waits for its key, not while loading.
    await expectScreen(page, snaps, 'title');
    await page.waitForFunction(() => !document.getElementById('hint').hidden,
                               {timeout: kScreenTimeoutMs});
    await replay(page, script, snaps);
    await waitForStatus(page, kEnded(0));
    assert.equal(await page.$eval('#hint', (e) => e.hidden), true);
  });
});

// The quizzes' and the chart browser's scripts of the end-to-end tests, run
// with seed 7 natively and with ?seed=7 in the page.
for (const name of ['quiz_constellation', 'quiz_star', 'quiz_messier', 'quiz_browser']) {
  test(`${name}: the page with ?seed=7 asks and judges as zenthora-script --seed 7`, async () => {
    const script = 'snap title\n' + readFileSync(join(e2eScripts, `${name}.txt`), 'utf8');
    const {snaps} = runNative(name, script, ['--seed', '7']);
    await onPage('?seed=7', async (page) => {
      await replay(page, script, snaps);
      if (readFileSync(join(snaps, 'events.log'), 'utf8').includes('exit 0')) {
        await waitForStatus(page, kEnded(0));
      }
      // The refused answers and the wrong ones beep as natively.
      assert.deepEqual(await page.evaluate(() => window.zenTones), nativeTones(snaps));
    });
  });
}

test('?arg=q silences the error beep as the quiet switch does', async () => {
  const script = 'snap title\nkey Enter\nkey 1\ntype xyz\nkey Enter\nsnap refused\n';
  const loud = runNative('loud', script, ['--seed', '7']);
  const quiet = runNative('quiet', script, ['--seed', '7', '--arg', 'q']);
  assert.notDeepEqual(nativeTones(loud.snaps), nativeTones(quiet.snaps));
  for (const [query, run] of [['?seed=7', loud], ['?seed=7&arg=q', quiet]]) {
    await onPage(query, async (page) => {
      await replay(page, script, run.snaps);
      assert.deepEqual(await page.evaluate(() => window.zenTones), nativeTones(run.snaps), query);
    });
  }
});

test('F1 opens the list over the chart and Escape closes it', async () => {
  const script = 'snap title\nkey Enter\nkey 1\nsnap question\nkey F1\nsnap list\n' +
      'key Space\nsnap next\nkey Esc\nsnap closed\n';
  const {snaps} = runNative('list', script, ['--seed', '3']);
  await onPage('?seed=3', (page) => replay(page, script, snaps));
});

test('pasted text is typed as keys', async () => {
  const {snaps} = runNative(
      'paste', 'snap title\nkey Enter\nkey 1\ntype del\nkey Enter\nsnap right\n', ['--seed', '7']);
  await onPage('?seed=7', async (page) => {
    await replay(page, 'snap title\nkey Enter\nkey 1', snaps);
    await paste(page, 'del\n');
    await expectScreen(page, snaps, 'right');
  });
});

test('the keys the program uses never reach the browser', async () => {
  const {snaps} = runNative('keys', 'snap title\nkey F1\nsnap menu\n');
  await onPage('', async (page) => {
    await expectScreen(page, snaps, 'title');
    // A handler after the page's own sees whether the browser may still act.
    await page.evaluate(() => {
      window.zenLeft = [];
      window.addEventListener('keydown', (e) => {
        if (!e.defaultPrevented) {
          window.zenLeft.push(e.key);
        }
      });
    });
    for (const keys of [['F1'], ['Backspace'], ['Tab'], ['Shift', 'Tab'], ['F5'], ['Control', 'r'],
                        ['Alt', 'ArrowLeft'], ['/'], ['Control', 'Backspace']]) {
      await pressChord(page, keys);
    }
    // Only the shift keys pressed alone were the browser's; the focus stayed.
    assert.deepEqual(await page.evaluate(() => window.zenLeft),
                     ['Shift', 'Control', 'Alt', 'Control']);
    assert.equal(await page.evaluate(() => document.activeElement === document.body), true);
    // F1 left the title picture; the menu ignored the rest.
    await expectScreen(page, snaps, 'menu');
  });
});

// The middle of text cell col, row (1-based) in the 720 x 400 picture.
const cell = (col, row) => `${(col - 1) * 9 + 4} ${(row - 1) * 16 + 8}`;

test('pointing at "3 Messier Quiz" highlights it and a click chooses it', async () => {
  // Moves over the title, the menu's border and its heading change nothing.
  const script = `snap title\npoint 100 100\nkey Enter\nsnap menu\npoint ${cell(40, 9)}\n` +
      `click ${cell(20, 13)}\nsnap still\npoint ${cell(40, 13)}\nsnap lit\n` +
      `click ${cell(40, 13)}\nsnap choice\nclick ${cell(55, 5)}\nsnap first\n`;
  const {snaps} = runNative('pointer', script, ['--seed', '7']);
  await onPage('?seed=7', (page) => replay(page, script, snaps));
});

test('the right button ends the Plotting Options form', async () => {
  const form = 'snap title\n' +
      readFileSync(join(e2eScripts, 'config_refusals.txt'), 'utf8')
          .replace('mouse rbutton', `rclick ${cell(43, 15)}`);
  const {snaps} = runNative('buttons', form);
  await onPage('', (page) => replay(page, form, snaps));
});

test('taps on a touch screen go on at the title and choose what they touch', async () => {
  const script = `snap title\ntap 320 240\nsnap menu\ntap ${cell(40, 13)}\nsnap choice\n` +
      `tap ${cell(60, 5)}\nsnap first\n`;
  const {snaps} = runNative('touch', script, ['--seed', '7']);
  await onPage('?seed=7', async (page) => {
    await page.setViewport({width: 1024, height: 768, hasTouch: true});
    await replay(page, script, snaps);
  });
});

// The Messier quiz's options edited in the configuration form and saved.
const kEdit = 'key Space\nkey 5\nkey 3\ntype 45\nkey Tab\ntype -20\ntype n1ann\nkey Tab\n' +
    'type y\nkey Esc\nsnap saved\n';
const kShowForm = 'snap title\nkey Space\nkey 5\nkey 3\nsnap form\n';

test('a Configuration change survives a reload', async () => {
  const edited = runNative('edit', 'snap title\n' + kEdit);
  // The same data folder afterwards: the form shows what was saved.
  const later = join(edited.dir, 'later');
  mkdirSync(later);
  writeFileSync(join(edited.dir, 'later.zs'), kShowForm);
  zenthoraScript(['--data', edited.data, join(edited.dir, 'later.zs'), later]);
  const savedFile = readFileSync(join(edited.data, 'CONFIG.DAT'));
  assert.notDeepEqual(savedFile, readFileSync(join(options.data, 'CONFIG.DAT')));
  await onPage('', async (page) => {
    await replay(page, 'snap title\n' + kEdit, edited.snaps);
    // Each write is in the browser's storage before the program goes on.
    assert.equal(await storedConfig(page), savedFile.toString('hex'));
    await page.reload();
    await replay(page, kShowForm, later);
    assert.equal(await statusText(page), '');
  });
});

// Two tabs change the options of two modes, one after the other: the
// stored CONFIG.DAT keeps both, as one data folder changed twice does.
test('a Configuration change in one tab never undoes another tab\'s', async () => {
  const kEditOne = kEdit.replace('key 3', 'key 1');
  const first = runNative('edit-tab-a', 'snap title\n' + kEdit);
  const secondSnaps = join(first.dir, 'tab-b');
  mkdirSync(secondSnaps);
  writeFileSync(join(first.dir, 'tab-b.zs'), 'snap title\n' + kEditOne);
  zenthoraScript(['--data', first.data, join(first.dir, 'tab-b.zs'), secondSnaps]);
  const both = readFileSync(join(first.data, 'CONFIG.DAT')).toString('hex');
  const context = await browser.createBrowserContext();
  try {
    const a = await context.newPage();
    const b = await context.newPage();
    await a.goto(site.url);
    await b.goto(site.url);
    await a.bringToFront();
    await replay(a, 'snap title\n' + kEdit, first.snaps);
    await b.bringToFront();
    await replay(b, 'snap title\n' + kEditOne, secondSnaps);
    assert.equal(await storedConfig(b), both);
  } finally {
    await context.close();
  }
});

test('a damaged stored CONFIG.DAT is ignored and the packed one used', async () => {
  const {snaps} = runNative('damaged', kShowForm);
  const packed = readFileSync(join(options.data, 'CONFIG.DAT')).toString('hex');
  for (const stored of [packed.slice(2), packed + '00', 'z'.repeat(packed.length)]) {
    await onPage('', async (page) => {
      await page.evaluate((s) => localStorage.setItem('zenthora/CONFIG.DAT', s), stored);
      await page.reload();
      await replay(page, kShowForm, snaps);
      assert.match(await statusText(page), /stored in this browser were damaged/);
    });
  }
});

test('without storage the tutor runs with the packed file and says settings are not kept',
     async () => {
       const {snaps} = runNative('nostorage', kShowForm);
       const noStorage = () => {
         Storage.prototype.setItem = () => {
           throw new DOMException('The quota has been exceeded.', 'QuotaExceededError');
         };
       };
       await onPage('', async (page) => {
         await replay(page, kShowForm, snaps);
         assert.match(await statusText(page), /settings will not be kept/);
       }, noStorage);
     });

test('a seed that is not a whole number is refused on the status line', async () => {
  const {snaps} = runNative('badseed', 'snap title\n');
  await onPage('?seed=-3', async (page) => {
    await expectScreen(page, snaps, 'title');
    assert.match(await statusText(page), /The seed "-3" is not a whole number 0-4294967295/);
  });
});

test('targets the address gives are read by the tutor, and a list naming nothing is said',
     async () => {
       const {snaps} = runNative('targets', 'snap title\n');
       await onPage('?targets=Ori,UMa', async (page) => {
         await expectScreen(page, snaps, 'title');
         assert.equal(await statusText(page), '');
       });
       await onPage('?targets=Ori,Pluto', async (page) => {
         await expectScreen(page, snaps, 'title');
         await waitForStatus(page, 'Pluto is no constellation abbreviation');
         assert.match(await statusText(page), /The targets of the address are not used/);
       });
     });

test('a missing or damaged data file gives the native file-error report', async () => {
  const script = 'snap error\nkey Enter\nsnap end\n';
  const js = readFileSync(join(options.site, 'zenthora.js'), 'latin1');
  const place = /"filename":"\/TITLE\.DAT","start":(\d+)/.exec(js);
  assert.ok(place, 'the site packs TITLE.DAT');
  const kPlanes = 65;  // the PCX header's plane count: 9 cannot be shown
  const cases = [
    {name: 'missing', prepare: (data) => rmSync(join(data, 'TITLE.DAT')),
     site: new Map([['zenthora.js', (bytes) => Buffer.from(
         bytes.toString('latin1').replace('"/TITLE.DAT"', '"/TITLE.BAK"'), 'latin1')]])},
    {name: 'unreadable', prepare: (data) => {
      const title = readFileSync(join(data, 'TITLE.DAT'));
      title[kPlanes] = 9;
      writeFileSync(join(data, 'TITLE.DAT'), title);
    }, site: new Map([['zenthora.data', (bytes) => {
      const copy = Buffer.from(bytes);
      copy[Number(place[1]) + kPlanes] = 9;
      return copy;
    }]])},
  ];
  for (const c of cases) {
    const {snaps} = runNative(`file-${c.name}`, script, [], c.prepare);
    damage = c.site;
    try {
      await onPage('', async (page) => {
        await replay(page, script, snaps);
        await waitForStatus(page, kEnded(1));
      });
    } finally {
      damage = new Map();
    }
  }
});

test('a site without one of its program files says so on the status line', async () => {
  const reports = {
    'zenthora.js': /^The site's file zenthora\.js is missing or damaged/,
    'zenthora.wasm': /^The site's file zenthora\.wasm is missing or damaged/,
    'zenthora.data': /^The site's file zenthora\.data is missing or damaged/,
  };
  for (const [file, report] of Object.entries(reports)) {
    damage = new Map([[file, () => null]]);
    const context = await browser.createBrowserContext();
    try {
      const page = await context.newPage();
      await page.goto(site.url);
      await page.waitForFunction((r) => new RegExp(r).test(
          document.getElementById('status').textContent), {timeout: kScreenTimeoutMs},
      report.source);
    } finally {
      await context.close();
      damage = new Map();
    }
  }
});

test('the picture fills the largest 4:3 box of the window, or a whole-number scale of it, ' +
     'with crisp pixels', async () => {
  const {snaps} = runNative('scale', 'snap title\nkey Enter\nsnap menu\n');
  await onPage('', async (page) => {
    // Letterboxed and centred, in both modes: as wide as the stage or as
    // high; or, for graphics, the largest whole number of device pixels per
    // pixel when that comes close (85 %) to the largest box. The page fits
    // the canvas on the window's resize event, which the browser delivers
    // after the viewport has changed: measure until the canvas has been
    // fitted to the stage (or a few seconds have passed).
    const measure = () => page.evaluate(() => {
      const stage = document.getElementById('stage').getBoundingClientRect();
      const canvas = document.getElementById('screen');
      const shown = canvas.getBoundingClientRect();
      return {stage: [stage.left, stage.top, stage.width, stage.height],
              shown: [shown.left, shown.top, shown.width, shown.height],
              rendering: getComputedStyle(canvas).imageRendering,
              graphics: canvas.width === 640, ratio: window.devicePixelRatio};
    });
    const sizeOf = (box) => {
      const largest = Math.min(box.stage[2], box.stage[3] * 4 / 3);
      const whole = Math.floor(largest * box.ratio / 640);
      const wholeWidth = whole * 640 / box.ratio;
      return {largest, whole: box.graphics && whole >= 1 && wholeWidth >= largest * 0.85 ?
        wholeWidth : null};
    };
    const fitsStage = (box) => {
      const {largest, whole} = sizeOf(box);
      return Math.abs(box.shown[2] - (whole ?? largest)) <= 1;
    };
    const expectFitted = async (what) => {
      let box = await measure();
      for (let tries = 0; tries < 50 && !fitsStage(box); ++tries) {
        await new Promise((resolve) => setTimeout(resolve, 100));
        box = await measure();
      }
      const [sx, sy, sw, sh] = box.stage;
      const [x, y, w, h] = box.shown;
      const {largest, whole} = sizeOf(box);
      assert.ok(Math.abs(w * 3 - h * 4) <= 4, `${what}: ${w}x${h} is not 4:3`);
      assert.ok(Math.abs(w - (whole ?? largest)) <= 1,
                `${what}: ${w} wide, the largest box ${largest}, the whole-number scale ${whole}`);
      assert.ok(w <= sw + 0.5 && h <= sh + 0.5, `${what}: larger than the stage`);
      assert.ok(Math.abs((x - sx) * 2 + w - sw) <= 2 && Math.abs((y - sy) * 2 + h - sh) <= 2,
                `${what}: not centred`);
      assert.equal(box.rendering, 'pixelated', what);
      return whole !== null;
    };
    await expectScreen(page, snaps, 'title');
    await expectFitted('graphics in a tall window');
    await page.setViewport({width: 1500, height: 600});
    await expectFitted('graphics in a wide window');
    // Twice the VGA size and a little more: the picture is exactly twice.
    await page.setViewport({width: 1400, height: 1060});
    assert.ok(await expectFitted('graphics at a little over twice'), 'a whole-number scale');
    await pressChord(page, ['Enter']);
    await expectScreen(page, snaps, 'menu');
    await expectFitted('text in a wide window');
    // The button switches full screen and leaves the keys to the program.
    await page.click('#fullscreen');
    await page.waitForFunction(() => document.fullscreenElement === document.documentElement);
    assert.equal(await page.evaluate(() => document.activeElement === document.body), true);
    await expectFitted('text on the full screen');
    await page.click('#fullscreen');
    await page.waitForFunction(() => document.fullscreenElement === null);
  });
});

// --- the learner's record, the Progress panel and practice ----------------------

async function storedRecord(page) {
  return page.evaluate(() => localStorage.getItem('zenthora/progress.tsv'));
}

// A record's lines without their times (the page's clock is the browser's).
function untimed(text) {
  return text.split('\n').filter((line) => line !== '')
      .map((line) => line.startsWith('#') ? line : line.replace(/^[0-9TZ:-]{20}\t/, ''));
}

async function openProgressPanel(page) {
  await page.click('#progress');
  await page.waitForFunction(() => !document.getElementById('progress-panel').hidden &&
                                   document.getElementById('progress-lists').textContent !== '');
}

async function panelText(page) {
  return page.evaluate(() => document.getElementById('progress-counts').textContent + '\n' +
                             document.getElementById('progress-lists').innerText);
}

test('a quiz answered in the page records what zenthora-script --progress records', async () => {
  const script = 'snap title\n' + readFileSync(join(e2eScripts, 'quiz_constellation.txt'), 'utf8');
  const record = join(options.out, 'native-record.tsv');
  rmSync(record, {force: true});
  const {snaps} = runNative('record', script, ['--seed', '7', '--progress', record]);
  await onPage('?seed=7', async (page) => {
    await replay(page, script, snaps);
    await waitForStatus(page, kEnded(0));
    const stored = await storedRecord(page);
    assert.deepEqual(untimed(stored), untimed(readFileSync(record, 'utf8')));
    assert.deepEqual(untimed(stored), ['# zenthora progress 1', 'constellation\tDel\tright\tdel',
                                       'constellation\tCep\twrong\t']);
    for (const line of stored.split('\n').slice(1, -1)) {
      assert.match(line, /^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\dZ\t/);
    }
    await openProgressPanel(page);
    const text = await panelText(page);
    assert.match(text, /2 records read, 0 lines skipped/);
    assert.match(text, /Cep: missed 1 of 1/);
    assert.match(text, /constellation 50% \(1 of 2\)/);
  });
});

test('export, then import into a fresh profile, gives the same Progress panel', async () => {
  const record = '# zenthora progress 1\n' +
      '2026-01-05T10:00:00Z\tconstellation\tOri\twrong\tTau\n' +
      '2026-01-05T10:01:00Z\tstar\tVega\twrong\tDeneb\n' +
      '2026-01-13T10:00:00Z\tmessier-type\tM42\tright\tdfn\n' +
      '2026-01-13T10:00:0';  // torn
  const captureDownload = () => {
    const create = URL.createObjectURL;
    URL.createObjectURL = (blob) => {
      window.zenDownload = blob;
      return create(blob);
    };
  };
  let exported;
  let before;
  await onPage('', async (page) => {
    await page.evaluate((r) => localStorage.setItem('zenthora/progress.tsv', r), record);
    await page.reload();
    await openProgressPanel(page);
    before = await panelText(page);
    assert.match(before, /3 records read, 1 lines skipped/);
    assert.match(before, /Ori: missed 1 of 1/);
    // What is due, from the program's memory model: each answer is a year old.
    assert.match(before, /Constellations: 1 due now, 87 new/);
    assert.match(before, /Stars: 1 due now, 142 new/);
    assert.match(before, /Messier numbers: 0 due now, 109 new/);
    assert.match(before, /Messier types: 1 due now, 108 new/);
    assert.match(before, /Most likely forgotten by next week\nConstellations: Ori \d+%/);
    assert.match(before, /Week of 2026-01-12: constellation -, star -, messier-number -, messier-type 100% \(1 of 1\)/);
    await page.click('#progress-export');
    exported = await page.evaluate(() => window.zenDownload.text());
    assert.equal(exported, record);
  }, captureDownload);
  const file = join(options.out, 'exported-progress.tsv');
  writeFileSync(file, exported);
  await onPage('', async (page) => {
    await openProgressPanel(page);
    assert.match(await panelText(page), /0 records read/);
    await (await page.$('#progress-import')).uploadFile(file);
    await page.waitForFunction(() =>
      document.getElementById('progress-counts').textContent.startsWith('3 records'));
    assert.equal(await panelText(page), before.replace('1 lines skipped', '0 lines skipped'));
    // Imported twice, merged: no record comes twice.
    await (await page.$('#progress-import')).uploadFile(file);
    await waitForStatus(page, 'Imported 3 records');
    assert.equal((await storedRecord(page)).split('\n').length, 5);
  });
});

// The years 0000-0999 are years of their own (not 1900-1999), as the
// tutor's report reads them.
test('the panel reads years of four digits as written', async () => {
  const record = '# zenthora progress 1\n' +
      '0050-02-28T12:00:00Z\tstar\tVega\twrong\tDeneb\n' +
      '9999-12-31T23:59:59Z\tstar\tVega\tright\tvega\n';
  await onPage('', async (page) => {
    await page.evaluate((r) => localStorage.setItem('zenthora/progress.tsv', r), record);
    await page.reload();
    await openProgressPanel(page);
    const text = await panelText(page);
    assert.match(text, /2 records read, 0 lines skipped/);
    assert.match(text, /Week of 0050-02-28: constellation -, star 0% \(0 of 1\)/);
    assert.match(text, /Week of 9999-12-27: constellation -, star 100% \(1 of 1\)/);
  });
});

// Two tabs of one browser share its storage: each answer is added to the
// stored record, never replaced by one tab's copy, and an import in a third
// tab merges in what the record does not hold yet.
test('two tabs answering in turn and an import in a third keep every answer once', async () => {
  const script = 'snap title\nkey Enter\nkey 1\ntype del\nkey Enter\nsnap right\n' +
      'key Space\nkey Enter\nsnap wrong\nkey Esc\nsnap score\n';
  const {snaps} = runNative('tabs', script, ['--seed', '7']);
  const cut = script.indexOf('key Space');
  const parts = [script.slice(0, cut), script.slice(cut)];
  const context = await browser.createBrowserContext();
  const errors = [];
  try {
    const tabs = [];
    for (let i = 0; i < 3; ++i) {
      const tab = await context.newPage();
      tab.on('pageerror', (e) => errors.push(e.message));
      tabs.push(tab);
    }
    const [a, b, c] = tabs;
    await a.goto(site.url + '?seed=7');
    await b.goto(site.url + '?seed=7');
    for (const part of parts) {
      for (const tab of [a, b]) {
        await tab.bringToFront();
        await replay(tab, part, snaps);
      }
    }
    const answered = await storedRecord(a);
    assert.deepEqual(untimed(answered), ['# zenthora progress 1', 'constellation\tDel\tright\tdel',
                                         'constellation\tDel\tright\tdel',
                                         'constellation\tCep\twrong\t',
                                         'constellation\tCep\twrong\t']);
    // The import holds one answer the record has and one it has not.
    const file = join(options.out, 'tabs-import.tsv');
    writeFileSync(file, '# zenthora progress 1\n' + answered.split('\n')[1] + '\n' +
                  '2026-01-05T10:00:00Z\tmessier-type\tM42\tright\tdfn\n');
    await c.bringToFront();
    await c.goto(site.url);
    await openProgressPanel(c);
    await (await c.$('#progress-import')).uploadFile(file);
    await waitForStatus(c, 'Imported 2 records (0 lines skipped)');
    const stored = await storedRecord(c);
    assert.deepEqual(untimed(stored).sort(), ['# zenthora progress 1',
                                              'constellation\tCep\twrong\t',
                                              'constellation\tCep\twrong\t',
                                              'constellation\tDel\tright\tdel',
                                              'constellation\tDel\tright\tdel',
                                              'messier-type\tM42\tright\tdfn']);
    // The first tab's panel shows the import made in the third.
    await a.bringToFront();
    await openProgressPanel(a);
    await a.waitForFunction(() =>
      document.getElementById('progress-counts').textContent.startsWith('5 records read'));
    assert.deepEqual(errors, [], 'errors of the pages');
  } finally {
    await context.close();
  }
});

// Storage that refuses the import (full, say): the page says so, and Export
// still gives the tutor's own copy with the imported records.
test('an import storage cannot keep is said so and stays exportable', async () => {
  const file = join(options.out, 'full-import.tsv');
  writeFileSync(file, '# zenthora progress 1\n2026-01-05T10:00:00Z\tstar\tVega\twrong\tDeneb\n');
  await onPage('', async (page) => {
    // The tutor runs: the title waits for a key.
    await page.waitForFunction(() => !document.getElementById('hint').hidden,
                               {timeout: kScreenTimeoutMs});
    await page.evaluate(() => {
      const set = Storage.prototype.setItem;
      Storage.prototype.setItem = function(key, value) {
        if (key === 'zenthora/progress.tsv') {
          throw new DOMException('full', 'QuotaExceededError');
        }
        return set.call(this, key, value);
      };
    });
    await openProgressPanel(page);
    await (await page.$('#progress-import')).uploadFile(file);
    await waitForStatus(page, 'could not keep the 1 imported records');
    await page.click('#progress-export');
    const exported = await page.evaluate(() => window.zenDownload.text());
    assert.match(exported, /\tstar\tVega\twrong\tDeneb\n/);
  }, () => {
    const create = URL.createObjectURL;
    URL.createObjectURL = (blob) => {
      window.zenDownload = blob;
      return create(blob);
    };
  });
});

test('?practice=1 draws as zenthora-script --practice from the same record', async () => {
  const missed = ['UMa', 'Cas', 'Cyg', 'Leo', 'Ori'];
  const abbrevs = readFileSync(join(options.data, 'CONSTLST.DAT'), 'latin1').split('\n')
      .map((line) => line.trim().split(/\s+/)[0]).filter((a) => /^[A-Z][A-Za-z]{2}$/.test(a));
  // Times about now, as the page's clock (the browser's) reads them, and
  // the native run's clock started at the same time: the missed are due,
  // the rest well known, whatever the minutes between the two runs.
  const now = Math.floor(Date.now() / 1000);
  const at = (daysBack) => new Date((now - daysBack * 86400) * 1000).toISOString()
      .replace(/\.\d{3}Z$/, 'Z');
  let record = '# zenthora progress 1\n';
  for (const back of [60, 40, 20, 2]) {
    for (const a of abbrevs.filter((x) => !missed.includes(x))) {
      record += `${at(back)}\tconstellation\t${a}\tright\t\n`;
    }
  }
  for (const a of missed) {
    record += `${at(2)}\tconstellation\t${a}\twrong\t\n`;
  }
  const file = join(options.out, 'practice-record.tsv');
  writeFileSync(file, record);
  const script = 'snap title\nkey Enter\nkey 1\nsnap q1\nkey Enter\nkey Space\nsnap q2\n' +
      'key Enter\nkey Space\nsnap q3\n';
  const {snaps} = runNative('practice', script,
                            ['--seed', '7', '--practice', '--start-time', at(0), '--progress', file]);
  const plain = runNative('nopractice', script, ['--seed', '7']);
  assert.notDeepEqual(readFileSync(join(snaps, 'q1.png')), readFileSync(join(plain.snaps, 'q1.png')));
  await onPage('?seed=7&practice=1', async (page) => {
    assert.equal(await page.$eval('#practice', (e) => e.checked), true);
    await page.evaluate((r) => localStorage.setItem('zenthora/progress.tsv', r), record);
    await page.reload();
    await replay(page, script, snaps);
  });
});

// --- on a phone -------------------------------------------------------------------

// A Pixel 5 held upright: touch, no mouse, no physical keyboard.
const kPhone = {width: 393, height: 851, deviceScaleFactor: 2.75, isMobile: true, hasTouch: true};

// zenthora-script's keys on the page's key row.
const kRowKeys = {
  Enter: 'Enter', Esc: 'Escape', F1: 'F1', Space: ' ', Left: 'ArrowLeft', Up: 'ArrowUp',
  Down: 'ArrowDown', Right: 'ArrowRight', Backspace: 'Backspace', Del: 'Delete', Ins: 'Insert',
  Home: 'Home', End: 'End',
};

const countKeyDowns = () => {
  window.zenKeyDowns = 0;
  window.addEventListener('keydown', () => ++window.zenKeyDowns, true);
};

async function tapRowKey(page, name) {
  if (!kRowKeys[name]) {
    throw new Error(`the key row has no ${name}`);
  }
  await page.tap(`#keys [data-key="${kRowKeys[name]}"]`);
}

// What a device's keyboard sends without key codes: text as the input's
// insertText (the browser's own input events), Enter and Backspace as the
// input events of keyboards that send those keys as no key code at all.
async function deviceTypes(page, text) {
  await page.keyboard.sendCharacter(text);
}

async function deviceAction(page, inputType) {
  await page.$eval('#typing', (input, type) => {
    input.dispatchEvent(new InputEvent('beforeinput',
                                       {inputType: type, bubbles: true, cancelable: true}));
  }, inputType);
}

// Plays a script on the phone: keys as taps on the key row ("taps"), or as
// the device keyboard's input events wherever a phone's keyboard has the key
// ("keyboard": digits, Space, Enter, Backspace; the rest, which it lacks, on
// the key row); typed text always as input events.
async function replayOnPhone(page, script, snaps, mode) {
  for (const line of script.split('\n')) {
    const [command, ...rest] = line.trim().split(/\s+/);
    if (command === 'key') {
      for (const name of rest) {
        if (/^[0-9]$/.test(name) || (mode === 'keyboard' && name === 'Space')) {
          await deviceTypes(page, name === 'Space' ? ' ' : name);
        } else if (mode === 'keyboard' && name === 'Enter') {
          await deviceAction(page, 'insertLineBreak');
        } else if (mode === 'keyboard' && name === 'Backspace') {
          await deviceAction(page, 'deleteContentBackward');
        } else {
          await tapRowKey(page, name);
        }
      }
    } else if (command === 'type') {
      await deviceTypes(page, line.slice(line.indexOf('type') + 5));
    } else if (command === 'snap') {
      await expectScreen(page, snaps, rest[0]);
    } else if (command && !command.startsWith('#')) {
      throw new Error(`the phone test cannot play "${line}"`);
    }
  }
}

for (const name of ['quiz_constellation', 'quiz_star', 'quiz_messier']) {
  for (const mode of ['taps', 'keyboard']) {
    test(`${name} on a phone by ${mode}, screen for screen as zenthora-script`, async () => {
      const script = 'snap title\n' + readFileSync(join(e2eScripts, `${name}.txt`), 'utf8');
      const {snaps} = runNative(`phone-${mode}-${name}`, script, ['--seed', '7']);
      await onPage('?seed=7', async (page) => {
        assert.equal(await page.$eval('#keys', (e) => getComputedStyle(e).display), 'flex',
                     'the key row shows on a touch device');
        await expectScreen(page, snaps, 'title');
        // The keyboard key gives the text input the focus.
        await page.tap('#keyboard');
        assert.equal(await page.evaluate(() => document.activeElement.id), 'typing');
        await replayOnPhone(page, script, snaps, mode);
        await waitForStatus(page, kEnded(0));
        assert.equal(await page.evaluate(() => window.zenKeyDowns), 0, 'no key events');
        assert.equal(await page.evaluate(() => document.activeElement.id), 'again',
                     'Play again has the focus');
      }, countKeyDowns, kPhone);
    });
  }
}

test('a 10 MB paste into the text input is cut as a paste on the canvas is', async () => {
  await onPage('', async (page) => {
    await page.waitForFunction(() => !document.getElementById('hint').hidden,
                               {timeout: kScreenTimeoutMs});
    const kept = await page.$eval('#typing', (input) => {
      input.value = 'x'.repeat(10 << 20);
      input.dispatchEvent(new InputEvent('input', {inputType: 'insertFromPaste', bubbles: true}));
      return input.value.length;
    });
    assert.equal(kept, 1024);
  }, () => {}, kPhone);
});

test('an autocorrected word and a composed letter reach the answer as typed', async () => {
  const {snaps} = runNative('autocorrect', 'snap title\nkey Enter\nkey 2\ntype 2\nkey Enter\n' +
      'type alkaid\nkey Enter\nsnap right\n', ['--seed', '7']);
  await onPage('?seed=7', async (page) => {
    await expectScreen(page, snaps, 'title');
    await page.tap('#keyboard');
    await replayOnPhone(page, 'key Enter\nkey 2\ntype 2\nkey Enter', snaps, 'keyboard');
    // The keyboard's own edits of the input: a word typed wrong and put
    // right, and a letter composed over its mark.
    const edit = (value, inputType) => page.$eval('#typing', (input, v, t) => {
      input.value = v;
      input.dispatchEvent(new InputEvent('input', {inputType: t, data: v, bubbles: true}));
    }, value, inputType);
    await deviceTypes(page, 'alkia');
    await edit('alka', 'deleteContentBackward');
    await edit('alkai~', 'insertText');
    await edit('alkaid', 'insertReplacementText');
    await deviceAction(page, 'insertLineBreak');
    await expectScreen(page, snaps, 'right');
  }, countKeyDowns, kPhone);
});

// The device's keyboard comes up for a tap where the tutor reads typed text
// (the answer line, a form's field) and not for the taps that choose or go
// on; the tap itself changes nothing on the answer line.
test('a tap on the answer line or on a form field brings up the device keyboard, ' +
     'a tap elsewhere does not', async () => {
  // Each tap and the screen after it; the last tap of each run is the one on
  // text (the answer line; the South Limit field), and only it brings up typing.
  const runs = [
    {name: 'tap-answer', args: ['--seed', '7'], query: '?seed=7',
     taps: [['tap 320 240', 'menu'], [`tap ${cell(40, 13)}`, 'choice'],
            [`tap ${cell(60, 5)}`, 'first'], ['tap 600 20', 'chart'], ['tap 320 452', 'line']]},
    {name: 'tap-form', args: [], query: '',
     taps: [['key Enter\nkey 5\nkey 3', 'form'], [`tap ${cell(30, 9)}`, 'label'],
            [`tap ${cell(41, 9)}`, 'field']]},
  ];
  for (const run of runs) {
    const script = 'snap title\n' + run.taps.map(([tap, snap]) => `${tap}\nsnap ${snap}\n`).join('');
    const {snaps} = runNative(run.name, script, run.args);
    await onPage(run.query, async (page) => {
      await expectScreen(page, snaps, 'title');
      for (const [i, [tap, snap]] of run.taps.entries()) {
        await replay(page, `${tap}\nsnap ${snap}`, snaps);
        const typing = await page.evaluate(() => document.activeElement.id === 'typing');
        assert.equal(typing, i === run.taps.length - 1, `after "${tap}"`);
      }
    }, () => {}, kPhone);
  }
});

test('on a phone the picture is the full width, the keys under it, 44 pixels or more, ' +
     'each with its words', async () => {
  const {snaps} = runNative('phone-layout', 'snap title\n');
  await onPage('', async (page) => {
    await expectScreen(page, snaps, 'title');
    const layout = () => page.evaluate(() => {
      const box = (e) => e.getBoundingClientRect();
      const canvas = box(document.getElementById('screen'));
      const keys = [...document.querySelectorAll('#keys button')].map((b) => ({
        label: b.getAttribute('aria-label'), width: box(b).width, height: box(b).height,
        left: box(b).left, top: box(b).top}));
      const status = document.getElementById('status');
      return {canvas: [canvas.left, canvas.top, canvas.width, canvas.height], keys,
              view: [innerWidth, innerHeight], statusHeight: box(status).height,
              lineHeight: parseFloat(getComputedStyle(status).lineHeight)};
    });
    let l = await layout();
    assert.ok(Math.abs(l.canvas[2] - l.view[0]) <= 1, `portrait: the picture is ${l.canvas[2]} wide`);
    assert.ok(l.canvas[1] < 1, 'portrait: the picture at the top');
    assert.equal(l.keys.length, 15);
    // All but More, which shows only where the keys come in pages.
    assert.equal(l.keys.filter((key) => key.width > 0).length, 14);
    for (const k of l.keys.filter((key) => key.width > 0)) {
      assert.ok(k.width >= 44 && k.height >= 44, `${k.label}: ${k.width}x${k.height}`);
      assert.ok(k.label && k.label.length > 2, 'a label in words');
      assert.ok(k.top >= l.canvas[1] + l.canvas[3] - 1, `${k.label}: under the picture`);
    }
    // On its side: the picture as tall as the room left by the bar, the keys beside it.
    await page.setViewport({...kPhone, width: kPhone.height, height: kPhone.width});
    await page.waitForFunction(() => innerWidth > innerHeight);
    await new Promise((resolve) => setTimeout(resolve, 300));
    l = await layout();
    assert.ok(l.canvas[3] >= l.view[1] * 0.85, `landscape: the picture is ${l.canvas[3]} high`);
    for (const k of l.keys.filter((key) => key.width > 0)) {
      assert.ok(k.left >= l.canvas[0] + l.canvas[2] - 1, `${k.label}: beside the picture`);
    }
    // A long note keeps the status line to one line until it is tapped.
    await page.setViewport(kPhone);
    await page.evaluate(() => {
      document.getElementById('status').textContent = 'A long note. '.repeat(20);
    });
    l = await layout();
    assert.ok(l.statusHeight <= l.lineHeight * 1.2, `the status line is ${l.statusHeight} high`);
    await page.tap('#status');
    l = await layout();
    assert.ok(l.statusHeight > l.lineHeight * 2, 'a tap opens the note');
  }, () => {}, kPhone);
});

test('the keys pressed while the tutor loads are kept for it', async () => {
  const {snaps} = runNative('early', 'snap title\nkey Enter\nsnap menu\n');
  // zenthora.wasm arrives late: Enter is pressed before the tutor runs.
  let release;
  const late = new Promise((resolve) => {
    release = resolve;
  });
  const context = await browser.createBrowserContext();
  try {
    const page = await context.newPage();
    await page.setRequestInterception(true);
    page.on('request', (request) => {
      if (request.url().includes('zenthora.wasm')) {
        late.then(() => request.continue());
      } else {
        request.continue();
      }
    });
    await page.goto(site.url, {waitUntil: 'domcontentloaded'});
    await page.waitForFunction(() =>
      document.getElementById('status').textContent.startsWith('Loading the tutor'));
    assert.equal(await page.$eval('#hint', (e) => e.hidden), true, 'no hint while loading');
    await page.keyboard.press('Enter');
    release();
    await expectScreen(page, snaps, 'menu');
    assert.equal(await page.$eval('#hint', (e) => e.hidden), true, 'no hint after a key');
  } finally {
    await context.close();
  }
});

test('Play again starts the tutor again in the same page', async () => {
  const script = 'snap title\nkey Enter\nkey 6\n';
  const {snaps} = runNative('again', script);
  await onPage('', async (page) => {
    await page.evaluate(() => {
      window.zenSamePage = true;
    });
    await replay(page, script, snaps);
    await waitForStatus(page, kEnded(0));
    await page.click('#again');
    await expectScreen(page, snaps, 'title');
    await replay(page, 'key Enter\nkey 6', snaps);
    await waitForStatus(page, kEnded(0));
    assert.equal(await page.evaluate(() => window.zenSamePage), true, 'no reload');
  });
});

// --- installed and offline ----------------------------------------------------------

function pngSize(bytes) {
  assert.equal(bytes.subarray(1, 4).toString('latin1'), 'PNG');
  return [bytes.readUInt32BE(16), bytes.readUInt32BE(20)];
}

test('the manifest parses and names the icons the site has', async () => {
  const index = readFileSync(join(options.site, 'index.html'), 'utf8');
  assert.match(index, /<link rel="manifest" href="manifest\.webmanifest">/);
  const manifest = JSON.parse(readFileSync(join(options.site, 'manifest.webmanifest'), 'utf8'));
  assert.equal(manifest.display, 'standalone');
  assert.ok(!/^\/|:/.test(manifest.start_url), 'a start address relative to the site');
  assert.ok(manifest.name && manifest.short_name && manifest.theme_color);
  const sizes = [];
  for (const icon of manifest.icons) {
    const [w, h] = pngSize(readFileSync(join(options.site, icon.src)));
    assert.equal(`${w}x${h}`, icon.sizes, icon.src);
    sizes.push(`${icon.sizes} ${icon.purpose}`);
  }
  assert.deepEqual(sizes.sort(), ['192x192 any', '512x512 any', '512x512 maskable']);
});

// A site of its own in a folder of its own, served under a sub-path, so that
// a test may replace its build.
async function siteCopy(name) {
  const root = join(options.out, name);
  cpSync(options.site, join(root, 'app'), {recursive: true});
  const server = await startSiteServer(root);
  return {root: join(root, 'app'), url: server.url + 'app/', close: server.close};
}

test('the service worker keeps the site: offline, a reload draws the title', async () => {
  const {snaps} = runNative('offline', 'snap title\n');
  const copy = await siteCopy('offline-site');
  const context = await browser.createBrowserContext();
  try {
    const page = await context.newPage();
    await page.goto(copy.url + '?seed=7');
    await expectScreen(page, snaps, 'title');
    await page.waitForFunction(() => navigator.serviceWorker.controller !== null,
                               {timeout: kScreenTimeoutMs});
    await page.setOfflineMode(true);
    await page.reload();
    await expectScreen(page, snaps, 'title');
    assert.equal(await statusText(page), '');
    // The page's own scripts came from the cache too: the Progress panel opens.
    await page.click('#progress');
    await page.waitForFunction(() => !document.getElementById('progress-panel').hidden &&
                                     document.getElementById('progress-counts').textContent !== '');
  } finally {
    await context.close();
    await copy.close();
  }
});

test('a new build replaces the old one on the next visit, never mixed with it', async () => {
  const {snaps} = runNative('rebuild', 'snap title\n');
  const copy = await siteCopy('rebuild-site');
  const context = await browser.createBrowserContext();
  const oldBuild = readFileSync(join(copy.root, 'build.txt'), 'utf8').trim();
  const newBuild = 'f'.repeat(oldBuild.length);
  try {
    let page = await context.newPage();
    await page.goto(copy.url);
    await expectScreen(page, snaps, 'title');
    await page.waitForFunction(() => navigator.serviceWorker.controller !== null,
                               {timeout: kScreenTimeoutMs});
    await page.close();
    // The new build: its name throughout, a page style of its own.
    for (const file of ['index.html', 'sw.js', 'build.txt']) {
      const path = join(copy.root, file);
      writeFileSync(path, readFileSync(path, 'utf8').replaceAll(oldBuild, newBuild));
    }
    writeFileSync(join(copy.root, 'page.css'),
                  readFileSync(join(copy.root, 'page.css'), 'utf8') + '#bar { color: rgb(1, 2, 3); }\n');
    for (const suffix of ['.gz', '.br']) {
      rmSync(join(copy.root, 'page.css' + suffix), {force: true});
      rmSync(join(copy.root, 'index.html' + suffix), {force: true});
      rmSync(join(copy.root, 'sw.js' + suffix), {force: true});
    }
    page = await context.newPage();
    await page.goto(copy.url);
    await expectScreen(page, snaps, 'title');
    const seen = await page.evaluate(() => ({
      build: document.querySelector('meta[name="zenthora-build"]').content,
      colour: getComputedStyle(document.getElementById('bar')).color,
      asked: performance.getEntriesByType('resource').map((e) => e.name)
          .filter((n) => n.includes('?v=')),
    }));
    assert.equal(seen.build, newBuild);
    assert.equal(seen.colour, 'rgb(1, 2, 3)');
    assert.ok(seen.asked.length >= 3 && seen.asked.every((n) => n.endsWith('?v=' + newBuild)),
              seen.asked.join(' '));
    // Once the new worker has taken over, offline is the new build too. Its
    // cache holds the program only once its install has kept every file (the
    // cache's addAll keeps all or none), and it controls the page only once
    // it is the active worker with none installing or waiting behind it.
    await page.waitForFunction(async (b) => {
      const name = 'zenthora-' + b;
      if (!(await caches.has(name))) {
        return false;
      }
      const kept = await (await caches.open(name)).keys();
      return kept.some((r) => r.url.includes('zenthora.wasm'));
    }, {timeout: kScreenTimeoutMs}, newBuild);
    await page.waitForFunction(async () => {
      const r = await navigator.serviceWorker.getRegistration();
      const controller = navigator.serviceWorker.controller;
      return r && r.active && r.active.state === 'activated' && !r.installing && !r.waiting &&
          controller !== null && controller === r.active;
    }, {timeout: kScreenTimeoutMs});
    await page.setOfflineMode(true);
    await page.reload();
    await expectScreen(page, snaps, 'title');
    assert.equal(await page.$eval('meta[name="zenthora-build"]', (e) => e.content), newBuild);
    assert.equal(await page.$eval('#bar', (e) => getComputedStyle(e).color), 'rgb(1, 2, 3)');
  } finally {
    await context.close();
    await copy.close();
  }
});

// A new build whose files cannot all be fetched (one is missing on the
// server) is not installed, and leaves no cache: the last complete build's
// stays, and the page still runs offline from it.
test('a build that fails to install leaves the last complete build in place', async () => {
  const {snaps} = runNative('failed-build', 'snap title\n');
  const copy = await siteCopy('failed-build-site');
  const context = await browser.createBrowserContext();
  const oldBuild = readFileSync(join(copy.root, 'build.txt'), 'utf8').trim();
  const newBuild = 'e'.repeat(oldBuild.length);
  try {
    const page = await context.newPage();
    await page.goto(copy.url);
    await expectScreen(page, snaps, 'title');
    await page.waitForFunction(() => navigator.serviceWorker.controller !== null,
                               {timeout: kScreenTimeoutMs});
    // The new worker, and a file of its list that the server no longer has.
    const worker = join(copy.root, 'sw.js');
    writeFileSync(worker, readFileSync(worker, 'utf8').replaceAll(oldBuild, newBuild));
    for (const suffix of ['.gz', '.br']) {
      rmSync(worker + suffix, {force: true});
    }
    for (const suffix of ['', '.gz', '.br']) {
      rmSync(join(copy.root, 'page.css' + suffix), {force: true});
    }
    const state = await page.evaluate(async () => {
      const registration = await navigator.serviceWorker.getRegistration();
      await registration.update().catch(() => {});
      const worker = registration.installing;
      if (worker) {
        await new Promise((done) => {
          const look = () => {
            if (worker.state !== 'installing') {
              done();
            }
          };
          worker.addEventListener('statechange', look);
          look();
        });
      }
      return {state: worker ? worker.state : 'none', caches: await caches.keys()};
    });
    assert.equal(state.state, 'redundant');
    assert.deepEqual(state.caches, ['zenthora-' + oldBuild]);
  } finally {
    await context.close();
    await copy.close();
  }
});

// --- the server ---------------------------------------------------------------------

test('web-serve sends the compressed copies and answers revalidation with 304', async () => {
  for (const [accept, encoding, suffix] of [['br, gzip', 'br', '.br'], ['gzip', 'gzip', '.gz'],
                                             ['identity', undefined, '']]) {
    const response = await fetch(site.url + 'zenthora.wasm', {headers: {'Accept-Encoding': accept}});
    assert.equal(response.headers.get('content-encoding') ?? undefined, encoding, accept);
    assert.equal(response.headers.get('cache-control'), 'no-cache');
    const wasm = readFileSync(join(options.site, 'zenthora.wasm'));
    // fetch itself undoes the encoding: the bytes are the file's.
    assert.deepEqual(Buffer.from(await response.arrayBuffer()), wasm, accept);
    if (suffix) {
      assert.ok(readFileSync(join(options.site, 'zenthora.wasm' + suffix)).length <
                wasm.length * 0.4, `${suffix} is compressed`);
    }
    const tag = response.headers.get('etag');
    const again = await fetch(site.url + 'zenthora.wasm',
                              {headers: {'Accept-Encoding': accept, 'If-None-Match': tag}});
    assert.equal(again.status, 304, accept);
  }
  // The build's own files are kept for a year; the page is always revalidated.
  const build = readFileSync(join(options.site, 'build.txt'), 'utf8').trim();
  const kept = await fetch(`${site.url}zenthora.data?v=${build}`);
  assert.match(kept.headers.get('cache-control'), /max-age=31536000/);
  const other = await fetch(`${site.url}zenthora.data?v=0000`);
  assert.equal(other.headers.get('cache-control'), 'no-cache');
});

// --- messages for people ------------------------------------------------------------

const occurrences = (text, part) => text.split(part).length - 1;

test('each failure says in plain words what happened and what to do, once', async () => {
  // Opened from the site folder on disk.
  let context = await browser.createBrowserContext();
  try {
    const page = await context.newPage();
    await page.goto(pathToFileURL(join(options.site, 'index.html')).href);
    await waitForStatus(page, 'opened from a file');
    assert.equal(occurrences(await statusText(page), 'opened from a file'), 1);
  } finally {
    await context.close();
  }
  // A browser without WebAssembly.
  await onPage('', async (page) => {
    await waitForStatus(page, 'it has no WebAssembly');
    assert.equal(occurrences(await statusText(page), 'WebAssembly'), 1);
  }, () => {
    delete window.WebAssembly;
  });
  // Storage refused: the note stays one however many saves fail.
  const {snaps} = runNative('refused', 'snap title\n' + kEdit + kEdit.replace('saved', 'again'));
  await onPage('', async (page) => {
    await replay(page, 'snap title\n' + kEdit + kEdit.replace('saved', 'again'), snaps);
    const text = await statusText(page);
    assert.equal(occurrences(text, 'settings will not be kept'), 1, text);
  }, () => {
    Storage.prototype.setItem = () => {
      throw new DOMException('The quota has been exceeded.', 'QuotaExceededError');
    };
  });
  // A missing site file: said once, with no developer's words.
  for (const file of ['zenthora.js', 'zenthora.wasm', 'zenthora.data']) {
    damage = new Map([[file, () => null]]);
    context = await browser.createBrowserContext();
    try {
      const page = await context.newPage();
      page.on('pageerror', () => {});
      await page.goto(site.url);
      await waitForStatus(page, `file ${file} is missing or damaged`);
      await new Promise((resolve) => setTimeout(resolve, 500));
      const text = await statusText(page);
      assert.equal(occurrences(text, 'missing or damaged'), 1, text);
      assert.doesNotMatch(text, /Uncaught|Aborted|ASSERTIONS|http:/, text);
    } finally {
      await context.close();
      damage = new Map();
    }
  }
});

// --- the reading view and touch on a phone ----------------------------------------

const kSmallPhone = {width: 360, height: 640, deviceScaleFactor: 2, isMobile: true, hasTouch: true};
const sideways = (phone) => ({...phone, width: phone.height, height: phone.width});

// A touch of one or more fingers through the browser's own touch input: each
// step the fingers' points, the first going down, the last coming up.
async function touchGesture(page, steps, holdMs = 30) {
  const cdp = await page.createCDPSession();
  const points = (step) => step.map(([x, y], id) => ({x, y, id}));
  await cdp.send('Input.dispatchTouchEvent', {type: 'touchStart', touchPoints: points(steps[0])});
  for (const step of steps.slice(1)) {
    await pause(holdMs);
    await cdp.send('Input.dispatchTouchEvent', {type: 'touchMove', touchPoints: points(step)});
  }
  await pause(holdMs);
  await cdp.send('Input.dispatchTouchEvent', {type: 'touchEnd', touchPoints: []});
  await cdp.detach();
}

test('a drag, a pinch and a long press on the picture press nothing, in the reading view ' +
     'and zoomed', async () => {
  const {snaps} = runNative('gestures', 'snap title\nkey Enter\nsnap menu\n', ['--seed', '7']);
  await onPage('?seed=7', async (page) => {
    await expectScreen(page, snaps, 'title');
    await tapRowKey(page, 'Enter');
    await expectScreen(page, snaps, 'menu');
    assert.equal(await page.evaluate(() => document.body.classList.contains('reading')), true);
    for (const zoomed of [false, true]) {
      if (zoomed) {
        await page.tap('#zoom');
      }
      const [x, y] = await pagePoint(page, ...cell(40, 13).split(' ').map(Number));
      await touchGesture(page, [[[x, y]], [[x, y + 20]], [[x, y + 60]], [[x, y + 100]]]);  // a drag
      await touchGesture(page, [[[x, y]], [[x + 5, y]]], 700);  // a long press
      await touchGesture(page, [[[x - 20, y], [x + 20, y]], [[x - 60, y], [x + 60, y]]]);  // a pinch
      await pause(kAfterNewScreenMs);
      await expectScreen(page, snaps, 'menu');
      if (zoomed) {
        await page.tap('#zoom');
      }
    }
  }, () => {}, sideways(kPhone));
});

test('a tap beside a choice takes it, one as near two takes neither, and a double tap acts ' +
     'on the screen it was aimed at', async () => {
  // The Messier quiz's choice "Numbers Types Both" on row 5 from column 45:
  // pixel 463 is the middle of the blank between Numbers and Types.
  const choose = 'snap title\nkey Enter\nkey 3\nsnap choice\ntap 463 72\nsnap still\n' +
      'tap 471 72\nsnap types\n';
  const chosen = runNative('beside', choose, ['--seed', '7']);
  await onPage('?seed=7', async (page) => {
    await replay(page, 'snap title\nkey Enter\nkey 3\nsnap choice\ntap 463 72\nsnap still',
                 chosen.snaps);
    await pause(500);
    await expectScreen(page, chosen.snaps, 'choice');
    // Two pixels left of Types (the finger's margin is more).
    await replay(page, 'tap 466 72\nsnap types', chosen.snaps);
  }, () => {}, kPhone);
  // "5 Return To Main Menu" tapped twice: the second tap would land on
  // "6 End Program" of the main menu the first one opened.
  const back = runNative('double-tap', `snap title\nkey Enter\nkey 5\nsnap conf\n` +
                         `tap ${cell(30, 16)}\nsnap back\n`, ['--seed', '7']);
  await onPage('?seed=7', async (page) => {
    await replay(page, 'snap title\nkey Enter\nkey 5\nsnap conf', back.snaps);
    await pause(kAfterNewScreenMs);
    const [x, y] = await pagePoint(page, ...cell(30, 16).split(' ').map(Number));
    await page.touchscreen.tap(x, y);
    await pause(120);
    await page.touchscreen.tap(x, y);
    await expectScreen(page, back.snaps, 'back');
    await pause(1000);
    await expectScreen(page, back.snaps, 'back');
    assert.doesNotMatch(await statusText(page), /ended/);
  }, () => {}, kPhone);
});

// The texts zenthora-script's snapshot holds in the answer lines at the
// foot of the chart (the program's yellow, below the chart), their
// characters in order without the blanks (the page keeps the gaps between
// them as blanks, the record does not).
const noBlanks = (text) => text.replace(/\s+/g, '');
function nativeAnswerLine(snaps, name) {
  const records = readFileSync(join(snaps, `${name}.txt`), 'utf8').split('\n')
      .map((line) => /^(\d+) (\d+) (\d+) \w+ \w+ (.*)$/.exec(line))
      .filter((m) => m && Number(m[2]) >= 446 && m[3] === '14')
      .map((m) => ({x: Number(m[1]), y: Number(m[2]), text: m[4]}));
  // A text drawn over by a later one in its place (the field redrawn whole
  // over its characters typed one by one) no longer shows.
  const shown = records.filter((r, i) => !records.slice(i + 1).some((later) =>
    later.y === r.y && later.x <= r.x && later.x + 8 * later.text.length >= r.x + 8 * r.text.length));
  return noBlanks(shown.sort((a, b) => a.y - b.y || a.x - b.x).map((r) => r.text).join(''));
}

test('the reading view: the menu fills the phone, the question and its result are page text ' +
     'as the program drew them', async () => {
  const script = 'snap title\nkey Enter\nsnap menu\nkey 1\ntype de\nsnap question\n' +
      'type l\nkey Enter\nsnap result\n';
  const {snaps} = runNative('reading', script, ['--seed', '7']);
  await onPage('?seed=7', async (page) => {
    await replay(page, 'snap title\nkey Enter\nsnap menu', snaps);
    const frame = await page.$eval('#frame', (f) => f.getBoundingClientRect().width);
    assert.ok(frame >= 0.8 * kSmallPhone.width, `the menu's window is ${frame} px wide`);
    const lines = () => page.evaluate(() => {
      const box = document.getElementById('lines');
      return {shown: !box.hidden, text: box.innerText.replace(/\s+/g, ' ').trim(),
              sizes: [...box.querySelectorAll('span')].map((s) => parseFloat(getComputedStyle(s).fontSize)),
              field: box.querySelector('.field')?.textContent.trim(),
              live: [...box.children].filter((r) => r.closest('[aria-live="polite"]') &&
                                                     r.getAttribute('aria-live') !== 'off')
                  .map((r) => r.textContent.trim())};
    });
    for (const [keys, name] of [['key 1\ntype de', 'question'], ['type l\nkey Enter', 'result']]) {
      await replay(page, `${keys}\nsnap ${name}`, snaps);
      const expected = nativeAnswerLine(snaps, name);
      await page.waitForFunction((t) => document.getElementById('lines').innerText
          .replace(/\s+/g, '') === t, {timeout: kScreenTimeoutMs}, expected)
          .catch(async () => assert.equal(noBlanks((await lines()).text), expected, name));
      const l = await lines();
      assert.ok(l.shown && l.sizes.length > 0 && l.sizes.every((size) => size >= 16), name);
      if (name === 'question') {
        assert.equal(l.field, 'de', 'the typed answer in its field');
      } else {
        assert.ok(l.live.some((t) => t.includes('Correct!')), `the result in a live region: ${l.live}`);
      }
    }
    await page.screenshot({path: join(options.out, 'reading-result.png')});
  }, () => {}, kSmallPhone);
});

test('every key and control is inside the viewport on phones, upright and on the side, ' +
     'with the device keyboard up', async () => {
  const {snaps} = runNative('fit-phones', 'snap title\n');
  const layouts = [kSmallPhone, sideways(kSmallPhone), {...kSmallPhone, height: 330},
                   {...sideways(kSmallPhone), height: 190}, kPhone, sideways(kPhone)];
  const keyNames = ['Esc', 'Enter', 'F1', 'Space', 'Left', 'Up', 'Down', 'Right', 'Backspace',
                    'Del', 'Ins', 'Home', 'End'];
  await onPage('', async (page) => {
    await expectScreen(page, snaps, 'title');
    const outside = () => page.evaluate(() => {
      const wrong = [];
      for (const e of document.querySelectorAll('#keys button, #bar button, #bar label, #bar #status')) {
        const r = e.getBoundingClientRect();
        if (r.width === 0 && r.height === 0) {
          continue;  // not shown in this layout
        }
        if (r.left < -0.5 || r.top < -0.5 || r.right > innerWidth + 0.5 || r.bottom > innerHeight + 0.5) {
          wrong.push(`${e.id || e.textContent.trim()} at ${r.left},${r.top} ${r.width}x${r.height}`);
        }
      }
      return wrong;
    });
    const shownKeys = () => page.$$eval('#keys button[data-key]', (keys) =>
      keys.filter((k) => k.getBoundingClientRect().width > 0).map((k) => k.dataset.key));
    for (const layout of layouts) {
      await page.setViewport(layout);
      await page.waitForFunction((w, h) => innerWidth === w && innerHeight === h, {}, layout.width,
                                 layout.height);
      await pause(300);
      const what = `${layout.width}x${layout.height}`;
      assert.deepEqual(await outside(), [], what);
      // Every key, on one page or the other.
      const keys = new Set(await shownKeys());
      if (await page.$eval('#more-keys', (b) => b.getBoundingClientRect().width > 0)) {
        await page.tap('#more-keys');
        assert.deepEqual(await outside(), [], `${what}, the second page`);
        (await shownKeys()).forEach((k) => keys.add(k));
        await page.tap('#more-keys');
      }
      assert.equal(keys.size, keyNames.length, `${what}: ${[...keys]}`);
      assert.ok(await page.$eval('#keyboard', (b) => b.getBoundingClientRect().width > 0), what);
      // The panels' Close buttons are in view.
      for (const [button, close, panel] of [['#help-button', '#help-close', '#help'],
                                            ['#progress', '#progress-close', '#progress-panel']]) {
        if (!await page.$eval(button, (b) => b.getBoundingClientRect().width > 0)) {
          continue;  // the keyboard is up: the bar keeps its status line
        }
        await page.tap(button);
        const box = await page.$eval(close, (c) => {
          const r = c.getBoundingClientRect();
          return [r.left, r.top, r.right, r.bottom, innerWidth, innerHeight];
        });
        assert.ok(box[0] >= 0 && box[1] >= 0 && box[2] <= box[4] && box[3] <= box[5],
                  `${what}: ${close} at ${box}`);
        const height = await page.$eval(panel, (p) => p.getBoundingClientRect().height);
        assert.ok(height <= layout.height, `${what}: ${panel} is ${height} high`);
        await page.tap(close);
        assert.equal(await page.$eval(panel, (p) => p.hidden), true);
      }
    }
  }, () => {}, kSmallPhone);
});

test('a whole Star Quiz on a phone on its side by taps and the device keyboard alone, ' +
     'and the magnitude limit brings up its digits', async () => {
  const script = `snap title\ntap 320 240\nsnap menu\ntap ${cell(40, 12)}\nsnap limit\n` +
      `tap ${cell(48, 10)}\ntype 2\nkey Enter\nsnap first\ntype alkaid\nkey Enter\nsnap right\n` +
      'tap 320 240\ntype Vega\nkey Enter\nsnap wrong\nkey Esc\nsnap score\nkey Esc\nsnap menu2\n' +
      `tap ${cell(40, 16)}\n`;
  const {snaps} = runNative('phone-star', script, ['--seed', '7']);
  await onPage('?seed=7', async (page) => {
    for (const line of script.split('\n')) {
      const [command, ...rest] = line.split(' ');
      if (command === 'tap') {
        await pointer(page, 'tap', Number(rest[0]), Number(rest[1]));
        if (line === `tap ${cell(48, 10)}`) {
          assert.deepEqual(await page.evaluate(() => [document.activeElement.id,
                                                      document.activeElement.inputMode]),
                           ['typing', 'decimal'], 'the digits for the magnitude limit');
        }
      } else if (command === 'type') {
        if (rest[0] !== '2') {
          // The answer: a tap on the lines under the chart brings up the keyboard.
          await page.$eval('#typing', (t) => t.blur());
          await page.tap('#lines');
          assert.deepEqual(await page.evaluate(() => [document.activeElement.id,
                                                      document.activeElement.inputMode]),
                           ['typing', 'text']);
        }
        await deviceTypes(page, rest.join(' '));
      } else if (line === 'key Enter') {
        await deviceAction(page, 'insertLineBreak');
      } else if (line === 'key Esc') {
        await tapRowKey(page, 'Esc');
      } else if (command === 'snap') {
        await expectScreen(page, snaps, rest[0]);
        if (['menu', 'limit', 'right', 'score'].includes(rest[0])) {
          await page.screenshot({path: join(options.out, `phone-side-${rest[0]}.png`)});
        }
      }
    }
    await waitForStatus(page, kEnded(0));
    assert.equal(await page.evaluate(() => window.zenKeyDowns), 0, 'no key events');
  }, countKeyDowns, sideways(kSmallPhone));
});

test('a download that stalls says so and offers to try again, and failures show whole at ' +
     'reading size', async () => {
  const context = await browser.createBrowserContext();
  try {
    const page = await context.newPage();
    await page.setViewport(kSmallPhone);
    await page.evaluateOnNewDocument(() => {
      window.zenStallMs = 1500;
    });
    await page.setRequestInterception(true);
    page.on('request', (request) => {
      if (!request.url().includes('zenthora.data')) {
        request.continue();
      }  // the data never comes
    });
    await page.goto(site.url, {waitUntil: 'domcontentloaded'});
    await page.waitForFunction(() => !document.getElementById('failure').hidden,
                               {timeout: kScreenTimeoutMs});
    const shown = await page.evaluate(() => {
      const box = document.getElementById('failure');
      const r = box.getBoundingClientRect();
      return {text: box.textContent, size: parseFloat(getComputedStyle(box).fontSize),
              retry: !document.getElementById('failure-retry').hidden,
              whole: box.scrollHeight <= box.clientHeight + 1 && r.right <= innerWidth &&
                  r.bottom <= innerHeight};
    });
    assert.match(shown.text, /have not come for 2 seconds.*try again/s);
    assert.ok(shown.size >= 16 && shown.retry && shown.whole, JSON.stringify(shown));
  } finally {
    await context.close();
  }
  // A missing site file and a browser without WebAssembly, on a phone.
  for (const [prepare, words] of [[() => {
    damage = new Map([['zenthora.wasm', () => null]]);
  }, /zenthora\.wasm is missing or damaged/], [() => {}, /no WebAssembly/]]) {
    prepare();
    const noWasm = words.source.includes('WebAssembly') ? () => {
      delete window.WebAssembly;
    } : () => {};
    try {
      const ctx = await browser.createBrowserContext();
      try {
        const page = await ctx.newPage();
        await page.setViewport(kSmallPhone);
        page.on('pageerror', () => {});
        await page.evaluateOnNewDocument(noWasm);
        await page.goto(site.url);
        await page.waitForFunction((w) => new RegExp(w).test(
            document.getElementById('failure-text').textContent), {timeout: kScreenTimeoutMs},
        words.source);
        const size = await page.$eval('#failure', (b) => [parseFloat(getComputedStyle(b).fontSize),
                                                           b.scrollHeight <= b.clientHeight + 1]);
        assert.deepEqual(size.map((v, i) => i === 0 ? v >= 16 : v), [true, true], words.source);
      } finally {
        await ctx.close();
      }
    } finally {
      damage = new Map();
    }
  }
});
