// The built-in player through the real scene files: it plays a scene to its end from what the
// scene shows, and a run that cannot get on says where it stopped.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "app/autoplay.hpp"
#include "core/game_manager.hpp"
#include "scene_harness.hpp"

namespace {

struct Case {
  const char* name;
  int scene;
  std::vector<std::pair<std::string, std::string>> set;
  bool finishes;
  int sceneAfter;       // where the game is when the player stops
  const char* summary;  // part of the closing line
};

class AutoplayScenes : public ::testing::TestWithParam<Case> {};

}  // namespace

TEST_P(AutoplayScenes, PlayToTheEndOrSayWhereTheyStopped) {
  const Case& c = GetParam();
  testing_support::SceneHarness h(c.set);
  h.Load(c.scene);
  game::Autoplay player(h.world);
  const double limit = 300;
  while (!player.done() && h.world.time() < limit) {
    player.BeforeFrame();
    if (!player.done()) h.Frames(1);
  }
  EXPECT_EQ(player.done(), c.finishes);
  EXPECT_EQ(h.world.sceneIndex(), c.sceneAfter);
  std::string line = c.finishes ? player.Summary() : player.WhereStuck();
  EXPECT_NE(line.find(c.summary), std::string::npos) << line;
}

INSTANTIATE_TEST_SUITE_P(
    Scenes, AutoplayScenes,
    ::testing::Values(
        Case{"DrinksOrder", 5, {}, true, 0, "played scene 5"},
        Case{"KitchenOneBurger", 3, {{"Randm", "1"}}, true, 4, "played scene 3"},
        Case{"KitchenTwoBurgers", 3, {{"Randm", "2"}}, true, 4, "played scene 3"},
        // No order drawn: the kitchen releases nothing, and the player says so.
        Case{"KitchenWithoutAnOrder",
             3,
             {},
             false,
             3,
             "stuck in scene 3 after 300.0 s of game time, without the end of scene 3; last move "
             "none"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Autoplay, TheDrinksOrderFillsBagsAndPaysLikeAPerson) {
  testing_support::SceneHarness h;
  h.Load(5);
  game::Autoplay player(h.world);
  while (!player.done() && h.world.time() < 300) {
    player.BeforeFrame();
    h.Frames(1);
  }
  ASSERT_TRUE(player.done());
  EXPECT_EQ(game::GameManager::Instance().GlassCount, 4);  // all three cups went into the bag
  for (const char* step :
       {"step Drink.Btn1P", "step Drink.Btn2P", "step Drink.Btn3P", "tap HomeBtn Home"})
    EXPECT_TRUE(h.Traced(step)) << step;
  EXPECT_FALSE(h.Traced("tap ReplayBtn Replay"));
}
