#pragma once
// What differs between the scenes that serve a customer (drinks, delivery): one constant of this
// struct per controller. See customer_service.hpp for how a controller carries the steps.
#include <string_view>

#include "core/game_manager.hpp"
#include "interaction/button_effect.hpp"
#include "platform/math.hpp"
#include "platform/object.hpp"

namespace game {

struct ServiceVariant {
  // BagM: where the bag stops on the counter, and the step that starts the packing.
  float bagX = 0;
  std::string_view afterBag{};
  // DoorOpen's completion: the step that offers the first thing to hand over.
  std::string_view afterDoor{};
  // BagClr also deactivates the bag, and with it what was packed into it.
  bool bagLeaves = false;
  // The card's two drops: armed by AtmCardDrag and AtmAgainD, cleared by the drop they allow.
  bool GameManager::*firstCard = nullptr;
  bool GameManager::*secondCard = nullptr;
  // Makes an item usable now: the attention wobble and the scene's drag behaviour.
  void (*makeDraggable)(engine::GameObject&) = nullptr;
  // The order bubble that CarBM clears: rows 1 to orderRows, with "Shape"n or without.
  int orderRows = 0;
  bool rowsHaveShapes = false;
  // CarBM's completion: the scene's ending once the car has gone.
  std::string_view afterCar{};

  // The checkout drops (checkout_drops.hpp): where the hint arrow points while the bag, the card
  // (to the machine, back to the customer) and the receipt are carried, and whether the card's
  // drop into the machine praises the player.
  engine::Vec2 bagArrow{}, cardInArrow{}, receiptArrow{}, cardBackArrow{};
  bool praiseCardIn = true;
};

// `ServiceVariant::makeDraggable` for a scene whose drag behaviour is `Drag`.
template <class Drag>
void MakeDraggable(engine::GameObject& item) {
  item.Add<Drag>();
  item.Add<ButtonEffect>();
}

}  // namespace game
