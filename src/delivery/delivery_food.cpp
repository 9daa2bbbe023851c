/*
 * Plays the delivery scene as named groups of rows from delivery::kRows, with C++ written out
 * where a step must count or read the order. Run hands a group to steps::Run, which calls back
 * into SceneAction for Custom rows, and tween completions come back by name through the table in
 * Steps. GameManager holds the state that outlives the scene: Resumes picks the visit's path in
 * Init and Begin, and Randm with the burger flags tells Tick when the burgers are packed. On a
 * first visit the car's arrival leads to OrderText, and the deal advances DealCounter row by row
 * until DealRev.
 */
#include "delivery/delivery_food.hpp"

#include <algorithm>
#include <iterator>
#include <string>

#include "core/game_manager.hpp"
#include "delivery/delivery_rows.hpp"
#include "interaction/button_effect.hpp"
#include "interaction/hint_arrow.hpp"
#include "interaction/tap_button.hpp"
#include "platform/object.hpp"
#include "platform/sprite.hpp"
#include "platform/store.hpp"
#include "platform/world.hpp"

namespace game {

using delivery::Own;

namespace {

// Rows 4 to 6 come into view as the list moves up by these, one scroll before each row.
constexpr float kDealScroll[] = {0.39f, 0.76f, 1.15f};
// Rows 1 to 3 need no scroll; row k from here on uses kDealScroll[k - 4], so the length of that
// table also fixes the last row dealt, 4 + 3 - 1 = 6.
constexpr int kFirstScrolledRow = 4;
// BoxClr hides the bag's own child and the seven items packed into it.
constexpr int kBagContents = 8;

}  // namespace

std::span<const engine::Step<DeliveryFood>> DeliveryFood::Steps() {
  using S = engine::Step<DeliveryFood>;
  // Static storage is required: the returned span only points at this array.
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
void DeliveryFood::CheckNames(engine::SceneChecks& checks) const {
  // The listed groups are the ones this class starts itself through Run, so they are given to the
  // check as known entry points.
  steps::CheckRows(checks, delivery::kRows, {"Resume", "Begin", "NewOrder", "DealRev"});
  CheckServiceRows(checks);
  CheckDragRows(checks, DragDlevry::Rows(), DragDlevry::kStyle);
}

// Does nothing on a first visit. On a return, objs = 1 makes DueObject name "Obj1", and the burger
// flags are cleared because a DlvryBurgerAll still true would make Tick return early.
void DeliveryFood::Init() {
  GameManager& gm = GameManager::Instance();
  if (!gm.Resumes) return;
  gm.objs = 1;
  gm.DlvryBurger1 = gm.DlvryBurger2 = gm.DlvryBurgerAll = false;
  Run("Resume");
}

// The first visit: a new order and the customer's arrival.
void DeliveryFood::Begin() {
  GameManager& gm = GameManager::Instance();
  Run("Begin");
  // The "Begin" rows have run on both visits by now; a return stops here and keeps the Randm drawn
  // earlier, so the player packs the order that was dealt.
  if (gm.Resumes) return;
  // Drawn before the "NewOrder" rows run, since SceneAction reads Randm to pick the burgers.
  gm.Randm = world().random.Range(1, 3);
  DealCounter = 1;
  Run("NewOrder");
  WheelSpin();
  DriveIn();
}

// Once per second visit, when every burger of the order is in the bag: scroll to their row.
void DeliveryFood::Tick() {
  world().screen.landscapeLeft = true;
  GameManager& gm = GameManager::Instance();
  if (gm.DlvryBurgerAll) return;
  // With Randm 2, DlvryBurger1 alone is not enough; both flags must be set.
  bool allIn =
      (gm.Randm == 1 && gm.DlvryBurger1) || (gm.Randm == 2 && gm.DlvryBurger1 && gm.DlvryBurger2);
  if (!allIn) return;
  tweens.Moves("Mover", 0, 0, 0.5f, 0, delivery::kLinear, "BurgerTick", &gameObject());
  // Set in the same tick that starts the move, so later ticks do not start it again during its 0.5
  // s.
  gm.DlvryBurgerAll = true;
}

void DeliveryFood::downArrow(float pX, float pY) {
  // The game:: qualifier is needed, as the member of the same name hides the free function.
  game::downArrow(world(), pX, pY);
}

// Searches the delivery table only; the shared customer steps go through CustomerService's own Run
// and its own rows.
void DeliveryFood::Run(std::string_view step) {
  steps::Run(delivery::kRows, step, *this, tweens,
             steps::Hooks([this](const steps::Row& r) { SceneAction(r); }, kService.makeDraggable));
}

void DeliveryFood::SceneAction(const steps::Row& r) {
  GameManager& gm = GameManager::Instance();
  engine::World& w = world();
  switch (r.As<Own>()) {
    case Own::OrderedBurgers:
      // A Randm other than 1 or 2 leaves both burgers as they are.
      if (gm.Randm == 1) {
        tweens.Clr("Burger1", 1);
        tweens.Clr("Burger2", 0);
      } else if (gm.Randm == 2) {
        tweens.Clr("Burger1", 1);
        tweens.Clr("Burger2", 1);
      }
      break;
    case Own::BurgerRow:
      tweens.ChangeSprite("Order2", "Burger" + std::to_string(gm.Randm));
      break;
    case Own::Wobble:
      // Qualified because the step method ButtonEffect hides the component type inside this class.
      if (engine::GameObject* o = w.Find(r.object)) o->Add<game::ButtonEffect>();
      break;
    case Own::NextGoesBack:
      // Changes the step name the button sends, so the same button leads to Next2Scene on this
      // visit.
      if (engine::GameObject* next = w.Find(r.object))
        if (auto* button = next->Get<TapButton>()) button->TouchUp = "Next2Scene";
      break;
    case Own::Unlock:
      if (w.store) w.store->SetInt("lock", 1);
      break;
    case Own::OfferDueObject:
      Offer(DueObject());
      break;
    case Own::HideBagContents:
      // However few children the bag has, only those are touched.
      if (engine::GameObject* bag = w.Find(r.object)) {
        const int hidden = std::min(kBagContents, bag->childCount());
        // Goes by child order, so the bag's own child and the packed items must be its first eight
        // children; they turn transparent but stay active.
        for (int i = 0; i < hidden; ++i)
          if (auto* s = bag->Child(i)->Get<engine::SpriteRenderer>()) s->color = {1, 1, 1, 0};
      }
      break;
  }
}

// ---- the deal ----

void DeliveryFood::FadeInRow(int n, std::string_view next) {
  // Rows are numbered from 1, so n must lie between 1 and 6; 0 would wrap to a huge index.
  const OrderRow& row = kOrderRows[static_cast<std::size_t>(n - 1)];
  // Only the second fade carries `next`; giving it to both would run the following step twice and
  // skip a row of the deal.
  steps::Apply(steps::Fade("", row.orders, 1, delivery::kFadeTime), *this, tweens);
  steps::Apply(steps::Fade("", row.shapes, 1, delivery::kFadeTime, 0, next), *this, tweens);
}

// Each finished row comes back here. The counter goes from 1 to 2 and 3, which fade in directly;
// 4, 5 and 6 first scroll to 0.39, 0.76 and 1.15, and FifthDealShow then fades in the row
// DealCounter still names. At 7 the deal ends.
void DeliveryFood::AgainDealShow() {
  const int k = ++DealCounter;
  if (k < kFirstScrolledRow) {
    FadeInRow(k, "AgainDealShow");
  } else if (k < kFirstScrolledRow + static_cast<int>(std::size(kDealScroll))) {
    tweens.Moves("Mover", 0, kDealScroll[k - kFirstScrolledRow], 0.5f, 0, delivery::kLinear,
                 "FifthDealShow", &gameObject());
  } else {
    Run("DealRev");  // at once, within this step
  }
}

}  // namespace game
