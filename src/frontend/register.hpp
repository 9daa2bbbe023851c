#pragma once
#include "platform/registry.hpp"

namespace game {

// The splash, the main menu with its panels and quit dialog, the sound setting and the level
// selection.
void RegisterFrontend(engine::Registry& registry);

}  // namespace game
