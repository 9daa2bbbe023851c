#pragma once
// The ads wrapper: the game's one contact with the ads SDK. It starts the SDK once consent is
// settled, keeps a banner, an interstitial and a rewarded ad loaded, shows and hides the banner as
// the scenes ask, and rotates the interstitial through its ad units after every failed load and
// every shown ad. A failed interstitial or rewarded load is retried after a growing pause, so an
// offline device does not spin.
//
// The wrapper lives on a scene-0 object that survives scene loads; a second copy removes itself.
// Scenes reach it through Requests(), which also serves a scene started on its own (tests,
// --scene N) with a stand-in that only records the wanted banner state.
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "ads/retry_backoff.hpp"
#include "platform/ads/ads_sdk.hpp"
#include "platform/behaviour.hpp"
#include "platform/registry.hpp"

namespace game {

enum class BannerStatusCustum { Show = 0, Hide = 1 };

class MobAdsNetwork : public engine::Script<MobAdsNetwork> {
 public:
  static constexpr std::string_view kTypeName = "MobAdsNetwork";
  static std::span<const engine::Step<MobAdsNetwork>> Steps();
  static void Fields(engine::FieldList<MobAdsNetwork>& f);

  // The live wrapper, or nullptr before the first one was created.
  static MobAdsNetwork* instance;
  // The live wrapper, else the stand-in.
  static MobAdsNetwork& Requests();

  ~MobAdsNetwork() override;
  void Init() override;
  void Begin() override;
  void Tick() override;  // retries of failed loads

  // The requests of the scenes: none blocks, none fails towards the caller.
  void InitializeAds();
  void showBanner();
  void HideBanner();
  void ShowInterstitial();
  // Reports through exactly one of the two.
  void ShowRewardedAd(std::function<void()> Success, std::function<void()> Fail);
  // Opens the game's page in the store.
  void RateUs();

  engine::ads::AdRequest CreateAdRequest() const;
  void loadBanner();
  void LoadInterstitial(int id);
  void LoadInterstitial();  // the next unit
  void CreateAndLoadRewardedAd();
  void RemoveRewardedEvents();

  // SDK events.
  void HandleAdLoaded();
  void HandleAdFailedToLoad(const std::string& message);
  void HandleAdOpened();
  void HandleAdClosed();
  void HandleAdLeftApplication();
  void HandleInterstitialLoaded();
  void HandleInterstitialFailedToLoad(const std::string& message);
  void HandleInterstitialOpened();
  void HandleInterstitialClosed();
  void HandleInterstitialLeftApplication();
  void HandleRewardedAdLoaded();
  void HandleRewardedAdFailedToLoad(const std::string& message);
  void HandleRewardedAdOpening();
  void HandleRewardedAdFailedToShow(const std::string& message);
  void HandleRewardedAdClosed();
  void OnSuccess();

  // Set-up.
  std::string BannerID = engine::ads::kTestBannerUnit;
  std::string RewardedVideoId = engine::ads::kTestRewardedUnit;
  std::string PackageName;
  std::vector<std::string> InterstitialIds;
  bool bannerUsed = true;
  bool intersitialUsed = true;
  bool rewardedAdUsed = true;

  int interstitialCounter = -1;
  std::unique_ptr<engine::ads::BannerView> bannerView;
  std::unique_ptr<engine::ads::InterstitialAd> interstitial;
  std::unique_ptr<engine::ads::RewardedAd> rewardedAd;
  bool initialized = false;
  // Hide until a scene asks for the banner, also when that happens before this wrapper begins.
  BannerStatusCustum bannerStatusCustum = BannerStatusCustum::Hide;
  std::function<void()> successAction;
  std::function<void()> failAction;

 private:
  void InitialisationComplete();
  void ApplyBannerState();
  void Report(bool success);
  void TraceLoad(const char* format, const std::string& unit,
                 const engine::ads::AdRequest& request) const;

  engine::World* world_ = nullptr;  // unset on the stand-in
  engine::ads::AdsSdk* sdk_ = nullptr;
  bool starting_ = false;
  bool rewardPending_ = false;  // a rewarded ad was asked for and has not reported yet
  // Lets a completion that arrives after this wrapper is gone do nothing.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  RetryBackoff interstitialBackoff_, rewardedBackoff_;
  std::optional<double> interstitialRetryAt_, rewardedRetryAt_;
};

}  // namespace game
