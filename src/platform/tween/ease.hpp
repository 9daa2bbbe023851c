#pragma once
// The named ease curves. Their numbers (0 to 32) are part of the scene scripts' vocabulary, so the
// order of the enumerators is fixed.
#include <optional>
#include <string_view>

namespace engine::tween {

enum class Ease : int {
  easeInQuad,
  easeOutQuad,
  easeInOutQuad,
  easeInCubic,
  easeOutCubic,
  easeInOutCubic,
  easeInQuart,
  easeOutQuart,
  easeInOutQuart,
  easeInQuint,
  easeOutQuint,
  easeInOutQuint,
  easeInSine,
  easeOutSine,
  easeInOutSine,
  easeInExpo,
  easeOutExpo,
  easeInOutExpo,
  easeInCirc,
  easeOutCirc,
  easeInOutCirc,
  linear,
  spring,
  easeInBounce,
  easeOutBounce,
  easeInOutBounce,
  easeInBack,
  easeOutBack,
  easeInOutBack,
  easeInElastic,
  easeOutElastic,
  easeInOutElastic,
  punch,
};

inline constexpr int kEaseCount = 33;

// Progress along the curve at time fraction t in [0, 1]: 0 at the start, 1 at the end. Back,
// elastic and spring overshoot; punch swings about the start and returns to it (0 at t = 1).
float EaseCurve(Ease ease, float t);

// The curve's name as the scripts write it ("easeOutSine"), and back, ignoring case.
std::string_view EaseName(Ease ease);
std::optional<Ease> EaseFromName(std::string_view name);
std::optional<Ease> EaseFromNumber(int number);

}  // namespace engine::tween
