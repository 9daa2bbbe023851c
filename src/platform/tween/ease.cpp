/*
 * Computes the ease curves and translates between curves, their names and their numbers. EaseCurve
 * is a pure function of curve and time fraction, with helpers for the bounce and elastic shapes.
 * The lookups rest on one shared order: a curve's number is also its index in kNames.
 */
#include "platform/tween/ease.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>

namespace engine::tween {

namespace {

constexpr float kPi = 3.14159265358979323846f;
// Sets how far the back curves overshoot: easeInBack dips to about -0.1 near t = 0.42.
constexpr float kBack = 1.70158f;

// Four parabolas joined end to end. Each branch moves t to the bottom of its own arc and lifts the
// arc so that it meets its neighbour: at t = 1/2.75 the first gives 1, and the second gives 0.25 +
// 0.75 = 1.
float OutBounce(float t) {
  if (t < 1 / 2.75f) return 7.5625f * t * t;
  if (t < 2 / 2.75f) {
    t -= 1.5f / 2.75f;
    return 7.5625f * t * t + 0.75f;
  }
  if (t < 2.5f / 2.75f) {
    t -= 2.25f / 2.75f;
    return 7.5625f * t * t + 0.9375f;
  }
  t -= 2.625f / 2.75f;
  return 7.5625f * t * t + 0.984375f;
}

// The outgoing bounce turned around in both time and value, so it starts at 1 - OutBounce(1) = 0.
float InBounce(float t) {
  return 1 - OutBounce(1 - t);
}

// Elastic with amplitude 1 and the given period; the phase shift is a quarter period.
float ElasticWave(float t, float period) {
  // At t = 0 the sine stands at -1, which is why callers pass t - 1 and negate the result: the
  // curve then ends on 1.
  float s = period / 4;
  return std::pow(2.0f, 10 * t) * std::sin((t - s) * (2 * kPi) / period);
}

// Must follow the order of the Ease enumerators. A list that is too short still compiles and
// leaves empty names at its end.
constexpr std::array<std::string_view, kEaseCount> kNames = {
    "easeInQuad",      "easeOutQuad",      "easeInOutQuad", "easeInCubic",    "easeOutCubic",
    "easeInOutCubic",  "easeInQuart",      "easeOutQuart",  "easeInOutQuart", "easeInQuint",
    "easeOutQuint",    "easeInOutQuint",   "easeInSine",    "easeOutSine",    "easeInOutSine",
    "easeInExpo",      "easeOutExpo",      "easeInOutExpo", "easeInCirc",     "easeOutCirc",
    "easeInOutCirc",   "linear",           "spring",        "easeInBounce",   "easeOutBounce",
    "easeInOutBounce", "easeInBack",       "easeOutBack",   "easeInOutBack",  "easeInElastic",
    "easeOutElastic",  "easeInOutElastic", "punch"};

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

}  // namespace

// Expects t within [0, 1] and mostly does not clamp it: above 1, easeInCirc takes the root of a
// negative number and yields NaN. The in-out curves double t, use the first formula below 1 and
// shift t for the second half.
float EaseCurve(Ease ease, float t) {
  switch (ease) {
    case Ease::easeInQuad:
      return t * t;
    case Ease::easeOutQuad:
      return -t * (t - 2);
    case Ease::easeInOutQuad:
      t *= 2;
      if (t < 1) return 0.5f * t * t;
      t -= 1;
      // For t = 0.75, doubling and shifting leave 0.5, and the result is -0.5 * (-0.75 - 1) =
      // 0.875.
      return -0.5f * (t * (t - 2) - 1);
    case Ease::easeInCubic:
      return t * t * t;
    case Ease::easeOutCubic:
      t -= 1;
      return t * t * t + 1;
    case Ease::easeInOutCubic:
      t *= 2;
      if (t < 1) return 0.5f * t * t * t;
      t -= 2;
      return 0.5f * (t * t * t + 2);
    case Ease::easeInQuart:
      return t * t * t * t;
    case Ease::easeOutQuart:
      t -= 1;
      // An even power loses the sign of the shifted t, hence the negation: t = 0.5 gives -(0.0625
      // - 1) = 0.9375.
      return -(t * t * t * t - 1);
    case Ease::easeInOutQuart:
      t *= 2;
      if (t < 1) return 0.5f * t * t * t * t;
      t -= 2;
      return -0.5f * (t * t * t * t - 2);
    case Ease::easeInQuint:
      return t * t * t * t * t;
    case Ease::easeOutQuint:
      t -= 1;
      return t * t * t * t * t + 1;
    case Ease::easeInOutQuint:
      t *= 2;
      if (t < 1) return 0.5f * t * t * t * t * t;
      t -= 2;
      return 0.5f * (t * t * t * t * t + 2);
    case Ease::easeInSine:
      return 1 - std::cos(t * kPi / 2);
    case Ease::easeOutSine:
      return std::sin(t * kPi / 2);
    case Ease::easeInOutSine:
      return -0.5f * (std::cos(kPi * t) - 1);
    case Ease::easeInExpo:
      // The power alone would start at 2^-10, about 0.001, so the start is pinned to an exact 0.
      // The other exponential curves pin their ends for the same reason.
      return t <= 0 ? 0 : std::pow(2.0f, 10 * (t - 1));
    case Ease::easeOutExpo:
      return t >= 1 ? 1 : 1 - std::pow(2.0f, -10 * t);
    case Ease::easeInOutExpo:
      if (t <= 0) return 0;
      if (t >= 1) return 1;
      t *= 2;
      if (t < 1) return 0.5f * std::pow(2.0f, 10 * (t - 1));
      return 0.5f * (2 - std::pow(2.0f, -10 * (t - 1)));
    case Ease::easeInCirc:
      return 1 - std::sqrt(1 - t * t);
    case Ease::easeOutCirc:
      t -= 1;
      return std::sqrt(1 - t * t);
    case Ease::easeInOutCirc:
      t *= 2;
      if (t < 1) return -0.5f * (std::sqrt(1 - t * t) - 1);
      t -= 2;
      return 0.5f * (std::sqrt(1 - t * t) + 1);
    case Ease::linear:
      return t;
    case Ease::spring: {
      // Without the clamp, t above 1 would raise a negative base to the power 2.2, which is NaN.
      float v = std::clamp(t, 0.0f, 1.0f);
      return (std::sin(v * kPi * (0.2f + 2.5f * v * v * v)) * std::pow(1 - v, 2.2f) + v) *
             (1 + 1.2f * (1 - v));
    }
    case Ease::easeInBounce:
      return InBounce(t);
    case Ease::easeOutBounce:
      return OutBounce(t);
    case Ease::easeInOutBounce:
      if (t < 0.5f) return InBounce(t * 2) * 0.5f;
      return OutBounce(t * 2 - 1) * 0.5f + 0.5f;
    case Ease::easeInBack:
      return t * t * ((kBack + 1) * t - kBack);
    case Ease::easeOutBack:
      t -= 1;
      return t * t * ((kBack + 1) * t + kBack) + 1;
    case Ease::easeInOutBack: {
      // Each half is scaled by 0.5, so the factor is enlarged to keep the overshoot near 0.1.
      float s = kBack * 1.525f;
      t *= 2;
      if (t < 1) return 0.5f * (t * t * ((s + 1) * t - s));
      t -= 2;
      return 0.5f * (t * t * ((s + 1) * t + s) + 2);
    }
    case Ease::easeInElastic:
      if (t <= 0) return 0;
      if (t >= 1) return 1;
      return -ElasticWave(t - 1, 0.3f);
    case Ease::easeOutElastic:
      if (t <= 0) return 0;
      if (t >= 1) return 1;
      // 0.075 is a quarter of the period 0.3, as in ElasticWave, but here the swing decays. At t =
      // 1 the formula still stands about 0.0005 above 1, so the guard returns the exact end.
      return std::pow(2.0f, -10 * t) * std::sin((t - 0.075f) * (2 * kPi) / 0.3f) + 1;
    case Ease::easeInOutElastic:
      if (t <= 0) return 0;
      if (t >= 1) return 1;
      t *= 2;
      if (t < 1) return -0.5f * ElasticWave(t - 1, 0.45f);
      t -= 1;
      // At t = 0.5 both halves give 0.5: the sine is -1 there, and -1 * 0.5 + 1 meets the first
      // half.
      return std::pow(2.0f, -10 * t) * std::sin((t - 0.1125f) * (2 * kPi) / 0.45f) * 0.5f + 1;
    case Ease::punch:
      // The swing has not quite died out at t = 1, so the guard makes the object land exactly on
      // its start value.
      if (t <= 0 || t >= 1) return 0;
      return std::pow(2.0f, -10 * t) * std::sin(t * (2 * kPi) / 0.3f);
  }
  // Reached for a number outside the enumerators, which then behaves as linear.
  return t;
}

// The index is not checked, so the value must be a real enumerator; EaseFromNumber makes one from
// an untested int.
std::string_view EaseName(Ease ease) {
  return kNames[static_cast<size_t>(ease)];
}

std::optional<Ease> EaseFromName(std::string_view name) {
  for (size_t i = 0; i < kNames.size(); ++i)
    if (SameIgnoringCase(kNames[i], name)) return static_cast<Ease>(i);
  return std::nullopt;
}

// 32 gives punch, 33 gives nothing.
std::optional<Ease> EaseFromNumber(int number) {
  if (number < 0 || number >= kEaseCount) return std::nullopt;
  return static_cast<Ease>(number);
}

}  // namespace engine::tween
