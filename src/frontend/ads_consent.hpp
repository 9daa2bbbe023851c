#pragma once
// The privacy-policy panel of the first start. Until the player accepts it, it covers the menu and
// the menu's buttons and the back key are dead; the acceptance is stored and the panel never shows
// again. Accepting hands over to the consent question when the player has not answered it yet.
#include <span>
#include <string_view>

#include "platform/behaviour.hpp"
#include "platform/refs.hpp"
#include "platform/registry.hpp"

namespace game {

class AdsConsent : public engine::Script<AdsConsent> {
 public:
  static constexpr std::string_view kTypeName = "AdsConsent";
  static std::span<const engine::Step<AdsConsent>> Steps();
  static void Fields(engine::FieldList<AdsConsent>& f);
  static constexpr std::string_view kNeeds[] = {"Play", "privacybtn", "SoundBtn",
                                                "ConcentAndPolicy"};

  engine::ObjectRef PolicyButton;  // carries the panel's UI button

  void CheckNames(engine::SceneChecks& checks) const override;
  void Begin() override;

 private:
  void ButtonTapped();
  // Starts the ads once the consent is settled; else asks for it first.
  void SettleConsent();
};

}  // namespace game
