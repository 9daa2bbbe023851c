/*
 * Registers the kitchen scene's two behaviours, MakingFood and Drag, with the given registry.
 */
#include "kitchen/register.hpp"

#include "kitchen/drag.hpp"
#include "kitchen/making_food.hpp"

namespace game {

void RegisterKitchen(engine::Registry& registry) {
  registry.AddBehaviour<MakingFood>();
  registry.AddBehaviour<Drag>();
}

}  // namespace game
