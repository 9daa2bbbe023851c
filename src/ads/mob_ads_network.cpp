#include "ads/mob_ads_network.hpp"

#include <algorithm>
#include <cctype>

#include "ads/consent_key.hpp"
#include "platform/log.hpp"
#include "platform/object.hpp"
#include "platform/store.hpp"
#include "platform/world.hpp"

namespace game {

namespace {

constexpr const char* kStoreDetails = "market://details?id=";
constexpr const char* kKeyword = "game";

// Letters, digits, dots and underscores only, so that the name cannot change the store link.
bool IsPackageName(const std::string& s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](unsigned char c) {
    return std::isalnum(c) || c == '.' || c == '_';
  });
}

}  // namespace

MobAdsNetwork* MobAdsNetwork::instance = nullptr;

std::span<const engine::Step<MobAdsNetwork>> MobAdsNetwork::Steps() {
  static constexpr engine::Step<MobAdsNetwork> steps[] = {
      {"InitializeAds", &MobAdsNetwork::InitializeAds},
      {"showBanner", &MobAdsNetwork::showBanner},
      {"HideBanner", &MobAdsNetwork::HideBanner},
      {"ShowInterstitial", &MobAdsNetwork::ShowInterstitial},
      {"RateUs", &MobAdsNetwork::RateUs},
  };
  return steps;
}

void MobAdsNetwork::Fields(engine::FieldList<MobAdsNetwork>& f) {
  f("BannerID", &MobAdsNetwork::BannerID);
  f("RewardedVideoId", &MobAdsNetwork::RewardedVideoId);
  f("PackageName", &MobAdsNetwork::PackageName);
  f("InterstitialIds", &MobAdsNetwork::InterstitialIds);
  f("bannerUsed", &MobAdsNetwork::bannerUsed);
  f("intersitialUsed", &MobAdsNetwork::intersitialUsed);
  f("rewardedAdUsed", &MobAdsNetwork::rewardedAdUsed);
}

MobAdsNetwork& MobAdsNetwork::Requests() {
  if (instance) return *instance;
  static MobAdsNetwork standIn;
  return standIn;
}

MobAdsNetwork::~MobAdsNetwork() {
  if (instance == this) instance = nullptr;
}

void MobAdsNetwork::Init() {
  if (instance && instance != this) {
    world().Destroy(&gameObject());
    return;
  }
  instance = this;
  gameObject().persistent = true;
  world_ = &world();
  sdk_ = world_->System<engine::ads::AdsSdk>();
}

void MobAdsNetwork::Begin() {
  if (initialized) return;
  if (PackageName.empty())
    engine::DebugLog("Enter a valid package name in inspector view!");
  else
    engine::DebugLog("Package Name IS :" + PackageName);
}

void MobAdsNetwork::Tick() {
  double now = world().time() + 1e-9;
  if (interstitialRetryAt_ && now >= *interstitialRetryAt_) {
    interstitialRetryAt_.reset();
    LoadInterstitial();
  }
  if (rewardedRetryAt_ && now >= *rewardedRetryAt_) {
    rewardedRetryAt_.reset();
    CreateAndLoadRewardedAd();
  }
}

// ---- start-up ----

void MobAdsNetwork::InitializeAds() {
  // Both consent behaviours of the menu ask on the same frame: the SDK starts once.
  if (initialized || starting_) return;
  starting_ = true;
  engine::GlobalTrace().Event("ads", "InitializeAds");
  if (!sdk_) return;
  engine::Store* store = world_->store;
  sdk_->SetConsent(store && store->HasKey(kConsentKey) && store->GetInt(kConsentKey) == 1);
  std::weak_ptr<bool> alive = alive_;
  sdk_->Initialize([this, alive] {
    if (alive.lock()) InitialisationComplete();
  });
}

void MobAdsNetwork::InitialisationComplete() {
  initialized = true;
  if (intersitialUsed) {
    if (InterstitialIds.empty())
      engine::Warn("MobAdsNetwork: no InterstitialIds, no interstitials");
    LoadInterstitial(0);
  }
  if (bannerUsed) loadBanner();
  if (rewardedAdUsed) CreateAndLoadRewardedAd();
  interstitialCounter = 0;
  sdk_->SetPauseOnBackground(true);
}

engine::ads::AdRequest MobAdsNetwork::CreateAdRequest() const {
  engine::Store* store = world_ ? world_->store : nullptr;
  int consent = store && store->HasKey(kConsentKey) ? store->GetInt(kConsentKey) : 0;
  engine::ads::AdRequest request;
  request.keywords.push_back(kKeyword);
  if (consent != 1) request.extras.emplace("npa", "1");  // non-personalised ads only
  return request;
}

void MobAdsNetwork::TraceLoad(const char* format, const std::string& unit,
                              const engine::ads::AdRequest& request) const {
  auto npa = request.extras.find("npa");
  bool nonPersonalised = npa != request.extras.end() && npa->second == "1";
  engine::GlobalTrace().Event(
      "ads", std::string("load ") + format + " " + unit + (nonPersonalised ? " npa=1" : " npa=0"));
}

// ---- banner ----

void MobAdsNetwork::loadBanner() {
  if (!sdk_) return;
  bannerView.reset();
  bannerView =
      sdk_->CreateBanner(BannerID, engine::ads::AdSize::SmartBanner, engine::ads::AdPosition::Top);
  bannerView->events = {
      .loaded = [this] { HandleAdLoaded(); },
      .failedToLoad = [this](const std::string& m) { HandleAdFailedToLoad(m); },
      .opening = [this] { HandleAdOpened(); },
      .closed = [this] { HandleAdClosed(); },
      .leftApplication = [this] { HandleAdLeftApplication(); },
  };
  engine::ads::AdRequest request = CreateAdRequest();
  TraceLoad("banner", BannerID, request);
  bannerView->Load(request);
}

void MobAdsNetwork::showBanner() {
  engine::GlobalTrace().Event("ads", "showBanner");
  bannerStatusCustum = BannerStatusCustum::Show;
  if (bannerView)
    bannerView->Show();
  else if (initialized)
    loadBanner();
}

void MobAdsNetwork::HideBanner() {
  engine::GlobalTrace().Event("ads", "HideBanner");
  bannerStatusCustum = BannerStatusCustum::Hide;
  if (bannerView) bannerView->Hide();
}

void MobAdsNetwork::ApplyBannerState() {
  if (bannerStatusCustum == BannerStatusCustum::Hide)
    bannerView->Hide();
  else
    bannerView->Show();
}

void MobAdsNetwork::HandleAdLoaded() {
  engine::DebugLog("HandleAdLoaded event received");
  ApplyBannerState();  // a banner that arrives while the game wants none is hidden at once
}

void MobAdsNetwork::HandleAdFailedToLoad(const std::string& message) {
  engine::DebugLog("HandleFailedToReceiveAd event received with message: " + message);
}

void MobAdsNetwork::HandleAdOpened() {
  engine::DebugLog("HandleAdOpened event received");
}
void MobAdsNetwork::HandleAdClosed() {
  engine::DebugLog("HandleAdClosed event received");
}
void MobAdsNetwork::HandleAdLeftApplication() {
  engine::DebugLog("HandleAdLeftApplication event received");
}

// ---- interstitial rotation ----

void MobAdsNetwork::LoadInterstitial(int id) {
  if (!sdk_ || InterstitialIds.empty()) return;  // nothing to rotate over
  if (id < 0 || id >= static_cast<int>(InterstitialIds.size())) {
    LoadInterstitial();
    return;
  }
  interstitialRetryAt_.reset();
  interstitial.reset();
  const std::string& unit = InterstitialIds[id];
  interstitial = sdk_->CreateInterstitial(unit);
  interstitial->events = {
      .loaded = [this] { HandleInterstitialLoaded(); },
      .failedToLoad = [this](const std::string& m) { HandleInterstitialFailedToLoad(m); },
      .opening = [this] { HandleInterstitialOpened(); },
      .closed = [this] { HandleInterstitialClosed(); },
      .leftApplication = [this] { HandleInterstitialLeftApplication(); },
  };
  engine::ads::AdRequest request = CreateAdRequest();
  TraceLoad("interstitial", unit, request);
  interstitial->Load(request);
}

void MobAdsNetwork::LoadInterstitial() {
  if (InterstitialIds.empty()) return;
  interstitialCounter += 1;
  if (interstitialCounter < static_cast<int>(InterstitialIds.size())) {
    LoadInterstitial(interstitialCounter);
  } else {
    interstitialCounter = 0;
    LoadInterstitial(0);
  }
}

void MobAdsNetwork::ShowInterstitial() {
  engine::GlobalTrace().Event("ads", "ShowInterstitial");
  if (interstitial && interstitial->IsLoaded()) interstitial->Show();
}

void MobAdsNetwork::HandleInterstitialLoaded() {
  engine::DebugLog("HandleInterstitialLoaded event received");
  interstitialBackoff_.Reset();
}

void MobAdsNetwork::HandleInterstitialFailedToLoad(const std::string& message) {
  engine::DebugLog("HandleInterstitialFailedToLoad event received with message: " + message);
  interstitial->events = {};
  interstitialRetryAt_ = world().time() + interstitialBackoff_.Next();
}

void MobAdsNetwork::HandleInterstitialOpened() {
  engine::DebugLog("HandleInterstitialOpened event received");
}

void MobAdsNetwork::HandleInterstitialClosed() {
  engine::DebugLog("HandleInterstitialClosed event received");
  interstitial->events = {};
  LoadInterstitial();  // the next unit, for the next showing
}

void MobAdsNetwork::HandleInterstitialLeftApplication() {
  engine::DebugLog("HandleInterstitialLeftApplication event received");
}

// ---- rewarded ad ----

void MobAdsNetwork::CreateAndLoadRewardedAd() {
  if (!sdk_) return;
  rewardedRetryAt_.reset();
  rewardedAd = sdk_->CreateRewarded(RewardedVideoId);
  rewardedAd->events = {
      .loaded = [this] { HandleRewardedAdLoaded(); },
      .failedToLoad = [this](const std::string& m) { HandleRewardedAdFailedToLoad(m); },
      .opening = [this] { HandleRewardedAdOpening(); },
      .failedToShow = [this](const std::string& m) { HandleRewardedAdFailedToShow(m); },
      .earnedReward = [this](const engine::ads::Reward&) { OnSuccess(); },
      .closed = [this] { HandleRewardedAdClosed(); },
  };
  engine::ads::AdRequest request = CreateAdRequest();
  TraceLoad("rewarded", RewardedVideoId, request);
  rewardedAd->Load(request);
}

void MobAdsNetwork::ShowRewardedAd(std::function<void()> Success, std::function<void()> Fail) {
  // None to show, or one on screen already that will report to its own caller.
  if (!rewardedAd || rewardPending_) {
    if (Fail) Fail();
    return;
  }
  successAction = std::move(Success);
  failAction = std::move(Fail);
  rewardPending_ = true;
  if (rewardedAd->IsLoaded()) {
    rewardedAd->Show();
  } else {
    Report(false);
    engine::DebugLog("Rewarded ad is not ready yet");
  }
}

void MobAdsNetwork::Report(bool success) {
  if (!rewardPending_) return;
  rewardPending_ = false;
  std::function<void()> s = std::move(successAction), f = std::move(failAction);
  successAction = nullptr;
  failAction = nullptr;
  if (success ? s : f) (success ? s : f)();
}

void MobAdsNetwork::OnSuccess() {
  Report(true);
}

void MobAdsNetwork::RemoveRewardedEvents() {
  if (rewardedAd) rewardedAd->events = {};
}

void MobAdsNetwork::HandleRewardedAdLoaded() {
  engine::DebugLog("RewardedAdLoaded event received");
  rewardedBackoff_.Reset();
}

void MobAdsNetwork::HandleRewardedAdFailedToLoad(const std::string& message) {
  RemoveRewardedEvents();
  rewardedRetryAt_ = world().time() + rewardedBackoff_.Next();
  engine::DebugLog("RewardedAdFailedToLoad event received with message: " + message);
}

void MobAdsNetwork::HandleRewardedAdOpening() {
  engine::DebugLog("RewardedAdOpening event received");
}

void MobAdsNetwork::HandleRewardedAdFailedToShow(const std::string& message) {
  RemoveRewardedEvents();
  Report(false);
  CreateAndLoadRewardedAd();
  engine::DebugLog("RewardedAdFailedToShow event received with message: " + message);
}

void MobAdsNetwork::HandleRewardedAdClosed() {
  RemoveRewardedEvents();
  Report(false);  // closed before the reward was earned
  CreateAndLoadRewardedAd();
  engine::DebugLog("RewardedAdClosed event received");
}

// ---- store page ----

void MobAdsNetwork::RateUs() {
  if (!IsPackageName(PackageName)) {
    engine::DebugLog("Enter a valid package name in inspector view!");
    return;
  }
  if (world_ && world_->openUrl) world_->openUrl(kStoreDetails + PackageName);
}

}  // namespace game
