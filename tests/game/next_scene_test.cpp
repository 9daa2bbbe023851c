// The scene made ready while another is idle: the one the game leads the player to next.
#include <gtest/gtest.h>

#include "core/game_manager.hpp"
#include "core/next_scene.hpp"
#include "core/pref_keys.hpp"
#include "platform/sprite.hpp"
#include "platform/store.hpp"
#include "scene_harness.hpp"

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

// The three scenes that open behind the loading overlay: what their files say the first picture
// shows in front is the overlay's picture, where the scene's first frame has it (its controller's
// Begin shows the overlay, inactive in the file). So it is what is made ready ahead.
TEST(NextScene, TheFirstPictureOfAScenePutsTheOverlayItOpensBehindInFront) {
  for (int scene : {1, 3, 5}) {
    SCOPED_TRACE(testing::Message() << "scene " << scene);
    testing_support::SceneHarness h;
    const engine::SceneNeeds needs = h.NeedsOf(scene);
    ASSERT_FALSE(needs.shown.empty());
    h.Load(scene);
    const engine::GameObject* picture = h.Find("LoadingPicture");
    ASSERT_NE(picture, nullptr) << "the overlay shows from the first frame";
    const auto* s = picture->Get<engine::SpriteRenderer>();
    EXPECT_EQ(needs.shown[0].sprite, (engine::SceneNeeds::Sprite{s->collection, s->sprite}));
    ASSERT_TRUE(needs.shown[0].world);
    const engine::Vec2 at = needs.shown[0].world->Apply({0, 0});
    EXPECT_NEAR(at.x, picture->Position().x, 1e-5f);
    EXPECT_NEAR(at.y, picture->Position().y, 1e-5f);
  }
}
