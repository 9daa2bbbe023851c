// Tap buttons through the fixture scene: the press routine with its pulse, sprites and clicks,
// sliding off and back, what lies in front, message arguments, and disabling.
#include <gtest/gtest.h>

#include "interaction/tap_button.hpp"
#include "interaction_scene.hpp"
#include "platform/audio_source.hpp"
#include "platform/collider.hpp"
#include "platform/sprite.hpp"

using engine::Vec2;
using engine::Vec3;
using testing_support::InteractionScene;

namespace {

using Steps = std::vector<std::string>;

// Loads the fixture scene and counts the events of its "Button", next to the steps that the
// scene's counter records. Events and steps are checked apart because they differ: sliding back
// onto the button raises the down event again but sends no second TouchDown.
class TapButtonTest : public ::testing::Test {
 protected:
  TapButtonTest() : button(scene.Part<game::TapButton>("Button")) {
    // One frame runs before a test touches the button, so that its start-up work is done.
    scene.Frames(1);
    button.ButtonDownEvent.Subscribe([this](game::TapButton&) { ++downs; });
    button.ButtonUpEvent.Subscribe([this](game::TapButton&) { ++ups; });
    button.ButtonPressedEvent.Subscribe([this](game::TapButton&) { ++presses; });
    button.ButtonAutoFireEvent.Subscribe([this](game::TapButton&) { ++autoFires; });
  }
  const std::string& Sprite() { return scene.Part<engine::SpriteRenderer>("Button").sprite; }
  const std::string& Clip() { return scene.Part<engine::AudioSource>("Button").clip; }
  float Scale() { return scene.Get("Button").localScale.x; }
  const Steps& steps() { return scene.counter().steps; }

  // Declared before `button`, which is a reference to a part of this scene; members are
  // initialised in this order.
  InteractionScene scene;
  game::TapButton& button;
  // `on` is a point over "Button" and `off` is one clear of it.
  Vec2 on{2.5f, 2}, off{0, -2.5f};
  int downs = 0, ups = 0, presses = 0, autoFires = 0;
};

}  // namespace

TEST_F(TapButtonTest, APressPulsesUpThenSendsTouchDownAndAReleaseOverItSendsTouchUp) {
  scene.Press(on);
  EXPECT_TRUE(button.buttonDown);
  EXPECT_FLOAT_EQ(Scale(), 1);  // the pulse starts at the press
  scene.Frames(2);
  EXPECT_TRUE(steps().empty());  // the message waits for the pulse
  // The third frame ends the pulse: the scale reaches 1.1, and only now is the message sent.
  scene.Frames(1);
  EXPECT_FLOAT_EQ(Scale(), 1.1f);
  EXPECT_EQ(steps(), (Steps{"Pressed"}));
  EXPECT_EQ(Sprite(), "button-home");
  EXPECT_EQ(Clip(), "click");
  scene.Frames(10);
  scene.Release();
  scene.Frames(3);
  EXPECT_FLOAT_EQ(Scale(), 1);
  EXPECT_EQ(steps(), (Steps{"Pressed", "Released"}));
  EXPECT_EQ(Sprite(), "button-replay");
  EXPECT_EQ(Clip(), "pop");
  EXPECT_EQ(downs, 1);
  EXPECT_EQ(ups, 1);
  EXPECT_EQ(presses, 1);
  // The button was held for ten more frames after the pulse, so at least ten auto-fires are due;
  // the lower bound leaves room for extra ones around the press and the release.
  EXPECT_GE(autoFires, 10);
  // The release sprite stays for a short while, and then the button returns to its resting sprite,
  // "button-next", and counts as up.
  scene.Seconds(0.3);
  EXPECT_EQ(Sprite(), "button-next");
  EXPECT_FALSE(button.buttonDown);
}

TEST_F(TapButtonTest, SlidingOffAndReleasingOutsideSendsOnlyTouchDown) {
  scene.Press(on);
  scene.Frames(3);
  scene.Move(off);
  scene.Frames(3);
  EXPECT_EQ(Sprite(), "button-next");
  EXPECT_EQ(Clip(), "click-soft");
  EXPECT_FLOAT_EQ(Scale(), 1);
  int firedOff = autoFires;
  scene.Frames(5);
  EXPECT_EQ(autoFires, firedOff);  // no auto-fire while away
  scene.Release();
  scene.Seconds(0.5);
  EXPECT_EQ(steps(), (Steps{"Pressed"}));
  // The up event comes even for a release outside, but the pressed event and the TouchUp message
  // need the pointer to be over the button.
  EXPECT_EQ(ups, 1);
  EXPECT_EQ(presses, 0);
  EXPECT_FALSE(button.buttonDown);
}

TEST_F(TapButtonTest, SlidingOffAndBackThenReleasingSendsBothMessagesOnce) {
  scene.Press(on);
  scene.Frames(3);
  scene.Move(off);
  scene.Frames(3);
  scene.Move(on);
  scene.Frames(3);
  EXPECT_EQ(Sprite(), "button-home");
  EXPECT_FLOAT_EQ(Scale(), 1.1f);
  scene.Release();
  scene.Seconds(0.5);
  EXPECT_EQ(steps(), (Steps{"Pressed", "Released"}));
  // The down event comes once for the press and once for sliding back on, while "Pressed" above
  // was sent a single time.
  EXPECT_EQ(downs, 2);
  EXPECT_EQ(presses, 1);
}

TEST_F(TapButtonTest, AButtonBehindAnotherColliderDoesNotReact) {
  scene.Press({3.8f, 2});  // "Cover" lies in front of "Hidden"
  scene.Seconds(0.2);
  scene.Release();
  scene.Seconds(0.5);
  EXPECT_TRUE(steps().empty());
  EXPECT_FALSE(scene.Part<game::TapButton>("Hidden").buttonDown);
  // With the cover's collider off, the same point reaches "Hidden". This shows that the first half
  // failed to press because of the cover, not because of a wrong position.
  scene.Get("Cover").Get<engine::BoxCollider>()->enabled = false;
  scene.Press({3.8f, 2});
  scene.Frames(4);
  EXPECT_EQ(steps(), (Steps{"Pressed"}));
}

TEST_F(TapButtonTest, ObjectNumberIsTheMessagesArgumentWhenNonzero) {
  scene.Press({2.5f, 0.8f});  // "Numbered": ObjectNumber 3, no pulse
  scene.Release();
  scene.Frames(1);
  // With no pulse to wait for, a press and release are both through after one frame, and the
  // number 3 goes with the touch-down message as well as the touch-up one.
  EXPECT_EQ(steps(), (Steps{"Number(3)", "Number(3)"}));
  scene.Seconds(0.5);
  scene.Press(on);
  scene.Frames(3);
  EXPECT_EQ(steps().back(), "Pressed");  // ObjectNumber 0: no argument
}

TEST_F(TapButtonTest, ADisabledButtonStartsNoPress) {
  button.SetEnabled(false);
  EXPECT_FALSE(button.Tappable());
  scene.Press(on);
  scene.Seconds(0.2);
  scene.Release();
  scene.Seconds(0.5);
  EXPECT_TRUE(steps().empty());
  EXPECT_FLOAT_EQ(Scale(), 1);
  button.SetEnabled(true);
  EXPECT_TRUE(button.Tappable());
}

TEST_F(TapButtonTest, AStepThatDisablesItsOwnButtonLetsThePressFinish) {
  scene.counter().onStep = [&](std::string_view name) {
    // The button is switched off from inside its own TouchDown message, in the middle of a press.
    // The press must still run to its end, shrinking back to 1 and sending "Released", or the
    // button would be left at its enlarged size.
    if (name == "Pressed") button.SetEnabled(false);
  };
  scene.Press(on);
  scene.Frames(6);
  scene.Release();
  scene.Frames(3);
  EXPECT_FLOAT_EQ(Scale(), 1);
  EXPECT_EQ(Sprite(), "button-replay");
  EXPECT_EQ(steps(), (Steps{"Pressed", "Released"}));
  scene.Seconds(0.5);
  scene.Press(on);  // but no new press starts
  scene.Seconds(0.2);
  scene.Release();
  // Still the two steps of the first press, so the second one sent nothing.
  EXPECT_EQ(steps().size(), 2u);
}

TEST_F(TapButtonTest, BeginGivesTheButtonTheColliderAndSourceItNeeds) {
  // Made without a collider or audio source; the button has to add both when its first frame runs,
  // and take the collider's size from the sprite.
  engine::GameObject* bare = scene.world.Create("Bare");
  auto* sprite = bare->Add<engine::SpriteRenderer>();
  sprite->collection = "shared";
  sprite->sprite = "arrow";  // 0.56 x 0.68, its pivot at the tip: (0.5, 0.94) from the top left
  auto* tap = bare->Add<game::TapButton>();
  tap->buttonPressedSound = "pop";
  scene.Frames(1);
  auto* col = bare->Get<engine::BoxCollider>();
  ASSERT_NE(col, nullptr);
  EXPECT_NEAR(col->size.x, 0.56f, 1e-4);
  EXPECT_NEAR(col->size.y, 0.68f, 1e-4);
  EXPECT_NEAR(col->offset.x, 0, 1e-4);
  // The sprite's centre is 0.5 of its height from the top and the pivot 0.94, so the box centre
  // lies 0.44 of 0.68, about 0.299, above the object's position. Across, the pivot is in the
  // middle, so that offset is 0.
  EXPECT_NEAR(col->offset.y, 0.44f * 0.68f, 1e-4);  // the box stands above the tip
  ASSERT_NE(bare->Get<engine::AudioSource>(), nullptr);
  // The added source must not sound by itself before the button is pressed.
  EXPECT_FALSE(bare->Get<engine::AudioSource>()->playOnAwake);
  EXPECT_EQ(tap->viewCamera.get(), scene.world.Find("Main Camera"));
  EXPECT_GE(button.buttonDownSpriteId, 0);
  // No down sprite was set on the bare button, and -1 marks that; the scene's own button has one,
  // so its id is 0 or more.
  EXPECT_EQ(tap->buttonDownSpriteId, -1);
}
