#pragma once
// The behaviours of the oven scene.
#include "platform/registry.hpp"

namespace game {

void RegisterPizza(engine::Registry& registry);

}  // namespace game
