// The ads wrapper against a scripted SDK: one start, the banner following the wanted state, the
// interstitial rotation and its retries, the consent in every request, one report per rewarded
// ad, the store link.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ads/mob_ads_network.hpp"
#include "ads_fake_sdk.hpp"
#include "platform/log.hpp"
#include "platform/store.hpp"
#include "platform/world.hpp"

namespace {

using game::MobAdsNetwork;
using testing_support::FakeAdsSdk;

// Puts a wrapper and the scripted SDK in a bare world, without scenes. A test calls Make, then
// usually Start, then answers loads through the handles the SDK returns. Time moves only when
// frames run, so a check made between two calls sees the state of that instant.
class AdsWrapper : public ::testing::Test {
 public:
  void SetUp() override {
    world.store = &store;
    auto fake = std::make_unique<FakeAdsSdk>();
    // The world takes ownership below; this pointer stays usable for as long as the world keeps
    // the system.
    sdk = fake.get();
    world.AddSystem(engine::FrameSystem::Effects, std::move(fake));
    // Registered before a wrapper exists, so that the lines written while it begins are caught
    // too. Trace lines of kind "ads" keep their world time for the retry checks.
    listener = engine::GlobalTrace().AddListener([this](std::string_view kind, std::string_view t) {
      if (kind == "ads") ads.push_back({world.time(), std::string(t)});
      if (kind == "log") logs.emplace_back(t);
    });
  }
  // The trace is global and outlives the fixture, while the listener captures `this`: left in
  // place, it would write into a destroyed test.
  void TearDown() override { engine::GlobalTrace().RemoveListener(listener); }

  // The wrapper as the menu's set-up has it, begun.
  MobAdsNetwork& Make(std::vector<std::string> units = {"int-a", "int-b", "int-c"},
                      std::string packageName = "com.lumizabo.foodtruck") {
    auto w = std::make_unique<MobAdsNetwork>();
    w->BannerID = "ban";
    w->RewardedVideoId = "rew";
    w->PackageName = std::move(packageName);
    w->InterstitialIds = std::move(units);
    // Taken before the move, since the game object owns the wrapper from the next line on.
    wrapper = w.get();
    world.Create("MobAdsNetwork")->Attach(std::move(w));
    // One frame lets the wrapper begin, which writes its package name line and sets the state the
    // tests start from.
    world.Frame();
    return *wrapper;
  }
  // Needs Make first. With the default set-up it leaves one banner, one interstitial and one
  // rewarded ad created and still loading; before it, the SDK's handle getters return nullptr.
  void Start() {
    wrapper->InitializeAds();
    sdk->CompleteInitialisation();
  }
  // Runs whole frames, rounded to the nearest count, so waits near a retry's due time need a
  // margin of a few frames.
  void Seconds(double s) {
    for (int i = 0; i < static_cast<int>(s / engine::World::kFrameTime + 0.5); ++i) world.Frame();
  }
  // Times of the trace lines that start with `prefix`.
  std::vector<double> TimesOf(const std::string& prefix) const {
    std::vector<double> out;
    // rfind with position 0 can match only at the start of the line. A short prefix such as "load
    // interstitial" therefore gathers every unit's loads, and a longer one picks out a unit and
    // its npa value.
    for (auto& [t, text] : ads)
      if (text.rfind(prefix, 0) == 0) out.push_back(t);
    return out;
  }

  engine::World world;
  engine::Store store;
  FakeAdsSdk* sdk = nullptr;
  MobAdsNetwork* wrapper = nullptr;
  std::vector<std::pair<double, std::string>> ads;
  std::vector<std::string> logs;
  int listener = 0;
};

// Follows the start through its two halves: asking starts the SDK and passes the consent on, while
// `initialized` and the three loads wait for the completion. Asking again changes nothing, either
// between the halves or after them.
TEST_F(AdsWrapper, InitializeAdsStartsTheSdkOnceAndThenLoadsEachFormatOnce) {
  store.SetInt("ConsentSet", 1);
  Make();
  wrapper->InitializeAds();
  wrapper->InitializeAds();  // the menu's two consent behaviours, on one frame
  EXPECT_EQ(sdk->initializeCalls, 1);
  // The fake's consent is an optional, so this fails as well if the wrapper didn't pass one on.
  EXPECT_EQ(sdk->consent, true);
  EXPECT_FALSE(wrapper->initialized);
  EXPECT_TRUE(sdk->created.empty());

  sdk->CompleteInitialisation();
  EXPECT_TRUE(wrapper->initialized);
  EXPECT_TRUE(sdk->pauseOnBackground);
  EXPECT_EQ(sdk->Created("interstitial"), (std::vector<std::string>{"int-a"}));
  EXPECT_EQ(sdk->Created("banner"), (std::vector<std::string>{"ban"}));
  EXPECT_EQ(sdk->Created("rewarded"), (std::vector<std::string>{"rew"}));
  EXPECT_EQ(sdk->bannerSize, engine::ads::AdSize::SmartBanner);
  EXPECT_EQ(sdk->bannerPosition, engine::ads::AdPosition::Top);

  wrapper->InitializeAds();
  EXPECT_EQ(sdk->initializeCalls, 1);
  EXPECT_EQ(sdk->created.size(), 3u);
}

TEST_F(AdsWrapper, FormatsTheSetUpTurnsOffAreNotLoaded) {
  Make();
  // Set after the wrapper has begun but before the start, which is when the flags have to be read.
  wrapper->bannerUsed = false;
  wrapper->rewardedAdUsed = false;
  Start();
  EXPECT_EQ(sdk->Created("interstitial").size(), 1u);
  EXPECT_TRUE(sdk->Created("banner").empty());
  EXPECT_TRUE(sdk->Created("rewarded").empty());
}

TEST_F(AdsWrapper, ABannerThatLoadsWhileTheGameWantsItHiddenStaysHidden) {
  Make();
  EXPECT_EQ(wrapper->bannerStatusCustum, game::BannerStatusCustum::Hide);
  Start();
  // The fake would show a loaded banner by itself, as its `hidden` starts out false. Staying
  // invisible proves that the wrapper called Hide.
  sdk->banner()->FinishLoad();
  EXPECT_FALSE(sdk->banner()->visible());

  wrapper->HideBanner();
  wrapper->showBanner();  // hide then show in one frame: shown
  EXPECT_TRUE(sdk->banner()->visible());
  wrapper->HideBanner();
  EXPECT_FALSE(sdk->banner()->visible());
}

TEST_F(AdsWrapper, ShowBannerBeforeTheStartShowsTheBannerOnceItHasLoaded) {
  Make();
  // Nothing exists to show yet, so the ask has to be remembered as the wanted state and applied to
  // the banner created later.
  wrapper->showBanner();
  EXPECT_EQ(wrapper->bannerStatusCustum, game::BannerStatusCustum::Show);
  EXPECT_TRUE(sdk->Created("banner").empty());  // nothing to load before the start
  Start();
  ASSERT_NE(sdk->banner(), nullptr);
  EXPECT_FALSE(sdk->banner()->visible());
  sdk->banner()->FinishLoad();
  EXPECT_TRUE(sdk->banner()->visible());
}

TEST_F(AdsWrapper, AFailedBannerIsNotRetriedUntilTheGameAsksAgain) {
  Make();
  Start();
  sdk->banner()->FailLoad("No fill");
  EXPECT_EQ(logs.back(), "HandleFailedToReceiveAd event received with message: No fill");
  // Twice the longest retry wait of the other formats, 60 s, so a banner retry on the same
  // schedule would have appeared by now.
  Seconds(120);
  EXPECT_EQ(sdk->Created("banner").size(), 1u);

  // The failed banner still exists, so showBanner shows it rather than loading a new one.
  wrapper->showBanner();
  EXPECT_EQ(sdk->Created("banner").size(), 1u);
}

// The rotation moves one unit per failed load and per shown ad; a retry waits, 1 s after a
// success.
TEST_F(AdsWrapper, ThreeUnitsRotate0_1_2_0OverFailuresAndShownAds) {
  Make();
  Start();
  EXPECT_EQ(wrapper->interstitialCounter, 0);
  // This failure moves the counter from int-a to int-b and starts a 1 s wait: nothing new at 0.9
  // s, a second handle by 1.1 s. Showing and closing int-b then moves on to int-c without a wait,
  // and the failure of int-c wraps round to int-a.
  sdk->interstitial()->FailLoad("No fill");
  Seconds(0.9);
  EXPECT_EQ(sdk->Created("interstitial").size(), 1u);  // not at once
  Seconds(0.2);
  ASSERT_EQ(sdk->Created("interstitial").size(), 2u);

  sdk->interstitial()->FinishLoad();
  wrapper->ShowInterstitial();
  ASSERT_TRUE(sdk->interstitial()->showing);
  // The getter returns the newest live handle, so from the next call on it means the int-c ad and
  // not the one just closed.
  sdk->interstitial()->Close();  // the next unit loads at once, for the next showing
  ASSERT_EQ(sdk->Created("interstitial").size(), 3u);

  sdk->interstitial()->FailLoad("No fill");
  // Long enough only because int-b's success put the wait back to 1 s; a second failure in a row
  // would wait 2 s.
  Seconds(1.05);
  EXPECT_EQ(sdk->Created("interstitial"),
            (std::vector<std::string>{"int-a", "int-b", "int-c", "int-a"}));
  EXPECT_EQ(sdk->Live("interstitial"), 1);  // each new unit replaces the last
}

TEST_F(AdsWrapper, ShowInterstitialWithNothingLoadedDoesNothing) {
  Make();
  wrapper->ShowInterstitial();  // before the start
  Start();
  wrapper->ShowInterstitial();  // still loading
  EXPECT_FALSE(sdk->interstitial()->showing);
  EXPECT_EQ(sdk->Created("interstitial").size(), 1u);
  // Both asks are traced even though neither showed an ad.
  EXPECT_EQ(TimesOf("ShowInterstitial").size(), 2u);
}

TEST_F(AdsWrapper, WithoutInterstitialUnitsTheRotationDoesNotStart) {
  Make({});
  Start();  // would recurse without end
  wrapper->ShowInterstitial();
  // An empty unit list stops this format alone; the banner and the rewarded ad still load.
  EXPECT_TRUE(sdk->Created("interstitial").empty());
  EXPECT_EQ(sdk->Created("banner").size(), 1u);
  EXPECT_EQ(sdk->Created("rewarded").size(), 1u);
}

// `consent` is what the SDK is told at the start, `nonPersonalised` what the requests carry. An
// empty `consentSet` leaves the key unwritten, which has to act like 0. The value 2 shows that the
// test is for exactly 1, not for any non-zero value.
struct ConsentCase {
  std::optional<int> consentSet;
  bool consent;
  bool nonPersonalised;
};

class AdsConsent : public AdsWrapper, public ::testing::WithParamInterface<ConsentCase> {};

TEST_P(AdsConsent, EveryRequestCarriesTheKeywordAndNpaUnlessConsentSetIs1) {
  const ConsentCase& c = GetParam();
  if (c.consentSet) store.SetInt("ConsentSet", *c.consentSet);
  Make();
  Start();
  EXPECT_EQ(sdk->consent, c.consent);
  std::string npa = c.nonPersonalised ? " npa=1" : " npa=0";
  EXPECT_EQ(TimesOf("load interstitial int-a" + npa).size(), 1u);
  EXPECT_EQ(TimesOf("load banner ban" + npa).size(), 1u);
  EXPECT_EQ(TimesOf("load rewarded rew" + npa).size(), 1u);
  // The three handles share FakeAd as a base, which keeps the request of the last load.
  for (testing_support::FakeAd* ad :
       std::vector<testing_support::FakeAd*>{sdk->banner(), sdk->interstitial(), sdk->rewarded()}) {
    ASSERT_TRUE(ad->request) << ad->kind;
    EXPECT_EQ(ad->request->keywords, std::vector<std::string>{"game"}) << ad->kind;
    // With consent the extras stay empty: npa=0 is how the trace words it, not a value that is
    // sent.
    if (c.nonPersonalised)
      EXPECT_EQ(ad->request->extras, (std::map<std::string, std::string>{{"npa", "1"}}));
    else
      EXPECT_TRUE(ad->request->extras.empty());
  }
}

INSTANTIATE_TEST_SUITE_P(Keys, AdsConsent,
                         ::testing::Values(ConsentCase{std::nullopt, false, true},
                                           ConsentCase{0, false, true}, ConsentCase{1, true, false},
                                           ConsentCase{2, false, true}));

TEST_F(AdsWrapper, ARequestFollowsAConsentChangedAfterTheStart) {
  store.SetInt("ConsentSet", 0);
  Make();
  Start();
  store.SetInt("ConsentSet", 1);
  // The failure forces a second request after the consent changed. A request built once and reused
  // would still say npa=1 here.
  sdk->interstitial()->FailLoad("No fill");
  Seconds(1.05);
  EXPECT_EQ(TimesOf("load interstitial int-b npa=0").size(), 1u);
}

// ---- rewarded ad: exactly one report ----

enum class Outcome { Success, Fail };

// `before` is always called and must do the start itself, which lets one case leave it out.
// `after` may be null, for the cases where the ask is answered without any event from the SDK.
struct RewardCase {
  const char* name;
  std::function<void(AdsWrapper&, FakeAdsSdk&)> before;  // after the start, before asking
  std::function<void(FakeAdsSdk&)> after;                // once asked
  Outcome expected;
};

class AdsRewarded : public AdsWrapper, public ::testing::WithParamInterface<RewardCase> {};

TEST_P(AdsRewarded, ShowRewardedAdReportsThroughExactlyOneCallback) {
  const RewardCase& c = GetParam();
  Make();
  c.before(*this, *sdk);
  int success = 0, fail = 0;
  wrapper->ShowRewardedAd([&] { ++success; }, [&] { ++fail; });
  if (c.after) c.after(*sdk);
  // Leaves time for a report put off to a later frame, and for a wrong second one. The sum of 1
  // below rules out both silence and a double report.
  Seconds(0.1);
  EXPECT_EQ(success + fail, 1) << c.name;
  EXPECT_EQ(success, c.expected == Outcome::Success ? 1 : 0) << c.name;
}

void Started(AdsWrapper& t, FakeAdsSdk&) {
  t.Start();
}
// The start has to come first, as there is no rewarded handle to finish before it.
void Loaded(AdsWrapper& t, FakeAdsSdk& sdk) {
  t.Start();
  sdk.rewarded()->FinishLoad();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AdsRewarded,
    ::testing::Values(
        RewardCase{"before the start", [](AdsWrapper&, FakeAdsSdk&) {}, nullptr, Outcome::Fail},
        RewardCase{"turned off in the set up",
                   [](AdsWrapper& t, FakeAdsSdk& sdk) {
                     t.wrapper->rewardedAdUsed = false;
                     Started(t, sdk);
                   },
                   nullptr, Outcome::Fail},
        RewardCase{"still loading", Started, nullptr, Outcome::Fail},
        RewardCase{"failed to load",
                   [](AdsWrapper& t, FakeAdsSdk& sdk) {
                     Started(t, sdk);
                     // No frame runs between this failure and the ask, so the retry can't have
                     // replaced the ad yet.
                     sdk.rewarded()->FailLoad("No fill");
                   },
                   nullptr, Outcome::Fail},
        RewardCase{"fails to show", Loaded,
                   [](FakeAdsSdk& sdk) { sdk.rewarded()->FailShow("Another ad is on screen"); },
                   Outcome::Fail},
        RewardCase{"earned, then closed", Loaded,
                   [](FakeAdsSdk& sdk) {
                     // The order matters: the reward has to be known when the ad closes. The next
                     // case closes without Earn and must report a failure.
                     sdk.rewarded()->Earn();
                     sdk.rewarded()->Close();
                   },
                   Outcome::Success},
        RewardCase{"closed before the reward", Loaded,
                   [](FakeAdsSdk& sdk) { sdk.rewarded()->Close(); }, Outcome::Fail}),
    [](const auto& info) {
      // GoogleTest allows only letters, digits and underscores in these names, so "earned, then
      // closed" becomes "earned__then_closed".
      std::string n = info.param.name;
      std::replace(n.begin(), n.end(), ' ', '_');
      std::replace(n.begin(), n.end(), ',', '_');
      return n;
    });

TEST_F(AdsWrapper, ASecondRewardedAskWhileOneIsOnScreenFailsAndLeavesTheFirstItsReport) {
  Make();
  Start();
  sdk->rewarded()->FinishLoad();
  int firstSuccess = 0, firstFail = 0, secondFail = 0;
  wrapper->ShowRewardedAd([&] { ++firstSuccess; }, [&] { ++firstFail; });
  // The second ask must be refused at once without replacing the stored callbacks; otherwise Earn
  // and Close below would report to the wrong caller.
  wrapper->ShowRewardedAd([] { FAIL() << "no reward for the second ask"; }, [&] { ++secondFail; });
  EXPECT_EQ(secondFail, 1);
  sdk->rewarded()->Earn();
  sdk->rewarded()->Close();
  EXPECT_EQ(firstSuccess, 1);
  EXPECT_EQ(firstFail, 0);
  EXPECT_EQ(sdk->Created("rewarded").size(), 2u);  // a fresh one for the next ask
}

TEST_F(AdsWrapper, ARewardedAdThatIsNotReadySaysSo) {
  Make();
  Start();
  wrapper->ShowRewardedAd(nullptr, nullptr);  // no callbacks at all: nothing to call
  EXPECT_EQ(logs.back(), "Rewarded ad is not ready yet");
}

// ---- offline ----

TEST_F(AdsWrapper, OfflineTheRetriesBackOffToAMinuteAndASuccessStartsAgainFrom1s) {
  // Set before the start, so that the very first loads fail too.
  sdk->failLoads = "No network connection";
  Make();
  Start();
  // The nine waits add up to 1+2+4+8+16+32+60+60+60 = 243 s, so 400 s leaves room for the ten
  // loads that bound them.
  Seconds(400);
  for (const char* format : {"load interstitial", "load rewarded"}) {
    std::vector<double> t = TimesOf(format);
    ASSERT_GE(t.size(), 10u) << format;
    // The wait doubles after each failure in a row and is capped: 64 becomes 60.
    const double expected[] = {1, 2, 4, 8, 16, 32, 60, 60, 60};
    // A load fails on the frame after it was asked for and the wait starts from there, so a gap
    // runs slightly over its nominal value. Two frames of tolerance cover that.
    for (size_t i = 0; i < std::size(expected); ++i)
      EXPECT_NEAR(t[i + 1] - t[i], expected[i], 2 * engine::World::kFrameTime)
          << format << " retry " << i + 1;
  }
  EXPECT_EQ(TimesOf("load banner").size(), 1u);  // the banner waits for the game to ask

  // The connection is back: one success, then the next failure is retried after 1 s again.
  sdk->failLoads.reset();
  // No wait is longer than 60 s, so the retry still due runs within this time, and its load now
  // stays open until the test finishes it.
  Seconds(60);
  sdk->interstitial()->FinishLoad();
  wrapper->ShowInterstitial();
  // Has to come before Close, which loads the next unit at once; that load must be the one that
  // fails.
  sdk->failLoads = "No network connection";
  sdk->interstitial()->Close();
  double closedAt = world.time();
  Seconds(3);
  // After the close there is a load at once and a retry about 1 s later. The following retry is
  // due some 2 s after that and falls just outside the 3 s, so the last entry is the first retry.
  std::vector<double> t = TimesOf("load interstitial");
  ASSERT_GE(t.size(), 2u);
  EXPECT_NEAR(t[t.size() - 1] - closedAt, 1, 2 * engine::World::kFrameTime);
}

// ---- lifetime ----

TEST_F(AdsWrapper, AStartThatCompletesAfterTheWrapperIsGoneDoesNothing) {
  Make();
  wrapper->InitializeAds();
  // The frame after this carries out the destruction. The fake still holds the completion, which
  // must then find the wrapper gone and create nothing.
  world.Destroy(world.Find("MobAdsNetwork"));
  world.Frame();
  EXPECT_EQ(MobAdsNetwork::instance, nullptr);
  sdk->CompleteInitialisation();
  EXPECT_TRUE(sdk->created.empty());
}

TEST_F(AdsWrapper, BeginNamesThePackage) {
  Make();
  // Compares the whole list, so any further line written while beginning fails the test.
  EXPECT_EQ(logs, std::vector<std::string>{"Package Name IS :com.lumizabo.foodtruck"});
}

TEST_F(AdsWrapper, BeginAsksForAPackageNameWhenTheSetUpHasNone) {
  Make({"int-a"}, "");
  EXPECT_EQ(logs, std::vector<std::string>{"Enter a valid package name in inspector view!"});
}

// ---- store page ----

struct RateCase {
  const char* packageName;
  std::optional<std::string> opened;
};

class AdsRateUs : public AdsWrapper, public ::testing::WithParamInterface<RateCase> {};

TEST_P(AdsRateUs, OpensTheStorePageOnlyForAPackageName) {
  std::vector<std::string> urls;
  world.openUrl = [&](const std::string& u) { urls.push_back(u); };
  // The name is replaced after the wrapper has begun, so RateUs has to check the value it finds
  // when called. The line logged by Make belongs to the default name and is cleared.
  Make().PackageName = GetParam().packageName;
  logs.clear();
  wrapper->RateUs();
  if (GetParam().opened) {
    EXPECT_EQ(urls, std::vector<std::string>{*GetParam().opened});
    EXPECT_TRUE(logs.empty());
  } else {
    EXPECT_TRUE(urls.empty());
    EXPECT_EQ(logs, std::vector<std::string>{"Enter a valid package name in inspector view!"});
  }
}

// Letters, digits, dots and underscores pass. The refused names hold characters that would change
// the link, such as '&', which starts another query parameter, or '/'. The trailing newline
// catches a check that stops at the end of a line instead of the end of the text.
INSTANTIATE_TEST_SUITE_P(
    Names, AdsRateUs,
    ::testing::Values(RateCase{"com.lumizabo.foodtruck",
                               "market://details?id=com.lumizabo.foodtruck"},
                      RateCase{"org.food_truck.v2", "market://details?id=org.food_truck.v2"},
                      RateCase{"", std::nullopt}, RateCase{"com.x&referrer=evil", std::nullopt},
                      RateCase{"com.x/../y", std::nullopt}, RateCase{"com.x y", std::nullopt},
                      RateCase{"com.x\n", std::nullopt}));

// ---- the log lines ----

TEST_F(AdsWrapper, EventsWriteTheirLogLines) {
  Make();
  Start();
  auto& b = sdk->banner()->events;
  auto& i = sdk->interstitial()->events;
  auto& r = sdk->rewarded()->events;
  // The handlers are called directly, without the fake's own methods, so its `loaded` and
  // `showing` stay as they were and the rows test nothing but the log lines.
  const std::pair<std::function<void()>, const char*> rows[] = {
      {[&] { b.opening(); }, "HandleAdOpened event received"},
      {[&] { b.closed(); }, "HandleAdClosed event received"},
      {[&] { b.leftApplication(); }, "HandleAdLeftApplication event received"},
      {[&] { b.loaded(); }, "HandleAdLoaded event received"},
      {[&] { i.loaded(); }, "HandleInterstitialLoaded event received"},
      {[&] { i.opening(); }, "HandleInterstitialOpened event received"},
      {[&] { i.leftApplication(); }, "HandleInterstitialLeftApplication event received"},
      {[&] { r.loaded(); }, "RewardedAdLoaded event received"},
      {[&] { r.opening(); }, "RewardedAdOpening event received"},
      {[&] { i.failedToLoad("No fill"); },
       "HandleInterstitialFailedToLoad event received with message: No fill"},
  };
  for (auto& [fire, line] : rows) {
    // Cleared for each row, so the comparison shows that one event writes exactly one line.
    logs.clear();
    fire();
    EXPECT_EQ(logs, std::vector<std::string>{line});
  }
  sdk->rewarded()->FailLoad("offline");
  EXPECT_EQ(logs.back(), "RewardedAdFailedToLoad event received with message: offline");
  // Lets the 1 s retry run. The handle is fetched again afterwards instead of using `r`, which
  // refers to the ad that failed.
  Seconds(1.05);
  sdk->rewarded()->FinishLoad();
  wrapper->ShowRewardedAd(nullptr, nullptr);
  sdk->rewarded()->FailShow("busy");
  EXPECT_EQ(logs.back(), "RewardedAdFailedToShow event received with message: busy");
  sdk->rewarded()->FinishLoad();
  wrapper->ShowRewardedAd(nullptr, nullptr);
  sdk->rewarded()->Close();
  EXPECT_EQ(logs.back(), "RewardedAdClosed event received");
}

}  // namespace
