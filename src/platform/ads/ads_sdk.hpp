#pragma once
// The ads SDK as the game's ads wrapper uses it: initialisation with a completion, the consent
// flag of its mediation layer, ad requests with keywords and extras, and three formats (banner,
// interstitial, rewarded) with load, show, hide, is-loaded and events.
//
// The SDK is a frame system of the world: completions and events arrive on the main loop, never
// inside the call that caused them, so a handler may create, load or destroy ads freely.
// Destroying a handle destroys its ad: it leaves the screen and sends nothing more.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/world.hpp"

namespace engine::ads {

// Units that always answer, for a set-up that names none.
inline constexpr const char* kTestBannerUnit = "house-test-banner";
inline constexpr const char* kTestRewardedUnit = "house-test-rewarded";

struct AdRequest {
  std::vector<std::string> keywords;
  std::map<std::string, std::string> extras;
};

enum class AdSize {
  Banner,       // the classic strip, 468 wide
  SmartBanner,  // the full width of the screen
};
enum class AdPosition { Top, Bottom };

struct Reward {
  std::string type;
  double amount = 0;
};

// One subscriber per event; assigning {} unsubscribes them all.
struct AdEvents {
  std::function<void()> loaded;
  std::function<void(const std::string& message)> failedToLoad;
  std::function<void()> opening, closed, leftApplication;
};

struct RewardedEvents {
  std::function<void()> loaded;
  std::function<void(const std::string& message)> failedToLoad;
  std::function<void()> opening;
  std::function<void(const std::string& message)> failedToShow;
  std::function<void(const Reward&)> earnedReward;
  std::function<void()> closed;
};

// A banner shows by itself once loaded, unless it was hidden.
class BannerView {
 public:
  virtual ~BannerView() = default;
  virtual void Load(const AdRequest& request) = 0;
  virtual void Show() = 0;
  virtual void Hide() = 0;
  AdEvents events;
};

// One load, one showing.
class InterstitialAd {
 public:
  virtual ~InterstitialAd() = default;
  virtual void Load(const AdRequest& request) = 0;
  virtual bool IsLoaded() const = 0;
  virtual void Show() = 0;
  AdEvents events;
};

class RewardedAd {
 public:
  virtual ~RewardedAd() = default;
  virtual void Load(const AdRequest& request) = 0;
  virtual bool IsLoaded() const = 0;
  virtual void Show() = 0;
  RewardedEvents events;
};

class AdsSdk : public FrameSystem {
 public:
  virtual void Initialize(std::function<void()> completion) = 0;
  // The mediation layer's GDPR consent: personalised ads allowed.
  virtual void SetConsent(bool consent) = 0;
  // Whether the game, in the background under a full-screen ad, is paused.
  virtual void SetPauseOnBackground(bool pause) = 0;
  virtual std::unique_ptr<BannerView> CreateBanner(const std::string& unit, AdSize size,
                                                   AdPosition position) = 0;
  virtual std::unique_ptr<InterstitialAd> CreateInterstitial(const std::string& unit) = 0;
  virtual std::unique_ptr<RewardedAd> CreateRewarded(const std::string& unit) = 0;
};

}  // namespace engine::ads
