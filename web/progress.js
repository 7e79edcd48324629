'use strict';
// The page's Progress panel: the learner's record as the tutor keeps it in
// the browser's storage (zenthora/progress.tsv, the format of README's "The
// progress file"), and what the program says of it (through the wasm's
// zen_web_record_summary: the rules live in the program alone): how many
// targets are due now and new, those most likely forgotten by next week,
// the constellations, stars and Messier objects missed most, the share of
// right answers of each quiz week by week (in words, and as a small chart
// drawn here), "Export progress" (a download of the same file), "Import
// progress" (merged in by the program), and the Practice switch
// (?practice=1 turns it on at the start; the switch is kept for later
// visits). Nothing leaves the browser.
//
// index.html loads this before page.js, which calls ZenProgress.start(note)
// once and ZenProgress.attach(module) for each run of the tutor (Play again
// starts another).
(function () {
  const kKey = 'zenthora/progress.tsv';
  const kPracticeKey = 'zenthora/practice';
  const kHeader = '# zenthora progress 1';
  const kQuizzes = ['constellation', 'star', 'messier-number', 'messier-type'];
  const kColours = ['#2659bf', '#e6801a', '#33994d', '#8c40a6'];
  const kHeadings = ['Constellations', 'Stars', 'Messier numbers', 'Messier types'];

  function storedText() {
    try {
      return localStorage.getItem(kKey) || '';
    } catch (e) {
      return '';
    }
  }

  let running = null; // the Module of the tutor's run now

  // Calls the program's export name with texts, its answer a text; null
  // while no tutor has started. The export is called directly: the program
  // may be waiting for a key (an Asyncify sleep), and a text export never
  // waits.
  function askProgram(name, texts) {
    const m = running;
    if (!m || !m['zenReady'] || !m['_' + name]) {
      return null;
    }
    const pointers = texts.map((text) => {
      const size = m['lengthBytesUTF8'](text) + 1;
      const p = m['_malloc'](size);
      m['stringToUTF8'](text, p, size);
      return p;
    });
    try {
      return m['UTF8ToString'](m['_' + name](...pointers)) || null;
    } finally {
      pointers.forEach((p) => m['_free'](p));
    }
  }

  // The program's own summary of a record's text (its lists, weeks and what
  // is due): the page only draws it.
  function summaryOf(text) {
    const json = askProgram('zen_web_record_summary', [text]);
    return json ? JSON.parse(json) : null;
  }

  // The record of both texts, as the program merges them; null without it.
  function merged(a, b) {
    return askProgram('zen_web_merge_records', [a, b]);
  }

  function drawChart(canvas, weeks) {
    const g = canvas.getContext('2d');
    const w = canvas.width;
    const h = canvas.height;
    const left = 34;
    const top = 8;
    const bottom = h - 18;
    const right = w - 8;
    g.fillStyle = '#fff';
    g.fillRect(0, 0, w, h);
    g.strokeStyle = '#000';
    g.strokeRect(left, top, right - left, bottom - top);
    g.fillStyle = '#000';
    g.font = '10px sans-serif';
    ['0%', '50%', '100%'].forEach((label, i) => {
      g.fillText(label, 2, bottom - (i * (bottom - top)) / 2 + 3);
    });
    const n = weeks.length;
    const xOf = (i) =>
      n === 1 ? (left + right) / 2 : left + 8 + (i * (right - left - 16)) / (n - 1);
    if (n > 0) {
      g.fillText(weeks[0].monday, left, h - 4);
    }
    kQuizzes.forEach((quiz, q) => {
      g.strokeStyle = g.fillStyle = kColours[q];
      g.lineWidth = 1.5;
      g.beginPath();
      let open = false;
      weeks.forEach((week, i) => {
        const asked = week.asked[q];
        if (asked === 0) {
          return;
        }
        const x = xOf(i);
        const y = bottom - (week.right[q] / asked) * (bottom - top);
        if (open) {
          g.lineTo(x, y);
        } else {
          g.moveTo(x, y);
        }
        open = true;
        g.fillRect(x - 2, y - 2, 4, 4);
      });
      g.stroke();
    });
  }

  function list(element, heading, lines, none = 'none missed') {
    const h = document.createElement('h3');
    h.textContent = heading;
    element.appendChild(h);
    const ul = document.createElement('ul');
    for (const line of lines.length ? lines : [none]) {
      const li = document.createElement('li');
      li.textContent = line;
      ul.appendChild(li);
    }
    element.appendChild(ul);
  }

  // The panel as the stored record says now, in the program's words.
  function refresh() {
    const panel = document.getElementById('progress-panel');
    if (!panel || panel.hidden) {
      return;
    }
    const counts = document.getElementById('progress-counts');
    const lists = document.getElementById('progress-lists');
    const summary = summaryOf(storedText());
    lists.textContent = '';
    if (!summary) {
      counts.textContent = 'The figures show once the tutor has started.';
      return;
    }
    counts.textContent = `${summary.records} records read, ${summary.skipped} lines skipped`;
    list(
      lists,
      'Due now and new',
      summary.quizzes.map((q, i) => `${kHeadings[i]}: ${q.dueNow} due now, ${q.fresh} new`),
    );
    list(
      lists,
      'Most likely forgotten by next week',
      summary.quizzes
        .filter((q) => q.forgotten.length)
        .map((q) => `${kHeadings[kQuizzes.indexOf(q.quiz)]}: ${q.forgotten.join(', ')}`),
      'none',
    );
    list(lists, 'Constellations missed most', summary.constellations);
    list(lists, 'Stars missed most', summary.stars);
    list(lists, 'Messier objects missed most', summary.messier);
    list(lists, 'Share of right answers, week by week', summary.weekLines);
    drawChart(document.getElementById('progress-chart'), summary.weeks);
  }

  // The tutor's own copy with what storage holds (other tabs' answers): an
  // answer storage could not keep is still exported.
  function exportRecord() {
    const stored = storedText();
    const own = running && running['recordText'] ? running['recordText']() : '';
    const both = own === '' || stored === '' || stored === own ? null : merged(stored, own);
    const text = both !== null ? both : own || stored || kHeader + '\n';
    const link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([text], { type: 'text/tab-separated-values' }));
    link.download = 'progress.tsv';
    document.body.appendChild(link);
    link.click();
    link.remove();
  }

  function importRecord(file, module, note) {
    file.text().then((text) => {
      const summary = summaryOf(text);
      const both = merged(storedText(), text);
      if (!summary || both === null) {
        note('The record can be imported once the tutor has started.');
        return;
      }
      let kept = true;
      if (module && module['replaceRecord']) {
        kept = module['replaceRecord'](both);
      } else {
        try {
          localStorage.setItem(kKey, both);
        } catch (e) {
          kept = false;
        }
      }
      note(
        kept
          ? `Imported ${summary.records} records (${summary.skipped} lines skipped); ` +
              'practice counts them from the next visit.'
          : `The browser could not keep the ${summary.records} imported records (its ` +
              "storage is full or off): they are in this visit's record only, which " +
              'Export progress saves.',
      );
      refresh();
    });
  }

  function practiceAsked() {
    if (new URLSearchParams(location.search).get('practice') === '1') {
      return true;
    }
    try {
      return localStorage.getItem(kPracticeKey) === '1';
    } catch (e) {
      return false;
    }
  }

  // Gives a run's Module the practice setting (the switch as it stands) and
  // the hooks that refresh the panel once the program can read the record
  // and after each answer.
  function attach(module) {
    running = module;
    module['practice'] = document.getElementById('practice').checked;
    module['onRecordStored'] = refresh;
    const ready = module['onRuntimeInitialized'];
    module['onRuntimeInitialized'] = () => {
      if (ready) {
        ready();
      }
      module['zenReady'] = true;
      setTimeout(refresh); // once main has started and said how
    };
  }

  // Wires the panel's controls, once. Another tab's answers and imports
  // show here as they are stored.
  function start(note) {
    window.addEventListener('storage', (e) => {
      if (e.key === kKey || e.key === null) {
        refresh();
      }
    });
    const button = document.getElementById('progress');
    const panel = document.getElementById('progress-panel');
    const practice = document.getElementById('practice');
    const importInput = document.getElementById('progress-import');
    practice.checked = practiceAsked();
    // A click or a tap gives the keys back to the program; a control pressed
    // from the keyboard keeps the focus, so Tab goes on from it.
    const keepKeys = (e) => {
      if (e.detail > 0) {
        e.currentTarget.blur();
      }
    };
    button.addEventListener('click', (e) => {
      panel.hidden = !panel.hidden;
      button.setAttribute('aria-expanded', String(!panel.hidden));
      keepKeys(e);
      refresh();
    });
    document.getElementById('progress-close').addEventListener('click', (e) => {
      panel.hidden = true;
      button.setAttribute('aria-expanded', 'false');
      keepKeys(e);
    });
    practice.addEventListener('change', () => {
      try {
        localStorage.setItem(kPracticeKey, practice.checked ? '1' : '0');
      } catch (error) {
        // Kept for this visit only.
      }
      if (running && running['_zen_web_set_practice']) {
        running['_zen_web_set_practice'](practice.checked ? 1 : 0);
      }
    });
    practice.addEventListener('click', keepKeys);
    document.getElementById('progress-export').addEventListener('click', (e) => {
      exportRecord();
      keepKeys(e);
    });
    document.getElementById('progress-import-button').addEventListener('click', (e) => {
      importInput.click();
      keepKeys(e);
    });
    importInput.addEventListener('change', () => {
      if (importInput.files.length) {
        importRecord(importInput.files[0], running, note);
        importInput.value = '';
      }
    });
  }

  window.ZenProgress = { start, attach, refresh };
})();
