#pragma once
// The ads wrapper as the scenes see it: four requests that never block and never fail towards
// the caller. The wrapper lives on a scene-0 object that survives scene loads; a second copy
// removes itself. Scenes reach it through Requests(), which also serves a scene started on its
// own (tests, --scene N) with a stand-in that only records the wanted banner state.
#include <span>

#include "platform/behaviour.hpp"

namespace game {

enum class BannerStatusCustum { Show = 0, Hide = 1 };

class MobAdsNetwork : public engine::Script<MobAdsNetwork> {
 public:
  static constexpr std::string_view kTypeName = "MobAdsNetwork";
  static std::span<const engine::Step<MobAdsNetwork>> Steps();

  // The live wrapper, or nullptr before the first one was created.
  static MobAdsNetwork* instance;
  // The live wrapper, else the stand-in.
  static MobAdsNetwork& Requests();

  ~MobAdsNetwork() override;
  void Init() override;

  void InitializeAds();
  void showBanner();
  void HideBanner();
  void ShowInterstitial();

  BannerStatusCustum bannerStatusCustum = BannerStatusCustum::Hide;
  bool started() const { return started_; }

 private:
  bool started_ = false;
};

}  // namespace game
