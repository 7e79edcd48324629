// The page around the tutor: the canvas fitted to the room it has (or the
// reading view: the part the tutor uses magnified, a chart's lines as text),
// the key row and the text input for touch devices, the hint, the status
// line with its notes, loading progress and its stall, the failures a person
// can do something about,
// the Keys panel, zoom and full screen, the Progress panel and the Practice
// switch (progress.js), the service worker that keeps the site for offline
// use, and Play again. The address's parameters: ?arg=TEXT is the program's
// first parameter and ?seed=N seeds its random generator, as
// zenthora-script's --arg and --seed (and ?practice=1, see progress.js);
// ?targets=LIST asks only those targets, as zenthora --targets.
'use strict';
(function () {
  const $ = (id) => document.getElementById(id);
  const body = document.body;
  const stage = $('stage');
  const canvas = $('screen');
  const hint = $('hint');
  const status = $('status');
  const loadingBar = $('loading');
  const again = $('again');
  const typing = $('typing');
  const build = document.querySelector('meta[name="zenthora-build"]').content;
  const notes = [];
  let zoomed = false;
  let running = false; // the program has opened its display
  let keyPressed = false; // a key or a tap has come since the page was opened
  const earlyKeys = []; // keys pressed while the tutor was loading

  // --- the status line --------------------------------------------------------

  function showStatus(text) {
    status.textContent = text;
    status.classList.remove('open');
    status.title = text;
  }

  // Each note once, however often its cause comes back.
  function showNote(text) {
    if (!notes.includes(text)) {
      notes.push(text);
    }
    showStatus(notes.join(' '));
  }

  // A failure ends the loading: its words stay, the progress and hint go.
  // They show whole in the picture's place, at reading size, with Try again
  // where loading again may help.
  function showFailure(text, retry = false) {
    loadingBar.hidden = true;
    hint.hidden = true;
    stopStallWatch();
    showNote(text);
    const failure = $('failure');
    if (!failure.hidden && $('failure-text').textContent.includes(text)) {
      return;
    }
    $('failure-text').textContent = failure.hidden
      ? text
      : `${$('failure-text').textContent} ${text}`;
    $('failure-retry').hidden = !retry;
    failure.hidden = false;
  }
  $('failure-retry').addEventListener('click', () => location.reload());

  // A download that makes no progress for a while says so, and offers to try
  // again (window.zenStallMs shortens the wait for the page's tests).
  const kStallMs = window.zenStallMs || 20000;
  let stallTimer = 0;
  function stopStallWatch() {
    clearTimeout(stallTimer);
    stallTimer = 0;
  }
  function watchForStall() {
    stopStallWatch();
    stallTimer = setTimeout(() => {
      showFailure(
        `The tutor's files have not come for ${Math.round(kStallMs / 1000)} seconds: ` +
          'the network may be slow or gone. Check the connection, then try again.',
        true,
      );
    }, kStallMs);
  }

  const siteFileFailure = (name) =>
    `The site's file ${name} is missing or damaged, so the tutor cannot start. ` +
    'Copy the whole site folder to the web host again, then reload the page.';

  function toggleStatus() {
    status.classList.toggle('open');
  }
  status.addEventListener('click', toggleStatus);
  status.addEventListener(
    'keydown',
    (e) => {
      if (e.key === 'Enter' || e.key === ' ') {
        toggleStatus();
        e.preventDefault();
        e.stopPropagation();
      }
    },
    true,
  );

  // --- the picture ------------------------------------------------------------

  // The picture keeps 4:3 (640x480 graphics, or 720x400 text with its cells
  // shown 4:3) in the largest box the stage holds. Where a whole number of
  // device pixels for each of the picture's pixels comes close to filling the
  // box, the picture takes that size, so that every line is as wide as every
  // other; otherwise it fills the box. Zoom doubles it, to be scrolled.
  //
  // The reading view, on a screen where the whole picture's text would be
  // smaller than a person reads (a phone's): of a text screen the window the
  // program has drawn, of a chart a list drawn over it, magnified to fill
  // the room; a chart whole, with the program's lines at its foot as the
  // page's own text under it (beside it on a phone on its side). The program
  // says what it shows (Module.onReading); the page only shows it.
  const view = $('view');
  const frame = $('frame');
  const lines = $('lines');
  const kWholeEnough = 0.85;
  const kReadableCell = 12; // CSS pixels of a character cell's height
  const kLinesBeside = 170; // the least room for the lines beside a chart
  const touchDevice =
    navigator.maxTouchPoints > 0 ||
    !!(window.matchMedia && window.matchMedia('(any-pointer: coarse)').matches);
  let reading = { text: false, box: null, lines: [], typing: 0 };
  let viewChoice = null; // 'reading' or 'whole' once chosen, kept in storage
  try {
    viewChoice = localStorage.getItem('zenthora/view');
  } catch (e) {
    // no storage: the choice lasts for this visit
  }

  // The reading view: as chosen, else where the whole picture's cells would
  // be too small: a chart's on a touch screen (a phone's, a small tablet's),
  // a text screen's anywhere (a very small window).
  function readingWanted(room) {
    if (viewChoice === 'reading' || viewChoice === 'whole') {
      return viewChoice === 'reading';
    }
    const whole = Math.min(room.width, (room.height * 4) / 3);
    const cell = touchDevice ? (((whole * 3) / 4) * 8) / 480 : (whole * 3) / 4 / 25;
    return cell < kReadableCell;
  }

  function place(canvasWidth, canvasHeight, left, top, frameWidth, frameHeight) {
    canvas.style.width = canvasWidth + 'px';
    canvas.style.height = canvasHeight + 'px';
    canvas.style.left = left + 'px';
    canvas.style.top = top + 'px';
    frame.style.width = frameWidth + 'px';
    frame.style.height = frameHeight + 'px';
  }

  const sideways = window.matchMedia
    ? window.matchMedia('(orientation: landscape) and (max-height: 540px)')
    : null;
  const kShortHeight = 480; // less (the device's keyboard up): keys in pages, the bar less

  function fit() {
    const height = window.visualViewport ? window.visualViewport.height : innerHeight;
    body.classList.toggle(
      'short',
      height < kShortHeight &&
        body.classList.contains('touch') &&
        !(sideways && sideways.matches && height >= 300),
    );
    body.classList.toggle(
      'paged',
      body.classList.contains('touch') && ((sideways && sideways.matches) || height < kShortHeight),
    );
    const stageBox = stage.getBoundingClientRect();
    const on = readingWanted(stageBox) && !zoomed;
    const text = canvas.width === 720;
    // The description may be of the screen before the canvas has changed.
    const box = on && reading.box && reading.text === text ? reading.box : null;
    const showLines = on && !text && !box && reading.lines.length > 0;
    body.classList.toggle('reading', on);
    $('view-button').setAttribute('aria-pressed', String(on));
    lines.hidden = !showLines;
    const beside = showLines && stageBox.width - kLinesBeside > stageBox.height;
    body.classList.toggle('beside', beside);
    lines.style.width = beside
      ? Math.max(kLinesBeside, stageBox.width - (stageBox.height * 4) / 3) + 'px'
      : '';
    const room = view.getBoundingClientRect();
    const ratio = window.devicePixelRatio || 1;
    // CSS pixels of height for each of width: the picture is shown 4:3.
    const aspect = (canvas.width * 3) / 4 / canvas.height;
    if (box) {
      const [x0, y0, x1, y1] = box;
      let scale = Math.min(room.width / (x1 - x0), room.height / ((y1 - y0) * aspect));
      // A window taller than the room (a long list): as wide as the room
      // allows, its cells readable, to be scrolled.
      const glyph = text ? 16 : 8;
      const readable = kReadableCell / (glyph * aspect);
      if (scale < readable) {
        scale = Math.min(room.width / (x1 - x0), readable);
      }
      place(
        canvas.width * scale,
        canvas.height * scale * aspect,
        -x0 * scale,
        -y0 * scale * aspect,
        (x1 - x0) * scale,
        (y1 - y0) * scale * aspect,
      );
      return;
    }
    let width = Math.min(room.width, (room.height * 4) / 3);
    const whole = Math.floor((width * ratio) / 640);
    if (whole >= 1 && (whole * 640) / ratio >= width * kWholeEnough && canvas.width === 640) {
      width = (whole * 640) / ratio;
    }
    if (zoomed) {
      width *= 2;
    }
    place(width, (width * 3) / 4, 0, 0, width, (width * 3) / 4);
  }

  // The chart's lines as text: each line a row of parts in the program's
  // colours; the field being edited with its cursor. Only the lines that
  // changed are written again, so that a screen reader hears what is new.
  function showLines(description) {
    const rows = description.lines;
    while (lines.children.length > rows.length) {
      lines.lastChild.remove();
    }
    rows.forEach((parts, i) => {
      const key = JSON.stringify(parts);
      let row = lines.children[i];
      if (!row) {
        row = document.createElement('div');
        lines.append(row);
      }
      if (row.dataset.key === key) {
        return;
      }
      row.dataset.key = key;
      const spans = [];
      let field = false;
      for (const part of parts) {
        const span = document.createElement('span');
        span.style.color = part.c;
        if (part.b) {
          span.style.backgroundColor = part.b;
        }
        if (typeof part.cursor === 'number') {
          // The field: what is typed, its cursor on one character.
          field = true;
          span.className = 'field';
          const at = Math.min(part.cursor, part.t.length - 1);
          const cursor = document.createElement('span');
          cursor.className = part.insert ? 'cursor insert' : 'cursor';
          cursor.textContent = part.t[at] || ' ';
          span.append(part.t.slice(0, at), cursor, part.t.slice(at + 1));
        } else {
          span.textContent = part.t;
        }
        spans.push(span);
      }
      // The line being typed is not read out at each key.
      row.setAttribute('aria-live', field ? 'off' : 'polite');
      row.classList.toggle('typing', field);
      row.replaceChildren(...spans);
    });
  }

  function onReading(description) {
    reading = description;
    typing.inputMode = description.typing === 2 ? 'decimal' : 'text';
    showLines(description);
    fit();
  }

  // A tap on the lines brings up the device's keyboard where the program
  // reads an answer.
  lines.addEventListener('click', () => {
    if (reading.typing) {
      typing.focus();
    }
  });

  // The device's keyboard covers part of the layout viewport: the page keeps
  // to the part still visible, so the picture stays above the keyboard.
  function fitViewport() {
    const visible = window.visualViewport;
    if (visible) {
      body.style.setProperty('--zen-height', visible.height + 'px');
      window.scrollTo(0, 0);
    }
    fit();
  }

  window.addEventListener('resize', fit);
  document.addEventListener('fullscreenchange', fit);
  if (window.visualViewport) {
    window.visualViewport.addEventListener('resize', fitViewport);
  }
  // The canvas changes its backing store between graphics and text.
  new MutationObserver(fit).observe(canvas, { attributes: true, attributeFilter: ['width'] });

  // --- the page's controls ----------------------------------------------------

  // The whole page, so that the status line and the keys stay in view.
  function toggleFullScreen() {
    if (document.fullscreenElement) {
      document.exitFullscreen();
    } else if (document.documentElement.requestFullscreen) {
      document.documentElement.requestFullscreen().catch(() => {});
    }
  }

  // A pressed control gives the keys back to the program.
  function control(id, action) {
    $(id).addEventListener('click', (e) => {
      action(e);
      if (e.detail > 0) {
        $(id).blur(); // a click or tap, not a key: the keys stay the program's
      }
    });
  }

  control('fullscreen', toggleFullScreen);
  control('view-button', () => {
    viewChoice = body.classList.contains('reading') ? 'whole' : 'reading';
    try {
      localStorage.setItem('zenthora/view', viewChoice);
    } catch (e) {
      // kept for this visit only
    }
    fit();
  });
  // The device's keyboard stays up while the keys change pages.
  for (const type of ['pointerdown', 'mousedown']) {
    $('more-keys').addEventListener(type, (e) => e.preventDefault());
  }
  control('more-keys', () => {
    const second = !body.classList.contains('keys2');
    body.classList.toggle('keys2', second);
    $('more-keys').setAttribute('aria-pressed', String(second));
  });
  control('zoom', () => {
    zoomed = !zoomed;
    body.classList.toggle('zoomed', zoomed);
    $('zoom').setAttribute('aria-pressed', String(zoomed));
    fit();
  });
  function showTouchKeys(on) {
    body.classList.toggle('touch', on);
    hint.textContent = on ? 'Tap a key to start' : 'Click or press a key to start';
    $('touch-button').setAttribute('aria-pressed', String(on));
    fit();
  }
  control('touch-button', () => showTouchKeys(!body.classList.contains('touch')));
  const help = $('help');
  function showHelp(on) {
    help.hidden = !on;
    $('help-button').setAttribute('aria-expanded', String(on));
  }
  control('help-button', () => showHelp(help.hidden));
  $('help-close').addEventListener('click', () => {
    showHelp(false);
    canvas.focus();
  });
  // The keyboard key brings up the device's keyboard; so does a tap where
  // the tutor reads typed text (the web backend's tap handling sees where).
  $('keyboard').addEventListener('click', () => typing.focus());
  body.classList.toggle('touchscreen', touchDevice);
  showTouchKeys(touchDevice);

  // --- before the program runs ------------------------------------------------

  // A key pressed while the tutor loads is kept and given to it when it
  // starts; the hint shows only once the tutor waits for its first key.
  function firstInput() {
    keyPressed = true;
    hint.hidden = true;
  }
  window.addEventListener('keydown', firstInput, true);
  window.addEventListener('pointerdown', firstInput, true);
  window.addEventListener(
    'keydown',
    (e) => {
      const mine = e.target === document.body || e.target === canvas || e.target === typing;
      if (
        running ||
        !mine ||
        e.repeat ||
        e.isComposing ||
        e.metaKey ||
        ['Shift', 'Control', 'Alt', 'AltGraph', 'Meta', 'Unidentified', 'Process', 'Dead'].includes(
          e.key,
        )
      ) {
        return;
      }
      earlyKeys.push({
        key: e.key,
        code: e.code,
        mods: (e.shiftKey ? 1 : 0) | (e.ctrlKey ? 2 : 0) | (e.altKey ? 4 : 0),
      });
      e.preventDefault();
    },
    true,
  );

  // --- starting and restarting ------------------------------------------------

  const params = new URLSearchParams(location.search);
  const args = [];
  if (params.has('arg')) {
    args.push(params.get('arg'));
  }
  // ?targets=Ori,UMa limits the quizzes as zenthora --targets does.
  const targets = params.has('targets') ? params.get('targets') : undefined;
  let seed;
  if (params.has('seed')) {
    const text = params.get('seed');
    if (/^[0-9]{1,10}$/.test(text) && Number(text) <= 4294967295) {
      seed = Number(text);
    } else {
      showNote(
        `The seed "${text}" is not a whole number 0-4294967295: ` +
          'the questions are drawn at random.',
      );
    }
  }

  // The emscripten loader reports the data file's progress as text.
  function loading(text) {
    const part = /\((\d+)\/(\d+)\)/.exec(text || '');
    if (stallTimer) {
      watchForStall(); // it moves
    }
    if (part && Number(part[2]) > 0) {
      loadingBar.value = Number(part[1]) / Number(part[2]);
      // The words stay as they are; the bar and its reading move.
      loadingBar.setAttribute(
        'aria-valuetext',
        `${Math.round(part[1] / 1024)} of ` + `${Math.round(part[2] / 1024)} KB`,
      );
      loadingBar.title = loadingBar.getAttribute('aria-valuetext');
    }
  }

  // Why the program stopped, in words a person can act on.
  function stopped(what) {
    const text = String(what || '');
    if (/wasm|WebAssembly/i.test(text)) {
      showFailure(siteFileFailure('zenthora.wasm'), true);
    } else if (/zenthora\.data/.test(text)) {
      showFailure(siteFileFailure('zenthora.data'), true);
    } else {
      showFailure(
        'The tutor stopped because of a fault in the program. ' +
          'Reload the page to start it again.',
        true,
      );
    }
    console.error('The tutor stopped:', text);
  }

  function start() {
    window.zenStarted = true; // the page's head asks for no copies of its files now
    running = false;
    again.hidden = true;
    loadingBar.hidden = false;
    loadingBar.removeAttribute('value');
    const module = {
      arguments: args.slice(),
      seed: seed,
      targets: targets,
      canvas: canvas,
      locateFile: (path) => `${path}?v=${build}`,
      setStatus: loading,
      showNote: showNote,
      toggleFullScreen: toggleFullScreen,
      onReading: onReading,
      onDisplayOpen: () => {
        running = true;
        stopStallWatch();
        loadingBar.hidden = true;
        return earlyKeys.splice(0);
      },
      onFirstWait: () => {
        if (!keyPressed) {
          hint.hidden = false;
        }
      },
      onRuntimeInitialized: () => {
        stopStallWatch();
        loadingBar.hidden = true;
        showStatus(notes.join(' '));
        keepOffline();
      },
      onProgramEnd: (code) => {
        showStatus(`The program has ended (exit code ${code}).`);
        again.hidden = false;
        again.focus();
      },
      onAbort: stopped,
    };
    // Each run of the tutor takes the Practice switch as it stands and keeps
    // the Progress panel up to date.
    if (window.ZenProgress) {
      window.ZenProgress.attach(module);
    }
    watchForStall();
    window.createZenthora(module).catch(stopped);
  }

  if (window.ZenProgress) {
    window.ZenProgress.start(showNote);
  }

  again.addEventListener('click', () => {
    notes.length = 0;
    showStatus('Loading the tutor and its star charts…');
    canvas.focus();
    start();
  });

  // The service worker keeps the site for offline use once the tutor runs
  // (so that it does not compete with the first load).
  function keepOffline() {
    if (!('serviceWorker' in navigator) || !window.isSecureContext) {
      return;
    }
    navigator.serviceWorker.register('sw.js').catch(() => {
      showNote(
        'This browser did not let the page keep its files: it will need the network ' +
          'next time.',
      );
    });
  }

  window.addEventListener('error', (e) => {
    stopped(e.message);
  });
  window.addEventListener('unhandledrejection', (e) => {
    stopped(e.reason && (e.reason.message || e.reason));
    e.preventDefault();
  });

  fit();
  if (location.protocol === 'file:') {
    showFailure(
      'This page was opened from a file on this device, and browsers do not let ' +
        'such a page load the tutor. Serve the folder with a web server (make ' +
        'web-serve does) and open its address.',
    );
    return;
  }
  if (typeof WebAssembly !== 'object') {
    showFailure(
      'This browser is too old to run the tutor (it has no WebAssembly). ' +
        'Open the page in a current browser.',
    );
    return;
  }
  // zenthora.js comes after this file (both deferred), before the document
  // is ready.
  document.addEventListener('DOMContentLoaded', () => {
    if (window.createZenthora && !window.zenMissing) {
      start();
    } else {
      showFailure(siteFileFailure('zenthora.js'), true);
    }
  });
})();
