#include "frontend/concent_and_policy.hpp"

#include "ads/mob_ads_network.hpp"
#include "core/exit_dialog.hpp"
#include "core/menu_lock.hpp"
#include "core/pref_keys.hpp"
#include "platform/object.hpp"
#include "platform/store.hpp"
#include "platform/world.hpp"

namespace game {

std::span<const engine::Step<ConcentAndPolicy>> ConcentAndPolicy::Steps() {
  static constexpr engine::Step<ConcentAndPolicy> steps[] = {
      {"AskConsent", &ConcentAndPolicy::AskConsent},
      {"Accept", &ConcentAndPolicy::Accept},
      {"Decline", &ConcentAndPolicy::Decline},
      {"ShowPrivacy", &ConcentAndPolicy::ShowPrivacy},
      {"PrivacyOkay", &ConcentAndPolicy::PrivacyOkay},
  };
  return steps;
}

void ConcentAndPolicy::Fields(engine::FieldList<ConcentAndPolicy>& f) {
  f.Required("consentPanel", &ConcentAndPolicy::consentPanel)
      .Required("privacyPanel", &ConcentAndPolicy::privacyPanel);
}

void ConcentAndPolicy::Begin() {
  if (world().store->HasKey(kConsentKey)) MobAdsNetwork::Requests().InitializeAds();
  // The policy panel asks for the answer once the policy is accepted (maybe in its own Begin,
  // before this one); until then the question waits hidden.
  if (!asking_) consentPanel->SetActive(false);
}

void ConcentAndPolicy::AskConsent() {
  if (asking_) return;
  asking_ = true;
  reopenMenu_ = ExitDialog::exitcheck;
  SetMenuOpen(world(), false);
  consentPanel->SetActive(true);
}

void ConcentAndPolicy::Answer(int consent) {
  world().store->SetInt(kConsentKey, consent);
  consentPanel->SetActive(false);
  asking_ = false;
  MobAdsNetwork::Requests().InitializeAds();
  if (reopenMenu_) SetMenuOpen(world(), true);
}

void ConcentAndPolicy::Accept() {
  Answer(1);
}
void ConcentAndPolicy::Decline() {
  Answer(0);
}
void ConcentAndPolicy::ShowPrivacy() {
  privacyPanel->SetActive(true);
}
void ConcentAndPolicy::PrivacyOkay() {
  privacyPanel->SetActive(false);
}

}  // namespace game
