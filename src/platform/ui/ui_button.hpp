#pragma once
// A click button: a press on its hit box and a release still over it make a click. A click calls
// the handlers registered from code, then sends `method` by name to the active object `target`
// (to the button's own object when `target` is empty) and traces it as a tap.
// While pressed, the button and its children are drawn darker.
#include <functional>
#include <string>
#include <vector>

#include "platform/component.hpp"
#include "platform/math.hpp"

namespace engine {

class UiButton : public Component {
 public:
  // Hit box around `offset` in the object's space; a zero size takes the object's panel or sprite.
  Vec2 size;
  Vec2 offset;
  bool interactable = true;
  std::string target, method;

  void AddClickHandler(std::function<void()> handler) { handlers_.push_back(std::move(handler)); }
  void ClearClickHandlers() { handlers_.clear(); }
  bool held() const { return held_; }

  // Runs the click as if the player had made one (the UI system calls it on a release).
  void Click();

 private:
  friend class UiSystem;
  std::vector<std::function<void()>> handlers_;
  bool held_ = false;
};

}  // namespace engine
