#pragma once
// The quit dialog of the main menu: the back key slides it in from the right, "No" slides it out
// again and "Yes" ends the game. While it is open (and while a panel covers the menu) the back
// key does nothing and the menu's buttons ignore taps.
#include <span>
#include <string_view>

#include "core/menu_lock.hpp"
#include "platform/behaviour.hpp"
#include "platform/math.hpp"

namespace game {

class ExitDialog : public engine::Script<ExitDialog> {
 public:
  static constexpr std::string_view kTypeName = "ExitDialog";
  static std::span<const engine::Step<ExitDialog>> Steps();
  static constexpr auto kNeeds = kMenuButtons;
  static constexpr engine::Vec3 kOpen{0, 0, 0};
  static constexpr engine::Vec3 kClosed{10, 0, 0};  // off screen to the right
  static constexpr float kSlideTime = 0.3f;

  // The back key may open the dialog now. Class-wide, so it keeps its value across scene loads.
  static bool exitcheck;

  void Tick() override;
  void BtnYes();
  void BtnNo();

 private:
  void Slide(engine::Vec3 to);
};

}  // namespace game
