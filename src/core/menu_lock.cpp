/*
 * Switches each menu button it finds and sets ExitDialog::exitcheck to match; a name without an
 * object or a TapButton is skipped.
 */
#include "core/menu_lock.hpp"

#include "core/exit_dialog.hpp"
#include "interaction/tap_button.hpp"
#include "platform/object.hpp"

namespace game {

void SetMenuOpen(engine::World& world, bool open) {
  for (std::string_view name : kMenuButtons)
    if (engine::GameObject* o = world.Find(name))
      if (auto* button = o->Get<TapButton>()) button->SetEnabled(open);
  ExitDialog::exitcheck = open;
}

}  // namespace game
