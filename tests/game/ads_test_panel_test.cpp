// The developer's ads test panel: its buttons drive the wrapper, and the rewarded outcomes are
// counted on it; a set-up that leaves out a count label fails while it loads.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "ads/ads_test_panel.hpp"
#include "ads/mob_ads_network.hpp"
#include "app/wiring.hpp"
#include "platform/ads/house_ads.hpp"
#include "platform/errors.hpp"
#include "platform/render/text_label.hpp"
#include "platform/ui/ui_system.hpp"
#include "scene_harness.hpp"

namespace {

using engine::ads::HouseAdViews;

class AdsPanel : public ::testing::Test {
 protected:
  AdsPanel() {
    h.store.SetInt("PolicyOff", 100);
    // This 0 is why the interstitial's load is traced with npa=1 below.
    h.store.SetInt("ConsentSet", 0);
    // With fill off, loads fail with "No fill" and neither a banner nor a full-screen ad would
    // come up.
    h.world.System<engine::ads::HouseAdsNetwork>()->fill = true;
    h.Load(0);
    engine::ads::StepMainLoop(h.world);
    game::AddAdsTestPanel(h.world);
  }
  void Steps(int n) {
    for (int i = 0; i < n; ++i) engine::ads::StepMainLoop(h.world);
  }
  // Rounds to the nearest whole frame; plain truncation would lose a frame when the quotient lands
  // just below a whole number.
  void Seconds(double s) { Steps(static_cast<int>(s / engine::World::kFrameTime + 0.5)); }
  void Tap(const char* name) {
    auto centre = h.world.System<engine::UiSystem>()->ButtonCentre(h.world, name);
    // A failed ASSERT_TRUE leaves Tap alone, not the calling test, which goes on after a missing
    // button.
    ASSERT_TRUE(centre) << name;
    h.world.input.Queue({engine::PointerEvent::Press, *centre});
    Steps(2);
    h.world.input.Queue({engine::PointerEvent::Release, *centre});
    Steps(1);
  }
  std::string Label(const char* name) const {
    return h.FindAny(name)->Get<engine::TextLabel>()->text;
  }

  testing_support::SceneHarness h;
};

TEST_F(AdsPanel, CountsARewardEarnedAndARewardedAdThatWasNotReady) {
  Tap("AdsTestRewarded");  // the menu has started the ads, but nothing has loaded yet
  EXPECT_EQ(Label("AdsTestFails"), "1");
  Seconds(2);
  Tap("AdsTestRewarded");
  ASSERT_NE(h.Find(HouseAdViews::kFullScreen), nullptr);
  // The reward depends on time on screen, so the wait runs 0.1 s past it. Closing then counts one
  // reward and leaves the earlier fail at 1.
  Seconds(engine::ads::HouseAdsNetwork::kRewardAfter + 0.1);
  Tap(HouseAdViews::kClose);
  EXPECT_EQ(Label("AdsTestRewards"), "1");
  EXPECT_EQ(Label("AdsTestFails"), "1");
  EXPECT_TRUE(h.Traced("step AdsCallingScript.RewardSuccessfull"));
}

TEST_F(AdsPanel, DrivesTheBannerAndTheInterstitial) {
  Seconds(2);
  EXPECT_NE(h.Find(HouseAdViews::kBanner), nullptr);  // the menu asked for it
  Tap("AdsTestBannerOff");
  EXPECT_EQ(h.Find(HouseAdViews::kBanner), nullptr);
  Tap("AdsTestBannerOn");
  EXPECT_NE(h.Find(HouseAdViews::kBanner), nullptr);
  Tap("AdsTestInterstitial");
  EXPECT_NE(h.Find(HouseAdViews::kFullScreen), nullptr);
  EXPECT_TRUE(h.world.paused);
  EXPECT_TRUE(h.Traced("ads load interstitial foodtruck-interstitial-1 npa=1"));
}

// The fail count is brought to 1 first, so that the 0 after Start shows a reset and not the
// starting text.
TEST_F(AdsPanel, StartResetsTheCountLabels) {
  Tap("AdsTestRewarded");
  ASSERT_EQ(Label("AdsTestFails"), "1");
  Tap("AdsTestStart");
  EXPECT_EQ(Label("AdsTestFails"), "0");
  EXPECT_EQ(Label("AdsTestRewards"), "0");
}

TEST(AdsPanelSetUp, ACountLabelWithoutTextIsRefusedAtLoad) {
  auto file = std::filesystem::temp_directory_path() / "ads-panel-set-up.json";
  // The temporary stream closes at the end of this statement, so the file is complete before
  // BuildFile reads it. "Fails" exists but has no text, so failCOunt names a real object that
  // lacks the label it needs.
  std::ofstream(file) << R"({"objects": [
    {"name": "Rewards", "text": {"text": "0"}},
    {"name": "Fails"},
    {"name": "Panel", "behaviours": [{"type": "AdsCallingScript",
                                      "successCount": "Rewards", "failCOunt": "Fails"}]}]})";
  engine::Registry registry;
  game::RegisterAll(registry);
  engine::SceneLoader loader(registry, FOODTRUCK_SOURCE_ASSETS);
  engine::World world;
  try {
    loader.BuildFile(world, file);
    ADD_FAILURE() << "loaded";
  } catch (const engine::LoadError& e) {
    // The message has to name the field in the set-up's own spelling.
    EXPECT_NE(std::string(e.what()).find("behaviours.AdsCallingScript.failCOunt"),
              std::string::npos)
        << e.what();
  }
  // Reached after a LoadError as well, since the handler above catches it.
  std::filesystem::remove(file);
}

}  // namespace
