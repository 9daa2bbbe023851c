#pragma once
// The ads network the game ships with: offline house ads. It serves the game's own promotional
// creatives (assets/art/promo) as a banner strip and as full-screen interstitial and rewarded
// views with a close button. Initialisation and every answer come on the main loop after a short
// latency of simulated time. A load fails, with a message, when the device has no network or
// when the network is told not to fill (headless runs, so that no input script meets an ad it
// did not ask for).
//
// While a full-screen ad is up the game under it is paused (World::paused), once the wrapper has
// asked for pause-on-background. A paused world's frame does nothing, so the main loop steps
// through StepMainLoop(): while the ad holds the pause it runs the ad's own frame instead (its
// clock and events, the close button, the back key), and the world's frame again once it closed.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/ads/ads_sdk.hpp"
#include "platform/ads/house_ad_views.hpp"

namespace engine::ads {

class HouseAd;

class HouseAdsNetwork : public AdsSdk {
 public:
  static constexpr double kInitLatency = 0.5;  // seconds of simulated time
  static constexpr double kLoadLatency = 0.8;
  static constexpr double kRewardAfter = 5;  // a rewarded view earns its reward after this long

  explicit HouseAdsNetwork(World& world);
  ~HouseAdsNetwork() override;

  bool fill = false;  // false: every load fails with "No fill"

  void Initialize(std::function<void()> completion) override;
  // House ads are the game's own and never personalised: the consent changes nothing here.
  void SetConsent(bool) override {}
  void SetPauseOnBackground(bool pause) override { pauseOnBackground_ = pause; }
  std::unique_ptr<BannerView> CreateBanner(const std::string& unit, AdSize size,
                                           AdPosition position) override;
  std::unique_ptr<InterstitialAd> CreateInterstitial(const std::string& unit) override;
  std::unique_ptr<RewardedAd> CreateRewarded(const std::string& unit) override;

  void Advance(World& world, float dt) override;
  // One step of the main loop while a full-screen ad holds the world's pause.
  void PausedFrame();
  bool holdsPause() const { return holdsPause_; }
  // What the close button does.
  void CloseFullScreen();

 private:
  friend class HouseAd;

  void Step(double dt);
  void At(double delay, std::function<void()> run);
  void Answer(std::uint64_t ad, int ticket);
  void OpenFullScreen(HouseAd& ad);
  void Forget(HouseAd& ad);
  HouseAd* Find(std::uint64_t id) const;
  std::optional<BannerLook> WantedBanner() const;
  std::optional<FullScreenLook> WantedFullScreen() const;
  void RouteInput();

  World& world_;
  HouseAdViews views_;
  double clock_ = 0;
  std::multimap<double, std::function<void()>> due_;  // equal times run in the order queued
  std::map<std::uint64_t, HouseAd*> ads_;
  std::uint64_t nextId_ = 1;
  int nextCreative_ = 0;
  bool pauseOnBackground_ = false;
  bool holdsPause_ = false;
  std::uint64_t showing_ = 0;  // the full-screen ad on screen
  double rewardAt_ = 0;
};

// One fixed step of the main loop, whether or not a full-screen ad pauses the world.
void StepMainLoop(World& world);

}  // namespace engine::ads
