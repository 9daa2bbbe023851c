#pragma once
// The rows of the order bubble: per row n, the picture "Order"n and its pill "Shape"n (sprites,
// shown once the order is known), the dealt picture "Orders"n and pill "Shapes"n (faded in
// through their materials), and the tick "Tick"n (material). The delivery bubble has six rows;
// the drinks bubble uses the first three and has no "Shape"n.
#include <array>
#include <cstddef>
#include <string_view>

namespace game {

struct OrderRow {
  std::string_view order, shape, orders, shapes, tick;
};

inline constexpr std::array<OrderRow, 6> kOrderRows{{
    {"Order1", "Shape1", "Orders1", "Shapes1", "Tick1"},
    {"Order2", "Shape2", "Orders2", "Shapes2", "Tick2"},
    {"Order3", "Shape3", "Orders3", "Shapes3", "Tick3"},
    {"Order4", "Shape4", "Orders4", "Shapes4", "Tick4"},
    {"Order5", "Shape5", "Orders5", "Shapes5", "Tick5"},
    {"Order6", "Shape6", "Orders6", "Shapes6", "Tick6"},
}};

// The object names of the first `Rows` rows, for a controller's list of needed objects.
template <std::size_t Rows, bool WithShapes>
constexpr auto OrderRowNames() {
  constexpr std::size_t perRow = WithShapes ? 5 : 4;
  std::array<std::string_view, Rows * perRow> names{};
  std::size_t i = 0;
  for (std::size_t n = 0; n < Rows; ++n) {
    const OrderRow& r = kOrderRows[n];
    names[i++] = r.order;
    if constexpr (WithShapes) names[i++] = r.shape;
    names[i++] = r.orders;
    names[i++] = r.shapes;
    names[i++] = r.tick;
  }
  return names;
}

}  // namespace game
