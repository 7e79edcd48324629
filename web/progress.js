'use strict';
// The page's Progress panel: the learner's record as the tutor keeps it in
// the browser's storage (zenthora/progress.tsv, the format of README's "The
// progress file"), the constellations, stars and Messier objects missed
// most, the share of right answers of each quiz week by week (in words and
// as a small chart drawn here), "Export progress" (a download of the same
// file), "Import progress" (merges a file in), and the Practice switch
// (?practice=1 turns it on at the start; the switch is kept for later
// visits). Nothing leaves the browser.
//
// index.html loads this before page.js, which calls ZenProgress.start(note)
// once and ZenProgress.attach(module) for each run of the tutor (Play again
// starts another).
(function() {
  const kKey = 'zenthora/progress.tsv';
  const kPracticeKey = 'zenthora/practice';
  const kHeader = '# zenthora progress 1';
  const kQuizzes = ['constellation', 'star', 'messier-number', 'messier-type'];
  const kColours = ['#2659bf', '#e6801a', '#33994d', '#8c40a6'];
  const kTime = /^(\d{4})-(\d{2})-(\d{2})T(\d{2}):(\d{2}):(\d{2})Z$/;

  function storedText() {
    try {
      return localStorage.getItem(kKey) || '';
    } catch (e) {
      return '';
    }
  }

  // The seconds of a time field; NaN unless it is a real UTC time.
  function timeOf(text) {
    const m = kTime.exec(text);
    if (!m) {
      return NaN;
    }
    const [y, mo, d, h, mi, s] = m.slice(1).map(Number);
    const t = Date.UTC(y, mo - 1, d, h, mi, s);
    const back = new Date(t);
    if (back.getUTCFullYear() !== y || back.getUTCMonth() !== mo - 1 || back.getUTCDate() !== d ||
        h > 23 || mi > 59 || s > 59) {
      return NaN;
    }
    return t / 1000;
  }

  // The records of a text, in order, and the lines skipped: the same lines
  // the tutor reads, the same it skips.
  function parse(text) {
    const records = [];
    let skipped = 0;
    for (let line of text.split('\n')) {
      if (line.endsWith('\r')) {
        line = line.slice(0, -1);
      }
      if (line === '' || line === kHeader) {
        continue;
      }
      const f = line.split('\t');
      const time = f.length === 5 ? timeOf(f[0]) : NaN;
      if (f.length !== 5 || isNaN(time) || !kQuizzes.includes(f[1]) || f[2] === '' ||
          (f[3] !== 'right' && f[3] !== 'wrong') || /\\/.test(f[4].replace(/\\[tnr\\]/g, ''))) {
        skipped += 1;
        continue;
      }
      records.push({line, time, quiz: f[1], target: f[2], right: f[3] === 'right'});
    }
    return {records, skipped};
  }

  // Missed targets of the records of quizzes, most missed first, as lines.
  function missedLines(records, quizzes) {
    const tally = new Map();
    for (const r of records) {
      if (quizzes.includes(r.quiz)) {
        const t = tally.get(r.target) || {asked: 0, missed: 0};
        t.asked += 1;
        t.missed += r.right ? 0 : 1;
        tally.set(r.target, t);
      }
    }
    const names = [...tally.keys()].filter((n) => tally.get(n).missed > 0)
        .sort((a, b) => (a < b ? -1 : a > b ? 1 : 0));
    names.sort((a, b) => tally.get(b).missed - tally.get(a).missed);
    return names.map((n) => `${n}: missed ${tally.get(n).missed} of ${tally.get(n).asked}`);
  }

  function dayText(seconds) {
    return new Date(seconds * 1000).toISOString().slice(0, 10);
  }

  // The weeks (from Monday, UTC) with each quiz's answers and right answers.
  function weeksOf(records) {
    const weeks = new Map();
    for (const r of records) {
      const day = Math.floor(r.time / 86400);
      const monday = day - (((day + 3) % 7) + 7) % 7;
      if (!weeks.has(monday)) {
        weeks.set(monday, kQuizzes.map(() => ({asked: 0, right: 0})));
      }
      const q = weeks.get(monday)[kQuizzes.indexOf(r.quiz)];
      q.asked += 1;
      q.right += r.right ? 1 : 0;
    }
    return [...weeks.keys()].sort((a, b) => a - b).map((monday) => ({monday, byQuiz: weeks.get(monday)}));
  }

  function shareText(t) {
    return t.asked === 0 ? '-' :
        `${Math.floor((200 * t.right + t.asked) / (2 * t.asked))}% (${t.right} of ${t.asked})`;
  }

  function weekLines(weeks) {
    return weeks.map((w) => `Week of ${dayText(w.monday * 86400)}: ` +
        kQuizzes.map((q, i) => `${q} ${shareText(w.byQuiz[i])}`).join(', '));
  }

  // A record of both texts: every record line of either, once, in the order
  // of their times (the lines of one time in the order met), under the header.
  function merge(a, b) {
    const seen = new Set();
    const records = [];
    for (const r of [...parse(a).records, ...parse(b).records]) {
      if (!seen.has(r.line)) {
        seen.add(r.line);
        records.push(r);
      }
    }
    records.sort((x, y) => x.time - y.time);
    return kHeader + '\n' + records.map((r) => r.line + '\n').join('');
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
      g.fillText(label, 2, bottom - i * (bottom - top) / 2 + 3);
    });
    const n = weeks.length;
    const xOf = (i) => n === 1 ? (left + right) / 2 : left + 8 + i * (right - left - 16) / (n - 1);
    if (n > 0) {
      g.fillText(dayText(weeks[0].monday * 86400), left, h - 4);
    }
    kQuizzes.forEach((quiz, q) => {
      g.strokeStyle = g.fillStyle = kColours[q];
      g.lineWidth = 1.5;
      g.beginPath();
      let open = false;
      weeks.forEach((week, i) => {
        const t = week.byQuiz[q];
        if (t.asked === 0) {
          return;
        }
        const x = xOf(i);
        const y = bottom - (t.right / t.asked) * (bottom - top);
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

  function list(element, heading, lines) {
    const h = document.createElement('h3');
    h.textContent = heading;
    element.appendChild(h);
    const ul = document.createElement('ul');
    for (const line of lines.length ? lines : ['none missed']) {
      const li = document.createElement('li');
      li.textContent = line;
      ul.appendChild(li);
    }
    element.appendChild(ul);
  }

  // The panel as the stored record says now.
  function refresh() {
    const panel = document.getElementById('progress-panel');
    if (!panel || panel.hidden) {
      return;
    }
    const {records, skipped} = parse(storedText());
    const weeks = weeksOf(records);
    document.getElementById('progress-counts').textContent =
        `${records.length} records read, ${skipped} lines skipped`;
    const lists = document.getElementById('progress-lists');
    lists.textContent = '';
    list(lists, 'Constellations missed most', missedLines(records, ['constellation']));
    list(lists, 'Stars missed most', missedLines(records, ['star']));
    list(lists, 'Messier objects missed most',
         missedLines(records, ['messier-number', 'messier-type']));
    list(lists, 'Share of right answers, week by week', weekLines(weeks));
    drawChart(document.getElementById('progress-chart'), weeks);
  }

  function exportRecord() {
    const text = storedText() || kHeader + '\n';
    const link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([text], {type: 'text/tab-separated-values'}));
    link.download = 'progress.tsv';
    document.body.appendChild(link);
    link.click();
    link.remove();
  }

  function importRecord(file, module, note) {
    file.text().then((text) => {
      const {records, skipped} = parse(text);
      const merged = merge(storedText(), text);
      if (module && module['replaceRecord']) {
        module['replaceRecord'](merged);
      } else {
        localStorage.setItem(kKey, merged);
      }
      note(`Imported ${records.length} records (${skipped} lines skipped); ` +
           'practice counts them from the next visit.');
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

  let running = null;  // the Module of the tutor's run now

  // Gives a run's Module the practice setting (the switch as it stands) and
  // the hook that refreshes the panel after each answer.
  function attach(module) {
    running = module;
    module['practice'] = document.getElementById('practice').checked;
    module['onRecordStored'] = refresh;
  }

  // Wires the panel's controls, once.
  function start(note) {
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

  window.ZenProgress = {start, attach, parse, merge, missedLines, weekLines, weeksOf, refresh};
})();
