// DeliveryFood's packing steps that count: the five loose objects are offered one at a time and
// each packed one ticks its row of the order bubble (objects 1, 2, 3 and 5 tick rows 1, 4, 3 and
// 6; object 4 is a free extra); the order's burgers are offered together. The rest of the packing
// is rows of delivery_rows.hpp.
#include <string>

#include "core/game_manager.hpp"
#include "delivery/delivery_food.hpp"
#include "delivery/delivery_rows.hpp"
#include "platform/world.hpp"

namespace game {

using namespace delivery;

std::string DeliveryFood::DueObject() {
  return "Obj" + std::to_string(GameManager::Instance().objs);
}

void DeliveryFood::ObjsM() {
  tweens.Moves(DueObject(), kInBagX, kInBagY, 0.5f, 0, kLinear, "AgainD", &gameObject());
}

void DeliveryFood::AgainD() {
  auto apply = [this](const steps::Row& row) { steps::Apply(row, *this, tweens); };
  switch (++GameManager::Instance().objs) {
    case 2:
      apply(FadeIn("AgainD", "Tick1", kFadeTime, 0, "SecondObjD"));
      break;
    case 3:
      apply(Moves("AgainD", "Mover", 0, 0.42f, 0.5f, 0, kLinear, "SecondTikClr"));
      break;
    case 4:
      apply(FadeIn("AgainD", "Tick3", kFadeTime, 0, "ThirdObjD"));
      break;
    case 5:
      Offer(DueObject());
      break;
    default:
      apply(Moves("AgainD", "Mover", 0, 1.14f, 0.5f, 0, kLinear, "FiveTikClr"));
      break;
  }
}

// One burger or two, by the order.
void DeliveryFood::BurgersD() {
  const int burgers = GameManager::Instance().Randm;
  if (burgers != 1 && burgers != 2) return;
  for (int n = 1; n <= burgers; ++n) {
    std::string burger = "Burger" + std::to_string(n);
    if (engine::GameObject* o = world().Find(burger)) o->SetParentKeepWorld(&gameObject());
    Offer(burger);
  }
}

}  // namespace game
