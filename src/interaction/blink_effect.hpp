#pragma once
// A flicker: hidden, then shown, each for a random time of up to a second, for as long as the
// behaviour lives.
#include "platform/behaviour.hpp"
#include "platform/registry.hpp"

namespace game {

class BlinkEffect : public engine::Script<BlinkEffect> {
 public:
  static constexpr std::string_view kTypeName = "BlinkEffect";
  static std::span<const engine::Step<BlinkEffect>> Steps() { return {}; }
  static void Fields(engine::FieldList<BlinkEffect>& f) { f("time", &BlinkEffect::time); }
  void Begin() override { StartRoutine(blinkEffect()); }

  float time = 0;  // seconds: the last wait drawn

 private:
  engine::Routine blinkEffect();
};

}  // namespace game
