// The page around the game: the canvas, the saved progress in IndexedDB, the
// progress file's download and picker, persistent storage, the service worker
// that keeps the site for offline play. Runs before
// harvestday.js, which reads the Module set up here.
'use strict';
(function () {
  const dataDir = '/data';
  const canvas = document.getElementById('canvas');
  const status = document.getElementById('status');
  const query = new URLSearchParams(location.search);

  // A few of the desktop flags, for links and tests: ?seed=3&scene=simple&level=2
  const args = ['--data-dir', dataDir];
  for (const name of ['seed', 'scene', 'level']) {
    if (query.has(name)) args.push('--' + name, query.get(name));
  }
  if (query.has('endless')) args.push('--endless');

  // --- Saving: the data folder lives in IndexedDB -----------------------------
  // Loaded before main runs, so the game's first read sees the saved progress;
  // written back soon after any file in it changes (each store commit touches
  // the database or its log), and at once when the page goes away.
  // The store is written back within a fifth of a second of a commit; the
  // log and the analytics outbox, which change all the time, every few seconds.
  const isStore = (name) => name.startsWith('options.db');
  let synced = { store: null, all: null };
  let lastSync = 0;
  let syncing = false;

  function signature(filter) {
    let out = '';
    for (const name of FS.readdir(dataDir)) {
      if (name === '.' || name === '..' || !filter(name)) continue;
      const st = FS.stat(dataDir + '/' + name);
      out += name + ':' + st.size + ':' + st.mtime.getTime() + ';';
    }
    return out;
  }
  const now = () => ({ store: signature(isStore), all: signature(() => true) });

  // Tests and the curious read document.body.dataset.saves: "saved" once the
  // last store commit is in IndexedDB, as of check number dataset.saveChecks.
  let checks = 0;
  function showSaved() {
    document.body.dataset.saves = signature(isStore) === synced.store ? 'saved' : 'saving';
  }
  function check() {
    save(false);
    if (!syncing) showSaved();
    document.body.dataset.saveChecks = ++checks;
  }

  function save(force) {
    if (syncing) return;
    const current = now();
    const storeChanged = current.store !== synced.store;
    const othersDue = current.all !== synced.all && performance.now() - lastSync > 5000;
    if (!storeChanged && !othersDue && !(force && current.all !== synced.all)) return;
    syncing = true;
    showSaved();
    FS.syncfs(false, (err) => {
      syncing = false;
      lastSync = performance.now();
      if (err) console.error('[web] saving to IndexedDB failed: ' + err);
      else synced = current;
      showSaved();
    });
  }

  // One tab owns the saved progress at a time (the desktop's harvestday.lock:
  // flock does nothing here). A second tab plays from the saved progress but
  // keeps its changes to itself, and says so. Browsers without the Web Locks
  // API (plain HTTP on a network address) have no second-tab guard.
  function takeOwnership() {
    return new Promise((resolve) => {
      if (!navigator.locks) { resolve(true); return; }
      navigator.locks.request('harvestday-data', { ifAvailable: true }, (lock) => {
        resolve(lock !== null);
        if (lock) return new Promise(() => {});  // held for the page's life
      });
    });
  }

  function sayNotSaved() {
    const text = 'Harvest Day is open in another tab: this one plays without saving.';
    console.log('[web] ' + text);
    const note = document.createElement('div');
    note.id = 'not-saved';
    note.textContent = text;
    note.style.cssText = 'position:fixed;left:0;right:0;bottom:0;padding:.6em;background:#000a;color:#fff;' +
                         'font:14px sans-serif;text-align:center;pointer-events:none';
    document.body.appendChild(note);
    document.body.dataset.saves = 'off';
  }

  let isOwner = true;
  function mountSaves() {
    FS.mkdir(dataDir);
    FS.mount(IDBFS, {}, dataDir);
    addRunDependency('harvestday-saves');
    takeOwnership().then((owner) => FS.syncfs(true, (err) => {
      isOwner = owner;
      if (err) console.error('[web] reading the saved progress from IndexedDB failed: ' + err);
      else synced = now();
      removeRunDependency('harvestday-saves');
      if (!owner) { sayNotSaved(); return; }
      setInterval(check, 200);
      addEventListener('pagehide', () => save(true));
      document.addEventListener('visibilitychange', () => { if (document.visibilityState === 'hidden') save(true); });
    }));
  }

  // --- Sound ---------------------------------------------------------------------
  // Browsers start sound only from a user's gesture: the first touch, click or
  // key starts it. A hidden page is silent at once (its frames stop, so the
  // game's own pause on hiding lands when it is shown again).
  const audio = () => window.Module?.SDL2?.audioContext;
  for (const kind of ['touchend', 'pointerup', 'click', 'keydown']) {
    addEventListener(kind, () => { if (audio()?.state === 'suspended' && !document.hidden) audio().resume(); },
                     { capture: true });
  }
  document.addEventListener('visibilitychange', () => {
    if (document.visibilityState === 'hidden') audio()?.suspend();
    else if (navigator.userActivation?.hasBeenActive) audio()?.resume();
  });

  // --- Back --------------------------------------------------------------------
  // The page's history holds one entry of the game's above its own: the
  // browser's Back (a phone's Back gesture) leaves it, and the game gets its
  // Back key (Escape, as on the desktop); the entry goes back for the next one.
  function watchBack() {
    history.pushState({ harvestday: true }, '');
    addEventListener('popstate', (event) => {
      if (event.state?.harvestday) return;  // forward into the game's entry: no Back
      for (const type of ['keydown', 'keyup']) {
        window.dispatchEvent(new KeyboardEvent(type, { key: 'Escape', code: 'Escape', keyCode: 27, which: 27, bubbles: true }));
      }
      history.pushState({ harvestday: true }, '');
    });
  }

  // --- Progress files and persistent storage ------------------------------------
  // Settings' "Export progress" downloads the file the game wrote; "Import
  // progress" opens a picker and hands the chosen file to the game, which
  // checks it whole. The first won day asks the browser to keep the store.
  function download(name, text) {
    const url = URL.createObjectURL(new Blob([text], { type: 'application/json' }));
    const link = document.createElement('a');
    link.href = url;
    link.download = name;
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(url), 60000);
  }

  function pickProgress() {
    const input = document.createElement('input');
    input.type = 'file';
    input.accept = '.json,application/json';
    input.addEventListener('change', async () => {
      const file = input.files && input.files[0];
      if (!file) return;
      // Never more than the game reads: a larger file is refused for its size.
      const bytes = new Uint8Array(await file.slice(0, 1024 * 1024 + 1).arrayBuffer());
      const path = '/tmp/harvestday-import.json';
      FS.writeFile(path, bytes);
      Module.ccall('harvestday_import_progress', null, ['string', 'string', 'number'], [path, file.name, isOwner ? 1 : 0]);
      FS.unlink(path);
    });
    input.click();
  }

  function askToPersist() {
    const answer = (granted) => {
      console.log('[web] persistent storage ' + (granted ? 'granted' : 'refused'));
      Module.ccall('harvestday_storage_persist_answer', null, ['number'], [granted ? 1 : 0]);
    };
    if (!navigator.storage?.persist) { answer(false); return; }
    navigator.storage.persist().then(answer, () => answer(false));
  }

  function tellPersisted() {
    navigator.storage?.persisted?.().then((persisted) =>
      Module.ccall('harvestday_storage_persisted', null, ['number'], [persisted ? 1 : 0]));
  }

  // --- The module ---------------------------------------------------------------
  window.Module = {
    canvas: canvas,
    arguments: args,
    preRun: [mountSaves],
    print: (text) => console.log(text),
    // The engine log comes through standard error, errors with their prefix;
    // the terminal's colour codes mean nothing here.
    printErr: (text) => {
      text = text.replace(/\x1b\[[0-9;]*m/g, '');
      (text.startsWith('error: ') ? console.error : console.log)(text);
    },
    setStatus: (text) => { if (text) status.textContent = text; },
    onGameStarted: () => { status.remove(); canvas.focus(); watchBack(); tellPersisted(); },
    onAbort: (what) => { status.textContent = 'The game stopped: ' + what; },
    // The game's state as JSON, the same as the desktop `state` command answers.
    harvestdayState: () => JSON.parse(Module.ccall('harvestday_state', 'string', [], [])),
    harvestdayDownload: download,
    harvestdayPickProgress: pickProgress,
    harvestdayPersist: askToPersist,
  };

  if (!document.createElement('canvas').getContext('webgl2')) {
    status.textContent = 'This browser cannot draw the game (WebGL 2 is missing).';
  }

  // --- Offline play ---------------------------------------------------------------
  if ('serviceWorker' in navigator && window.isSecureContext) {
    addEventListener('load', () => {
      navigator.serviceWorker.register('service-worker.js').catch((err) =>
        console.log('[web] no offline copy: ' + err));
    });
  }
})();
