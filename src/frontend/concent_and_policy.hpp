#pragma once
// The consent question (personalised ads or not) and the privacy panel it links to. The question
// is asked once, after the privacy policy has been accepted, and again whenever the player asks
// for it from the privacy text; the answer is kept across launches. The ads start once the
// answer is known.
#include <span>
#include <string_view>

#include "platform/behaviour.hpp"
#include "platform/refs.hpp"
#include "platform/registry.hpp"

namespace game {

class ConcentAndPolicy : public engine::Script<ConcentAndPolicy> {
 public:
  static constexpr std::string_view kTypeName = "ConcentAndPolicy";
  static std::span<const engine::Step<ConcentAndPolicy>> Steps();
  static void Fields(engine::FieldList<ConcentAndPolicy>& f);

  engine::ObjectRef consentPanel;
  engine::ObjectRef privacyPanel;

  void Begin() override;
  // Shows the question over the menu, which stays covered until the player answers.
  void AskConsent();
  void Accept();
  void Decline();
  void ShowPrivacy();
  void PrivacyOkay();

 private:
  void Answer(int consent);

  bool asking_ = false;
  bool reopenMenu_ = false;  // the menu was usable when the question came up
};

}  // namespace game
