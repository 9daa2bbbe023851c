#pragma once
// The browser build's window.foodtruck (see src/web/api.js): what a test driving the page may ask
// of the running game. Nothing on the desktop.
namespace engine {
class World;
}

namespace game {

#ifdef __EMSCRIPTEN__
// The world the page's questions are about, for the rest of the run.
void AttachPageApi(engine::World& world);
#else
inline void AttachPageApi(engine::World&) {}
#endif

}  // namespace game
