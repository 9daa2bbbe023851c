// Runs before the game's main (emcc --pre-js). The saved keys' folder lives on IndexedDB: looked
// for while the game downloads, read back before main starts; the sound follows the tab's
// visibility and the first touch; the page learns of every frame. The C++ side is src/platform/web/browser.cpp.
(function () {
  'use strict';
  var DATA = '/data';  // engine::browser::kDataDir

  // Whether a database is there to read back, asked by the page's head (EARLY.databases in
  // web/shell.html) or else as soon as the runtime's file system exists (preInit), while the game
  // still downloads and compiles; IDBFS names it after the folder. A first visit has none: there
  // is nothing to read, and making an empty one would only hold up the start (the first save
  // makes it). Otherwise it is opened meanwhile, ready for the read.
  var saved = null;
  function lookForSavedData() {
    var asked = typeof EARLY === 'object' && EARLY.databases;
    saved = !window.indexedDB || !indexedDB.databases ? Promise.resolve(true)
      : (asked || indexedDB.databases()).then(function (known) {
        return known.some(function (db) { return db.name === DATA; });
      }, function () { return true; });
    saved.then(function (there) { if (there) IDBFS.getDB(DATA, function () {}); });
  }
  // The files are written into memory only once the game's memory exists (preRun); main waits
  // for them (a run dependency).
  function readDataFolder() {
    FS.mkdir(DATA);
    FS.mount(IDBFS, {}, DATA);
    addRunDependency('foodtruck-data');
    saved.then(function (there) {
      if (!there) return removeRunDependency('foodtruck-data');
      FS.syncfs(true, function (err) {
        if (err) console.error('saved keys: IndexedDB cannot be read (' + err + '); starting without them');
        removeRunDependency('foodtruck-data');
      });
    });
  }
  ['preInit', 'preRun'].forEach(function (hook) {
    if (!Module[hook]) Module[hook] = [];
    else if (typeof Module[hook] === 'function') Module[hook] = [Module[hook]];
  });
  Module['preInit'].push(lookForSavedData);
  Module['preRun'].push(readDataFolder);

  // One copy to IndexedDB at a time; a write during one gets a copy of its own after it.
  var saving = false, saveAgain = false;
  Module['foodtruckSaveData'] = function save() {
    if (saving) { saveAgain = true; return; }
    saving = true;
    FS.syncfs(false, function (err) {
      saving = false;
      if (err) console.error('saved keys: IndexedDB cannot be written (' + err + ')');
      if (saveAgain) { saveAgain = false; save(); }
    });
  };

  // Display frames the game ran, those that drew a new picture, the time of the first picture,
  // display frames a second over the last second.
  var stats = { frames: 0, drawn: 0, firstFrameAt: undefined, fps: 0, windowStart: 0, windowFrames: 0, clockAt: undefined };
  Module['foodtruckStats'] = stats;
  // A new pixel density with no new size (moving to another screen) sends no resize event, and it
  // is at a resize that the canvas takes up the density: send one.
  var density = window.devicePixelRatio;
  Module['foodtruckFrameDone'] = function (drawn) {
    var now = performance.now();
    if (window.devicePixelRatio !== density) {
      density = window.devicePixelRatio;
      window.dispatchEvent(new Event('resize'));
    }
    // Steps granted before this frame have run: their promises are kept.
    var done = clock.waiting;
    clock.waiting = [];
    done.forEach(function (resolve) { resolve(); });
    if (stats.frames++ === 0) stats.windowStart = now;
    if (drawn && stats.drawn++ === 0) {
      stats.firstFrameAt = now;
      if (Module['foodtruckFirstFrame']) Module['foodtruckFirstFrame'](now);
    }
    stats.windowFrames++;
    if (now - stats.windowStart >= 1000) {
      stats.fps = stats.windowFrames * 1000 / (now - stats.windowStart);
      stats.windowStart = now;
      stats.windowFrames = 0;
    }
  };

  // A test may hold the game's clock: then each display frame runs only the fixed steps the test
  // granted (foodtruck.hold, foodtruck.step, foodtruck.release in api.js). -1: the clock runs.
  var clock = { held: false, granted: 0, waiting: [] };
  Module['foodtruckClock'] = clock;
  Module['foodtruckTakeGrantedSteps'] = function () {
    if (!clock.held) return -1;
    var n = clock.granted;
    clock.granted = 0;
    return n;
  };

  // A hidden tab gets no frames, and its time is a pause, not game time: the game's clock leaves
  // out the time the tab spent hidden since its last frame. clockAt: when the last frame read
  // the clock (the game's time runs to it).
  var hidden = { since: document.hidden ? performance.now() : null, total: 0 };
  document.addEventListener('visibilitychange', function () {
    var now = performance.now();
    if (document.hidden) {
      if (hidden.since === null) hidden.since = now;
    } else if (hidden.since !== null) {
      hidden.total += now - hidden.since;
      hidden.since = null;
    }
  });
  Module['foodtruckTakeHiddenSeconds'] = function () {
    var now = performance.now(), ms = hidden.total;
    if (hidden.since !== null) {
      ms += now - hidden.since;
      hidden.since = now;
    }
    hidden.total = 0;
    stats.clockAt = now;
    return ms / 1000;
  };

  // Sound. The browser starts it suspended; the first gesture on the page resumes it (touchstart
  // is not one in every browser, so the ends of gestures are listened to as well). A hidden tab
  // is silent, and sounds again only if it did before.
  function audioContext() {
    var sdl = Module['SDL2'];
    return sdl && sdl.audioContext;
  }
  // What the game did with the sounds it asked for: started (one-shots and plain plays), looping
  // ones started (the music), and those dropped while the sound was locked.
  Module['foodtruckAudio'] = { context: audioContext, started: 0, loopsStarted: 0, dropped: 0 };
  Module['foodtruckAudioUnlocked'] = function () {
    var ctx = audioContext();
    return !!ctx && ctx.state === 'running';
  };
  // The game makes its audio context here, at the first gesture (making one costs the main
  // thread a frame's worth, and it could not sound before).
  function unlock() {
    if (document.hidden) return;
    if (!audioContext() && Module['foodtruckGestureWanted']) Module['ccall']('foodtruck_first_gesture', null, [], []);
    var ctx = audioContext();
    if (ctx && ctx.state === 'suspended') ctx.resume();
  }
  ['touchend', 'pointerup', 'mousedown', 'keydown'].forEach(function (type) {
    document.addEventListener(type, unlock, true);
  });
  var soundedBeforeHiding = false;
  document.addEventListener('visibilitychange', function () {
    var ctx = audioContext();
    if (!ctx) return;
    if (document.hidden) {
      soundedBeforeHiding = ctx.state === 'running';
      if (soundedBeforeHiding) ctx.suspend();
    } else if (soundedBeforeHiding) {
      ctx.resume();
    }
  });
})();
