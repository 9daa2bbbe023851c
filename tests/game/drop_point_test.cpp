// Where the drag skeleton says an item would be accepted now: the middle of the applicable row's
// area in world space (a local area through the item's parent), and nowhere while no row applies.
// An item carried to that point is dropped.
#include <gtest/gtest.h>

#include <optional>

#include "core/game_manager.hpp"
#include "interaction_scene.hpp"

using engine::Vec2;
using testing_support::FixtureDrag;
using testing_support::InteractionScene;

namespace {

struct Case {
  const char* item;
  Vec2 home;
  bool armed;                // Atm1, which the card's row needs
  std::optional<Vec2> drop;  // world point
};

class DropPoint : public ::testing::TestWithParam<Case> {};

}  // namespace

TEST_P(DropPoint, IsTheApplicableRowsAreaInWorldSpaceAndADragThereDrops) {
  const Case& c = GetParam();
  InteractionScene scene;
  scene.Frames(1);
  game::GameManager::Instance().Atm1 = c.armed;
  std::optional<Vec2> drop = scene.Get(c.item).Get<FixtureDrag>()->DropPoint();
  ASSERT_EQ(drop.has_value(), c.drop.has_value());
  if (!drop) return;
  EXPECT_NEAR(drop->x, c.drop->x, 1e-5);
  EXPECT_NEAR(drop->y, c.drop->y, 1e-5);
  scene.Press(c.home);
  scene.Move(*drop);
  scene.Release();
  EXPECT_EQ(scene.Get(c.item).Get<FixtureDrag>(), nullptr) << c.item << " was not dropped";
}

INSTANTIATE_TEST_SUITE_P(
    Items, DropPoint,
    ::testing::Values(Case{"Burger", {-3.5f, -1.5f}, false, Vec2{2.5f, -1.5f}},
                      // Tested under "Tray" at (0, -2): the local middle (2.5, 0) is (2.5, -2).
                      Case{"Lid", {-1, -1.5f}, false, Vec2{2.5f, -2}},
                      Case{"Card", {-1.5f, -1.5f}, true, Vec2{2.5f, -1.5f}},
                      Case{"Card", {-1.5f, -1.5f}, false, std::nullopt},
                      Case{"Coin", {-3.5f, -0.5f}, false, std::nullopt}),
    [](const auto& info) {
      return std::string(info.param.item) + (info.param.armed ? "Armed" : "") +
             (info.param.drop ? "" : "NoRow");
    });
