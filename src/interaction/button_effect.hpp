#pragma once
// The attention wobble on the item to use now: between +5 and -5 degrees at 45 degrees per
// second. The tween lives on the object: removing the behaviour alone does not stop it.
#include "platform/behaviour.hpp"

namespace game {

class ButtonEffect : public engine::Script<ButtonEffect> {
 public:
  static constexpr std::string_view kTypeName = "ButtonEffect";
  static std::span<const engine::Step<ButtonEffect>> Steps() { return {}; }
  void Begin() override;
};

}  // namespace game
