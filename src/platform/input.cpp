#include "platform/input.hpp"

namespace engine {

void Input::BeginFrame(const ScreenRect& picture) {
  pressed_ = released_ = false;
  keys_ = 0;
  // A press and its release in one frame would give the press no frame of its own; keep the
  // release for the next frame instead.
  while (!queue_.empty()) {
    PointerEvent e = queue_.front();
    if (e.kind == PointerEvent::Release && pressed_) break;
    queue_.pop_front();
    switch (e.kind) {
      case PointerEvent::Press:
        if (held_) break;  // a second finger while one is down: ignored
        pointer_ = e.screen;
        if (!picture.Contains(e.screen)) break;  // on a bar
        held_ = pressed_ = true;
        finger_ = e.finger;
        break;
      case PointerEvent::Move:
        if (!held_)
          pointer_ = e.screen;
        else if (e.finger == finger_)
          pointer_ = picture.Nearest(e.screen);
        break;
      case PointerEvent::Release:
        if (!held_ || e.finger != finger_) break;
        pointer_ = picture.Nearest(e.screen);
        held_ = false;
        released_ = true;
        break;
      case PointerEvent::KeyDown:
        keys_ |= 1u << static_cast<unsigned>(e.key);
        break;
    }
  }
}

bool Input::KeyDown(Key k) const { return keys_ & (1u << static_cast<unsigned>(k)); }

}  // namespace engine
