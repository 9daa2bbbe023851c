/*
 * Builds the four checkout drag rows from a scene's variant, which supplies the arrows and one
 * praise setting, and from the flag functions that tell the two card rows apart. Areas, snap
 * points and step names are the same for every variant.
 */
#include "customer/checkout_drops.hpp"

namespace game {

namespace {

// The card machine's slot.
constexpr Area kSlot{.x1 = -1.08f, .y1 = -1.31f, .x2 = 1.76f, .y2 = 1.16f};
constexpr int kHandedOrder = 16;
// Shared by both card rows, so the card has the same angle in each.
constexpr float kCardUpright = 90;

}  // namespace

// The point (1, 0) lies in both kSlot and kHandOverArea, so position alone cannot choose between
// the card rows; `when` must, and `after` is there to end each row's turn.
std::array<DragRow, 4> CheckoutRows(const ServiceVariant& v, const CardFlags& flags) {
  return {{
      {.item = "Bag",
       .arrow = v.bagArrow,
       .area = kHandOverArea,
       .test = Space::World,
       .order = kHandedOrder,
       .snap = {1.799527f, 0.1798188f, -1},
       .step = "BagBM"},
      {.item = "AtmCard",
       .when = flags.firstDue,
       .angle = kCardUpright,
       .arrow = v.cardInArrow,
       .area = kSlot,
       .test = Space::World,
       .praise = v.praiseCardIn,
       .keepCollider = true,  // it is tapped to swipe
       .order = kHandedOrder,
       .snap = {-1.11f, 1.11f, -1},
       .step = "AtmCardAl",
       .after = flags.firstDone},
      {.item = "List",
       .arrow = v.receiptArrow,
       .area = kHandOverArea,
       .test = Space::World,
       .keepCollider = true,
       .order = kHandedOrder,
       .snap = {1.175f, 0.912f, -1},
       .step = "SlipBM"},
      {.item = "AtmCard",
       .when = flags.secondDue,
       .angle = kCardUpright,
       .arrow = v.cardBackArrow,
       .area = kHandOverArea,
       .test = Space::World,
       .keepCollider = true,
       .order = kHandedOrder,
       .snap = {1.216f, 0.122f, -1},
       .step = "CardBM",
       .after = flags.secondDone},
  }};
}

}  // namespace game
