// The drag skeleton through the fixture scene: grab offset, strict drop areas, drops during the
// drag, the resting pose and step, the release home, conditions and rows that run twice.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "core/game_manager.hpp"
#include "interaction/button_effect.hpp"
#include "interaction/down_arrow_effect.hpp"
#include "interaction_scene.hpp"
#include "platform/audio_source.hpp"
#include "platform/collider.hpp"
#include "platform/particles.hpp"
#include "platform/sprite.hpp"
#include "platform/tween/tween_system.hpp"

using engine::GameObject;
using engine::Vec2;
using engine::Vec3;
using testing_support::FixtureDrag;
using testing_support::InteractionScene;

namespace {

// Googletest builds a new fixture object for each test, so no test sees items that an earlier one
// moved, dropped or stripped of components.
class DragTest : public ::testing::Test {
 protected:
  DragTest() { scene.Frames(1); }  // every behaviour has begun
  GameObject& Item(const char* name) { return scene.Get(name); }
  int Order(const char* name) { return scene.Part<engine::SpriteRenderer>(name).sortingOrder; }
  engine::SpriteRenderer& ArrowSprite() { return scene.Part<engine::SpriteRenderer>("Arrow"); }
  // Reads whether the drag component is still there, not whether the pointer holds the item. An
  // item at rest therefore gives true, and false means that it has been dropped.
  bool Dragging(const char* name) { return Item(name).Get<FixtureDrag>() != nullptr; }
  // How many praise parts were played, by the sources' restart counters and live emitters.
  int SoundsPlayed(const char* prefix, int count) {
    // The sum does not depend on which source was picked, and it also counts a second play of the
    // same source.
    int n = 0;
    for (int i = 1; i <= count; ++i)
      n += static_cast<int>(
          scene.Part<engine::AudioSource>(prefix + std::to_string(i)).playSerial());
    return n;
  }
  int BurstsPlaying() {
    // Counts emitters that are live at this moment, so unlike the sound counters it has to be read
    // soon after the drop.
    int n = 0;
    for (int i = 1; i <= 13; ++i)
      n += scene.Part<engine::ParticleEmitter>("TaskP" + std::to_string(i)).isPlaying();
    return n;
  }
  InteractionScene scene;
};

}  // namespace

TEST_F(DragTest, APickUpEndsTheWobbleRaisesTheItemAndShowsTheArrow) {
  GameObject& burger = Item("Burger");
  EXPECT_TRUE(burger.Get<FixtureDrag>()->Draggable());
  scene.Frames(5);
  EXPECT_NE(burger.localEuler.z, 0);  // wobbling
  scene.Press({-3.5f, -1.5f});
  EXPECT_EQ(burger.Get<game::ButtonEffect>(), nullptr);
  // Removing the effect is not enough: a tween left running would go on turning the item after the
  // angle was set to 0.
  EXPECT_EQ(engine::tween::TweenSystem::Of(scene.world).Count(burger), 0);
  EXPECT_EQ(burger.localEuler.z, 0);
  // Item and topping rest at 7 and 9 and are carried at 50 and 51, so the pick-up sets both orders
  // and does not add a fixed amount.
  EXPECT_EQ(Order("Burger"), 50);
  EXPECT_EQ(Order("Topping"), 51);
  EXPECT_EQ(scene.Get("Arrow").Position(), (Vec3{2.5f, -0.2f, 0}));
  EXPECT_EQ(ArrowSprite().color.a, 1);
  EXPECT_NE(scene.Get("Arrow").Get<game::DownArrowEffect>(), nullptr);
}

TEST_F(DragTest, AnItemGrabbedOffCentreKeepsItsGrabPoint) {
  GameObject& burger = Item("Burger");
  scene.Press({-3.3f, -1.4f});  // 0.2 right of and 0.1 above the centre
  scene.Move({0, 0});
  // The pointer sits 0.2 right of and 0.1 above the centre, so with the pointer at (0, 0) the
  // centre must be at (-0.2, -0.1).
  EXPECT_NEAR(burger.Position().x, -0.2f, 1e-4);
  EXPECT_NEAR(burger.Position().y, -0.1f, 1e-4);
  scene.Move({-1, 1});
  EXPECT_NEAR(burger.Position().x, -1.2f, 1e-4);
  EXPECT_NEAR(burger.Position().y, 0.9f, 1e-4);
  EXPECT_EQ(burger.Position().z, 0);
}

TEST_F(DragTest, AnItemOnAnEdgeIsNotDroppedAndOneAHairInsideIs) {
  // Pressed where it stands and held still, the item's tested position is exactly where it was
  // put: the grab offset cancels out.
  GameObject& burger = Item("Burger");
  // The midpoints of the four sides of the area, x from 1.5 to 3.5 and y from -2.5 to -0.5. Each
  // lies exactly on one bound and well inside the others, so one non-strict comparison is enough
  // to fail its case.
  for (Vec2 edge : {Vec2{1.5f, -1.5f}, Vec2{3.5f, -1.5f}, Vec2{2.5f, -0.5f}, Vec2{2.5f, -2.5f}}) {
    burger.localPosition = {edge.x, edge.y, 0};
    scene.Press(edge);
    // Press alone does not test the area; that happens in the drag frame that follows.
    scene.Frames(1);
    EXPECT_TRUE(Dragging("Burger")) << edge.x << ", " << edge.y;
    scene.Release();
  }
  // The item is pressed 0.0001 left of its centre and keeps that offset, so the tested x is
  // 1.5001, just over the bound of 1.5.
  burger.localPosition = {1.5001f, -1.5f, 0};
  scene.Press({1.5f, -1.5f});
  scene.Frames(1);
  EXPECT_FALSE(Dragging("Burger"));
  EXPECT_EQ(scene.counter().steps, (std::vector<std::string>{"Placed"}));
}

TEST_F(DragTest, ADropPraisesHidesTheArrowSetsThePoseAndCallsTheStepOnce) {
  GameObject& burger = Item("Burger");
  scene.Press({-3.5f, -1.5f});
  // Inside the area but away from the resting place, so the exact position expected below can only
  // come from the snap. The pointer is still held when the drop is checked.
  scene.Move({2, -1});
  EXPECT_EQ(FixtureDrag::drops, 1);
  EXPECT_EQ(scene.counter().steps, (std::vector<std::string>{"Placed"}));
  EXPECT_EQ(ArrowSprite().color.a, 0);
  EXPECT_EQ(burger.localPosition, (Vec3{2.5f, -1.5f, 0}));
  EXPECT_EQ(burger.localScale, (Vec3{0.5f, 0.5f, 1}));
  EXPECT_EQ(burger.localEuler.z, 10);
  EXPECT_EQ(Order("Burger"), 12);
  EXPECT_EQ(Order("Topping"), 13);
  // The material has an alpha of its own, apart from the sprite colour that hides the arrow.
  EXPECT_EQ(scene.Part<engine::SpriteRenderer>("Burger").material->color.a, 0);
  EXPECT_EQ(BurstsPlaying(), 1);
  EXPECT_EQ(SoundsPlayed("Front", 7), 1);
  EXPECT_EQ(SoundsPlayed("Task", 5), 1);
  EXPECT_NE(std::find(scene.trace.begin(), scene.trace.end(), "drop Burger"), scene.trace.end());
  EXPECT_EQ(burger.Get<engine::BoxCollider>(), nullptr);

  // Afterwards the item is no longer handled: letting go and pressing again change nothing.
  scene.Move({0, 0});
  // This release must not count as one outside the area, which would send the item home and give
  // it back its wobble.
  scene.Release();
  scene.Press({2.5f, -1.5f});
  scene.Move({0, 0});
  scene.Release();
  EXPECT_EQ(burger.localPosition, (Vec3{2.5f, -1.5f, 0}));
  EXPECT_EQ(burger.Get<game::ButtonEffect>(), nullptr);
  EXPECT_EQ(scene.counter().steps.size(), 1u);
}

TEST_F(DragTest, ReleasedOutsideTheItemJumpsHomeAndWobblesAgain) {
  GameObject& burger = Item("Burger");
  // Set to false first, so that the visible cursor expected after the release must be the work of
  // the release.
  scene.world.input.cursorVisible = false;
  scene.Press({-3.5f, -1.5f});
  scene.Move({0, 0});
  scene.Release();
  EXPECT_EQ(burger.localPosition, (Vec3{-3.5f, -1.5f, 0}));
  EXPECT_EQ(Order("Burger"), 7);
  EXPECT_EQ(Order("Topping"), 9);
  EXPECT_EQ(ArrowSprite().color.a, 0);
  EXPECT_TRUE(scene.world.input.cursorVisible);
  ASSERT_NE(burger.Get<game::ButtonEffect>(), nullptr);
  // The new effect needs a frame to start before its angle can be read.
  scene.Frames(1);
  EXPECT_GT(burger.localEuler.z, 4);  // the wobble starts again from +5
  EXPECT_TRUE(Dragging("Burger"));
  EXPECT_TRUE(scene.counter().steps.empty());
}

TEST_F(DragTest, AReleaseCanPointTheArrowBack) {
  scene.Press({-1, -1.5f});
  scene.Move({0, 1});
  scene.Release();
  // The burger's release hides the arrow, while the lid's row moves it to a place of its own and
  // leaves it showing.
  EXPECT_EQ(scene.Get("Arrow").Position(), (Vec3{-1, 0, 0}));
  EXPECT_EQ(ArrowSprite().color.a, 1);
  // Home is kept in the parent's space: (-1, 0.5) under a tray at (0, -2) is the world point (-1,
  // -1.5) where the lid was pressed.
  EXPECT_EQ(Item("Lid").localPosition, (Vec3{-1, 0.5f, 0}));
}

TEST_F(DragTest, AnItemAlreadyInsideIsDroppedInTheFirstDragFrame) {
  // The condition of the card's row. Without it the pick-up neither turns the card nor shows the
  // arrow, as the next test checks.
  game::GameManager::Instance().Atm1 = true;
  GameObject& card = Item("Card");
  card.localPosition = {2.5f, -1, 0};
  scene.Press({2.5f, -1});
  // The press only picks the card up, even inside the area; the drop belongs to the next frame.
  EXPECT_TRUE(Dragging("Card"));
  EXPECT_EQ(card.localEuler.z, 90);
  scene.Frames(1);  // held still
  EXPECT_FALSE(Dragging("Card"));
  EXPECT_EQ(scene.counter().steps, (std::vector<std::string>{"CardIn"}));
  EXPECT_FALSE(game::GameManager::Instance().Atm1);  // cleared after the step
  EXPECT_EQ(card.localPosition, (Vec3{2.5f, -1.5f, -1}));
  EXPECT_EQ(card.localEuler.z, 90);
  EXPECT_EQ(Order("Card"), 16);
  EXPECT_EQ(BurstsPlaying(), 0);  // this row does not praise
  // One more frame, so that a removal that takes effect late would show as well.
  scene.Frames(1);
  EXPECT_NE(card.Get<engine::BoxCollider>(), nullptr);  // kept: the card is tapped next
}

TEST_F(DragTest, WhileItsConditionFailsAnItemFollowsButIsNeitherDroppedNorSentHome) {
  GameObject& card = Item("Card");
  scene.Press({-1.5f, -1.5f});
  EXPECT_EQ(card.localEuler.z, 0);
  EXPECT_EQ(ArrowSprite().color.a, 0);
  // Right on the spot where the card would rest if its condition held.
  scene.Move({2.5f, -1.5f});
  EXPECT_TRUE(Dragging("Card"));
  scene.Move({0.5f, 1.5f});
  scene.Release();
  // It stays where it was let go, since the way home belongs to the row and is skipped along with
  // it.
  EXPECT_NEAR(card.localPosition.x, 0.5f, 1e-4);
  EXPECT_NEAR(card.localPosition.y, 1.5f, 1e-4);
  EXPECT_TRUE(scene.counter().steps.empty());
}

TEST_F(DragTest, AnItemWithoutARowOnlyFollowsThePointer) {
  GameObject& coin = Item("Coin");
  scene.Press({-3.5f, -0.5f});
  // The burger's resting place: another item's area means nothing to the coin.
  scene.Move({2.5f, -1.5f});
  scene.Release();
  EXPECT_NEAR(coin.localPosition.x, 2.5f, 1e-4);
  EXPECT_NEAR(coin.localPosition.y, -1.5f, 1e-4);
  EXPECT_EQ(Order("Coin"), 6);
  // Without a row the pick-up does not end the wobble or raise the coin either.
  EXPECT_NE(coin.Get<game::ButtonEffect>(), nullptr);
}

TEST_F(DragTest, TwoRowsOfOneItemRunInTheSameDropEachWithItsPraise) {
  scene.Press({-2.5f, -1.5f});
  scene.Move({2.5f, -1.5f});
  // One drop, though both rows ran: the counter follows the drop, while the flags and sounds
  // follow the rows.
  EXPECT_EQ(FixtureDrag::drops, 1);
  EXPECT_TRUE(game::GameManager::Instance().Item2);
  EXPECT_TRUE(game::GameManager::Instance().Item3);
  EXPECT_EQ(SoundsPlayed("Front", 7), 2);
  EXPECT_EQ(SoundsPlayed("Task", 5), 2);
}

TEST_F(DragTest, ARowMayTestThePositionInTheParentsSpace) {
  GameObject& lid = Item("Lid");  // child of "Tray" at (0, -2)
  scene.Press({-1, -1.5f});
  scene.Move({2.5f, 0.2f});  // local (2.5, 2.2): outside, though the world point is in the band
  EXPECT_TRUE(Dragging("Lid"));
  scene.Move({2.5f, -2.2f});  // local (2.5, -0.2)
  EXPECT_FALSE(Dragging("Lid"));
  EXPECT_EQ(scene.counter().steps, (std::vector<std::string>{"LidOn"}));
  // The resting place is local too, which puts the lid at (2.5, -2) in the world.
  EXPECT_EQ(lid.localPosition, (Vec3{2.5f, 0, 0}));
}

TEST_F(DragTest, TheThreeEventListsHearTheirEntries) {
  FixtureDrag& drag = *Item("Burger").Get<FixtureDrag>();
  int down = 0, move = 0, up = 0;
  drag.ActionDownEvent.Subscribe([&] { ++down; });
  auto token = drag.ActionMoveEvent.Subscribe([&] { ++move; });
  drag.ActionUpEvent.Subscribe([&] { ++up; });
  scene.Press({-3.5f, -1.5f});
  // A point outside the drop area, because a drop would remove the component that `drag` refers
  // to.
  scene.Move({0, 0});
  scene.Frames(2);
  // The event fires in each held frame, moved or not: one from Move and two from Frames make 3,
  // and the two frames after this line add nothing.
  drag.ActionMoveEvent.Unsubscribe(token);
  scene.Frames(2);
  scene.Release();
  EXPECT_EQ(down, 1);
  EXPECT_EQ(move, 3);
  EXPECT_EQ(up, 1);
}
