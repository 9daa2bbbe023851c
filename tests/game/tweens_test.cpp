// The tween facade: its spaces and axes, the immediate operations, and completions by name.
#include <gtest/gtest.h>

#include "core/tweens.hpp"
#include "platform/behaviour.hpp"
#include "platform/sprite.hpp"
#include "platform/world.hpp"

using engine::GameObject;
using engine::Vec3;
using game::Ease;
using game::LoopType;

namespace {

// Owns the tween facade under test and counts completions. Steps ties the text "Done" to the
// method Done, so a tween given that name and this object reports back by raising done.
class Controller : public engine::Script<Controller> {
 public:
  static constexpr std::string_view kTypeName = "Controller";
  static std::span<const engine::Step<Controller>> Steps() {
    static constexpr engine::Step<Controller> steps[] = {{"Done", &Controller::Done}};
    return steps;
  }
  void Done() { ++done; }
  game::Tweens tweens{*this};
  int done = 0;
};

// A Child under a Parent that is moved, doubled and turned by 90 degrees, so that local and world
// values differ and a test can tell which space an operation works in.
class TweensTest : public ::testing::Test {
 protected:
  TweensTest() {
    controller = world.Create("Controller")->Add<Controller>();
    parent = world.Create("Parent");
    parent->localPosition = {1, 1, 0};
    parent->localScale = {2, 2, 1};
    // With this parent a local point (x, y) of Child lies at world (1 - 2y, 1 + 2x), and a world
    // angle is the local one plus 90.
    parent->localEuler.z = 90;
    child = world.Create("Child", parent);
    sprite = child->Add<engine::SpriteRenderer>();
    sprite->collection = "shared";
    sprite->sprite = "arrow";
  }
  // Runs whole frames at 60 a second. The added 0.5 rounds to the nearest frame, as a product such
  // as 1.9 * 60 may fall just under 114 and would otherwise lose one.
  void Seconds(double s) {
    for (int i = 0; i < static_cast<int>(s * 60 + 0.5); ++i) world.Frame();
  }
  GameObject* self() { return &controller->gameObject(); }
  game::Tweens& tweens() { return controller->tweens; }

  engine::World world;
  Controller* controller;
  GameObject* parent;
  GameObject* child;
  engine::SpriteRenderer* sprite;
};

void ExpectNear(Vec3 a, Vec3 b) {
  EXPECT_NEAR(a.x, b.x, 1e-4);
  EXPECT_NEAR(a.y, b.y, 1e-4);
  EXPECT_NEAR(a.z, b.z, 1e-4);
}

}  // namespace

TEST_F(TweensTest, MovesIsLocalAndMovesLoopIsWorld) {
  tweens().Moves("Child", 1, 0, 0.5f, 0, Ease::easeOutQuad, "Done", self());
  Seconds(0.5);
  ExpectNear(child->localPosition, {1, 0, 0});
  ExpectNear(child->Position(), {1, 3, 0});  // turned and doubled by the parent
  EXPECT_EQ(controller->done, 1);
  // LoopType::none runs the tween once, to world (1, 0). The same numbers taken as local would end
  // at world (1, 3), as above.
  tweens().MovesLoop("Child", 1, 0, 0.5f, 0, Ease::linear, LoopType::none, "", self());
  Seconds(0.5);
  ExpectNear(child->Position(), {1, 0, 0});
  EXPECT_EQ(controller->done, 1);
}

TEST_F(TweensTest, MovesKeepsZAndLocalPositionZeroesIt) {
  child->localPosition = {0, 0, 5};
  tweens().Moves("Child", 2, 3, 0.1f, 0, Ease::linear, "", self());
  Seconds(0.1);
  EXPECT_EQ(child->localPosition, (Vec3{2, 3, 5}));
  tweens().LocalPosition("Child", 4, 4);
  EXPECT_EQ(child->localPosition, (Vec3{4, 4, 0}));
}

TEST_F(TweensTest, ScalesChangeXAndYAndLocalScaleZeroesZ) {
  child->localScale = {1, 1, 3};
  tweens().Scales("Child", 2, 0.5f, 0.1f, 0, Ease::linear, "", self());
  Seconds(0.1);
  EXPECT_EQ(child->localScale, (Vec3{2, 0.5f, 3}));
  tweens().LocalScale("Child", 1, 1);
  EXPECT_EQ(child->localScale, (Vec3{1, 1, 0}));
}

TEST_F(TweensTest, SpeedOperationsTakeTheirDurationFromTheDistance) {
  // Two seconds are 120 frames: done must still be 0 after 114 of them and 1 after the last 6.
  tweens().MovesSpeed("Parent", 1, 5, 2, 0, Ease::linear, "Done", self());  // 4 units at 2/s
  Seconds(1.9);
  EXPECT_EQ(controller->done, 0);
  Seconds(0.1);
  EXPECT_EQ(controller->done, 1);
  tweens().ScalesSpeed("Parent", 3, 2, 1, 0, Ease::linear, "Done", self());  // 1 at 1/s
  Seconds(1);
  EXPECT_EQ(parent->localScale, (Vec3{3, 2, 1}));
  EXPECT_EQ(controller->done, 2);
}

TEST_F(TweensTest, RotationsTurnsTheWorldAngleAndTheSpeedFormsTheLocalOne) {
  // World 120 less the parent's 90 leaves a local angle of 30.
  tweens().Rotations("Child", 120, 0.1f, 0, Ease::linear, "", self());
  Seconds(0.1);
  EXPECT_FLOAT_EQ(child->AngleZ(), 120);
  EXPECT_FLOAT_EQ(child->localEuler.z, 30);
  // From local 30 to 120 is 90 degrees, which at 900 a second takes 0.1 s.
  tweens().RotationsSpeed("Child", 120, 900, 0, Ease::linear, "", self());
  Seconds(0.1);
  EXPECT_FLOAT_EQ(child->localEuler.z, 120);
  // From 120 to 0 at 1200 degrees a second is a cycle of 0.1 s, so 60 is reached at 0.05 s and
  // again at 0.15 s. The endless loop does not report "Done".
  tweens().RotationsLoop("Child", 0, 1200, 0, Ease::linear, LoopType::loop, "Done", self());
  Seconds(0.05);
  EXPECT_NEAR(child->localEuler.z, 60, 1e-3);
  Seconds(0.1);
  EXPECT_NEAR(child->localEuler.z, 60, 1e-3);  // round again from 120
  EXPECT_EQ(controller->done, 0);
}

TEST_F(TweensTest, AScaleTweenEndsAnEndlessPulse) {
  tweens().ScalesLoop("Parent", 1, 1.1f, 0.2f, 0, Ease::linear, LoopType::pingPong, "", self());
  Seconds(0.3);
  tweens().Scales("Parent", 3, 3, 0.2f, 0, Ease::linear, "Done", self());
  Seconds(0.2);
  EXPECT_EQ(parent->localScale, (Vec3{3, 3, 1}));
  // A pulse that was still alive would write the scale again during this wait.
  Seconds(0.5);
  EXPECT_EQ(parent->localScale, (Vec3{3, 3, 1}));
  EXPECT_EQ(controller->done, 1);
}

TEST_F(TweensTest, ADelayedMoveStartsFromWhereAnotherStepPutTheObject) {
  // The move waits until 0.5 s, but the object is put at (4, 2) at 0.25 s. At 0.75 s half of the
  // move is done, giving (2, 1). A start point taken at the call would give (0.5, 0.5).
  tweens().Moves("Parent", 0, 0, 0.5f, 0.5f, Ease::linear, "", self());
  Seconds(0.25);
  tweens().LocalPosition("Parent", 4, 2);
  Seconds(0.5);
  ExpectNear(parent->localPosition, {2, 1, 0});
}

TEST_F(TweensTest, CompletionsWithNoSuchStepOrNoNameFinishSilently) {
  tweens().Moves("Parent", 0, 0, 0.1f, 0, Ease::linear, "NoSuchStep", self());
  tweens().Scales("Child", 2, 2, 0.1f, 0, Ease::linear, "", self());
  Seconds(0.1);
  EXPECT_EQ(parent->localPosition, (Vec3{0, 0, 0}));
  EXPECT_EQ(child->localScale.x, 2);
  EXPECT_EQ(controller->done, 0);
}

TEST_F(TweensTest, ImmediateRotationsSetLocalOrWorldAngles) {
  tweens().LocalRotation("Child", 0, 0, 10);
  EXPECT_FLOAT_EQ(child->AngleZ(), 100);
  // World 10 under a parent at 90 needs a local angle of -80.
  tweens().EulerAngleRotation("Child", 0, 0, 10);
  EXPECT_FLOAT_EQ(child->AngleZ(), 10);
  EXPECT_FLOAT_EQ(child->localEuler.z, -80);
}

TEST_F(TweensTest, ColourOperationsSetTheSpriteColour) {
  sprite->color = {1, 0, 0, 1};
  tweens().Clr("Child", 0);
  EXPECT_EQ(sprite->color, (engine::Color{1, 1, 1, 0}));
  // Channels run from 0 to 255, so 51 becomes 0.2. The tint goes to the sprite, and the material
  // stays white.
  tweens().ClrIngredients("Child", 255, 51, 0, 255);
  EXPECT_EQ(sprite->color, (engine::Color{1, 0.2f, 0, 1}));
  EXPECT_EQ(sprite->material->color, (engine::Color{1, 1, 1, 1}));
  tweens().SortingOrders("Child", 42);
  EXPECT_EQ(sprite->sortingOrder, 42);
}

TEST_F(TweensTest, ChangeSpriteStaysWithinTheCollectionAndWarnsOfAMissingSprite) {
  tweens().ChangeSprite("Child", "praise-star");
  EXPECT_EQ(sprite->sprite, "praise-star");
  ::testing::internal::CaptureStderr();
  // The capture has to begin before this call, which writes the warning. The failed lookup leaves
  // the last good sprite in place.
  tweens().ChangeSprite("Child", "no-such-sprite");
  std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(sprite->sprite, "praise-star");
  EXPECT_NE(err.find("no sprite \"no-such-sprite\" in collection \"shared\""), std::string::npos)
      << err;
}

TEST_F(TweensTest, AnOperationOnAMissingObjectWarnsAndDoesNothing) {
  ::testing::internal::CaptureStderr();
  tweens().Moves("Nobody", 1, 1, 0.1f, 0, Ease::linear, "Done", self());
  std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("Tweens.Moves: no active object named \"Nobody\""), std::string::npos) << err;
  // Twice the duration asked for, so a tween that had started after all would have called Done by
  // now.
  Seconds(0.2);
  EXPECT_EQ(controller->done, 0);
}
