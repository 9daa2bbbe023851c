#include "frontend/ads_consent.hpp"

#include "ads/mob_ads_network.hpp"
#include "core/menu_lock.hpp"
#include "core/pref_keys.hpp"
#include "platform/object.hpp"
#include "platform/scene_checks.hpp"
#include "platform/store.hpp"
#include "platform/ui/ui_button.hpp"
#include "platform/world.hpp"

namespace game {

std::span<const engine::Step<AdsConsent>> AdsConsent::Steps() {
  static constexpr engine::Step<AdsConsent> steps[] = {
      {"ButtonTapped", &AdsConsent::ButtonTapped},
  };
  return steps;
}

void AdsConsent::Fields(engine::FieldList<AdsConsent>& f) {
  f.Required("PolicyButton", &AdsConsent::PolicyButton);
}

void AdsConsent::CheckNames(engine::SceneChecks& checks) const {
  if (!PolicyButton->Get<engine::UiButton>())
    checks.Fail("PolicyButton", "\"" + PolicyButton->name() + "\" has no \"button\"");
}

void AdsConsent::Begin() {
  PolicyButton->Get<engine::UiButton>()->AddClickHandler([this] { Call("ButtonTapped"); });
  if (world().store->GetInt(kPolicyKey) == kPolicyAccepted) {
    gameObject().SetActive(false);
    SetMenuOpen(world(), true);
    SettleConsent();
  } else {
    SetMenuOpen(world(), false);
  }
}

void AdsConsent::ButtonTapped() {
  engine::Store& store = *world().store;
  if (store.GetInt(kPolicyKey) != 0) return;
  store.SetInt(kPolicyKey, kPolicyAccepted);
  gameObject().SetActive(false);
  SetMenuOpen(world(), true);
  SettleConsent();
}

void AdsConsent::SettleConsent() {
  if (world().store->HasKey(kConsentKey))
    MobAdsNetwork::Requests().InitializeAds();
  else
    world().SendMessage(world().Find("ConcentAndPolicy"), "AskConsent");
}

}  // namespace game
