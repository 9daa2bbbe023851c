#pragma once
// The drinks stand's behaviours: its controller and its drag.
#include "platform/registry.hpp"

namespace game {

void RegisterDrinks(engine::Registry& registry);

}  // namespace game
