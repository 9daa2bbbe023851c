// What the page's tests see of the game (emcc --post-js): window.foodtruck. Positions are in CSS
// pixels of the page, where a test's touch or mouse events go.
(function() {
'use strict';
var stats = Module['foodtruckStats'];
var resolveReady;
var ready = new Promise(function(resolve) { resolveReady = resolve; });
Module['foodtruckFirstFrame'] = function(at) {
  resolveReady(at);
};

function call(name, returns, types, args) {
  return Module['ccall']('foodtruck_' + name, returns, types, args);
}
// Canvas pixels (what the game draws in) to page pixels.
function toPage(ptr) {
  if (!ptr) return null;
  var canvas = Module['canvas'];
  var r = canvas.getBoundingClientRect();
  var x = HEAPF64[ptr >> 3], y = HEAPF64[(ptr >> 3) + 1];
  return {
    x: r.left + x * r.width / (canvas.width || 1),
    y: r.top + y * r.height / (canvas.height || 1)
  };
}

window['foodtruck'] = {
  // World units (the scene's) to page pixels, through the main camera.
  worldToPage: function(x, y) {
    return toPage(call('world_to_canvas', 'number', ['number', 'number'], [x, y]));
  },
  // The centre of the active object NAME's collider or button, or null.
  objectPage: function(
      name) { return toPage(call('object_canvas', 'number', ['string'], [name])); },
  // NAME is a tap button that is active and enabled (or a menu button that can be pressed).
  isEnabled: function(name) { return !!call('is_enabled', 'number', ['string'], [name]); },
  // NAME is an active object that can be dragged now.
  isDraggable: function(name) { return !!call('is_draggable', 'number', ['string'], [name]); },
  scene: function() { return call('scene', 'number', [], []); },
  // A saved key's value, or null when it is not saved.
  pref: function(key) {
    return call('has_pref', 'number', ['string'], [key]) ?
        call('pref', 'number', ['string'], [key]) :
        null;
  },
  get frames() { return stats.frames; },
  get fps() { return stats.fps; },
  get firstFrameAt() { return stats.firstFrameAt; },
  ready: ready
};
})();
