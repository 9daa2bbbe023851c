#pragma once
// The checkout drops, the same rows in every drag behaviour of a scene that serves a customer:
// the bag, the receipt and (second) the card are handed over in front of the car, and (first) the
// card goes into the machine's slot. The two card rows are one object with two flags: only the
// row whose flag is armed fires, also where the slot's area and the hand-over area overlap.
// A scene's drag behaviour puts these after its own rows:
//
//   static const std::vector<DragRow> kRows = [] {
//     std::vector<DragRow> rows{ ...the scene's own rows... };
//     for (DragRow& r : CheckoutRows<DeliveryFood::kService>()) rows.push_back(std::move(r));
//     return rows;
//   }();
//
// Whether the arrow stays or hides when a checkout item is let go elsewhere is the drag
// behaviour's style (DragStyle::hideArrowOnRelease), as for its other items.
#include <array>

#include "core/game_manager.hpp"
#include "customer/service_variant.hpp"
#include "interaction/drag_row.hpp"

namespace game {

// In front of the customer's car, where things are handed over (world units, strict bounds).
inline constexpr Area kHandOverArea{.x1 = 0.55f, .y1 = -0.962902f, .x2 = 4.57f, .y2 = 0.93f};

// Game-state access for the card rows (plain functions, as drag rows take them).
struct CardFlags {
  bool (*firstDue)() = nullptr;
  void (*firstDone)() = nullptr;
  bool (*secondDue)() = nullptr;
  void (*secondDone)() = nullptr;
};

std::array<DragRow, 4> CheckoutRows(const ServiceVariant& variant, const CardFlags& flags);

// The rows for the controller whose variant is `V`.
template <const ServiceVariant& V>
std::array<DragRow, 4> CheckoutRows() {
  return CheckoutRows(V, {.firstDue = [] { return GameManager::Instance().*V.firstCard; },
                          .firstDone = [] { GameManager::Instance().*V.firstCard = false; },
                          .secondDue = [] { return GameManager::Instance().*V.secondCard; },
                          .secondDone = [] { GameManager::Instance().*V.secondCard = false; }});
}

}  // namespace game
