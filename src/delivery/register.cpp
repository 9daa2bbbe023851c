/*
 * Adds the two delivery behaviours to the registry the caller passes in, controller first.
 */
#include "delivery/register.hpp"

#include "delivery/delivery_food.hpp"
#include "delivery/drag_dlevry.hpp"

namespace game {

void RegisterDelivery(engine::Registry& registry) {
  registry.AddBehaviour<DeliveryFood>();
  registry.AddBehaviour<DragDlevry>();
}

}  // namespace game
