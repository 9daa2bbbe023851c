#pragma once
// The ads test panel: buttons that try the ads wrapper by hand (start it, show an interstitial,
// banner on and off, a rewarded ad) and the counts of rewards earned and failed.
#include <span>

#include "platform/behaviour.hpp"
#include "platform/refs.hpp"
#include "platform/registry.hpp"

namespace game {

class AdsCallingScript : public engine::Script<AdsCallingScript> {
 public:
  static constexpr std::string_view kTypeName = "AdsCallingScript";
  static std::span<const engine::Step<AdsCallingScript>> Steps();
  static void Fields(engine::FieldList<AdsCallingScript>& f);

  void CheckNames(engine::SceneChecks& checks) const override;

  void InitializeAds();
  void ShowIntersitial();
  void ShowBanner();
  void HideBanner();
  void ShowRewardedAd();
  void RewardSuccessfull();
  void RewardFailed();

  int success = 0;
  int fails = 0;
  engine::ObjectRef successCount;  // objects with a text label
  engine::ObjectRef failCOunt;
};

}  // namespace game
