#pragma once
// A steady blink: shown 0.2 s after Begin, hidden 0.2 s later, and so on for as long as the
// behaviour lives.
#include "platform/behaviour.hpp"

namespace game {

class ReadyEffect : public engine::Script<ReadyEffect> {
 public:
  static constexpr std::string_view kTypeName = "ReadyEffect";
  static std::span<const engine::Step<ReadyEffect>> Steps() { return {}; }
  void Begin() override { StartRoutine(readyEff()); }

 private:
  engine::Routine readyEff();
};

}  // namespace game
