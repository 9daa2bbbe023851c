// The scene made ready while another is idle: the one the game leads the player to next.
#include <gtest/gtest.h>

#include "core/game_manager.hpp"
#include "core/next_scene.hpp"
#include "core/pref_keys.hpp"
#include "platform/store.hpp"

namespace {

TEST(NextScene, FollowsWhereEachSceneLeads) {
  struct Case {
    int scene;
    bool drinksOpen, resumes;
    int next;
  } cases[] = {
      {0, false, false, 1}, {1, false, false, 2}, {1, true, false, 5}, {2, false, false, 3},
      {2, false, true, 1},  {3, false, false, 4}, {4, false, false, 2}, {5, true, false, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "scene " << c.scene << ", drinks open " << c.drinksOpen
                                    << ", resumes " << c.resumes);
    game::GameManager::ResetForTests();
    game::GameManager::Instance().Resumes = c.resumes;
    engine::Store store;
    if (c.drinksOpen) store.SetInt(game::kLockKey, 1);
    EXPECT_EQ(game::LikelyNextScene(c.scene, &store), c.next);
  }
  EXPECT_EQ(game::LikelyNextScene(1, nullptr), 2) << "no keys: nothing is open";
  game::GameManager::ResetForTests();
}

}  // namespace
