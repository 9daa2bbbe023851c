#pragma once
// The delivery scene's behaviours: its controller and its drag.
#include "platform/registry.hpp"

namespace game {

void RegisterDelivery(engine::Registry& registry);

}  // namespace game
