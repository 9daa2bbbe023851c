#pragma once
// SDL events into the engine's pointer model. Touches arrive as touches only: SDL's synthetic
// mouse events for them are dropped, so a finger is never delivered twice.
#include <SDL.h>

#include "platform/input.hpp"
#include "platform/camera.hpp"

namespace engine {

// Feeds one SDL event to the input queue; `vp` is the drawable size in pixels and
// `windowSize` the window size in screen coordinates (they differ on HiDPI displays).
void FeedSdlEvent(const SDL_Event& e, Input& input, Viewport vp, Viewport windowSize);

}  // namespace engine
