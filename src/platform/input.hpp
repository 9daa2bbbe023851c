#pragma once
// One pointer model for mouse and touch. Events are queued by the window or an input script and
// applied at the start of the next frame, so every frame sees a consistent pointer.
//
// Only the game's picture can be touched: a press on the bars around it (camera.hpp) reaches
// nothing, and the pointer of a press that is held stays on the picture, at its edge when the
// finger or the mouse goes beyond it, so that a dragged item never leaves the picture.
#include <deque>

#include "platform/math.hpp"

namespace engine {

enum class Key { Back, Sound, DebugOverlay, FullScreen };

struct PointerEvent {
  enum Kind { Press, Move, Release, KeyDown } kind;
  Vec2 screen;    // pixels, origin top left
  int finger = 0; // 0 for the mouse; touches carry their own id
  Key key = Key::Back;
};

class Input {
 public:
  void Queue(PointerEvent e) { queue_.push_back(e); }
  // Applies every queued event; called once at the start of a frame with the picture's pixels.
  void BeginFrame(const ScreenRect& picture);

  Vec2 pointer() const { return pointer_; }
  bool held() const { return held_; }
  bool pressedThisFrame() const { return pressed_; }
  bool releasedThisFrame() const { return released_; }
  bool KeyDown(Key k) const;
  bool pending() const { return !queue_.empty(); }

  bool multiTouch = true;  // when off, only the first finger counts
  bool cursorVisible = true;

 private:
  std::deque<PointerEvent> queue_;
  Vec2 pointer_;
  bool held_ = false, pressed_ = false, released_ = false;
  int finger_ = -1;
  unsigned keys_ = 0;
};

}  // namespace engine
