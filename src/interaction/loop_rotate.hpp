#pragma once
// An endless spin: three clockwise turns at 45 degrees per second, then back to the starting
// angle and again.
#include "platform/behaviour.hpp"

namespace game {

class LoopRotate : public engine::Script<LoopRotate> {
 public:
  static constexpr std::string_view kTypeName = "LoopRotate";
  static std::span<const engine::Step<LoopRotate>> Steps() { return {}; }
  void Begin() override;
};

}  // namespace game
