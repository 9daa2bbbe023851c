/*
 * Slides the quit dialog by tweening its own object between two fixed positions and keeps the
 * menu's lock in step with it. Tick opens it and BtnNo closes it; both write b_ExitDialogEnable
 * and call SetMenuOpen, which also sets exitcheck, the flag Tick tests.
 */
#include "core/exit_dialog.hpp"

#include "core/game_manager.hpp"
#include "platform/object.hpp"
#include "platform/tween/tween.hpp"
#include "platform/world.hpp"

namespace game {

bool ExitDialog::exitcheck = true;

std::span<const engine::Step<ExitDialog>> ExitDialog::Steps() {
  static constexpr engine::Step<ExitDialog> steps[] = {
      {"BtnYes", &ExitDialog::BtnYes},
      {"BtnNo", &ExitDialog::BtnNo},
  };
  return steps;
}

void ExitDialog::Slide(engine::Vec3 to) {
  engine::tween::MoveTo(gameObject(), engine::tween::Args{.x = to.x,
                                                          .y = to.y,
                                                          .z = to.z,
                                                          .time = kSlideTime,
                                                          .ease = engine::tween::Ease::easeOutQuad,
                                                          .onCompleteTarget = &gameObject()});
}

void ExitDialog::Tick() {
  // Opening clears exitcheck through SetMenuOpen, so a second press while the dialog is open stops
  // here.
  if (!world().input.KeyDown(engine::Key::Back) || !exitcheck) return;
  Slide(kOpen);
  GameManager::Instance().b_ExitDialogEnable = true;
  SetMenuOpen(world(), false);
}

void ExitDialog::BtnYes() {
  world().Quit();
}

// The menu takes input again as the slide starts, without waiting out its 0.3 s.
void ExitDialog::BtnNo() {
  GameManager::Instance().b_ExitDialogEnable = false;
  Slide(kClosed);
  SetMenuOpen(world(), true);
}

}  // namespace game
