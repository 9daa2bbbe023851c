// Every scene of the game keeps what slides in later beyond the widest and the tallest window:
// its load warns about nothing parked where some windows show it.
#include <gtest/gtest.h>

#include "core/scenes.hpp"
#include "platform/log.hpp"
#include "scene_harness.hpp"

TEST(ParkedAtLoad, NoSceneParksAnythingWhereSomeWindowShowsIt) {
  for (const game::SceneInfo& scene : game::kScenes) {
    testing_support::SceneHarness h;
    long long before = engine::WarningCount();
    ::testing::internal::CaptureStderr();
    h.LoadOnly(scene.index);
    std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(engine::WarningCount(), before) << scene.file << ":\n" << err;
  }
}
