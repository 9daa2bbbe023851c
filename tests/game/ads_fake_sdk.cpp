/*
 * Fake ads register with the SDK on construction and leave its lists on destruction, so it tracks
 * plain pointers while the caller owns the handles. Load records the request and clears `loaded`;
 * the outcome comes from a direct call such as FinishLoad, or from Advance for loads begun while
 * `failLoads` is set. Handlers run inside those calls and may re-enter the SDK, so state is
 * updated before a handler runs and pending lists are emptied before they are walked.
 */
#include "ads_fake_sdk.hpp"

#include <algorithm>

namespace testing_support {

namespace {

// The handler may unsubscribe, or destroy the ad: it runs on a copy, as the last thing.
template <class F, class... A>
void Fire(const F& handler, const A&... args) {
  F copy = handler;
  if (copy) copy(args...);
}

}  // namespace

FakeAd::FakeAd(FakeAdsSdk& s, std::string k, std::string u)
    : sdk(s), kind(std::move(k)), unit(std::move(u)) {
  // Creation order matters: Newest walks this list from the back.
  sdk.live_.push_back(this);
  // Reads the members, as k and u have been moved from.
  sdk.created.emplace_back(kind, unit);
}

FakeAd::~FakeAd() {
  std::erase(sdk.live_, this);
  std::erase(sdk.toFail_, this);
}

void FakeBanner::Load(const engine::ads::AdRequest& r) {
  BeginLoad(r);
}
void FakeBanner::FinishLoad() {
  loaded = true;
  Fire(events.loaded);
}
void FakeBanner::FailLoad(const std::string& m) {
  Fire(events.failedToLoad, m);
}

void FakeInterstitial::Load(const engine::ads::AdRequest& r) {
  BeginLoad(r);
}
void FakeInterstitial::Show() {
  // An ask without a loaded ad is ignored silently, whereas FakeRewarded reports failedToShow.
  if (!loaded || showing) return;
  loaded = false;
  showing = true;
  Fire(events.opening);
}
void FakeInterstitial::FinishLoad() {
  loaded = true;
  Fire(events.loaded);
}
void FakeInterstitial::FailLoad(const std::string& m) {
  Fire(events.failedToLoad, m);
}
void FakeInterstitial::Close() {
  showing = false;
  Fire(events.closed);
}

void FakeRewarded::Load(const engine::ads::AdRequest& r) {
  BeginLoad(r);
}
void FakeRewarded::Show() {
  if (!loaded) return FailShow("not loaded");
  loaded = false;
  showing = true;
  Fire(events.opening);
}
void FakeRewarded::FinishLoad() {
  loaded = true;
  Fire(events.loaded);
}
void FakeRewarded::FailLoad(const std::string& m) {
  Fire(events.failedToLoad, m);
}
void FakeRewarded::FailShow(const std::string& m) {
  showing = false;
  Fire(events.failedToShow, m);
}
void FakeRewarded::Earn() {
  Fire(events.earnedReward, engine::ads::Reward{"coins", 1});
}
void FakeRewarded::Close() {
  showing = false;
  Fire(events.closed);
}

void FakeAdsSdk::Initialize(std::function<void()> completion) {
  ++initializeCalls;
  completions_.push_back(std::move(completion));
}

void FakeAdsSdk::CompleteInitialisation() {
  auto completions = std::move(completions_);
  // A moved-from vector has no guaranteed contents. Emptying it before the calls lets a completion
  // call Initialize again and be queued for the next round.
  completions_.clear();
  for (auto& c : completions) c();
}

std::unique_ptr<engine::ads::BannerView> FakeAdsSdk::CreateBanner(
    const std::string& unit, engine::ads::AdSize size, engine::ads::AdPosition position) {
  bannerSize = size;
  bannerPosition = position;
  return std::make_unique<FakeBanner>(*this, unit);
}

std::unique_ptr<engine::ads::InterstitialAd> FakeAdsSdk::CreateInterstitial(
    const std::string& unit) {
  return std::make_unique<FakeInterstitial>(*this, unit);
}

std::unique_ptr<engine::ads::RewardedAd> FakeAdsSdk::CreateRewarded(const std::string& unit) {
  return std::make_unique<FakeRewarded>(*this, unit);
}

void FakeAd::BeginLoad(const engine::ads::AdRequest& r) {
  request = r;
  loaded = false;
  if (sdk.failLoads) sdk.toFail_.push_back(this);
}

void FakeAdsSdk::Advance(engine::World&, float) {
  // A failure may load the next ad at once: that one waits for the next frame.
  auto failing = std::move(toFail_);
  toFail_.clear();
  // A handler may destroy an ad further down this local list, where the destructor can't remove
  // it, so membership of live_ is checked just before use.
  for (FakeAd* ad : failing)
    if (std::find(live_.begin(), live_.end(), ad) != live_.end()) ad->FailLoad(*failLoads);
}

int FakeAdsSdk::Live(const std::string& kind) const {
  return static_cast<int>(
      std::count_if(live_.begin(), live_.end(), [&](FakeAd* a) { return a->kind == kind; }));
}

// Covers destroyed handles too, unlike Live.
std::vector<std::string> FakeAdsSdk::Created(const std::string& kind) const {
  std::vector<std::string> out;
  for (auto& [k, u] : created)
    if (k == kind) out.push_back(u);
  return out;
}

}  // namespace testing_support
