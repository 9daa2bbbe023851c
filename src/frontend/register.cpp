#include "frontend/register.hpp"

#include "core/exit_dialog.hpp"
#include "core/sound_switch.hpp"
#include "frontend/ads_consent.hpp"
#include "frontend/concent_and_policy.hpp"
#include "frontend/logo.hpp"
#include "frontend/main_menu.hpp"
#include "frontend/selection_s.hpp"

namespace game {

void RegisterFrontend(engine::Registry& registry) {
  registry.AddBehaviour<Logo>();
  registry.AddBehaviour<MainMenu>();
  registry.AddBehaviour<AdsConsent>();
  registry.AddBehaviour<ConcentAndPolicy>();
  registry.AddBehaviour<ExitDialog>();
  registry.AddBehaviour<SoundSwitch>();
  registry.AddBehaviour<SelectionS>();
}

}  // namespace game
