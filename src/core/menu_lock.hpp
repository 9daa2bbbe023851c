#pragma once
// The main menu's buttons and the back key go together: whatever covers the menu (a panel, the
// quit dialog) takes both away and gives both back.
#include <array>
#include <string_view>

#include "platform/world.hpp"

namespace game {

inline constexpr std::array<std::string_view, 3> kMenuButtons = {"Play", "privacybtn", "SoundBtn"};

// Enables or disables the tap buttons of kMenuButtons and lets the back key open the quit
// dialog, or not.
void SetMenuOpen(engine::World& world, bool open);

}  // namespace game
