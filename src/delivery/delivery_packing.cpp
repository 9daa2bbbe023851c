// DeliveryFood's packing: the plate brings five loose objects, offered one at a time; then the
// order's burgers; then the pizza goes into its box, which is closed, and once the hatch is open
// the box and the bag are handed over. Each part packed ticks its row of the order bubble:
// objects 1, 2, 3 and 5 tick rows 1, 4, 3 and 6 (object 4 is a free extra), the burgers row 2,
// the closed box row 5.
#include <algorithm>
#include <string>

#include "core/game_manager.hpp"
#include "customer/scene_parts.hpp"
#include "delivery/delivery_food.hpp"
#include "interaction/hint_arrow.hpp"
#include "platform/log.hpp"
#include "platform/object.hpp"
#include "platform/sprite.hpp"
#include "platform/world.hpp"

namespace game {

namespace {

constexpr Ease kLinear = Ease::linear;
constexpr const char* kLooseObjects[] = {"Obj1", "Obj2", "Obj3", "Obj4", "Obj5"};
// Where a dropped item sinks to, behind the bag's front (in the controller's space).
constexpr float kInBagX = -0.8224507f, kInBagY = -0.6435376f;
// Where the emptied plate and pan go back to wait, past the sides of the widest window.
constexpr float kPlateAwayX = 8.7f, kPanAwayX = -8.0f;
// BoxClr hides the bag's own child and the seven items packed into it.
constexpr int kBagContents = 8;

// Keeps the object where it is on screen while it changes parent.
void Reparent(engine::World& world, std::string_view name, engine::GameObject& parent) {
  engine::GameObject* o = world.Find(name);
  if (!o) {
    engine::Warn("no active \"" + std::string(name) + "\" to move under \"" + parent.name() + "\"");
    return;
  }
  o->SetParentKeepWorld(&parent);
}

}  // namespace

std::string DeliveryFood::DueObject() {
  return "Obj" + std::to_string(GameManager::Instance().objs);
}

// ---- the loose objects ----

void DeliveryFood::PlateM() {
  tweens.Moves("BigPlate", 2.286397f, -1.955833f, 1, 0, kLinear, "ObjectsD", &gameObject());
}

// The objects stay on the counter when the plate leaves.
void DeliveryFood::ObjectsD() {
  for (const char* obj : kLooseObjects) Reparent(world(), obj, gameObject());
  Offer(DueObject());
}

void DeliveryFood::ObjsM() {
  tweens.Moves(DueObject(), kInBagX, kInBagY, 0.5f, 0, kLinear, "AgainD", &gameObject());
}

void DeliveryFood::AgainD() {
  switch (++GameManager::Instance().objs) {
    case 2:
      FadeIn("Tick1", "SecondObjD");
      break;
    case 3:
      tweens.Moves("Mover", 0, 0.42f, 0.5f, 0, kLinear, "SecondTikClr", &gameObject());
      break;
    case 4:
      FadeIn("Tick3", "ThirdObjD");
      break;
    case 5:
      Offer(DueObject());
      break;
    default:
      tweens.Moves("Mover", 0, 1.14f, 0.5f, 0, kLinear, "FiveTikClr", &gameObject());
      break;
  }
}

void DeliveryFood::SecondObjD() {
  Offer(DueObject());
}
void DeliveryFood::ThirdObjD() {
  Offer(DueObject());
}
void DeliveryFood::FourObjD() {
  Offer(DueObject());
}
void DeliveryFood::SecondTikClr() {
  FadeIn("Tick4", "ThirdObjD");
}
void DeliveryFood::FiveTikClr() {
  FadeIn("Tick6", "BurgersD");
}

// ---- the burgers ----

void DeliveryFood::BurgersD() {
  const int burgers = GameManager::Instance().Randm;
  if (burgers != 1 && burgers != 2) return;
  for (int n = 1; n <= burgers; ++n) {
    std::string burger = "Burger" + std::to_string(n);
    Reparent(world(), burger, gameObject());
    Offer(burger);
  }
}

void DeliveryFood::Burger1M() {
  tweens.Moves("Burger1", kInBagX, kInBagY, 0.5f, 0, kLinear, "Burger1Set", &gameObject());
}

void DeliveryFood::Burger2M() {
  tweens.Moves("Burger2", kInBagX, kInBagY, 0.5f, 0, kLinear, "Burger2Set", &gameObject());
}

// Tick watches these: the burger row is ticked once every burger of the order is in.
void DeliveryFood::Burger1Set() {
  GameManager::Instance().DlvryBurger1 = true;
}
void DeliveryFood::Burger2Set() {
  GameManager::Instance().DlvryBurger2 = true;
}

void DeliveryFood::BurgerTick() {
  FadeIn("Tick2", "AllObjsBagChild");
}

// ---- the pizza ----

// Everything packed so far goes with the bag; "Burger2" too, unseen, when there was one burger.
void DeliveryFood::AllObjsBagChild() {
  engine::World& w = world();
  if (engine::GameObject* bag = w.Find("Bag")) {
    for (const char* obj : kLooseObjects) Reparent(w, obj, *bag);
    Reparent(w, "Burger1", *bag);
    Reparent(w, "Burger2", *bag);
  }
  tweens.Moves("BigPlate", kPlateAwayX, -1.96f, 0.5f, 0, kLinear, "", &gameObject());
  tweens.Moves("Pan", -1.74f, -1.96f, 0.5f, 0, kLinear, "", &gameObject());
  tweens.Moves("Box", 2.609762f, -1.449868f, 0.5f, 0, kLinear, "PizzaD", &gameObject());
}

void DeliveryFood::PizzaD() {
  Reparent(world(), "Pizzas", gameObject());
  Offer("Pizzas");
}

void DeliveryFood::PizzasSet() {
  tweens.Moves("Pan", kPanAwayX, -1.96f, 0.5f, 0, kLinear, "", &gameObject());
  tweens.ChangeSprite("Pizzas", "pizza-box");
  downArrow(2.068889f, -0.6779166f);
  EnableButton(world(), "Box", true);
}

void DeliveryFood::BoxClose() {
  engine::World& w = world();
  HideArrow(w);
  EnableButton(w, "Box", false);
  EnableCollider(w, "Box", false);
  tweens.Clr("Pizzas", 0);
  tweens.ChangeSprite("Box", "pizza-box-2");
  tweens.Moves("Mover", 0, 1.17f, 0.5f, 0, kLinear, "LaskTick", &gameObject());
}

void DeliveryFood::LaskTick() {
  FadeIn("Tick5", "DoorAl");
}

// ---- handing over ----

void DeliveryFood::PizzasBoxD() {
  Offer("Box");
  EnableCollider(world(), "Box", true);
}

void DeliveryFood::BoxBM() {
  tweens.Scales("Box", 0.14f, 0.14f, 0.5f, 0, kLinear, "BoxClr", &gameObject());
}

// The bag's contents disappear with the box; however few children the bag has, only those are
// touched.
void DeliveryFood::BoxClr() {
  tweens.Clr("Box", 0);
  if (engine::GameObject* bag = world().Find("Bag")) {
    const int hidden = std::min(kBagContents, bag->childCount());
    for (int i = 0; i < hidden; ++i)
      if (auto* s = bag->Child(i)->Get<engine::SpriteRenderer>()) s->color = {1, 1, 1, 0};
  }
  Offer("Bag");
}

}  // namespace game
