// The browser's half of the web backend (web_backend.cpp): the canvas, the
// keyboard, paste and mouse handlers, the page's key row and its text input
// (which a device's own keyboard types into), the speaker's square wave, the
// clock, the sleeps that end early on input, and the copy of the settings
// file kept in the browser's local storage.
//
// The page (page.js) may give Module these hooks: showNote(text) for a line
// about the settings or the address, toggleFullScreen(), onDisplayOpen()
// (which returns the keys {key, code, mods} pressed while the tutor loaded),
// onFirstWait() when the tutor first waits for a key, onRecordStored() after
// each answer is kept, onReading(description) when what the program shows
// changes (web_reading.h), and onProgramEnd(code); and practice (true to
// start with practice on), targets (the ?targets= list, as text).
mergeInto(LibraryManager.library, {
  $ZenWeb: {
    canvas: null,
    context: null,
    wake: null, // ends the sleep in progress, when there is one
    listeners: [],
    audio: null,
    gain: null,
    oscillator: null,
    // The amplitude of the window's square wave, 6000 of 32767.
    level: 6000 / 32767,
    storagePrefix: 'zenthora/',

    note: function (text) {
      if (Module['showNote']) Module['showNote'](text);
    },

    // The program sleeps in zen_web_sleep: let it run again once the event
    // handler that queued input has returned.
    wakeProgram: function () {
      var wake = ZenWeb.wake;
      if (wake) Promise.resolve().then(wake);
    },

    listen: function (target, type, handler, options) {
      target.addEventListener(type, handler, options);
      ZenWeb.listeners.push([target, type, handler, options]);
    },

    withString: function (text, use) {
      var ptr = allocateUTF8(text);
      try {
        return use(ptr);
      } finally {
        _free(ptr);
      }
    },

    // Browsers let a page make sound only after a key or a click on it.
    startAudio: function () {
      if (ZenWeb.audio) return;
      var Context = window.AudioContext || window.webkitAudioContext;
      if (!Context) return;
      try {
        var audio = new Context();
        var gain = audio.createGain();
        gain.gain.value = ZenWeb.level;
        gain.connect(audio.destination);
        ZenWeb.audio = audio;
        ZenWeb.gain = gain;
        // A context at rest is suspended, so that silence costs nothing.
        audio.suspend();
      } catch (e) {
        ZenWeb.audio = null; // no sound: the program runs silent
      }
    },

    // The page's own controls (its buttons, the Keys panel) keep their keys:
    // Tab moves between them and Enter or Space presses them.
    isPageControl: function (target) {
      return !!(
        target &&
        target.closest &&
        target !== ZenWeb.typing &&
        target.closest(
          'button, a, input, select, textarea, label, [role="status"], ' + '#help, #progress-panel',
        )
      );
    },

    // Sends a press to the program; its bits as zen_web_key answers.
    press: function (key, code, mods) {
      ZenWeb.startAudio();
      var use = ZenWeb.withString(key || '', function (k) {
        return ZenWeb.withString(code || '', function (c) {
          return _zen_web_key(k, c, mods);
        });
      });
      if (use & 2 && Module['toggleFullScreen']) Module['toggleFullScreen']();
      ZenWeb.wakeProgram();
      return use;
    },

    onKeyDown: function (e) {
      if (e.isComposing || ZenWeb.isPageControl(e.target)) return;
      var mods =
        (e.shiftKey ? 1 : 0) |
        (e.ctrlKey ? 2 : 0) |
        (e.altKey ? 4 : 0) |
        (e.metaKey ? 8 : 0) |
        (e.getModifierState && e.getModifierState('AltGraph') ? 16 : 0);
      if (ZenWeb.press(e.key, e.code, mods) & 1) {
        e.preventDefault(); // nor does the text input take it
        ZenWeb.clearTyping();
      }
    },

    // The text input holds what the device's keyboard typed since the last
    // key of another kind; each edit of it is sent as the keys it stands for.
    typing: null,
    typed: '',
    longestPaste: 1024, // characters; no field holds more than a screen row

    clearTyping: function () {
      if (ZenWeb.typing && ZenWeb.typing.value !== '') ZenWeb.typing.value = '';
      ZenWeb.typed = '';
    },

    onBeforeInput: function (e) {
      var input = ZenWeb.typing;
      var type = e.inputType || '';
      // Backspace over typed text is the input event's edit.
      if (type === 'deleteContentBackward' && input.value !== '') return;
      var sent = ZenWeb.withString(type, function (t) {
        return _zen_web_input_action(t);
      });
      if (!sent) return;
      e.preventDefault();
      ZenWeb.startAudio();
      ZenWeb.clearTyping();
      ZenWeb.wakeProgram();
    },

    onInput: function () {
      var input = ZenWeb.typing;
      var now = input.value;
      // A long paste is cut as a paste on the canvas is, before it is copied
      // to the program.
      if (now.length > ZenWeb.longestPaste) {
        now = now.slice(0, ZenWeb.longestPaste);
        input.value = now;
      }
      ZenWeb.startAudio();
      ZenWeb.withString(ZenWeb.typed, function (before) {
        ZenWeb.withString(now, function (after) {
          _zen_web_typed(before, after);
        });
      });
      ZenWeb.typed = now;
      if (/[\r\n]/.test(now)) ZenWeb.clearTyping();
      ZenWeb.wakeProgram();
    },

    // A key of the page's key row; pressing it leaves the focus where it was,
    // so the device's keyboard stays up.
    onKeyButton: function (e) {
      var button = e.currentTarget;
      ZenWeb.press(button.getAttribute('data-key'), button.getAttribute('data-code'), 0);
      ZenWeb.clearTyping();
    },

    keepFocus: function (e) {
      e.preventDefault();
    },

    onPaste: function (e) {
      // Into the text input the browser pastes itself (its input event types
      // it), and the page's other inputs keep their own paste.
      var target = e.target;
      if (
        target === ZenWeb.typing ||
        (target && /^(INPUT|TEXTAREA|SELECT)$/.test(target.tagName))
      ) {
        return;
      }
      var text = e.clipboardData ? e.clipboardData.getData('text/plain') : '';
      e.preventDefault();
      if (!text) return;
      // No field holds more than a screen row: the program types at most the
      // field's room, so a long paste is cut before it is copied to it.
      text = text.slice(0, ZenWeb.longestPaste);
      ZenWeb.withString(text, function (ptr) {
        _zen_web_paste(ptr);
      });
      ZenWeb.wakeProgram();
    },

    // The pixel of the picture under a point of the page: the canvas's
    // backing store is the picture, stretched over its box on the page (of
    // which the reading view may show a part). kind: 0 moved, 1 left press,
    // 2 right press, 3 left release. A finger reaches a finger's margin about
    // it; a press comes with the browser's count of clicks (0: the program
    // counts) and the event's time.
    fingerMargin: 10, // CSS pixels
    pointer: function (kind, clientX, clientY, finger, clicks, timeStamp) {
      var canvas = ZenWeb.canvas;
      var box = canvas.getBoundingClientRect();
      var x = -1,
        y = -1,
        reachX = 0,
        reachY = 0;
      if (box.width > 0 && box.height > 0) {
        var fx = (clientX - box.left) / box.width;
        var fy = (clientY - box.top) / box.height;
        if (fx >= 0 && fx < 1 && fy >= 0 && fy < 1) {
          x = Math.floor(fx * canvas.width);
          y = Math.floor(fy * canvas.height);
        }
        if (finger) {
          reachX = Math.round((ZenWeb.fingerMargin * canvas.width) / box.width);
          reachY = Math.round((ZenWeb.fingerMargin * canvas.height) / box.height);
        }
      }
      var typed = _zen_web_pointer(
        kind,
        x,
        y,
        canvas.width,
        canvas.height,
        reachX,
        reachY,
        clicks === undefined ? 1 : clicks,
        timeStamp === undefined ? -1 : timeStamp,
      );
      ZenWeb.wakeProgram();
      return typed;
    },

    // A tap (or a pen's press) where the program reads typed text brings up
    // the device's keyboard: the text input takes the focus, with the digits'
    // layout where a number is read. Elsewhere (the title, a menu) the tap is
    // the program's alone.
    typeAfter: function (typed) {
      if (typed && ZenWeb.typing) {
        ZenWeb.typing.inputMode = typed === 2 ? 'decimal' : 'text';
        ZenWeb.typing.focus();
      }
    },

    // The browser's mouse events made from a touch are not the mouse's.
    fromTouch: function (e) {
      return (
        (e.sourceCapabilities && e.sourceCapabilities.firesTouchEvents) ||
        ZenWeb.pointerType === 'touch'
      );
    },

    onMouseMove: function (e) {
      if (ZenWeb.fromTouch(e)) return;
      ZenWeb.pointer(0, e.clientX, e.clientY, false);
    },

    onMouseDown: function (e) {
      if (ZenWeb.fromTouch(e)) {
        e.preventDefault();
        return;
      }
      ZenWeb.startAudio();
      e.preventDefault();
      // The DOM's buttons: 0 the main (left) one, 2 the secondary (right) one.
      if (e.button === 0 || e.button === 2) {
        ZenWeb.pointer(0, e.clientX, e.clientY, false);
        var typed = ZenWeb.pointer(
          e.button === 0 ? 1 : 2,
          e.clientX,
          e.clientY,
          false,
          Math.max(1, e.detail || 0),
          e.timeStamp,
        );
        // A pen has no keyboard of its own; a mouse comes with one.
        if (ZenWeb.pointerType === 'pen') ZenWeb.typeAfter(typed);
      }
    },

    // A menu item is chosen where the left button comes up on it.
    onMouseUp: function (e) {
      if (ZenWeb.fromTouch(e)) return;
      if (e.button === 0) ZenWeb.pointer(3, e.clientX, e.clientY, false);
    },

    pointerType: '',
    onPointerDown: function (e) {
      ZenWeb.pointerType = e.pointerType || '';
    },

    // A touch is a tap only when one finger goes down and comes up within a
    // finger's slop of where it went down, in a short time. A drag (which
    // pans), a second finger (a pinch, which zooms) or a long press is no
    // tap and presses nothing; the browser does with it what it does.
    tapSlop: 10, // CSS pixels
    tapMs: 500, // longer is a long press
    touch: null, // the one finger that may make a tap

    onTouchStart: function (e) {
      var t = e.changedTouches && e.changedTouches[0];
      ZenWeb.touch =
        e.touches.length === 1 && t
          ? { id: t.identifier, x: t.clientX, y: t.clientY, time: performance.now() }
          : null;
    },

    onTouchMove: function (e) {
      var start = ZenWeb.touch;
      if (!start) return;
      if (e.touches.length !== 1) {
        ZenWeb.touch = null;
        return;
      }
      var t = e.touches[0];
      if (
        t.identifier !== start.id ||
        Math.hypot(t.clientX - start.x, t.clientY - start.y) > ZenWeb.tapSlop
      ) {
        ZenWeb.touch = null;
      }
    },

    onTouchEnd: function (e) {
      var start = ZenWeb.touch;
      ZenWeb.touch = null;
      var t = e.changedTouches && e.changedTouches[0];
      var now = performance.now();
      if (
        !start ||
        !t ||
        t.identifier !== start.id ||
        e.touches.length !== 0 ||
        now - start.time > ZenWeb.tapMs ||
        Math.hypot(t.clientX - start.x, t.clientY - start.y) > ZenWeb.tapSlop
      ) {
        return;
      }
      e.preventDefault(); // nor the mouse events the browser would make of it
      ZenWeb.startAudio();
      // A tap is a press and a release where the finger was, with no move
      // before them: a finger does not hover, and a tap the program drops
      // (the second of a double tap, one too soon after a new screen) must
      // leave nothing behind, not even a highlight. The program counts the
      // taps of a double tap itself, by their times and places.
      ZenWeb.typeAfter(ZenWeb.pointer(1, t.clientX, t.clientY, true, 0, e.timeStamp));
      ZenWeb.pointer(3, t.clientX, t.clientY, true);
    },

    onTouchCancel: function () {
      ZenWeb.touch = null;
    },
  },

  zen_web_open__deps: ['$ZenWeb'],
  zen_web_open: function () {
    var canvas = document.getElementById('screen');
    var context = canvas && canvas.getContext ? canvas.getContext('2d') : null;
    if (!context) return 0;
    ZenWeb.canvas = canvas;
    ZenWeb.context = context;
    ZenWeb.listen(window, 'keydown', ZenWeb.onKeyDown, true);
    ZenWeb.listen(window, 'paste', ZenWeb.onPaste, true);
    var typing = document.getElementById('typing');
    if (typing) {
      ZenWeb.typing = typing;
      ZenWeb.clearTyping();
      ZenWeb.listen(typing, 'beforeinput', ZenWeb.onBeforeInput, false);
      ZenWeb.listen(typing, 'input', ZenWeb.onInput, false);
    }
    document.querySelectorAll('[data-key]').forEach(function (button) {
      ZenWeb.listen(button, 'click', ZenWeb.onKeyButton, false);
      ZenWeb.listen(button, 'pointerdown', ZenWeb.keepFocus, false);
      ZenWeb.listen(button, 'mousedown', ZenWeb.keepFocus, false);
    });
    ZenWeb.listen(canvas, 'mousemove', ZenWeb.onMouseMove, false);
    ZenWeb.listen(canvas, 'mousedown', ZenWeb.onMouseDown, false);
    ZenWeb.listen(window, 'mouseup', ZenWeb.onMouseUp, false);
    ZenWeb.listen(canvas, 'touchstart', ZenWeb.onTouchStart, { passive: true });
    ZenWeb.listen(canvas, 'touchmove', ZenWeb.onTouchMove, { passive: true });
    ZenWeb.listen(canvas, 'touchend', ZenWeb.onTouchEnd, false);
    ZenWeb.listen(canvas, 'touchcancel', ZenWeb.onTouchCancel, { passive: true });
    ZenWeb.listen(canvas, 'pointerdown', ZenWeb.onPointerDown, false);
    ZenWeb.listen(
      canvas,
      'contextmenu',
      function (e) {
        e.preventDefault();
      },
      false,
    );
    window.focus();
    var early = Module['onDisplayOpen'] ? Module['onDisplayOpen']() : [];
    early.forEach(function (k) {
      ZenWeb.press(k.key, k.code, k.mods);
    });
    return 1;
  },

  zen_web_reading: function (description) {
    if (Module['onReading']) Module['onReading'](JSON.parse(UTF8ToString(description)));
  },

  zen_web_first_wait: function () {
    if (Module['onFirstWait']) Module['onFirstWait']();
  },

  // The rectangle x, y, w, h of the picture (width x height pixels of four
  // bytes R, G, B, A at rgba) onto the canvas, whose backing store is the
  // picture's size.
  zen_web_present__deps: ['$ZenWeb'],
  zen_web_present: function (rgba, width, height, x, y, w, h) {
    var canvas = ZenWeb.canvas;
    if (canvas.width !== width || canvas.height !== height) {
      canvas.width = width;
      canvas.height = height;
    }
    var pixels = new Uint8ClampedArray(HEAPU8.buffer, rgba, width * height * 4);
    ZenWeb.context.putImageData(new ImageData(pixels, width, height), 0, 0, x, y, w, h);
  },

  zen_web_seconds_since_midnight: function () {
    var now = performance.timeOrigin + performance.now();
    var midnight = new Date(now);
    midnight.setHours(0, 0, 0, 0);
    return (now - midnight.getTime()) / 1000;
  },

  // Sleeps ms milliseconds, or less when input arrives meanwhile.
  zen_web_sleep__deps: ['$ZenWeb', '$callUserCallback'],
  zen_web_sleep: function (ms) {
    Asyncify.handleSleep(function (wakeUp) {
      var timer = 0;
      var wake = function () {
        if (ZenWeb.wake !== wake) return;
        ZenWeb.wake = null;
        clearTimeout(timer);
        callUserCallback(wakeUp);
      };
      ZenWeb.wake = wake;
      timer = setTimeout(wake, ms);
    });
  },

  zen_web_tone__deps: ['$ZenWeb'],
  zen_web_tone: function (hz) {
    var audio = ZenWeb.audio;
    if (!audio) return;
    if (ZenWeb.oscillator) {
      ZenWeb.oscillator.stop();
      ZenWeb.oscillator.disconnect();
      ZenWeb.oscillator = null;
    }
    if (hz <= 0) {
      audio.suspend();
      return;
    }
    var oscillator = audio.createOscillator();
    oscillator.type = 'square';
    oscillator.frequency.value = hz;
    oscillator.connect(ZenWeb.gain);
    oscillator.start();
    ZenWeb.oscillator = oscillator;
    audio.resume();
  },

  // Puts the stored copy of the file name in place when it is a whole file
  // of size bytes. 1 restored, 0 none stored, -1 a damaged copy set aside,
  // -2 no storage. What is in place is the base of the next store.
  zen_web_restore__deps: ['$ZenWeb', '$FS'],
  zen_web_restore: function (namePtr, size, recordSize) {
    var name = UTF8ToString(namePtr);
    var text = null;
    ZenWeb.kept = ZenWeb.kept || {};
    ZenWeb.kept[name] = { size: size, recordSize: recordSize, base: null };
    var hexOf = function () {
      try {
        var bytes = FS.readFile(name);
        var hex = '';
        for (var i = 0; i < bytes.length; ++i)
          hex += (bytes[i] < 16 ? '0' : '') + bytes[i].toString(16);
        return hex;
      } catch (e) {
        return null;
      }
    };
    ZenWeb.kept[name].hexOf = hexOf;
    try {
      var storage = window.localStorage;
      // A browser may read and still refuse every write (private windows).
      storage.setItem(ZenWeb.storagePrefix + 'probe', '');
      storage.removeItem(ZenWeb.storagePrefix + 'probe');
      text = storage.getItem(ZenWeb.storagePrefix + name);
    } catch (e) {
      ZenWeb.note('This browser keeps no data for this page: settings will not be kept.');
      return -2;
    }
    if (text === null) {
      ZenWeb.kept[name].base = hexOf();
      return 0;
    }
    if (text.length !== size * 2 || !/^[0-9a-f]*$/.test(text)) {
      ZenWeb.note(
        'The settings stored in this browser were damaged and are not used; ' +
          'the tutor starts with its own.',
      );
      ZenWeb.kept[name].base = hexOf();
      return -1;
    }
    var bytes = new Uint8Array(size);
    for (var i = 0; i < size; ++i) bytes[i] = parseInt(text.substr(2 * i, 2), 16);
    try {
      FS.writeFile(name, bytes);
    } catch (e) {
      return -1;
    }
    ZenWeb.kept[name].base = text;
    return 1;
  },

  // Stores the file name as it is now, before the program goes on: the
  // records that differ from the base (what this tab last read or stored)
  // are this tab's changes; every other record is taken as stored now, which
  // another tab may have changed meanwhile.
  zen_web_store__deps: ['$ZenWeb', '$FS'],
  zen_web_store: function (namePtr) {
    var name = UTF8ToString(namePtr);
    var kept = (ZenWeb.kept || {})[name];
    try {
      var key = ZenWeb.storagePrefix + name;
      var mine = kept ? kept.hexOf() : null;
      if (mine === null) throw new Error('unreadable');
      var stored = window.localStorage.getItem(key);
      var merged = mine;
      if (
        kept &&
        kept.base !== null &&
        stored !== null &&
        stored.length === mine.length &&
        kept.base.length === mine.length &&
        /^[0-9a-f]*$/.test(stored)
      ) {
        var step = 2 * Math.max(1, kept.recordSize);
        merged = '';
        for (var at = 0; at < mine.length; at += step) {
          var own = mine.substr(at, step);
          merged += own !== kept.base.substr(at, step) ? own : stored.substr(at, step);
        }
      }
      window.localStorage.setItem(key, merged);
      if (merged !== mine) {
        var bytes = new Uint8Array(merged.length / 2);
        for (var i = 0; i < bytes.length; ++i) bytes[i] = parseInt(merged.substr(2 * i, 2), 16);
        FS.writeFile(name, bytes);
      }
      if (kept) kept.base = merged;
    } catch (e) {
      ZenWeb.note('This browser could not store the settings: they will not be kept.');
    }
  },

  // The learner's record: the stored text put in place as the file name.
  // Each store adds to the stored text the bytes the program appended since
  // the last store (never this tab's whole copy, which would undo another
  // tab's answers); what storage could not take is added at the next store.
  // The page's Progress panel has three hooks: Module.recordText (the
  // tutor's own copy, whatever storage kept), Module.replaceRecord (an
  // imported record put in both places; false when storage refused it) and
  // Module.onRecordStored.
  zen_web_restore_record__deps: ['$ZenWeb', '$FS'],
  zen_web_restore_record: function (namePtr) {
    var name = UTF8ToString(namePtr);
    var key = ZenWeb.storagePrefix + name;
    ZenWeb.recordStored = 0;
    try {
      var text = window.localStorage.getItem(key);
      if (text !== null) {
        FS.writeFile(name, text);
        ZenWeb.recordStored = FS.stat(name).size;
      }
    } catch (e) {
      // No storage: the record lives for this visit only.
    }
    Module['recordText'] = function () {
      try {
        return FS.readFile(name, { encoding: 'utf8' });
      } catch (e) {
        return '';
      }
    };
    Module['replaceRecord'] = function (text) {
      FS.writeFile(name, text);
      ZenWeb.recordStored = FS.stat(name).size;
      try {
        window.localStorage.setItem(key, text);
        return true;
      } catch (e) {
        // Kept in the tutor's copy alone (Export progress gives it); the
        // next store adds only the answers after it.
        return false;
      }
    };
  },

  zen_web_store_record__deps: ['$ZenWeb', '$FS'],
  zen_web_store_record: function (namePtr) {
    var name = UTF8ToString(namePtr);
    var key = ZenWeb.storagePrefix + name;
    try {
      var bytes = FS.readFile(name);
      var added = new TextDecoder().decode(bytes.subarray(ZenWeb.recordStored || 0));
      var stored = window.localStorage.getItem(key);
      var text;
      if (stored === null || stored === '') {
        text = new TextDecoder().decode(bytes);
      } else {
        var header = '# zenthora progress 1\n';
        if (ZenWeb.recordStored === 0 && added.indexOf(header) === 0) {
          added = added.substring(header.length); // a new file's header is there already
        }
        text =
          stored +
          (stored.charAt(stored.length - 1) === '\n' || added === '' ? '' : '\n') +
          (added.charAt(0) === '\n' ? added.substring(1) : added);
      }
      window.localStorage.setItem(key, text);
      ZenWeb.recordStored = bytes.length;
    } catch (e) {
      ZenWeb.note(
        'This browser could not store the progress record: answers are not kept ' +
          'after this visit (Export progress saves them).',
      );
    }
    if (Module['onRecordStored']) Module['onRecordStored']();
  },

  zen_web_practice: function () {
    return Module['practice'] ? 1 : 0;
  },

  // The page's ?targets= list into the buffer, as UTF-8; its length in bytes,
  // -1 when the page gives none, or the size needed when the buffer is short.
  zen_web_targets: function (buffer, size) {
    var list = Module['targets'];
    if (typeof list !== 'string') return -1;
    var needed = lengthBytesUTF8(list);
    if (needed + 1 > size) return needed + 1;
    stringToUTF8(list, buffer, size);
    return needed;
  },

  zen_web_note__deps: ['$ZenWeb'],
  zen_web_note: function (textPtr) {
    ZenWeb.note(UTF8ToString(textPtr));
  },

  zen_web_seed: function (seedPtr) {
    var seed = Module['seed'];
    if (typeof seed !== 'number') return 0;
    HEAPU32[seedPtr >> 2] = seed;
    return 1;
  },

  zen_web_ended__deps: ['$ZenWeb'],
  zen_web_ended: function (code) {
    // The keys are the browser's again.
    ZenWeb.listeners.forEach(function (l) {
      l[0].removeEventListener(l[1], l[2], l[3]);
    });
    ZenWeb.listeners = [];
    if (ZenWeb.audio) ZenWeb.audio.close();
    ZenWeb.audio = null;
    if (Module['onProgramEnd']) Module['onProgramEnd'](code);
  },
});
