#include "drinks/register.hpp"

#include "drinks/drag_drink.hpp"
#include "drinks/drink.hpp"

namespace game {

void RegisterDrinks(engine::Registry& registry) {
  registry.AddBehaviour<Drink>();
  registry.AddBehaviour<DragDrink>();
}

}  // namespace game
