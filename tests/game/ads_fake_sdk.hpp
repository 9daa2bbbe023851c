#pragma once
// A scripted ads SDK for the wrapper's tests. It records what the wrapper asked for, keeps the
// handles it gave out, and answers only when the test says so: the test finishes or fails a
// load, shows and closes the full-screen ads, completes the initialisation. With `failLoads`
// set, every load fails with that message on the next frame instead, as an offline device does.
// Like a real SDK, a banner displays itself once loaded unless it was hidden.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/ads/ads_sdk.hpp"

namespace testing_support {

class FakeAdsSdk;

struct FakeAd {
  FakeAd(FakeAdsSdk& sdk, std::string kind, std::string unit);
  virtual ~FakeAd();
  virtual void FailLoad(const std::string& message) = 0;
  void BeginLoad(const engine::ads::AdRequest& r);

  FakeAdsSdk& sdk;
  std::string kind, unit;
  bool loaded = false;
  std::optional<engine::ads::AdRequest> request;  // of the last load
};

struct FakeBanner final : engine::ads::BannerView, FakeAd {
  FakeBanner(FakeAdsSdk& s, std::string u) : FakeAd(s, "banner", std::move(u)) {}
  void Load(const engine::ads::AdRequest& r) override;
  void Show() override { hidden = false; }
  void Hide() override { hidden = true; }
  bool visible() const { return loaded && !hidden; }
  void FinishLoad();
  void FailLoad(const std::string& message) override;
  bool hidden = false;
};

struct FakeInterstitial final : engine::ads::InterstitialAd, FakeAd {
  FakeInterstitial(FakeAdsSdk& s, std::string u) : FakeAd(s, "interstitial", std::move(u)) {}
  void Load(const engine::ads::AdRequest& r) override;
  bool IsLoaded() const override { return loaded; }
  void Show() override;
  void FinishLoad();
  void FailLoad(const std::string& message) override;
  void Close();
  bool showing = false;
};

struct FakeRewarded final : engine::ads::RewardedAd, FakeAd {
  FakeRewarded(FakeAdsSdk& s, std::string u) : FakeAd(s, "rewarded", std::move(u)) {}
  void Load(const engine::ads::AdRequest& r) override;
  bool IsLoaded() const override { return loaded; }
  void Show() override;
  void FinishLoad();
  void FailLoad(const std::string& message) override;
  void FailShow(const std::string& message);
  void Earn();
  void Close();
  bool showing = false;
};

class FakeAdsSdk : public engine::ads::AdsSdk {
 public:
  void Initialize(std::function<void()> completion) override;
  void SetConsent(bool c) override { consent = c; }
  void SetPauseOnBackground(bool p) override { pauseOnBackground = p; }
  std::unique_ptr<engine::ads::BannerView> CreateBanner(const std::string& unit,
                                                        engine::ads::AdSize size,
                                                        engine::ads::AdPosition position) override;
  std::unique_ptr<engine::ads::InterstitialAd> CreateInterstitial(const std::string& unit) override;
  std::unique_ptr<engine::ads::RewardedAd> CreateRewarded(const std::string& unit) override;
  void Advance(engine::World& world, float dt) override;

  // Runs every completion handed over so far.
  void CompleteInitialisation();
  // The newest live handle of each format, or nullptr.
  FakeBanner* banner() const { return Newest<FakeBanner>(); }
  FakeInterstitial* interstitial() const { return Newest<FakeInterstitial>(); }
  FakeRewarded* rewarded() const { return Newest<FakeRewarded>(); }
  // Units of the handles created of one format, in order.
  std::vector<std::string> Created(const std::string& kind) const;
  int Live(const std::string& kind) const;

  int initializeCalls = 0;
  std::optional<bool> consent;
  bool pauseOnBackground = false;
  std::optional<engine::ads::AdSize> bannerSize;
  std::optional<engine::ads::AdPosition> bannerPosition;
  std::optional<std::string> failLoads;
  std::vector<std::pair<std::string, std::string>> created;  // (format, unit)

 private:
  friend struct FakeAd;
  template <class T>
  T* Newest() const {
    for (auto it = live_.rbegin(); it != live_.rend(); ++it)
      if (auto* t = dynamic_cast<T*>(*it)) return t;
    return nullptr;
  }
  std::vector<std::function<void()>> completions_;
  std::vector<FakeAd*> live_;
  std::vector<FakeAd*> toFail_;  // loads that fail on the next frame
};

}  // namespace testing_support
