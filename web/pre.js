// Supply Lines in a page: where the saves live and the page's hooks into the game.
//
// The game's home folder (/home/web_user: the save file under .local/share/supplylines and the
// settings under .config/supplylines) is kept in the browser's IndexedDB. It is read back before
// the game starts, and every durable write of the game (src/platform/storage/DurableFile.cpp) calls
// Module.slSyncSaves, which copies the folder to IndexedDB: one copy at a time, and one more when
// writes came while it ran, so the last write always reaches it.
var slHome = '/home/web_user';
Module['slSaves'] = { inFlight: false, again: false, synced: 0, failed: 0, lastError: '' };
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  FS.mount(IDBFS, {}, slHome);
  addRunDependency('sl-saves');
  FS.syncfs(true, function (err) {
    if (err) console.error('saves: cannot read the saved game from the browser: ' + err);
    removeRunDependency('sl-saves');
  });
});
Module['slSyncSaves'] = function () {
  var s = Module['slSaves'];
  if (s.inFlight) { s.again = true; return; }
  s.inFlight = true;
  s.again = false;
  FS.syncfs(false, function (err) {
    s.inFlight = false;
    if (err) {
      s.failed++;
      s.lastError = String(err);
      console.error('saves: cannot keep the saved game in the browser: ' + err);
    } else {
      s.synced++;
    }
    if (s.again) Module['slSyncSaves']();
  });
};
// Whether every write so far has reached IndexedDB (the tests wait for it before a reload).
Module['slSavesSettled'] = function () {
  var s = Module['slSaves'];
  return !s.inFlight && !s.again;
};

// The frames: how many, when the first was done (milliseconds since the page began loading) and
// how long each of the last 600 took inside the game (its events, steps and drawing). The page
// shell hears of the first (Module.slFirstFrame).
Module['slFrames'] = { count: 0, firstAt: 0, times: [] };
Module['slFrameDone'] = function (ms) {
  var f = Module['slFrames'];
  if (f.count++ === 0) {
    f.firstAt = performance.now();
    if (Module['slFirstFrame']) Module['slFirstFrame']();
  }
  f.times.push(ms);
  if (f.times.length > 600) f.times.shift();
};

// Start-up's steps as the game notes them (src/platform/runner/PageHooks.h), each with its time in
// milliseconds since the page began loading: what the page's first frame waited for.
Module['slMarks'] = [];
Module['slMark'] = function (what) {
  Module['slMarks'].push({ what: what, at: performance.now() });
};
