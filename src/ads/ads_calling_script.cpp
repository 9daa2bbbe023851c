#include "ads/ads_calling_script.hpp"

#include <string>

#include "ads/mob_ads_network.hpp"
#include "platform/render/text_label.hpp"
#include "platform/scene_checks.hpp"
#include "platform/world.hpp"

namespace game {

namespace {

void SetText(const engine::ObjectRef& label, const std::string& text) {
  if (label) label->Get<engine::TextLabel>()->text = text;
}

}  // namespace

std::span<const engine::Step<AdsCallingScript>> AdsCallingScript::Steps() {
  static constexpr engine::Step<AdsCallingScript> steps[] = {
      {"InitializeAds", &AdsCallingScript::InitializeAds},
      {"ShowIntersitial", &AdsCallingScript::ShowIntersitial},
      {"ShowBanner", &AdsCallingScript::ShowBanner},
      {"HideBanner", &AdsCallingScript::HideBanner},
      {"ShowRewardedAd", &AdsCallingScript::ShowRewardedAd},
      {"RewardSuccessfull", &AdsCallingScript::RewardSuccessfull},
      {"RewardFailed", &AdsCallingScript::RewardFailed},
  };
  return steps;
}

void AdsCallingScript::Fields(engine::FieldList<AdsCallingScript>& f) {
  f.Required("successCount", &AdsCallingScript::successCount)
      .Required("failCOunt", &AdsCallingScript::failCOunt);
}

void AdsCallingScript::CheckNames(engine::SceneChecks& checks) const {
  for (auto [ref, field] : {std::pair{&successCount, "successCount"}, {&failCOunt, "failCOunt"}})
    if (!(*ref)->Get<engine::TextLabel>())
      checks.Fail(field, "expected the name of an object with a \"text\"");
}

void AdsCallingScript::InitializeAds() {
  MobAdsNetwork::Requests().InitializeAds();
  SetText(successCount, "0");
  SetText(failCOunt, "0");
}

void AdsCallingScript::ShowIntersitial() {
  MobAdsNetwork::Requests().ShowInterstitial();
}
void AdsCallingScript::ShowBanner() {
  MobAdsNetwork::Requests().showBanner();
}
void AdsCallingScript::HideBanner() {
  MobAdsNetwork::Requests().HideBanner();
}

// The outcome may arrive after this panel is gone: it is sent by name to the object, if it is
// still there.
void AdsCallingScript::ShowRewardedAd() {
  engine::World* w = &world();
  engine::ObjectRef self(&gameObject());
  auto send = [w, self](const char* step) {
    return [w, self, step] {
      if (self) w->SendMessage(self.get(), step);
    };
  };
  MobAdsNetwork::Requests().ShowRewardedAd(send("RewardSuccessfull"), send("RewardFailed"));
}

void AdsCallingScript::RewardSuccessfull() {
  SetText(successCount, std::to_string(++success));
}
void AdsCallingScript::RewardFailed() {
  SetText(failCOunt, std::to_string(++fails));
}

}  // namespace game
