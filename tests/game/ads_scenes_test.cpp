// The house ads in the real scenes: the banner on the menu and under the level selection's
// overlay, the interstitial of the three loading overlays with the game paused under it, one
// wrapper across scene loads, and no ads at all in headless runs unless asked for.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "ads/mob_ads_network.hpp"
#include "platform/ads/house_ads.hpp"
#include "platform/sprite.hpp"
#include "platform/ui/ui_system.hpp"
#include "scene_harness.hpp"

namespace {

using engine::ads::HouseAdViews;

class AdsInScenes : public ::testing::Test {
 protected:
  AdsInScenes() {
    h.store.SetInt("PolicyOff", 100);
    h.store.SetInt("ConsentSet", 1);
    net = h.world.System<engine::ads::HouseAdsNetwork>();
    net->fill = true;
  }
  void Steps(int n) {
    for (int i = 0; i < n; ++i) engine::ads::StepMainLoop(h.world);
  }
  void Seconds(double s) { Steps(static_cast<int>(s / engine::World::kFrameTime + 0.5)); }
  // The menu starts the ads; two seconds later every format has loaded.
  void StartOnTheMenu() {
    h.Load(0);
    Seconds(2);
  }
  bool BannerShown() const { return h.Find(HouseAdViews::kBanner) != nullptr; }
  bool FullScreenShown() const { return h.Find(HouseAdViews::kFullScreen) != nullptr; }
  // Steps until a full-screen ad is up; the scene time at which it came.
  double UntilFullScreen(double limit) {
    double start = h.world.time();
    while (!FullScreenShown() && h.world.time() - start < limit) Steps(1);
    return h.world.time();
  }
  void TapClose() {
    auto centre = h.world.System<engine::UiSystem>()->ButtonCentre(h.world, HouseAdViews::kClose);
    ASSERT_TRUE(centre);
    h.world.input.Queue({engine::PointerEvent::Press, *centre});
    Steps(2);
    h.world.input.Queue({engine::PointerEvent::Release, *centre});
    Steps(1);
  }
  size_t Traced(const std::string& line) const {
    return std::count(h.trace().begin(), h.trace().end(), line);
  }

  testing_support::SceneHarness h;
  engine::ads::HouseAdsNetwork* net = nullptr;
};

TEST_F(AdsInScenes, TheMenuShowsTheBannerOnceTheAdsHaveLoaded) {
  h.Load(0);
  Seconds(0.5);
  EXPECT_FALSE(BannerShown());
  Seconds(1.5);
  ASSERT_TRUE(BannerShown());
  EXPECT_EQ(h.Find(HouseAdViews::kBanner)->Get<engine::SpriteRenderer>()->sprite, "banner-960");
  EXPECT_EQ(Traced("ads load banner foodtruck-menu-banner npa=0"), 1u);
  EXPECT_EQ(Traced("ads InitializeAds"), 1u);
}

TEST_F(AdsInScenes, LevelSelectionShowsTheBannerUnderItsOverlayAndHidesItAtTheEnd) {
  StartOnTheMenu();
  // Play has slid in by 3.5 s.
  ASSERT_EQ(h.Play("wait 1.5\ntap Play\nwait-scene 1 5"), "");
  Steps(2);
  EXPECT_TRUE(BannerShown());
  UntilFullScreen(2);
  TapClose();
  Seconds(1);
  EXPECT_TRUE(BannerShown());
  Seconds(2.5);
  EXPECT_FALSE(BannerShown());  // the overlay's end hid it
}

struct OverlayCase {
  int scene;
  bool interstitial;
};

class AdsOverlay : public AdsInScenes, public ::testing::WithParamInterface<OverlayCase> {};

TEST_P(AdsOverlay, TheOverlayShowsAnInterstitialAndTheSceneWaitsUnderIt) {
  const OverlayCase& c = GetParam();
  StartOnTheMenu();
  h.Load(c.scene);
  double start = h.world.time();
  double at = UntilFullScreen(3);
  if (!c.interstitial) {
    EXPECT_FALSE(FullScreenShown()) << "scene " << c.scene;
    return;
  }
  ASSERT_TRUE(FullScreenShown()) << "scene " << c.scene;
  EXPECT_NEAR(at - start, 1.6, 0.05) << "scene " << c.scene;
  EXPECT_TRUE(h.world.paused);

  size_t steps = h.trace().size();
  auto* bar = h.FindAny("LoadingBar")->Get<engine::SpriteRenderer>();
  float width = bar->size.x;
  Seconds(3);
  EXPECT_EQ(h.world.time(), at) << "scene " << c.scene;
  EXPECT_EQ(bar->size.x, width) << "scene " << c.scene;
  EXPECT_EQ(h.trace().size(), steps) << "scene " << c.scene;  // not one step under the ad

  TapClose();
  EXPECT_FALSE(h.world.paused);
  EXPECT_EQ(Traced("ads load interstitial foodtruck-interstitial-2 npa=0"), 1u);
  Seconds(2.5);
  EXPECT_FALSE(h.FindAny("LoadingOverlay")->activeSelf()) << "scene " << c.scene;
  EXPECT_FALSE(FullScreenShown());
}

INSTANTIATE_TEST_SUITE_P(Scenes, AdsOverlay,
                         ::testing::Values(OverlayCase{1, true}, OverlayCase{2, false},
                                           OverlayCase{3, true}, OverlayCase{4, false},
                                           OverlayCase{5, true}),
                         [](const auto& info) {
                           return "scene" + std::to_string(info.param.scene);
                         });

TEST_F(AdsInScenes, TheMenuLoadedAgainKeepsTheFirstWrapper) {
  StartOnTheMenu();
  game::MobAdsNetwork* first = game::MobAdsNetwork::instance;
  ASSERT_NE(first, nullptr);
  h.Load(1);
  h.Load(0);
  Steps(2);
  EXPECT_EQ(game::MobAdsNetwork::instance, first);
  EXPECT_TRUE(first->initialized);
  auto objects = h.world.Objects();
  EXPECT_EQ(std::count_if(objects.begin(), objects.end(),
                          [](engine::GameObject* o) { return o->name() == "MobAdsNetwork"; }),
            1);
  EXPECT_EQ(Traced("ads InitializeAds"), 1u);
  EXPECT_TRUE(BannerShown());  // the menu asked again, and the banner was there to show
}

TEST_F(AdsInScenes, WithoutFillNoAdEverStopsTheGame) {
  net->fill = false;  // what --headless chooses
  StartOnTheMenu();
  h.Load(1);
  Seconds(4);
  EXPECT_FALSE(BannerShown());
  EXPECT_FALSE(FullScreenShown());
  EXPECT_FALSE(h.world.paused);
  EXPECT_FALSE(h.FindAny("LoadingOverlay")->activeSelf());
  auto logs = h.LogLines();
  EXPECT_NE(std::find(logs.begin(), logs.end(),
                      "HandleFailedToReceiveAd event received with message: No fill"),
            logs.end());
}

}  // namespace
