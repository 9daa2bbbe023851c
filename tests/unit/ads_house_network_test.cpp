// The house-ads network: answers on the main loop after a latency, failures with a message, the
// banner strip, and the full-screen views that pause the game and close on their button.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/ads/house_ads.hpp"
#include "platform/collider.hpp"
#include "platform/render/text_label.hpp"
#include "platform/sprite.hpp"
#include "platform/ui/ui_button.hpp"
#include "platform/ui/ui_element.hpp"
#include "platform/ui/ui_system.hpp"
#include "test_behaviours.hpp"

namespace {

using engine::ads::AdPosition;
using engine::ads::AdSize;
using engine::ads::HouseAdViews;
using testing_support::Recorder;

// Counts the frames in which the game saw the back key.
class BackWatcher : public engine::Script<BackWatcher> {
 public:
  static constexpr std::string_view kTypeName = "BackWatcher";
  static std::span<const engine::Step<BackWatcher>> Steps() { return {}; }
  void Tick() override { seen += world().input.KeyDown(engine::Key::Back); }
  int seen = 0;
};

// A world with the UI system and the house network, in which ads write their events to heard in
// order. The world owns the network, and net is a plain pointer taken before the move.
class HouseAds : public ::testing::Test {
 protected:
  HouseAds() {
    world.AddSystem(engine::FrameSystem::Effects,
                    std::make_unique<engine::UiSystem>(FOODTRUCK_SOURCE_ASSETS));
    auto n = std::make_unique<engine::ads::HouseAdsNetwork>(world);
    net = n.get();
    // Ads are available by default, so a test of the other case has to turn fill off itself.
    net->fill = true;
    world.AddSystem(engine::FrameSystem::Effects, std::move(n));
    // The journal is shared by all recorders and outlives a test, so entries left by an earlier
    // one are dropped.
    Recorder::Journal().clear();
  }

  // Steps the main loop rather than calling world.Frame, because a full-screen ad pauses the world
  // while its countdown and close button must still work.
  void Steps(int n) {
    for (int i = 0; i < n; ++i) engine::ads::StepMainLoop(world);
  }
  void Seconds(double s) { Steps(static_cast<int>(s / engine::World::kFrameTime + 0.5)); }
  // The events of an ad, as words in order.
  template <class Ad>
  void Listen(Ad& ad) {
    ad.events.loaded = [this] { heard.push_back("loaded"); };
    ad.events.failedToLoad = [this](const std::string& m) { heard.push_back("failed: " + m); };
    ad.events.opening = [this] { heard.push_back("opening"); };
    ad.events.closed = [this] { heard.push_back("closed"); };
    // The branch is dropped at compile time for other ad types, which therefore need not have
    // these two events.
    if constexpr (std::is_same_v<Ad, engine::ads::RewardedAd>) {
      ad.events.failedToShow = [this](const std::string& m) { heard.push_back("not shown: " + m); };
      ad.events.earnedReward = [this](const engine::ads::Reward&) { heard.push_back("reward"); };
    }
  }
  // Waits out the load latency, then clears heard, so that a test's expected list starts with what
  // happens after loading.
  std::unique_ptr<engine::ads::InterstitialAd> LoadedInterstitial() {
    auto ad = net->CreateInterstitial("unit");
    Listen(*ad);
    ad->Load({});
    Seconds(1);
    heard.clear();
    return ad;
  }
  std::unique_ptr<engine::ads::RewardedAd> LoadedRewarded() {
    auto ad = net->CreateRewarded("unit");
    Listen(*ad);
    ad->Load({});
    Seconds(1);
    heard.clear();
    return ad;
  }
  engine::GameObject* Shown(const char* name) const { return world.Find(name); }
  // Call it only while a full-screen ad is up, since it reads the found object directly.
  std::string CreativeShown() const {
    return world.Find(HouseAdViews::kCreative)->Get<engine::SpriteRenderer>()->sprite;
  }
  // Empty when no reward line is on screen, which is how an interstitial is told from a rewarded
  // ad.
  std::optional<std::string> RewardLine() const {
    engine::GameObject* o = world.Find(HouseAdViews::kRewardLine);
    return o ? std::optional(o->Get<engine::TextLabel>()->text) : std::nullopt;
  }
  // Press and release are queued in separate steps, so that the press has been handled before the
  // release arrives.
  void TapAt(engine::Vec2 screen) {
    world.input.Queue({engine::PointerEvent::Press, screen});
    Steps(2);
    world.input.Queue({engine::PointerEvent::Release, screen});
    Steps(1);
  }
  // Asks the UI system where the button is, so the tests do not depend on its layout. A failed
  // ASSERT leaves only this helper, and the calling test goes on.
  void TapClose() {
    auto centre = world.System<engine::UiSystem>()->ButtonCentre(world, HouseAdViews::kClose);
    ASSERT_TRUE(centre);
    TapAt(*centre);
  }

  engine::World world;
  engine::ads::HouseAdsNetwork* net = nullptr;
  std::vector<std::string> heard;
};

TEST_F(HouseAds, InitialisationCompletesOnTheLoopAfterALatency) {
  int done = 0;
  net->Initialize([&] { ++done; });
  EXPECT_EQ(done, 0);
  // The answer is due between 0.45 and 0.55 s. The later five seconds show that the callback is
  // not repeated.
  Seconds(0.45);
  EXPECT_EQ(done, 0);
  Seconds(0.1);
  EXPECT_EQ(done, 1);
  Seconds(5);
  EXPECT_EQ(done, 1);
}

// One load: the state of the network and the connection, the unit asked for, and the single event
// expected, in the words that Listen writes.
struct LoadCase {
  const char* name;
  bool fill;
  engine::Reachability reachability;
  const char* unit;
  const char* answer;
};

class HouseAdsLoads : public HouseAds, public ::testing::WithParamInterface<LoadCase> {};

TEST_P(HouseAdsLoads, AnswerAfterTheLatencyWithAnAdOrAMessage) {
  const LoadCase& c = GetParam();
  net->fill = c.fill;
  world.reachability = c.reachability;
  auto ad = net->CreateInterstitial(c.unit);
  Listen(*ad);
  ad->Load({{"game"}, {{"npa", "1"}}});
  EXPECT_TRUE(heard.empty());  // never inside the call
  // Looks 0.05 s before the latency ends and 0.05 s after it, so an answer that is early or late
  // by more than that fails the test.
  Seconds(engine::ads::HouseAdsNetwork::kLoadLatency - 0.05);
  EXPECT_TRUE(heard.empty());
  Seconds(0.1);
  EXPECT_EQ(heard, std::vector<std::string>{c.answer}) << c.name;
  EXPECT_EQ(ad->IsLoaded(), std::string(c.answer) == "loaded") << c.name;
}

// With neither connection nor fill, the missing connection is the reason given. The name of a case
// becomes part of the test name, where gtest takes only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, HouseAdsLoads,
    ::testing::Values(
        LoadCase{"fill", true, engine::Reachability::Wifi, "unit", "loaded"},
        LoadCase{"carrier", true, engine::Reachability::Carrier, "unit", "loaded"},
        LoadCase{"nofill", false, engine::Reachability::Wifi, "unit", "failed: No fill"},
        LoadCase{"offline", true, engine::Reachability::None, "unit",
                 "failed: No network connection"},
        LoadCase{"offline_and_nofill", false, engine::Reachability::None, "unit",
                 "failed: No network connection"},
        LoadCase{"no_unit", true, engine::Reachability::Wifi, "", "failed: No ad unit"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(HouseAds, AConnectionLostWhileLoadingFailsTheLoad) {
  auto ad = net->CreateRewarded("unit");
  Listen(*ad);
  ad->Load({});
  Seconds(0.4);
  // The connection goes after the load has begun, so having one at the call to Load is not enough
  // for the ad to arrive.
  world.reachability = engine::Reachability::None;
  Seconds(0.5);
  EXPECT_EQ(heard, std::vector<std::string>{"failed: No network connection"});
}

// A banner's size and edge with the view expected for them. y is the offset from the anchored edge
// into the screen, hence negative at the top and positive at the bottom.
struct StripCase {
  AdSize size;
  AdPosition position;
  const char* sprite;
  engine::Anchor anchor;
  float y;
};

class HouseAdsStrip : public HouseAds, public ::testing::WithParamInterface<StripCase> {};

TEST_P(HouseAdsStrip, ALoadedBannerLiesAlongItsEdgeAndFollowsShowAndHide) {
  const StripCase& c = GetParam();
  auto banner = net->CreateBanner("unit", c.size, c.position);
  banner->Load({});
  Seconds(0.5);
  EXPECT_EQ(Shown(HouseAdViews::kBanner), nullptr);  // not before it has loaded
  Seconds(0.4);
  engine::GameObject* strip = Shown(HouseAdViews::kBanner);
  ASSERT_NE(strip, nullptr);
  EXPECT_EQ(strip->Get<engine::SpriteRenderer>()->sprite, c.sprite);
  EXPECT_EQ(strip->Get<engine::UiElement>()->anchor, c.anchor);
  EXPECT_FLOAT_EQ(strip->localPosition.y, c.y);
  EXPECT_TRUE(strip->persistent);
  // Compares two truth values, so it fails both when a wide strip lacks its ground and when a
  // narrow one has it.
  EXPECT_EQ(strip->Get<engine::SpriteRenderer>()->sprite == "banner-960",
            Shown(HouseAdViews::kBannerGround) != nullptr);  // a smart banner is full width

  banner->Hide();
  // One step is run after each change before looking, to let the view follow the banner's state.
  Steps(1);
  EXPECT_EQ(Shown(HouseAdViews::kBanner), nullptr);
  banner->Show();
  Steps(1);
  EXPECT_NE(Shown(HouseAdViews::kBanner), nullptr);
  // Destroying the banner while it is showing takes the strip away, with no call to Hide.
  banner.reset();
  Steps(1);
  EXPECT_EQ(Shown(HouseAdViews::kBanner), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Shapes, HouseAdsStrip,
                         ::testing::Values(StripCase{AdSize::SmartBanner, AdPosition::Top,
                                                     "banner-960", engine::Anchor::Top, -0.3f},
                                           StripCase{AdSize::Banner, AdPosition::Top, "banner-468",
                                                     engine::Anchor::Top, -0.3f},
                                           StripCase{AdSize::SmartBanner, AdPosition::Bottom,
                                                     "banner-960", engine::Anchor::Bottom, 0.3f}));

// Hide counts even with nothing on screen yet: the wish is kept through the load, and the strip
// does not appear when the ad arrives.
TEST_F(HouseAds, ABannerHiddenBeforeItLoadsStaysHidden) {
  auto banner = net->CreateBanner("unit", AdSize::SmartBanner, AdPosition::Top);
  banner->Hide();
  banner->Load({});
  Seconds(1);
  EXPECT_EQ(Shown(HouseAdViews::kBanner), nullptr);
}

TEST_F(HouseAds, AnInterstitialPausesTheGameUntilItsCloseButtonIsTapped) {
  net->SetPauseOnBackground(true);
  engine::GameObject* scene = world.Create("Scene");
  scene->Add<Recorder>();
  auto ad = LoadedInterstitial();
  ASSERT_TRUE(ad->IsLoaded());
  ad->Show();
  Steps(1);
  EXPECT_TRUE(world.paused);
  ASSERT_NE(Shown(HouseAdViews::kFullScreen), nullptr);
  EXPECT_EQ(CreativeShown(), "interstitial-1");
  EXPECT_EQ(RewardLine(), std::nullopt);
  EXPECT_FALSE(ad->IsLoaded());  // one load, one showing
  // The load was used up by the first Show, so this second one must neither reopen the ad nor add
  // an event to heard.
  ad->Show();

  // The loop goes on for three seconds, about 180 steps, yet the world's frame count and clock
  // must stay exactly where they are.
  long long frames = world.frameCount();
  double time = world.time();
  Recorder::Journal().clear();
  Seconds(3);
  EXPECT_EQ(world.frameCount(), frames);
  EXPECT_EQ(world.time(), time);
  EXPECT_TRUE(Recorder::Journal().empty());  // the scene sleeps
  EXPECT_EQ(heard, std::vector<std::string>{"opening"});

  TapClose();
  EXPECT_EQ(heard, (std::vector<std::string>{"opening", "closed"}));
  EXPECT_FALSE(world.paused);
  EXPECT_EQ(Shown(HouseAdViews::kFullScreen), nullptr);
  Steps(2);
  EXPECT_GT(world.frameCount(), frames);
  EXPECT_FALSE(Recorder::Journal().empty());
}

TEST_F(HouseAds, TheBackKeyClosesAFullScreenAdAndDoesNotReachTheGame) {
  auto* game = world.Create("Game")->Add<BackWatcher>();
  net->SetPauseOnBackground(true);
  auto ad = LoadedInterstitial();
  ad->Show();
  Steps(1);
  world.input.Queue({engine::PointerEvent::KeyDown, {}, 0, engine::Key::Back});
  // More steps than closing needs: the game runs again after the ad has gone, and would see the
  // key if it had been left in the input.
  Steps(3);
  EXPECT_EQ(heard, (std::vector<std::string>{"opening", "closed"}));
  EXPECT_FALSE(world.paused);
  EXPECT_EQ(game->seen, 0);
}

TEST_F(HouseAds, PressesOnAFullScreenAdNeverReachTheSceneUnderIt) {
  engine::GameObject* item = world.Create("Item");
  // The collider and the scene button are large enough to lie under the tapped point, so only the
  // ad can keep the tap from them.
  item->Add<engine::BoxCollider>()->size = {20, 20};
  item->Add<Recorder>();
  engine::GameObject* button = world.Create("SceneButton");
  button->Add<engine::UiElement>();
  auto* b = button->Add<engine::UiButton>();
  b->size = {20, 20};
  int clicks = 0;
  b->AddClickHandler([&] { ++clicks; });

  // Without the pause the scene keeps running under the ad, so there the ad itself has to stop the
  // press rather than the sleeping world.
  for (bool pause : {true, false}) {
    net->SetPauseOnBackground(pause);
    auto ad = LoadedInterstitial();
    ad->Show();
    Steps(1);
    Recorder::Journal().clear();
    TapAt({200, 400});
    EXPECT_EQ(clicks, 0) << "pause " << pause;
    const auto& journal = Recorder::Journal();
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "Item.PointerDown"), 0)
        << "pause " << pause;
    TapClose();
    EXPECT_EQ(Shown(HouseAdViews::kFullScreen), nullptr) << "pause " << pause;
  }
  TapAt({200, 400});
  EXPECT_EQ(clicks, 1);  // once the ad is gone the scene's button works again
}

TEST_F(HouseAds, ARewardedAdCountsDownToItsRewardAndThenCloses) {
  net->SetPauseOnBackground(true);
  auto ad = LoadedRewarded();
  ad->Show();
  Steps(1);
  EXPECT_EQ(RewardLine(), "Reward in 5 s");
  Seconds(2.5);
  // About 2.5 s are left, and the line shows 3: a part of a second counts as a whole one. At about
  // 5.1 s the reward has been given.
  EXPECT_EQ(RewardLine(), "Reward in 3 s");
  EXPECT_EQ(heard, std::vector<std::string>{"opening"});
  Seconds(2.6);
  EXPECT_EQ(RewardLine(), "Reward earned");
  EXPECT_EQ(heard, (std::vector<std::string>{"opening", "reward"}));
  // Earning the reward does not close the ad. It waits, with its close button, until it is tapped.
  Seconds(2);
  TapClose();
  EXPECT_EQ(heard, (std::vector<std::string>{"opening", "reward", "closed"}));
  EXPECT_FALSE(world.paused);
}

TEST_F(HouseAds, ARewardedAdClosedEarlyEarnsNothing) {
  auto ad = LoadedRewarded();
  ad->Show();
  Seconds(2);
  TapClose();
  // Closed after 2 of the 5 seconds. The wait runs past the moment when the reward would have
  // come, to show that the countdown ended with the ad.
  Seconds(6);
  EXPECT_EQ(heard, (std::vector<std::string>{"opening", "closed"}));
}

TEST_F(HouseAds, ARewardedAdThatCannotShowSaysWhy) {
  auto notLoaded = net->CreateRewarded("unit");
  Listen(*notLoaded);
  notLoaded->Show();
  EXPECT_TRUE(heard.empty());  // on the loop, not inside the call
  Steps(1);
  EXPECT_EQ(heard, std::vector<std::string>{"not shown: The ad has not loaded"});

  auto interstitial = LoadedInterstitial();
  auto rewarded = LoadedRewarded();
  interstitial->Show();
  // Both ads ask in the same step and the first to ask gets the screen. The refused one reports
  // why and keeps its load, unlike an ad that has been shown.
  rewarded->Show();
  Steps(1);
  EXPECT_EQ(heard, (std::vector<std::string>{"opening", "not shown: Another ad is on screen"}));
  EXPECT_TRUE(rewarded->IsLoaded());  // still there for later
}

TEST_F(HouseAds, ADestroyedAdSendsNothingAndLeavesTheScreen) {
  net->SetPauseOnBackground(true);
  auto loading = net->CreateInterstitial("unit");
  Listen(*loading);
  loading->Load({});
  // Destroyed while its load is still under way, so the answer that falls due in the next second
  // has no ad to go to and must be dropped.
  loading.reset();
  Seconds(1);
  EXPECT_TRUE(heard.empty());

  auto shown = LoadedInterstitial();
  shown->Show();
  Steps(1);
  ASSERT_TRUE(world.paused);
  // Destroying an ad on screen also has to lift the pause it caused, or the game would stay frozen
  // with no button left to release it.
  shown.reset();
  Steps(1);
  EXPECT_FALSE(world.paused);
  EXPECT_EQ(Shown(HouseAdViews::kFullScreen), nullptr);
}

TEST_F(HouseAds, FullScreenCreativesTakeTurns) {
  std::vector<std::string> seen;
  // Each round makes a new ad, so the turn is kept outside the ad objects. With two creatives the
  // third showing returns to the first.
  for (int i = 0; i < 3; ++i) {
    auto ad = LoadedInterstitial();
    ad->Show();
    Steps(1);
    seen.push_back(CreativeShown());
    TapClose();
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"interstitial-1", "interstitial-2", "interstitial-1"}));
}

TEST_F(HouseAds, AWorldPausedByAnythingElseIsLeftAlone) {
  int done = 0;
  net->Initialize([&] { ++done; });
  world.paused = true;  // say, a minimised window
  // Far longer than the initialisation latency, but under a pause that no ad has made the
  // network's time stands still too. The 0.6 s after the release are enough to complete it.
  Seconds(2);
  EXPECT_EQ(done, 0);
  EXPECT_EQ(world.frameCount(), 0);
  world.paused = false;
  Seconds(0.6);
  EXPECT_EQ(done, 1);
}

}  // namespace
