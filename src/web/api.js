// What the page's tests see of the game (emcc --post-js): window.foodtruck. Positions are in CSS
// pixels of the page, where a test's touch or mouse events go; the C++ side is
// src/app/web/page_api.cpp.
(function () {
  'use strict';
  var stats = Module['foodtruckStats'];
  var resolveReady;
  var ready = new Promise(function (resolve) { resolveReady = resolve; });
  Module['foodtruckFirstFrame'] = function (at) { resolveReady(at); };

  function call(name, returns, types, args) {
    return Module['ccall']('foodtruck_' + name, returns, types, args);
  }
  function point(ptr) {
    return ptr ? { x: HEAPF64[ptr >> 3], y: HEAPF64[(ptr >> 3) + 1] } : null;
  }
  // Canvas pixels (what the game draws in) to page pixels, and back.
  function toPage(p) {
    if (!p) return null;
    var canvas = Module['canvas'], r = canvas.getBoundingClientRect();
    return { x: r.left + p.x * r.width / (canvas.width || 1), y: r.top + p.y * r.height / (canvas.height || 1) };
  }
  function toCanvas(x, y) {
    var canvas = Module['canvas'], r = canvas.getBoundingClientRect();
    return { x: (x - r.left) * canvas.width / (r.width || 1), y: (y - r.top) * canvas.height / (r.height || 1) };
  }
  function named(fn, returns) {
    return function (name) { return call(fn, returns, ['string'], [String(name)]); };
  }
  var objectCanvas = named('object_canvas', 'number');
  var positionOf = named('position', 'number');
  var isEnabled = named('is_enabled', 'number');
  var isDraggable = named('is_draggable', 'number');
  var hasPref = named('has_pref', 'number');
  var prefOf = named('pref', 'number');
  var stateOf = named('state', 'number');

  window['foodtruck'] = {
    // A point of the world (the scene's units) on the page, through the main camera.
    worldToPage: function (x, y) { return toPage(point(call('world_to_canvas', 'number', ['number', 'number'], [x, y]))); },
    pageToWorld: function (x, y) {
      var c = toCanvas(x, y);
      return point(call('canvas_to_world', 'number', ['number', 'number'], [c.x, c.y]));
    },
    // Where an input script presses on NAME: the centre of the active object's collider (its
    // position without one), else the menu button NAME; null when there is neither.
    objectPage: function (name) { return toPage(point(objectCanvas(name))); },
    // The world position of the active object NAME, or null.
    position: function (name) { return point(positionOf(name)); },
    // NAME is a tap button that is active and enabled, or a menu button on show.
    isEnabled: function (name) { return !!isEnabled(name); },
    // NAME is an active object that can be dragged.
    isDraggable: function (name) { return !!isDraggable(name); },
    scene: function () { return call('scene', 'number', [], []); },
    // A saved key's value, or null when it is not saved.
    pref: function (key) { return hasPref(key) ? prefOf(key) : null; },
    // A game-state field as the input scripts' expect-state reads it, or null for no such field.
    state: function (field) {
      var p = stateOf(field);
      return p ? UTF8ToString(p) : null;
    },
    // Simulated seconds since the start.
    get time() { return call('time', 'number', [], []); },
    get frames() { return stats.frames; },
    get drawn() { return stats.drawn; },
    get fps() { return stats.fps; },
    get firstFrameAt() { return stats.firstFrameAt; },
    // When the last display frame read the clock (performance.now()): time runs up to it, less
    // the time the tab was hidden.
    get clockAt() { return stats.clockAt; },
    // The sound: the audio context's state ('suspended' until the first touch, 'running', or
    // 'none' before the game opened it), the counts of sounds started and dropped, and the
    // clips still to be made (between frames, after the first one).
    get audio() {
      var a = Module['foodtruckAudio'], ctx = a.context();
      return {
        state: ctx ? ctx.state : 'none', started: a.started, loopsStarted: a.loopsStarted, dropped: a.dropped,
        toMake: call('clips_to_make', 'number', [], []),
      };
    },
    // The game's clock for tests that must not race it: hold() stops the fixed steps (the page
    // still draws and takes input), step(n) runs n of them in the next display frame and
    // resolves after it, release() lets the clock run again from where it stands.
    hold: function () { Module['foodtruckClock'].held = true; },
    step: function (n) {
      var clock = Module['foodtruckClock'];
      clock.granted += n === undefined ? 1 : n;
      return new Promise(function (resolve) { clock.waiting.push(resolve); });
    },
    release: function () {
      var clock = Module['foodtruckClock'];
      clock.held = false;
      clock.granted = 0;
    },
    ready: ready
  };
})();
