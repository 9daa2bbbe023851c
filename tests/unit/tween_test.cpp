// The tween engine: timing, loops, delays, spaces, the same-kind rule, stopping, completions.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "platform/behaviour.hpp"
#include "platform/render/text_label.hpp"
#include "platform/sprite.hpp"
#include "platform/tween/tween.hpp"
#include "platform/tween/tween_system.hpp"
#include "platform/world.hpp"

using engine::GameObject;
using engine::Vec3;
using engine::World;
namespace tween = engine::tween;
using tween::Ease;
using tween::LoopType;

namespace {

// Receives completions: notes the frame and the position of its object at that moment, and may
// run a follow-up.
class Probe : public engine::Script<Probe> {
 public:
  static constexpr std::string_view kTypeName = "Probe";
  static std::span<const engine::Step<Probe>> Steps() {
    // A completion is given as a string, so Done has to be listed here under that name for a tween
    // to reach it.
    static constexpr engine::Step<Probe> steps[] = {{"Done", &Probe::Done}};
    return steps;
  }
  void Done() {
    ++calls;
    frame = world().frameCount();
    seen = gameObject().localPosition;
    // The follow-up runs last, after the frame and position are stored, so a tween it starts
    // cannot change what this call recorded.
    if (then) then();
  }
  int calls = 0;
  long long frame = -1;
  Vec3 seen;
  std::function<void()> then;
};

// Gives each test a fresh world holding one object with a Probe. Time moves only through Frames,
// at 60 frames to the second, so a test can name the exact frame in which something must happen.
class TweenTest : public ::testing::Test {
 protected:
  TweenTest() {
    obj = world.Create("Obj");
    probe = obj->Add<Probe>();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world.Frame();
  }
  // Rounds instead of truncating, so a product that lands just under a whole number does not lose
  // a frame. 1.25 s gives 75 frames.
  static int FramesOf(double seconds) { return static_cast<int>(std::lround(seconds * 60)); }
  tween::TweenSystem& system() { return tween::TweenSystem::Of(world); }

  World world;
  GameObject* obj;
  Probe* probe;
};

}  // namespace

// Half a second is 30 frames: x is 1 after 15, there is no completion after 29, and the one in
// frame 30 already sees the exact end position. The finished tween is gone by the end of that
// frame.
TEST_F(TweenTest, ATimedMoveEndsInItsLastFrameAndTheCompletionSeesTheEndValue) {
  tween::MoveTo(*obj, {.x = 2, .y = 1, .time = 0.5f, .ease = Ease::linear, .onComplete = "Done"});
  Frames(15);
  EXPECT_NEAR(obj->localPosition.x, 1, 1e-4);
  Frames(14);
  EXPECT_EQ(probe->calls, 0);
  Frames(1);
  EXPECT_EQ(probe->calls, 1);
  EXPECT_EQ(probe->frame, 30);
  EXPECT_EQ(probe->seen, (Vec3{2, 1, 0}));
  EXPECT_EQ(system().Count(*obj), 0);
}

struct LoopCase {
  LoopType loop;
  double seconds;
  float x;
};

class TweenLoop : public TweenTest, public ::testing::WithParamInterface<LoopCase> {};

// The move runs from 0 to 1 in one second, so x equals the fraction of the current pass. At 1.25 s
// a loop has started again and stands at 0.25, while a ping-pong is on its way back at 0.75. At
// 2.25 s the ping-pong is going forward again, at 0.25.
TEST_P(TweenLoop, LoopsRestartOrTurnBackAndNeverComplete) {
  tween::MoveTo(
      *obj,
      {.x = 1, .time = 1, .ease = Ease::linear, .loop = GetParam().loop, .onComplete = "Done"});
  Frames(FramesOf(GetParam().seconds));
  EXPECT_NEAR(obj->localPosition.x, GetParam().x, 1e-4);
  EXPECT_EQ(probe->calls, 0);
}

INSTANTIATE_TEST_SUITE_P(Loops, TweenLoop,
                         ::testing::Values(LoopCase{LoopType::loop, 0.5, 0.5f},
                                           LoopCase{LoopType::loop, 1.25, 0.25f},
                                           LoopCase{LoopType::loop, 10.75, 0.75f},
                                           LoopCase{LoopType::pingPong, 0.5, 0.5f},
                                           LoopCase{LoopType::pingPong, 1.25, 0.75f},
                                           LoopCase{LoopType::pingPong, 2.25, 0.25f},
                                           LoopCase{LoopType::pingPong, 3.5, 0.5f}));

// The way back must retrace the same curve, not ease out afresh from the far end. At 0.75 the
// curve gives 1 - 0.25 * 0.25 = 0.9375; a fresh ease-out would have reached 0.5625 by then.
TEST_F(TweenTest, APingPongWithAnEaseRunsTheCurveBackwardsOnTheWayBack) {
  tween::MoveTo(*obj, {.x = 1, .time = 1, .ease = Ease::easeOutQuad, .loop = LoopType::pingPong});
  Frames(FramesOf(1.25));  // a quarter into the way back: the curve at 0.75
  EXPECT_NEAR(obj->localPosition.x, tween::EaseCurve(Ease::easeOutQuad, 0.75f), 1e-4);
}

// The start is read when the delay ends, not when the call is made. The move therefore goes from 1
// to 2 and stands at 1.5 halfway; a start taken at the call would give 1 there.
TEST_F(TweenTest, ADelayedTweenStartsFromWhereTheObjectIsWhenTheDelayEnds) {
  tween::MoveTo(*obj, {.x = 2, .time = 1, .delay = 0.5f, .ease = Ease::linear});
  Frames(FramesOf(0.25));
  EXPECT_EQ(obj->localPosition.x, 0);  // waiting
  obj->localPosition.x = 1;            // another step moves it meanwhile
  Frames(FramesOf(0.25));
  EXPECT_NEAR(obj->localPosition.x, 1, 1e-4);
  Frames(FramesOf(0.5));
  EXPECT_NEAR(obj->localPosition.x, 1.5, 1e-4);
  Frames(FramesOf(0.5));
  EXPECT_FLOAT_EQ(obj->localPosition.x, 2);
}

// The parent sits at (1, 1) with scale 2, so local (1, 0) is world (1 + 2 * 1, 1 + 2 * 0) = (3,
// 1). The second move aims at world (1, 0), which needs local x = (1 - 1) / 2 = 0.
TEST_F(TweenTest, LocalAndWorldMovesOfAChildDiffer) {
  GameObject* parent = world.Create("Parent");
  parent->localPosition = {1, 1, 0};
  parent->localScale = {2, 2, 1};
  GameObject* child = world.Create("Child", parent);
  tween::MoveTo(*child, {.x = 1, .y = 0, .time = 0.1f, .local = true});
  Frames(6);
  EXPECT_EQ(child->localPosition, (Vec3{1, 0, 0}));
  EXPECT_EQ(child->Position(), (Vec3{3, 1, 0}));
  tween::MoveTo(*child, {.x = 1, .y = 0, .time = 0.1f});
  Frames(6);
  EXPECT_NEAR(child->Position().x, 1, 1e-5);
  EXPECT_NEAR(child->Position().y, 0, 1e-5);
  EXPECT_NEAR(child->localPosition.x, 0, 1e-5);
}

// A tween writes just the axes it was given. Writing back a whole position captured at the start
// would undo the y set in mid-move.
TEST_F(TweenTest, OnlyTheAxesGivenAreTouched) {
  obj->localPosition = {0, 0, 5};
  tween::MoveTo(*obj, {.x = 1, .time = 0.5f, .ease = Ease::linear});
  Frames(10);
  obj->localPosition.y = 3;  // set by someone else during the move
  Frames(20);
  EXPECT_EQ(obj->localPosition, (Vec3{1, 3, 5}));
}

// The speed applies to the straight-line distance, not to each axis: 5 / 2 = 2.5 s, or 150 frames.
// The completion is still absent after 149.
TEST_F(TweenTest, SpeedFixesTheDurationFromTheDistanceAtTheStart) {
  tween::MoveTo(*obj, {.x = 3, .y = 4, .speed = 2, .ease = Ease::linear, .onComplete = "Done"});
  Frames(FramesOf(2.5) - 1);  // distance 5 at 2 per second
  EXPECT_EQ(probe->calls, 0);
  Frames(1);
  EXPECT_EQ(probe->calls, 1);
  EXPECT_EQ(obj->localPosition, (Vec3{3, 4, 0}));
}

// The scale is already at its goal, so a speed gives it no time to run, and the rotation has
// neither distance nor time. Both end in the first frame. The loop must end as well, or it would
// stay in the count forever.
TEST_F(TweenTest, NothingToTravelEndsAtOnceEvenForALoop) {
  obj->localScale = {0.98f, 1, 1};
  tween::ScaleTo(*obj, {.x = 0.98f, .speed = 0.1f, .onComplete = "Done"});
  tween::RotateTo(*obj, {.z = 0, .time = 0, .loop = LoopType::loop});
  Frames(1);
  EXPECT_EQ(probe->calls, 1);
  EXPECT_EQ(probe->frame, 1);
  EXPECT_EQ(system().Count(*obj), 0);
}

// At 20 degrees a second, 100 s reach -2000 of the -15000 asked for. Angles are not wrapped to a
// single turn, so the return to 0 passes -1000 halfway.
TEST_F(TweenTest, AnglesArePlainNumbers) {
  tween::RotateTo(*obj, {.z = -15000, .speed = 20, .ease = Ease::linear});
  Frames(FramesOf(100));
  EXPECT_NEAR(obj->localEuler.z, -2000, 0.05);
  tween::Stop(*obj);
  tween::RotateTo(*obj, {.z = 0, .time = 1, .ease = Ease::linear});
  Frames(FramesOf(0.5));
  EXPECT_NEAR(obj->localEuler.z, -1000, 0.05);  // back through every turn, not the short way
}

// Without local, the goal is a world angle: under a parent turned by 30, world 90 means local 60.
// With local set, 90 goes straight into the child's own angle.
TEST_F(TweenTest, WorldRotationsAccountForTheParent) {
  GameObject* parent = world.Create("Parent");
  parent->localEuler.z = 30;
  GameObject* child = world.Create("Child", parent);
  tween::RotateTo(*child, {.z = 90, .time = 0.1f});
  Frames(6);
  EXPECT_FLOAT_EQ(child->AngleZ(), 90);
  EXPECT_FLOAT_EQ(child->localEuler.z, 60);
  tween::RotateTo(*child, {.z = 90, .time = 0.1f, .local = true});
  Frames(6);
  EXPECT_FLOAT_EQ(child->localEuler.z, 90);
}

// A call equal to the running tween is ignored, so code may repeat it each frame. If each call
// began a new one-second run from the current position, x would have crept to only about 0.4 after
// 30 frames, and the completion would not come at frame 60.
TEST_F(TweenTest, AnEqualTweenRestartedEveryFrameKeepsItsFirstRun) {
  tween::Args args{.x = 1, .time = 1, .ease = Ease::linear, .onComplete = "Done"};
  for (int i = 0; i < 30; ++i) {
    tween::MoveTo(*obj, args);
    world.Frame();
  }
  EXPECT_NEAR(obj->localPosition.x, 0.5, 1e-4);
  EXPECT_EQ(system().Count(*obj), 1);
  Frames(30);
  EXPECT_EQ(probe->calls, 1);
}

// The pulse takes 12 frames each way, so after 6 it has scaled x to 1.05. The new tween starts
// there and is at (1.05 + 2) / 2 = 1.525 halfway. The move is of another kind and runs on for all
// 66 of its 600 frames.
TEST_F(TweenTest, ADifferentTweenOfTheSameKindEndsTheRunningOneWithoutItsCompletion) {
  tween::ScaleTo(*obj, {.x = 1.1f,
                        .y = 1.1f,
                        .time = 0.2f,
                        .ease = Ease::linear,
                        .loop = LoopType::pingPong,
                        .onComplete = "Done"});
  tween::MoveTo(*obj, {.x = 5, .time = 10, .ease = Ease::linear});  // another kind: unaffected
  Frames(6);
  EXPECT_NEAR(obj->localScale.x, 1.05f, 1e-4);
  tween::ScaleTo(*obj, {.x = 2, .y = 2, .time = 0.5f, .ease = Ease::linear});
  Frames(15);
  EXPECT_NEAR(obj->localScale.x, 1.53f, 0.01f);  // halfway from where the pulse had got to
  Frames(15);
  EXPECT_EQ(obj->localScale, (Vec3{2, 2, 1}));
  Frames(30);
  EXPECT_EQ(obj->localScale, (Vec3{2, 2, 1}));  // the pulse is gone
  EXPECT_EQ(probe->calls, 0);
  EXPECT_NEAR(obj->localPosition.x, 5 * 66 / 600.0f, 1e-3);
}

// A waiting tween does not yet replace one of its kind; that happens when its delay is over. The
// second starts after 90 frames and needs 30 more, hence 120 in total.
TEST_F(TweenTest, TheSameKindRuleWaitsForTheNewcomersDelay) {
  tween::MoveTo(*obj, {.x = 1, .time = 1, .ease = Ease::linear, .onComplete = "Done"});
  tween::MoveTo(*obj, {.x = -1, .time = 0.5f, .delay = 1.5f, .ease = Ease::linear});
  Frames(60);
  EXPECT_EQ(probe->calls, 1);  // the first ran to its end while the second waited
  Frames(30 + 30);
  EXPECT_FLOAT_EQ(obj->localPosition.x, -1);
}

// Stop covers every kind at once: a move halfway through and a scale whose delay has just run out.
// The 120 extra frames go well past both planned ends, so a surviving tween would show.
TEST_F(TweenTest, StoppingEndsEveryTweenWhereItIsWithoutCompletions) {
  tween::MoveTo(*obj, {.x = 1, .time = 1, .ease = Ease::linear, .onComplete = "Done"});
  tween::ScaleTo(*obj, {.x = 3, .time = 1, .delay = 0.5f, .onComplete = "Done"});
  Frames(30);
  tween::Stop(*obj);
  EXPECT_EQ(system().Count(*obj), 0);
  Vec3 position = obj->localPosition, scale = obj->localScale;
  Frames(120);
  EXPECT_EQ(probe->calls, 0);
  EXPECT_EQ(obj->localPosition, position);
  EXPECT_EQ(obj->localScale, scale);
}

// The first tween names a step that the object lacks and the second names none. Neither case may
// keep the tween from reaching its end value or from being removed.
TEST_F(TweenTest, EmptyAndUnknownCompletionNamesFinishSilently) {
  tween::MoveTo(*obj, {.x = 1, .time = 0.1f, .onComplete = "NoSuchStep"});
  tween::ScaleTo(*obj, {.x = 2, .time = 0.1f});
  Frames(6);
  EXPECT_EQ(obj->localPosition.x, 1);
  EXPECT_EQ(obj->localScale.x, 2);
  EXPECT_EQ(probe->calls, 0);
  EXPECT_EQ(system().size(), 0u);
}

// The step is looked up on the target, not on the moved object: Other has no Probe, and the call
// still arrives at the one on obj.
TEST_F(TweenTest, TheCompletionGoesToItsTargetObject) {
  GameObject* other = world.Create("Other");
  tween::MoveTo(*other, {.x = 1, .time = 0.1f, .onComplete = "Done", .onCompleteTarget = obj});
  Frames(6);
  EXPECT_EQ(probe->calls, 1);
}

// Each tween needs 30 frames, and the two objects are destroyed after 10. Losing the moved object
// or the completion target ends a tween without a call, so obj stops short of 1. After 50 frames
// only the tween with both objects alive has completed.
TEST_F(TweenTest, ADestroyedObjectOrTargetEndsItsTweenQuietly) {
  GameObject* mover = world.Create("Mover");
  tween::MoveTo(*mover, {.x = 1, .time = 0.5f, .onComplete = "Done", .onCompleteTarget = obj});
  GameObject* other = world.Create("Other");
  tween::MoveTo(*other, {.x = 1, .time = 0.5f, .onComplete = "Done", .onCompleteTarget = obj});
  GameObject* target = world.Create("Target");
  target->Add<Probe>();
  tween::MoveTo(*obj, {.x = 1, .time = 0.5f, .onComplete = "Done", .onCompleteTarget = target});
  Frames(10);
  world.Destroy(mover);
  world.Destroy(target);
  Frames(40);
  EXPECT_EQ(probe->calls, 1);          // only Other's
  EXPECT_LT(obj->localPosition.x, 1);  // its tween ended with its target
  EXPECT_EQ(system().size(), 0u);
}

TEST_F(TweenTest, ChainsHandOnTheUnusedTimeAndDoNotDrift) {
  // 0.125 s is seven and a half frames: the second move starts half a frame into frame 8.
  probe->then = [&] {
    probe->then = nullptr;
    tween::MoveTo(*obj, {.x = 2, .time = 0.125f, .ease = Ease::linear, .onComplete = "Done"});
  };
  tween::MoveTo(*obj, {.x = 1, .time = 0.125f, .ease = Ease::linear, .onComplete = "Done"});
  Frames(8);
  EXPECT_EQ(probe->calls, 1);
  // Frame 8 finishes the first move and gives its spare half frame to the second, which has then
  // done 0.5 of its 7.5 frames.
  EXPECT_NEAR(obj->localPosition.x, 1 + 0.5f / 7.5f, 1e-4);
  Frames(7);
  EXPECT_EQ(probe->calls, 2);
  // Two moves of 7.5 frames fill exactly 15. If each began on a whole frame, each would take 8 and
  // the chain would end in frame 16.
  EXPECT_EQ(probe->frame, 15);
  EXPECT_EQ(obj->localPosition.x, 2);
}

// Each renderer fades from its own alpha, so the child goes from 0.5 to 0.25 halfway while the
// others go from 1 to 0.5. The fade reaches children and grandchildren, sprites and labels alike.
TEST_F(TweenTest, FadesActOnMaterialAlphaDownTheWholeSubtree) {
  auto* own = obj->Add<engine::SpriteRenderer>();
  own->color = {1, 0, 0, 1};
  GameObject* child = world.Create("Child", obj);
  auto* childSprite = child->Add<engine::SpriteRenderer>();
  childSprite->material->color.a = 0.5f;
  GameObject* grandchild = world.Create("Grandchild", child);
  auto* deep = grandchild->Add<engine::SpriteRenderer>();
  auto* label = grandchild->Add<engine::TextLabel>();
  label->color = {0, 0, 1, 1};
  GameObject* bystander = world.Create("Bystander");
  auto* shared = bystander->Add<engine::SpriteRenderer>();
  // With the material shared, a fade that wrote straight into it would dim the bystander too. Its
  // alpha staying 1 shows that the faded sprite ends up with a material of its own.
  shared->material = own->material;  // shared by the scene file

  tween::FadeTo(*obj, tween::Table{{"alpha", 0}, {"time", 1.0}, {"easetype", "linear"}});
  Frames(30);
  EXPECT_NEAR(own->material->color.a, 0.5f, 1e-4);
  EXPECT_NEAR(childSprite->material->color.a, 0.25f, 1e-4);
  EXPECT_NEAR(deep->material->color.a, 0.5f, 1e-4);
  EXPECT_NEAR(label->material->color.a, 0.5f, 1e-4);
  EXPECT_EQ(label->color, (engine::Color{0, 0, 1, 1}));
  EXPECT_EQ(own->color, (engine::Color{1, 0, 0, 1}));  // the sprite colour stays
  EXPECT_EQ(shared->material->color.a, 1);
  Frames(30);
  EXPECT_EQ(deep->DrawnColor().a, 0);
}

// Frames spent inactive do not count towards the duration: 15 before and 15 after make up the 30
// needed, and the 60 between add nothing.
TEST_F(TweenTest, ATweenOnAnInactiveObjectWaitsForIt) {
  tween::MoveTo(*obj, {.x = 1, .time = 0.5f, .ease = Ease::linear, .onComplete = "Done"});
  Frames(15);
  obj->SetActive(false);
  Frames(60);
  EXPECT_EQ(probe->calls, 0);
  obj->SetActive(true);
  Frames(15);
  EXPECT_EQ(probe->calls, 1);
}

// The tween's object belongs to the scene being replaced, so the tweens must be gone as soon as
// the load returns. The test reads neither obj nor probe after that, and the 90 frames run past
// the time at which the move would have ended.
TEST_F(TweenTest, LoadingASceneDropsEveryTween) {
  world.SetSceneBuilder([](World& w, int) { w.Create("Fresh"); });
  tween::MoveTo(*obj, {.x = 1, .time = 1, .onComplete = "Done"});
  EXPECT_EQ(system().size(), 1u);
  world.LoadSceneNow(1);
  EXPECT_EQ(system().size(), 0u);
  Frames(90);
}
