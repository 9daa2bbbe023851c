#include "delivery/delivery_food.hpp"

#include <iterator>
#include <string>

#include "core/game_manager.hpp"
#include "customer/scene_parts.hpp"
#include "interaction/button_effect.hpp"
#include "interaction/hint_arrow.hpp"
#include "interaction/tap_button.hpp"
#include "platform/object.hpp"
#include "platform/store.hpp"
#include "platform/world.hpp"

namespace game {

namespace {

constexpr Ease kLinear = Ease::linear, kElastic = Ease::easeOutElastic;
constexpr int kKitchenScene = 3, kLevelsScene = 1;

// Rows 4 to 6 come into view as the list moves up by these, one scroll before each row.
constexpr float kDealScroll[] = {0.39f, 0.76f, 1.15f};
constexpr int kFirstScrolledRow = 4;

// The second-visit pose: the car waits at the window, its wheels where the drive-in left them.
constexpr float kParkedX = 0.9408963f, kParkedY = -0.514661f, kParkedWheelAngle = 28.94f;

}  // namespace

std::span<const engine::Step<DeliveryFood>> DeliveryFood::Steps() {
  using S = engine::Step<DeliveryFood>;
  static constexpr auto kSteps = WithServiceSteps<DeliveryFood>(std::array{
      S{"OrderText", &DeliveryFood::OrderText},
      S{"ButtonEffect", &DeliveryFood::ButtonEffect},
      S{"DealShow", &DeliveryFood::DealShow},
      S{"AgainDealShow", &DeliveryFood::AgainDealShow},
      S{"FifthDealShow", &DeliveryFood::FifthDealShow},
      S{"DealALlShow", &DeliveryFood::DealALlShow},
      S{"DealRev", &DeliveryFood::DealRev},
      S{"NextBtn", &DeliveryFood::NextBtn},
      S{"NextScene", &DeliveryFood::NextScene},
      S{"NextBtnM", &DeliveryFood::NextBtnM},
      S{"Next2Scene", &DeliveryFood::Next2Scene},
      S{"PlateM", &DeliveryFood::PlateM},
      S{"ObjectsD", &DeliveryFood::ObjectsD},
      S{"ObjsM", &DeliveryFood::ObjsM},
      S{"AgainD", &DeliveryFood::AgainD},
      S{"SecondObjD", &DeliveryFood::SecondObjD},
      S{"ThirdObjD", &DeliveryFood::ThirdObjD},
      S{"FourObjD", &DeliveryFood::FourObjD},
      S{"SecondTikClr", &DeliveryFood::SecondTikClr},
      S{"FiveTikClr", &DeliveryFood::FiveTikClr},
      S{"BurgersD", &DeliveryFood::BurgersD},
      S{"Burger1M", &DeliveryFood::Burger1M},
      S{"Burger2M", &DeliveryFood::Burger2M},
      S{"Burger1Set", &DeliveryFood::Burger1Set},
      S{"Burger2Set", &DeliveryFood::Burger2Set},
      S{"BurgerTick", &DeliveryFood::BurgerTick},
      S{"AllObjsBagChild", &DeliveryFood::AllObjsBagChild},
      S{"PizzaD", &DeliveryFood::PizzaD},
      S{"PizzasSet", &DeliveryFood::PizzasSet},
      S{"BoxClose", &DeliveryFood::BoxClose},
      S{"LaskTick", &DeliveryFood::LaskTick},
      S{"PizzasBoxD", &DeliveryFood::PizzasBoxD},
      S{"BoxBM", &DeliveryFood::BoxBM},
      S{"BoxClr", &DeliveryFood::BoxClr},
  });
  return kSteps;
}

// ---- entering the scene ----

// The second visit: the order as the deal left it, the car parked, the bag on its way in.
void DeliveryFood::Init() {
  GameManager& gm = GameManager::Instance();
  if (!gm.Resumes) return;
  engine::World& w = world();
  gm.objs = 1;
  gm.DlvryBurger1 = gm.DlvryBurger2 = gm.DlvryBurgerAll = false;
  EnableButton(w, "Enter", false);
  if (gm.Randm == 1) {
    tweens.Clr("Burger1", 1);
    tweens.Clr("Burger2", 0);
  } else if (gm.Randm == 2) {
    tweens.Clr("Burger1", 1);
    tweens.Clr("Burger2", 1);
  }
  for (std::string_view button : {"Door2", "Box", "AtmCard"}) EnableButton(w, button, false);
  tweens.Clr("Text1", 0);
  SetMaterialAlpha(w, "OrderText", 0);
  ShowKnownOrder();
  for (const OrderRow& row : kOrderRows) SetMaterialAlpha(w, row.tick, 0);
  tweens.LocalPosition("Car", kParkedX, kParkedY);
  tweens.EulerAngleRotation("Tyre1", 0, 0, kParkedWheelAngle);
  tweens.EulerAngleRotation("Tyre2", 0, 0, kParkedWheelAngle);
  tweens.ChangeSprite("Order2", "Burger" + std::to_string(gm.Randm));
  tweens.LocalPosition("Mover", 0, 0);
  Call("BagM");
}

// The first visit: a new order and the customer's arrival.
void DeliveryFood::Begin() {
  engine::World& w = world();
  GameManager& gm = GameManager::Instance();
  EnableButton(w, "Enter", false);
  if (gm.Resumes) return;
  EnableButton(w, "Door2", false);
  EnableButton(w, "Box", false);
  gm.Randm = w.random.Range(1, 3);
  DealCounter = 1;
  tweens.Clr("Text1", 1);
  SetMaterialAlpha(w, "OrderText", 0);
  for (const OrderRow& row : kOrderRows) {
    tweens.Clr(row.order, 0);
    tweens.Clr(row.shape, 0);
    SetMaterialAlpha(w, row.shapes, 0);
    SetMaterialAlpha(w, row.orders, 0);
  }
  for (const OrderRow& row : kOrderRows) SetMaterialAlpha(w, row.tick, 0);
  WheelSpin();
  DriveIn();
}

// Once per second visit, when every burger of the order is in the bag: scroll to their row.
void DeliveryFood::Tick() {
  world().screen.landscapeLeft = true;
  GameManager& gm = GameManager::Instance();
  if (gm.DlvryBurgerAll) return;
  bool allIn =
      (gm.Randm == 1 && gm.DlvryBurger1) || (gm.Randm == 2 && gm.DlvryBurger1 && gm.DlvryBurger2);
  if (!allIn) return;
  tweens.Moves("Mover", 0, 0, 0.5f, 0, kLinear, "BurgerTick", &gameObject());
  gm.DlvryBurgerAll = true;
}

void DeliveryFood::downArrow(float pX, float pY) {
  game::downArrow(world(), pX, pY);
}

// ---- the caption and the deal ----

void DeliveryFood::FadeIn(std::string_view name, std::string_view next) {
  Fade(world(), name, 1, 0, next, &gameObject());
}

void DeliveryFood::FadeInRow(int n, std::string_view next) {
  const OrderRow& row = kOrderRows[static_cast<std::size_t>(n - 1)];
  FadeIn(row.orders, "");
  FadeIn(row.shapes, next);
}

// The dealt rows give way to the rows' own pictures, with row 2 showing the order's burgers.
void DeliveryFood::ShowKnownOrder() {
  engine::World& w = world();
  for (const OrderRow& row : kOrderRows) {
    tweens.Clr(row.order, 1);
    tweens.Clr(row.shape, 1);
    SetMaterialAlpha(w, row.shapes, 0);
    SetMaterialAlpha(w, row.orders, 0);
  }
}

void DeliveryFood::OrderText() {
  FadeIn("OrderText", "ButtonEffect");
}

void DeliveryFood::ButtonEffect() {
  if (engine::GameObject* caption = world().Find("OrderText")) caption->Add<game::ButtonEffect>();
  Fade(world(), "OrderText", 0, 1, "DealShow", &gameObject());
}

void DeliveryFood::DealShow() {
  FadeInRow(DealCounter, "AgainDealShow");
}
void DeliveryFood::FifthDealShow() {
  FadeInRow(DealCounter, "AgainDealShow");
}
void DeliveryFood::DealALlShow() {
  FadeInRow(DealCounter, "DealRev");
}

void DeliveryFood::AgainDealShow() {
  const int k = ++DealCounter;
  if (k < kFirstScrolledRow) {
    FadeInRow(k, "AgainDealShow");
  } else if (k < kFirstScrolledRow + static_cast<int>(std::size(kDealScroll))) {
    tweens.Moves("Mover", 0, kDealScroll[k - kFirstScrolledRow], 0.5f, 0, kLinear, "FifthDealShow",
                 &gameObject());
  } else {
    EndDeal();
  }
}

void DeliveryFood::DealRev() {
  EndDeal();
}

void DeliveryFood::EndDeal() {
  ShowKnownOrder();
  tweens.ChangeSprite("Order2", "Burger" + std::to_string(GameManager::Instance().Randm));
  tweens.Moves("Mover", 0, 0, 0.5f, 0.1f, kLinear, "NextBtn", &gameObject());
}

// ---- leaving the scene ----

void DeliveryFood::NextBtn() {
  tweens.Moves("NextBtn", 3.322682f, -1.924677f, 1, 0.5f, kElastic, "", &gameObject());
}

void DeliveryFood::NextScene() {
  GameManager::Instance().Resumes = true;
  world().LoadScene(kKitchenScene);
}

void DeliveryFood::NextBtnM() {
  if (engine::GameObject* next = world().Find("NextBtn"))
    if (auto* button = next->Get<TapButton>()) button->TouchUp = "Next2Scene";
  tweens.Moves("NextBtn", 1.359338f, -2.102321f, 1, 0, kElastic, "", &gameObject());
}

// Completing an order unlocks the drinks board for good.
void DeliveryFood::Next2Scene() {
  if (world().store) world().store->SetInt("lock", 1);
  world().LoadScene(kLevelsScene);
}

}  // namespace game
