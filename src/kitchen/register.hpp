#pragma once
// The behaviours of the kitchen scene.
#include "platform/registry.hpp"

namespace game {

void RegisterKitchen(engine::Registry& registry);

}  // namespace game
