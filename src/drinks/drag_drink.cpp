#include "drinks/drag_drink.hpp"

#include <utility>
#include <vector>

#include "core/game_manager.hpp"
#include "customer/checkout_drops.hpp"
#include "drinks/drink.hpp"

namespace game {

namespace {

// The spots under the three dispensers, where a cup stands and its lid goes on (local units).
constexpr Area kUnder1{.x1 = -4.71f, .y1 = -1.67f, .x2 = -2.57f, .y2 = 0.74f};
constexpr Area kUnder2{.x1 = -2.2f, .y1 = -1.69f, .x2 = 0.02f, .y2 = 0.62f};
constexpr Area kUnder3{.x1 = 0.27f, .y1 = -1.79f, .x2 = 2.49f, .y2 = 0.7f};
// Over the open bag on the counter (world units).
constexpr Area kOverBag{.x1 = -3.94f, .y1 = -1.59f, .x2 = -1.27f, .y2 = 2.05f};

// A cup is drawn in front of its drink (child 0) so the level shows through the clear wall.
constexpr int kCupOrder = 12, kDrinkOrder = 11, kLidOrder = 15, kBaggedLidOrder = 13;
constexpr float kLidY = -0.1757852f;

GameManager& State() {
  return GameManager::Instance();
}

DragRow Cup(std::string_view cup, bool (*due)(), void (*done)(), engine::Vec2 arrow, Area under,
            engine::Vec3 snap, std::string_view step, int returnedDrinkOrder) {
  return {.item = cup,
          .when = due,
          .arrow = arrow,
          .carriedChildren = {{0, 49}},
          .area = under,
          .test = Space::Local,
          .order = kCupOrder,
          .droppedChildren = {{0, kDrinkOrder}},
          .snap = snap,
          .step = step,
          .after = done,
          .returnedChildren = {{0, returnedDrinkOrder}}};
}

DragRow Lid(std::string_view lid, engine::Vec2 arrow, Area under, float x, std::string_view step) {
  return {.item = lid,
          .arrow = arrow,
          .area = under,
          .test = Space::Local,
          .order = kLidOrder,
          .snap = {x, kLidY, 0},
          .step = step};
}

}  // namespace

std::span<const DragRow> DragDrink::Rows() {
  static const std::vector<DragRow> kRows = [] {
    std::vector<DragRow> rows{
        Cup(
            "Glass1", [] { return State().glass1; }, [] { State().glass1 = false; },
            {-3.697455f, 0.03755516f}, kUnder1, {-3.724039f, -0.8495471f, 0}, "FirstGlass", 19),
        Cup(
            "Glass2", [] { return State().glass2; }, [] { State().glass2 = false; },
            {-1.24f, 0.03755516f}, kUnder2, {-1.267061f, -0.8984799f, 0}, "SecondGlass", 15),
        Cup(
            "Glass3", [] { return State().glass3; }, [] { State().glass3 = false; },
            {1.18f, 0.03755516f}, kUnder3, {1.27f, -0.8984799f, 0}, "ButtonAL", 15),
        Lid("Lid1", {-3.679741f, 0.615718f}, kUnder1, -3.72f, "FirstLid"),
        Lid("Lid2", {-1.19f, 0.615718f}, kUnder2, -1.28f, "SecondLid"),
        Lid("Lid3", {1.35f, 0.615718f}, kUnder3, 1.26f, "FinalLid"),
        // Only the cup whose turn it is; its lid (child 1) rides on top of it.
        {.itemName = &Drink::DueGlass,
         .when = [] { return State().glassAll; },
         .arrow = {-2.775986f, 1.16585f},
         .carriedChildren = {{0, 49}, {1, 51}},
         .area = kOverBag,
         .order = kCupOrder,
         .droppedChildren = {{0, kDrinkOrder}, {1, kBaggedLidOrder}},
         .snap = {-2.70796f, 1.046157f, 0},
         .step = "GlassAgain",
         .returnedChildren = {{0, kDrinkOrder}, {1, kLidOrder}}},
    };
    for (DragRow& r : CheckoutRows<Drink::kService>()) rows.push_back(std::move(r));
    return rows;
  }();
  return kRows;
}

}  // namespace game
