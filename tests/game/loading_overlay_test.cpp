// The loading overlay: one interstitial request on the way, the end on time, the picture
// following the network state; and the ads requests' stand-in.
#include <gtest/gtest.h>

#include "ads/mob_ads_network.hpp"
#include "core/loading_overlay.hpp"
#include "platform/log.hpp"
#include "platform/sprite.hpp"
#include "platform/world.hpp"

namespace {

// Plays the part of a scene controller that owns an overlay. Once TickOverlay returns true,
// clearing isOk short-circuits the condition, so the overlay is not ticked again and endedAt keeps
// the time of the first end.
class OverlayUser : public engine::Script<OverlayUser>, public game::LoadingOverlay {
 public:
  static constexpr std::string_view kTypeName = "OverlayUser";
  static std::span<const engine::Step<OverlayUser>> Steps() { return {}; }
  void Begin() override { StartOverlay(true); }
  void Tick() override {
    if (isOk && TickOverlay(world())) {
      isOk = false;
      Obj->SetActive(false);
      endedAt = world().time();
    }
  }
  // Negative until the overlay ends, so a run that never finishes fails the timing check.
  double endedAt = -1;
};

class LoadingOverlayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::GameObject* root = world.Create("Loading");
    // Hidden from the start, so the overlay can only appear through StartOverlay in Begin.
    root->SetActive(false);
    engine::GameObject* picture = world.Create("Picture", root);
    picture->Add<engine::SpriteRenderer>();
    engine::GameObject* barObj = world.Create("Bar", root);
    auto* s = barObj->Add<engine::SpriteRenderer>();
    s->drawMode = engine::SpriteRenderer::DrawMode::Sized;
    // Neither empty nor the full 1.8, so a final width of 1.8 has to come from the overlay's own
    // growth.
    s->size = {1.2f, 0.28f};
    user = world.Create("Controller")->Add<OverlayUser>();
    user->Obj = root;
    user->bar = barObj;
    user->loading = picture;
    user->loadingAdSprite = {"shared", "loading-ad"};
    user->loadingSprite = {"shared", "loading-plain"};
    // The trace is global and this callback captures the fixture, so TearDown has to remove it
    // before the fixture goes away.
    listener = engine::GlobalTrace().AddListener([this](std::string_view kind, std::string_view text) {
      if (kind == "ads" && text == "ShowInterstitial") adFrames.push_back(world.frameCount());
    });
  }
  void TearDown() override { engine::GlobalTrace().RemoveListener(listener); }
  // Uses FindAny because the bar is read after its root has been deactivated, when Find no longer
  // returns the root.
  float BarWidth() { return world.FindAny("Bar")->Get<engine::SpriteRenderer>()->size.x; }

  engine::World world;
  OverlayUser* user = nullptr;
  std::vector<long long> adFrames;
  int listener = 0;
};

}  // namespace

TEST_F(LoadingOverlayTest, AsksForOneInterstitialAtAbout1_6sAndEndsAtAbout3_6s) {
  for (int i = 0; i < 400; ++i) world.Frame();
  ASSERT_EQ(adFrames.size(), 1u);
  // The listener stores frame numbers, so multiplying by the frame time turns them into seconds.
  EXPECT_NEAR(adFrames[0] * engine::World::kFrameTime, 1.6, 0.02);
  EXPECT_NEAR(user->endedAt, 3.6, 0.04);
  EXPECT_FALSE(user->isOk);
  EXPECT_EQ(world.Find("Loading"), nullptr);
  EXPECT_NEAR(BarWidth(), 1.8, 0.01);  // it stops growing once full
}

TEST_F(LoadingOverlayTest, ALongStallAsksInOneFrameAndEndsInTheNext) {
  world.Frame();  // Begin empties the bar and shows the overlay
  // Progress is read from the bar's width, so 1.799, just short of the full 1.8, makes the next
  // frame pass the request point and fill the bar at once. That frame may only ask for the ad;
  // ending waits for the one after.
  world.Find("Bar")->Get<engine::SpriteRenderer>()->size.x = 1.799f;
  world.Frame();
  ASSERT_EQ(adFrames.size(), 1u);
  EXPECT_TRUE(user->isOk);
  world.Frame();
  EXPECT_FALSE(user->isOk);
  EXPECT_EQ(adFrames.size(), 1u);
}

TEST_F(LoadingOverlayTest, ThePictureFollowsTheNetworkStateFromTheNextFrame) {
  world.Frame();
  auto* picture = world.Find("Picture")->Get<engine::SpriteRenderer>();
  EXPECT_EQ(picture->sprite, "loading-ad");
  world.reachability = engine::Reachability::None;
  world.Frame();
  EXPECT_EQ(picture->sprite, "loading-plain");
  // A carrier connection counts as online, just like the state the world starts in.
  world.reachability = engine::Reachability::Carrier;
  world.Frame();
  EXPECT_EQ(picture->sprite, "loading-ad");
}

// With no component created, Requests() still returns a usable object, and the last call decides
// the banner state.
TEST(AdsRequests, WithoutAWrapperTheStandInKeepsTheWantedBannerState) {
  game::MobAdsNetwork& ads = game::MobAdsNetwork::Requests();
  ads.showBanner();
  EXPECT_EQ(ads.bannerStatusCustum, game::BannerStatusCustum::Show);
  ads.HideBanner();
  ads.showBanner();  // hide then show in one frame: shown
  EXPECT_EQ(ads.bannerStatusCustum, game::BannerStatusCustum::Show);
  ads.HideBanner();
  EXPECT_EQ(ads.bannerStatusCustum, game::BannerStatusCustum::Hide);
}

TEST(AdsRequests, ASecondWrapperRemovesItselfAndTheFirstStaysTheInstance) {
  engine::World world;
  engine::GameObject* first = world.Create("Ads");
  auto* a = first->Add<game::MobAdsNetwork>();
  engine::GameObject* second = world.Create("Ads");
  second->Add<game::MobAdsNetwork>();
  EXPECT_EQ(game::MobAdsNetwork::instance, a);
  EXPECT_TRUE(first->persistent);
  // Both objects are named "Ads", so the lookup is compared by pointer, after a frame in which the
  // second one's removal can take effect.
  world.Frame();
  EXPECT_EQ(world.Find("Ads"), first);
  EXPECT_EQ(&game::MobAdsNetwork::Requests(), a);
}
