// The hint arrow and the attention, motion and background effects through the fixture scene.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "interaction/blink_effect.hpp"
#include "interaction/button_effect.hpp"
#include "interaction/down_arrow_effect.hpp"
#include "interaction/hint_arrow.hpp"
#include "interaction/left_arrow_effect.hpp"
#include "interaction_scene.hpp"
#include "platform/particles.hpp"
#include "platform/sprite.hpp"
#include "platform/tween/tween.hpp"

using engine::GameObject;
using engine::Vec3;
using testing_support::InteractionScene;

namespace {

// Starts inverted, so the first Add sets both bounds; with no samples min stays above max.
struct Range {
  float min = 1e9f, max = -1e9f;
  void Add(float v) {
    min = std::min(min, v);
    max = std::max(max, v);
  }
};

// Google Test builds a new fixture for each test, so a test may move, disable or strip objects in
// its scene without putting them back.
class EffectsTest : public ::testing::Test {
 protected:
  // Samples a value every frame for `seconds`.
  template <class F>
  Range Sample(double seconds, F value) {
    Range r;
    // Adding 0.5 before the cast rounds to the nearest frame: 0.5 s gives 30.5, cut to 30. The
    // value is read after each frame, so the state before the first one is not in the range.
    for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5); ++i) {
      scene.Frames(1);
      r.Add(value());
    }
    return r;
  }
  float Alpha(const char* name) { return scene.Part<engine::SpriteRenderer>(name).color.a; }
  InteractionScene scene;
};

}  // namespace

TEST_F(EffectsTest, DownArrowReplacesALeftArrowEffectAndBobsDownFromTheNewPlace) {
  GameObject& arrow = scene.Get("Arrow");
  arrow.Add<game::LeftArrowEffect>();
  scene.Frames(10);
  EXPECT_GT(arrow.Position().x, 0);  // bobbing to the right
  game::downArrow(scene.world, 1, 2);
  // No frame has run since the call, so the place, the alpha and the removal must all take effect
  // inside downArrow itself.
  EXPECT_EQ(arrow.Position(), (Vec3{1, 2, 0}));
  EXPECT_EQ(Alpha("Arrow"), 1);
  EXPECT_EQ(arrow.Get<game::LeftArrowEffect>(), nullptr);
  Range x, y;
  // Both axes are read in the same frame; two Sample calls would advance the scene twice. The
  // exact checks on x below would catch a leftover sideways bob.
  for (int i = 0; i < 120; ++i) {
    scene.Frames(1);
    x.Add(arrow.Position().x);
    y.Add(arrow.Position().y);
  }
  EXPECT_EQ(x.min, 1);
  EXPECT_EQ(x.max, 1);
  EXPECT_NEAR(y.min, 1.8f, 1e-4);
  EXPECT_NEAR(y.max, 2, 1e-4);
  EXPECT_EQ(arrow.components().size(), 2u);  // its sprite and one DownArrowEffect
}

TEST_F(EffectsTest, DownArrowWhileBobbingMovesAtOnceAndRestartsTheBob) {
  GameObject& arrow = scene.Get("Arrow");
  game::downArrow(scene.world, -1, 0);
  scene.Frames(20);
  game::downArrow(scene.world, 1, 2);
  EXPECT_EQ(arrow.Position(), (Vec3{1, 2, 0}));
  // 30 frames are 0.5 s, counted from the second call. A bob that had kept its old phase would be
  // 20 frames further on and miss the low point.
  scene.Frames(30);
  EXPECT_NEAR(arrow.Position().y, 1.8f, 1e-4);  // half a bob from the new place
  game::HideArrow(scene.world);
  EXPECT_EQ(Alpha("Arrow"), 0);
}

TEST_F(EffectsTest, ButtonEffectWobblesBetweenPlusAndMinusFiveDegrees) {
  GameObject& wobbler = scene.Get("Wobbler");
  scene.Frames(1);
  // One frame at that speed turns 45 / 60 = 0.75 degrees, hence 4.25.
  EXPECT_NEAR(wobbler.localEuler.z, 5 - 0.75f, 1e-4);  // nudged to +5, then 45 degrees a second
  Range angle = Sample(2, [&] { return wobbler.localEuler.z; });
  EXPECT_GE(angle.min, -5 - 1e-4);
  EXPECT_LE(angle.max, 5 + 1e-4);
  // The range must come close to both ends, but a frame need not land exactly on one, so 0.1
  // degrees are left open.
  EXPECT_LT(angle.min, -4.9f);
  EXPECT_GT(angle.max, 4.9f);
  // Removing the behaviour alone leaves the tween wobbling; stopping it leaves the angle as is.
  wobbler.Remove<game::ButtonEffect>();
  float before = wobbler.localEuler.z;
  scene.Frames(3);
  EXPECT_NE(wobbler.localEuler.z, before);
  engine::tween::Stop(wobbler);
  // Read again because the three frames above have moved the angle on.
  before = wobbler.localEuler.z;
  scene.Frames(30);
  EXPECT_EQ(wobbler.localEuler.z, before);
}

TEST_F(EffectsTest, ArrowEffectsSqueezeOnlyTheXScale) {
  GameObject& squeeze = scene.Get("Squeeze");
  GameObject& squeeze1 = scene.Get("Squeeze1");
  Range a, b;
  for (int i = 0; i < 60; ++i) {
    scene.Frames(1);
    a.Add(squeeze.localScale.x);
    b.Add(squeeze1.localScale.x);
  }
  EXPECT_NEAR(a.min, 0.98f, 1e-4);
  EXPECT_NEAR(a.max, 1, 1e-4);
  EXPECT_NEAR(b.min, 0.9f, 1e-4);
  EXPECT_NEAR(b.max, 1, 1e-4);
  EXPECT_EQ(squeeze.localScale.y, 1);
  EXPECT_EQ(squeeze1.localScale.y, 1);
}

TEST_F(EffectsTest, ScaleBtnEffectPulsesElasticallyToOneTenth) {
  GameObject& pulse = scene.Get("Pulse");
  // The 30 samples end at the top of the pulse, so the next check reads the settled value while
  // the range keeps the overshoot.
  Range out = Sample(0.5, [&] { return pulse.localScale.x; });
  EXPECT_NEAR(pulse.localScale.x, 1.1f, 1e-4);
  EXPECT_GT(out.max, 1.1f);  // the elastic curve overshoots
  scene.Seconds(0.5);
  EXPECT_NEAR(pulse.localScale.x, 1, 1e-4);
  EXPECT_EQ(pulse.localScale.x, pulse.localScale.y);
}

TEST_F(EffectsTest, ReadyEffectBlinksEveryPointTwoSeconds) {
  scene.Frames(1);  // Begin
  // 0.5 is neither of the two alphas the blink sets, so it survives until the effect writes again.
  // At 60 frames a second 0.2 s is 12 frames: nothing after 11, a flip on the 12th.
  scene.Part<engine::SpriteRenderer>("Ready").color.a = 0.5f;
  scene.Frames(11);
  EXPECT_EQ(Alpha("Ready"), 0.5f);
  scene.Frames(1);
  EXPECT_EQ(Alpha("Ready"), 1);
  scene.Frames(12);
  EXPECT_EQ(Alpha("Ready"), 0);
  scene.Frames(12);
  EXPECT_EQ(Alpha("Ready"), 1);
}

TEST_F(EffectsTest, BlinkEffectFlickersAtRandomWaitsOfUpToASecond) {
  auto& blink = scene.Part<game::BlinkEffect>("Blink");
  scene.Frames(1);
  EXPECT_EQ(Alpha("Blink"), 0);
  int flips = 0, longest = 0, run = 0;
  // Matches the alpha of 0 checked above, so the first change counted is a real flip.
  float last = 0;
  for (int i = 0; i < 600; ++i) {
    scene.Frames(1);
    EXPECT_GE(blink.time, 0);
    EXPECT_LE(blink.time, 1);
    if (Alpha("Blink") != last) {
      ++flips;
      last = Alpha("Blink");
      run = 0;
    }
    // The frame of a flip counts as the first of its run, so this is the number of frames in a row
    // with the same alpha. A wait of a full second is 60 frames, and the limit of 61 allows one
    // more.
    longest = std::max(longest, ++run);
  }
  // 600 frames hold about ten waits of a full second, so more flips than that need shorter waits
  // among them.
  EXPECT_GT(flips, 10);
  EXPECT_LE(longest, 61);
}

TEST_F(EffectsTest, RotationSpinsClockwiseAtTwentyDegreesASecond) {
  GameObject& spinner = scene.Get("Spinner");
  scene.Seconds(10);
  // The angle is compared unwrapped: 5 - 200 is -195, not 165.
  EXPECT_NEAR(spinner.localEuler.z, 5 - 200, 0.01);
}

TEST_F(EffectsTest, LoopRotateJumpsBackToItsRestAngleAtEachRestart) {
  GameObject& looper = scene.Get("Looper");  // at rest at 30 degrees: 1110 degrees to -1080
  scene.Seconds(12);
  EXPECT_NEAR(looper.localEuler.z, 30 - 540, 0.01);
  // 1110 / 45 s is 1480 frames, of which the 12 s above used 720. The turn ends at -1080, the same
  // direction as 0 degrees, so reading 30 here shows the restart.
  scene.Frames(1480 - 720);  // 1110 / 45 s in all
  EXPECT_NEAR(looper.localEuler.z, 30, 0.01);
  scene.Seconds(1);
  EXPECT_NEAR(looper.localEuler.z, 30 - 45, 0.01);
}

TEST_F(EffectsTest, RotateAxixFollowsThePointerRoundWithoutJumping) {
  GameObject& dial = scene.Get("Dial");  // at (-1.5, 0.5), turned 20 degrees
  scene.Frames(1);
  scene.Press({-1.3f, 0.7f});  // 45 degrees from the centre
  scene.Frames(1);
  // The press alone must not turn the dial to the pointer's 45 degrees; the gap of 25 between them
  // is kept through the drag.
  EXPECT_NEAR(dial.AngleZ(), 20, 1e-3);
  EXPECT_NE(std::find(scene.trace.begin(), scene.trace.end(), "log 123"), scene.trace.end());
  // A full circle of radius 0.28 around the centre, counter-clockwise.
  for (int deg = 45; deg <= 405; deg += 15) {
    float r = deg * engine::kDegToRad;
    scene.Move({-1.5f + 0.28f * std::cos(r), 0.5f + 0.28f * std::sin(r)});
    // Wrapped to half a turn either way: at 225 degrees the dial should be at 200, which becomes
    // -160. The difference below is wrapped too, so 200 and -160 count as equal.
    float expected = std::remainder(20.0f + (deg - 45), 360.0f);
    EXPECT_NEAR(std::remainder(dial.AngleZ() - expected, 360.0f), 0, 0.05) << deg;
  }
  scene.Release();
}

TEST_F(EffectsTest, BgScrolllingSlidesTheSharedTextureAndRestoresItWhenDisabled) {
  GameObject& backdrop = scene.Get("Backdrop");
  auto& material = *scene.Part<engine::SpriteRenderer>("Backdrop").material;
  backdrop.SetActive(true);
  scene.Frames(1);
  for (const char* name : {"collision", "partical1"}) {
    auto& p = scene.Part<engine::ParticleEmitter>(name);
    EXPECT_TRUE(p.isPlaying()) << name;
    EXPECT_EQ(p.settings.sortingOrder, 50) << name;
  }
  scene.Seconds(5);
  // The offset is the fraction of a quarter of the world time: at 5 s, 1.25 gives 0.25.
  double t = scene.world.time() * 0.25;
  EXPECT_NEAR(material.textureOffset.x, t - std::floor(t), 1e-5);
  EXPECT_EQ(material.textureOffset.y, 0);
  // rfind from position 0 can match only at the start, so this tests the prefix of the latest
  // trace line.
  EXPECT_EQ(scene.trace.back().rfind("log X1 :", 0), 0u);

  backdrop.SetActive(false);
  // Checked before another frame runs, so the offset has to be restored during the SetActive call.
  EXPECT_EQ(material.textureOffset, (engine::Vec2{0.4f, 0}));  // as found
  scene.Seconds(1);
  backdrop.SetActive(true);
  scene.Frames(1);
  t = scene.world.time() * 0.25;  // from the current time, not from where it stopped
  EXPECT_NEAR(material.textureOffset.x, t - std::floor(t), 1e-5);
}

TEST_F(EffectsTest, ScrollScriptDriftsAlongItsOwnAxes) {
  GameObject& cloud = scene.Get("Cloud");  // turned 90 degrees: its x axis points up
  scene.Seconds(1);
  EXPECT_NEAR(cloud.Position().x, 1, 1e-4);
  // It drifts 3 units a second against its own x axis, which is straight down here, so the world x
  // stays at 1.
  EXPECT_NEAR(cloud.Position().y, 1 - 3, 1e-3);
}

TEST_F(EffectsTest, DoneBgScrollerSlidesOneTileAndJumpsBackButNotWithoutATile) {
  GameObject& strip = scene.Get("Strip");
  GameObject& still = scene.Get("StillStrip");
  scene.Frames(1);
  Range x = Sample(3, [&] { return strip.Position().x; });
  // One frame moves the strip 1.5 / 60 = 0.025, so a sample can miss either end by up to that
  // much. A tile of 2 takes 1.33 s, so 3 s include at least two jumps.
  EXPECT_NEAR(x.max, -0.5f, 0.03f);
  EXPECT_NEAR(x.min, -2.5f, 0.03f);
  // At 3 s, for example, 4.5 leaves 0.5 after two whole tiles, putting the strip at -1.
  double n = std::fmod(scene.world.time() * 1.5, 2.0);
  EXPECT_NEAR(strip.Position().x, -0.5 - n, 1e-4);
  EXPECT_EQ(still.Position(), (Vec3{0.5f, -0.5f, 0}));
}
