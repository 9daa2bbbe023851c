/*
 * Builds the table that tells the delivery drag what may be picked up, where it lands and which
 * DeliveryFood step follows. The due object and the burgers share one landing spot through
 * IntoBag, the pizza and the box have their own, and the shared checkout rows close the list.
 */
#include "delivery/drag_dlevry.hpp"

#include <utility>
#include <vector>

#include "customer/checkout_drops.hpp"
#include "delivery/delivery_food.hpp"

namespace game {

namespace {

// Above the bag on the counter: the loose objects and the burgers fall in from here.
constexpr Area kIntoBag{.x1 = -1.92f, .y1 = -0.73f, .x2 = 0.29f, .y2 = 1.48f};
constexpr engine::Vec2 kBagArrow{-0.9089117f, 1.16125f};
constexpr engine::Vec3 kOverBag{-0.853646f, 1.072205f, 0};
constexpr int kPackedOrder = 12;

DragRow IntoBag(std::string_view step) {
  return {
      .arrow = kBagArrow, .area = kIntoBag, .order = kPackedOrder, .snap = kOverBag, .step = step};
}

}  // namespace

std::span<const DragRow> DragDlevry::Rows() {
  // Static, because the caller gets only a span into this vector.
  static const std::vector<DragRow> kRows = [] {
    // The burgers differ only in name and step: dropping "Burger2" runs "Burger2M", whose tween
    // ends in "Burger2Set" and so sets DlvryBurger2.
    DragRow object = IntoBag("ObjsM"), burger1 = IntoBag("Burger1M"), burger2 = IntoBag("Burger2M");
    object.itemName = &DeliveryFood::DueObject;  // only the due object matches
    burger1.item = "Burger1";
    burger2.item = "Burger2";
    std::vector<DragRow> rows{
        object,
        burger1,
        burger2,
        {.item = "Pizzas",
         .arrow = {2.260012f, -1.047393f},
         .area = {.x1 = 0.99f, .y1 = -2.77f, .x2 = 4.39f, .y2 = -0.04f},
         .order = kPackedOrder,
         .snap = {2.628491f, -1.972175f, -1},
         .step = "PizzasSet"},
        {.item = "Box",
         .arrow = {0.9832726f, 0.7879196f},
         .area = kHandOverArea,
         .order = 16,
         .snap = {1.821314f, 0.2533572f, -1},
         .step = "BoxBM"},
    };
    for (DragRow& r : CheckoutRows<DeliveryFood::kService>()) rows.push_back(std::move(r));
    return rows;
  }();
  return kRows;
}

}  // namespace game
