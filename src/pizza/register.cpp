/*
 * Registers the oven scene's script and the pan's drag behaviour.
 */
#include "pizza/register.hpp"

#include "pizza/drag_oven.hpp"
#include "pizza/pizza.hpp"

namespace game {

void RegisterPizza(engine::Registry& registry) {
  registry.AddBehaviour<Pizza>();
  registry.AddBehaviour<DragOven>();
}

}  // namespace game
