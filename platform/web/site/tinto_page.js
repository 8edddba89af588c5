// Starts the game in the page: one tab at a time (a second tab says the game
// is open elsewhere), the saves in the browser's database and the phone's
// back button as the game's Escape. (SDL starts the sound at the first touch.)
//
// Options come from the address (?script=FILE plays a script of the game's
// script player, fetched from this site; ?now=YYYY-MM-DDTHH:MM:SS starts the
// game's clock there; ?from=CHANNEL starts it as from a reminder) or from
// window.tintoStartOptions = {script: TEXT, now, from, open: PICTURE, files:
// {PATH: TEXT}} set before this file runs (open: a catalog id or the path of
// a picture file, written there from files, opened on the coloring screen).
// A script's outcome is printed to the console ("tinto: script passed" or
// "tinto: script failed: ...") and kept in Module.tintoScriptResult.
"use strict";

(function () {
  const notice = document.getElementById("notice");
  const canvas = document.getElementById("canvas");
  const params = new URLSearchParams(location.search);
  const given = window.tintoStartOptions || {};
  const dataFolder = "/data";

  function say(text) {
    notice.textContent = text;
    notice.hidden = false;
  }

  // Nothing of the browser's own gestures gets to the page.
  for (const type of ["touchstart", "touchmove", "touchend", "gesturestart", "dblclick"]) {
    document.addEventListener(type, function (e) {
      if (e.cancelable) e.preventDefault();
    }, { passive: false });
  }
  document.addEventListener("contextmenu", function (e) { e.preventDefault(); });

  // Writes the data folder back to the database, one write at a time. The
  // game hears how each write went: a failed one (the site's storage quota
  // full) is a save that failed, and the next one written clears it.
  let syncing = false;
  let again = false;
  let finishSync = null;
  function isQuotaError(error) {
    const name = error && error.name ? String(error.name) : "";
    return name === "QuotaExceededError" || /quota/i.test(String(error && (error.message || error)));
  }
  function syncStorage() {
    if (!window.FS) return;
    if (syncing) {
      again = true;
      return;
    }
    syncing = true;
    let finished = false;
    finishSync = function (error) {
      if (finished) return;
      finished = true;
      finishSync = null;
      syncing = false;
      Module.tintoSyncCount = (Module.tintoSyncCount || 0) + 1;
      if (error) {
        Module.tintoStorageError = String(error);
        console.error("tinto: the saves could not be written to the browser's storage: " + error);
      } else {
        delete Module.tintoStorageError;
      }
      if (Module.tintoStarted) {
        Module.ccall("tinto_web_storage_written", null, ["number", "number"],
                     [error ? 0 : 1, error && isQuotaError(error) ? 1 : 0]);
      }
      if (again) {
        again = false;
        syncStorage();
      }
    };
    FS.syncfs(false, finishSync);
  }

  // A write the browser aborts (as it does when the quota is full) ends
  // with the transaction's abort, which the file system's own callback
  // never hears of: the database's transactions tell the write that is
  // under way.
  function watchAborts() {
    const db = IDBFS.dbs && IDBFS.dbs[dataFolder];
    if (!db || db.tintoWatched) return;
    db.tintoWatched = true;
    const open = db.transaction.bind(db);
    db.transaction = function () {
      const transaction = open.apply(null, arguments);
      // The write under way when the transaction began, which it belongs to.
      const finish = finishSync;
      transaction.addEventListener("abort", function () {
        if (finish) finish(transaction.error || new Error("the write was aborted"));
      });
      return transaction;
    };
  }

  // The back button (the phone's, or the browser's) is the game's Escape:
  // a guard entry in the history takes it, and is put back each time.
  function guardHistory() {
    history.pushState({ tinto: true }, "");
  }
  window.addEventListener("popstate", function () {
    guardHistory();
    if (Module.tintoStarted) Module.ccall("tinto_web_back", null, [], []);
  });

  // For whoever drives the page (the browser tests, a console): what a
  // script's "expect KIND VALUE" finds now, where the active node of a name
  // is in CSS pixels (null when there is none), and the back button.
  window.tinto = {
    expect: function (kind, value) {
      if (!Module.tintoStarted) return "?";
      return Module.ccall("tinto_web_expect", "string", ["string", "string"], [kind, value]);
    },
    locate: function (name) {
      if (!Module.tintoStarted) return null;
      const found = Module.ccall("tinto_web_locate", "string", ["string"], [name]);
      if (!found) return null;
      const [x, y] = found.split(" ").map(Number);
      const rect = canvas.getBoundingClientRect();
      const ratio = rect.width / canvas.width;
      return { x: rect.left + x * ratio, y: rect.top + y * ratio };
    },
    syncing: function () { return syncing; },
  };

  function arguments_(scriptPath) {
    const args = ["--data-dir", dataFolder + "/Tinto"];
    const now = given.now || params.get("now");
    if (now) args.push("--now", now.replace("T", " "));
    const from = given.from || params.get("from");
    if (from) args.push("--from-notification", from);
    if (scriptPath) args.push("--script", scriptPath);
    if (typeof given.open === "string") args.push("--open", given.open);
    return args;
  }

  async function fetchScript() {
    if (typeof given.script === "string") return given.script;
    const address = params.get("script");
    if (!address) return null;
    const url = new URL(address, location.href);
    if (url.origin !== location.origin) throw new Error("a script is only read from this site");
    const response = await fetch(url.href, { cache: "no-store" });
    if (!response.ok) throw new Error("cannot read the script " + address + ": " + response.status);
    return response.text();
  }

  function loadStorage() {
    return new Promise(function (resolve, reject) {
      FS.mkdir(dataFolder);
      FS.mount(IDBFS, {}, dataFolder);
      FS.syncfs(true, function (error) {
        if (error) reject(error); else resolve(watchAborts());
      });
    });
  }

  async function start() {
    const script = await fetchScript();
    await loadStorage();
    for (const [path, text] of Object.entries(given.files || {})) FS.writeFile(path, text);
    let scriptPath = null;
    if (script !== null) {
      scriptPath = "/tmp/tinto-script.txt";
      FS.writeFile(scriptPath, script);
    }
    if (navigator.storage && navigator.storage.persist) {
      navigator.storage.persist().catch(function () {});
    }
    notice.hidden = true;
    guardHistory();
    Module.tintoStarted = true;
    Module.callMain(arguments_(scriptPath));
  }

  window.Module = {
    canvas: canvas,
    tintoSyncStorage: syncStorage,
    // A request of the game's network service has ended (bodies past 1 MB
    // are cut: the game asks for small answers only).
    tintoNetworkDone: function (id, status, body, error) {
      Module.ccall("tinto_web_network_done", null, ["number", "number", "string", "string"],
                   [id, status, body.slice(0, 1 << 20), error]);
    },
    print: function (text) { console.log(text); },
    printErr: function (text) { console.warn(text); },
    onTintoEnded: function () { say("Tinto has closed. Reload the page to play again."); },
    onRuntimeInitialized: function () {
      start().catch(function (error) {
        console.error("tinto: cannot start: " + error);
        say("Tinto cannot start: " + error);
      });
    },
  };
  // A page sent to the background may never come back (phones end such
  // tabs): the game hears of it at once, saves, and the saves are written
  // back. The game's own handler runs after this one, so the frame that
  // takes the news comes from a timer (timers still run in a hidden page).
  function leaving() {
    setTimeout(function () {
      if (Module.tintoStarted) Module.ccall("tinto_web_run_frame", null, [], []);
      syncStorage();
    }, 0);
  }
  document.addEventListener("visibilitychange", function () {
    if (document.visibilityState === "hidden") leaving();
  });
  window.addEventListener("pagehide", leaving);

  // After the device layer has taken a version of the game fetched earlier.
  function loadGame() {
    const ready = window.tintoDevices ? window.tintoDevices.beforeStart : Promise.resolve();
    ready.then(function () {
      const script = document.createElement("script");
      script.src = "tinto.js";
      document.body.appendChild(script);
    });
  }

  // One game per browser: a second tab waits for none and says so.
  if (!window.crossOriginIsolated) {
    console.warn("tinto: the page is not cross-origin isolated; the game's worker threads need it");
  }
  if (navigator.locks && navigator.locks.request) {
    navigator.locks.request("tinto-game", { ifAvailable: true }, function (lock) {
      if (!lock) {
        console.log("tinto: open in another tab");
        say("Tinto is already open in another tab or window. Close it there to play here.");
        return;
      }
      loadGame();
      // Held for the page's whole life.
      return new Promise(function () {});
    });
  } else {
    loadGame();
  }
})();
