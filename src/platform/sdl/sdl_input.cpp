/*
 * Turns SDL mouse, finger and key events into entries of the Input queue, with positions in
 * drawable pixels. Mouse and fingers share press, move and release, told apart by finger number;
 * other event types are ignored.
 */
#include "platform/sdl/sdl_input.hpp"

namespace engine {

void FeedSdlEvent(const SDL_Event& e, Input& input, Viewport vp, Viewport win) {
  // A 1600 pixel drawable in an 800 wide window gives sx 2, so mouse x 100 is queued as 200; a
  // zero window size leaves the factor at 1 instead of dividing by zero.
  float sx = win.width > 0 ? static_cast<float>(vp.width) / win.width : 1;
  float sy = win.height > 0 ? static_cast<float>(vp.height) / win.height : 1;
  switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
      input.Queue({e.type == SDL_MOUSEBUTTONDOWN ? PointerEvent::Press : PointerEvent::Release,
                   {e.button.x * sx, e.button.y * sy}, 0});
      break;
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) break;
      input.Queue({PointerEvent::Move, {e.motion.x * sx, e.motion.y * sy}, 0});
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION: {
      PointerEvent::Kind k = e.type == SDL_FINGERDOWN ? PointerEvent::Press
                             : e.type == SDL_FINGERUP ? PointerEvent::Release
                                                      : PointerEvent::Move;
      // Finger ids start above the mouse's 0.
      int finger = static_cast<int>(e.tfinger.fingerId & 0x7fffffff) + 1;
      // SDL reports touches as fractions of the window, so they scale by the drawable size, not by
      // sx and sy.
      input.Queue({k, {e.tfinger.x * vp.width, e.tfinger.y * vp.height}, finger});
      break;
    }
    case SDL_KEYDOWN:
      if (e.key.repeat) break;
      if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK)
        input.Queue({PointerEvent::KeyDown, {}, 0, Key::Back});
      else if (e.key.keysym.sym == SDLK_m)
        input.Queue({PointerEvent::KeyDown, {}, 0, Key::Sound});
      else if (e.key.keysym.sym == SDLK_F1)
        input.Queue({PointerEvent::KeyDown, {}, 0, Key::DebugOverlay});
      break;
    default:
      break;
  }
}

}  // namespace engine
