// The ease curves: values at a few points of each, their ends, and their numbers and names.
#include <gtest/gtest.h>

#include "platform/tween/ease.hpp"

using engine::tween::Ease;
using engine::tween::EaseCurve;

namespace {

struct Point {
  Ease ease;
  float t;
  float expected;
};

// Reference values of the standard curves (elastic period 0.3, 0.45 in-out; back 1.70158).
const Point kPoints[] = {
    {Ease::easeInQuad, 0.5f, 0.25f},
    {Ease::easeOutQuad, 0.5f, 0.75f},
    {Ease::easeInOutQuad, 0.25f, 0.125f},
    {Ease::easeInOutQuad, 0.75f, 0.875f},
    {Ease::easeInCubic, 0.5f, 0.125f},
    {Ease::easeOutCubic, 0.5f, 0.875f},
    {Ease::easeInOutCubic, 0.25f, 0.0625f},
    {Ease::easeInOutCubic, 0.75f, 0.9375f},
    {Ease::easeInQuart, 0.5f, 0.0625f},
    {Ease::easeOutQuart, 0.5f, 0.9375f},
    {Ease::easeInOutQuart, 0.75f, 0.96875f},
    {Ease::easeInQuint, 0.5f, 0.03125f},
    {Ease::easeOutQuint, 0.5f, 0.96875f},
    {Ease::easeInOutQuint, 0.25f, 0.015625f},
    {Ease::easeInSine, 0.25f, 0.0761205f},
    {Ease::easeOutSine, 0.25f, 0.3826834f},
    {Ease::easeOutSine, 0.5f, 0.7071068f},
    {Ease::easeInOutSine, 0.25f, 0.1464466f},
    {Ease::easeInExpo, 0.5f, 0.03125f},
    {Ease::easeOutExpo, 0.5f, 0.96875f},
    {Ease::easeInOutExpo, 0.25f, 0.015625f},
    {Ease::easeInOutExpo, 0.75f, 0.984375f},
    {Ease::easeInCirc, 0.25f, 0.0317542f},
    {Ease::easeOutCirc, 0.25f, 0.6614378f},
    {Ease::easeInOutCirc, 0.25f, 0.0669873f},
    {Ease::linear, 0.3f, 0.3f},
    {Ease::spring, 0.25f, 0.6633367f},
    {Ease::spring, 0.5f, 1.0510158f},
    {Ease::spring, 0.75f, 0.9863451f},
    {Ease::easeInBounce, 0.5f, 0.234375f},
    {Ease::easeOutBounce, 0.25f, 0.47265625f},
    {Ease::easeOutBounce, 0.5f, 0.765625f},
    {Ease::easeOutBounce, 0.75f, 0.97265625f},
    {Ease::easeOutBounce, 0.9f, 0.988125f},
    {Ease::easeInOutBounce, 0.25f, 0.1171875f},
    {Ease::easeInOutBounce, 0.75f, 0.8828125f},
    {Ease::easeInBack, 0.5f, -0.0876975f},
    {Ease::easeOutBack, 0.5f, 1.0876975f},
    {Ease::easeInOutBack, 0.25f, -0.0996818f},
    {Ease::easeInOutBack, 0.75f, 1.0996818f},
    {Ease::easeInElastic, 0.5f, -0.015625f},
    {Ease::easeInElastic, 0.75f, 0.0883883f},
    {Ease::easeOutElastic, 0.25f, 0.9116117f},
    {Ease::easeOutElastic, 0.5f, 1.015625f},
    {Ease::easeInOutElastic, 0.25f, 0.0119694f},
    {Ease::easeInOutElastic, 0.75f, 0.9880306f},
    {Ease::punch, 0.1f, 0.4330127f},
    {Ease::punch, 0.25f, -0.1530931f},
    {Ease::punch, 0.5f, -0.0270633f},
};

}  // namespace

TEST(Ease, CurvesPassThroughTheirReferencePoints) {
  for (const Point& p : kPoints)
    EXPECT_NEAR(EaseCurve(p.ease, p.t), p.expected, 2e-6f)
        << engine::tween::EaseName(p.ease) << " at " << p.t;
}

TEST(Ease, EveryCurveStartsAtZeroAndEndsAtOneExceptPunchWhichReturns) {
  for (int i = 0; i < engine::tween::kEaseCount; ++i) {
    Ease e = static_cast<Ease>(i);
    EXPECT_FLOAT_EQ(EaseCurve(e, 0), 0) << engine::tween::EaseName(e);
    EXPECT_FLOAT_EQ(EaseCurve(e, 1), e == Ease::punch ? 0 : 1) << engine::tween::EaseName(e);
  }
}

TEST(Ease, NumbersFollowTheListAndNamesMatchWithoutCase) {
  EXPECT_EQ(engine::tween::EaseFromNumber(0), Ease::easeInQuad);
  EXPECT_EQ(engine::tween::EaseFromNumber(21), Ease::linear);
  EXPECT_EQ(engine::tween::EaseFromNumber(22), Ease::spring);
  EXPECT_EQ(engine::tween::EaseFromNumber(30), Ease::easeOutElastic);
  EXPECT_EQ(engine::tween::EaseFromNumber(32), Ease::punch);
  EXPECT_EQ(engine::tween::EaseFromNumber(33), std::nullopt);
  EXPECT_EQ(engine::tween::EaseFromNumber(-1), std::nullopt);
  EXPECT_EQ(engine::tween::EaseFromName("EASEOUTSINE"), Ease::easeOutSine);
  EXPECT_EQ(engine::tween::EaseFromName("easeoutbounce"), Ease::easeOutBounce);
  EXPECT_EQ(engine::tween::EaseFromName("easeOutSin"), std::nullopt);
  for (int i = 0; i < engine::tween::kEaseCount; ++i) {
    Ease e = static_cast<Ease>(i);
    EXPECT_EQ(engine::tween::EaseFromName(engine::tween::EaseName(e)), e);
  }
}
