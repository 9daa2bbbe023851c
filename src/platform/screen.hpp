#pragma once
// What the screen settings that scenes ask for (world.hpp) do on this platform. On a desktop,
// "never sleep" keeps the screen saver away while the game runs; full screen and orientation
// stay with the player's window (F11 and the window's own shape).
#include "platform/world.hpp"

namespace engine {

void ApplyScreenSettings(const ScreenSettings& settings);

}  // namespace engine
