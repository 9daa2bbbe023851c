#include "ads/mob_ads_network.hpp"

#include "platform/log.hpp"
#include "platform/object.hpp"
#include "platform/world.hpp"

namespace game {

MobAdsNetwork* MobAdsNetwork::instance = nullptr;

std::span<const engine::Step<MobAdsNetwork>> MobAdsNetwork::Steps() {
  static constexpr engine::Step<MobAdsNetwork> steps[] = {
      {"InitializeAds", &MobAdsNetwork::InitializeAds},
      {"showBanner", &MobAdsNetwork::showBanner},
      {"HideBanner", &MobAdsNetwork::HideBanner},
      {"ShowInterstitial", &MobAdsNetwork::ShowInterstitial},
  };
  return steps;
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
}

void MobAdsNetwork::InitializeAds() {
  if (started_) return;
  started_ = true;
  engine::GlobalTrace().Event("ads", "InitializeAds");
}

void MobAdsNetwork::showBanner() {
  bannerStatusCustum = BannerStatusCustum::Show;
  engine::GlobalTrace().Event("ads", "showBanner");
}

void MobAdsNetwork::HideBanner() {
  bannerStatusCustum = BannerStatusCustum::Hide;
  engine::GlobalTrace().Event("ads", "HideBanner");
}

void MobAdsNetwork::ShowInterstitial() { engine::GlobalTrace().Event("ads", "ShowInterstitial"); }

}  // namespace game
