#pragma once
// The delivery scene's script as a step table: the two visits' set-up, the caption and the end of
// the deal, the way out, and the packing. A step's rows run in the order given; moves and scales
// are local and, but for the Next button's, linear; a tween's last argument is the step its end
// calls on "DeliveryFood". "Resume" (Init on the second visit), "Begin" and "NewOrder" (the rest of
// Begin on a first visit) are groups that DeliveryFood runs itself; "ShowOrder" and "HideOrder"
// the order bubble's rows that other steps include.
#include <array>
#include <string_view>

#include "core/game_manager.hpp"
#include "core/scenes.hpp"
#include "core/step_rows.hpp"
#include "customer/joined.hpp"
#include "customer/order_rows.hpp"

namespace game::delivery {

using GM = GameManager;
using steps::Act, steps::Angle, steps::Arrow, steps::Call, steps::ChangeSprite, steps::Clr,
    steps::Custom, steps::Do, steps::Fade, steps::FadeIn, steps::Group, steps::Load,
    steps::Material, steps::Moves, steps::Place, steps::Reparent, steps::Scales, steps::Set;

// The scene's own actions.
enum class Own {
  OrderedBurgers,  // "Burger1", and "Burger2" for two, shown by the order's Randm
  BurgerRow,       // the order's row 2 shows its burgers: sprite "Burger" followed by Randm
  Wobble,          // the attention wobble on the object
  NextGoesBack,    // "NextBtn"'s release now leaves for the level selection
  Unlock,          // the drinks board opens for good
  OfferDueObject,  // the loose object whose turn it is
  HideBagContents,
};

inline constexpr Ease kLinear = Ease::linear, kElastic = Ease::easeOutElastic;
inline constexpr int kLevelsScene = SceneIndex("levels"), kKitchenScene = SceneIndex("kitchen");
inline constexpr float kFadeTime = 0.6f;
// The second-visit pose: the car waits at the window, its wheels where the drive-in left them.
inline constexpr float kParkedX = 0.9408963f, kParkedY = -0.514661f, kParkedWheelAngle = 28.94f;
// Where a dropped item sinks to, behind the bag's front (in the controller's space).
inline constexpr float kInBagX = -0.8224507f, kInBagY = -0.6435376f;
// Where the emptied plate and pan go back to wait, past the sides of the widest window.
inline constexpr float kPlateAwayX = 8.7f, kPanAwayX = -8.0f;

inline constexpr steps::Row kSceneRows[] = {
    // The second visit: the order as the deal left it, the car parked, the bag on its way in.
    Act("Resume", Do::Disable, "Enter"),
    Custom("Resume", Own::OrderedBurgers),
    Act("Resume", Do::Disable, "Door2"),
    Act("Resume", Do::Disable, "Box"),
    Act("Resume", Do::Disable, "AtmCard"),
    Clr("Resume", "Text1", 0),
    Material("Resume", "OrderText", 0),
    Group("Resume", "ShowOrder"),
    Material("Resume", "Tick1", 0),
    Material("Resume", "Tick2", 0),
    Material("Resume", "Tick3", 0),
    Material("Resume", "Tick4", 0),
    Material("Resume", "Tick5", 0),
    Material("Resume", "Tick6", 0),
    Place("Resume", "Car", kParkedX, kParkedY),
    Angle("Resume", "Tyre1", kParkedWheelAngle),
    Angle("Resume", "Tyre2", kParkedWheelAngle),
    Custom("Resume", Own::BurgerRow),
    Place("Resume", "Mover", 0, 0),
    Call("Resume", "BagM"),

    Act("Begin", Do::Disable, "Enter"),

    // The first visit: a new order; the car then drives up.
    Act("NewOrder", Do::Disable, "Door2"),
    Act("NewOrder", Do::Disable, "Box"),
    Clr("NewOrder", "Text1", 1),
    Material("NewOrder", "OrderText", 0),
    Group("NewOrder", "HideOrder"),
    Material("NewOrder", "Tick1", 0),
    Material("NewOrder", "Tick2", 0),
    Material("NewOrder", "Tick3", 0),
    Material("NewOrder", "Tick4", 0),
    Material("NewOrder", "Tick5", 0),
    Material("NewOrder", "Tick6", 0),

    // The caption wobbles and fades out; then the deal (DeliveryFood's hooks) shows the rows.
    Fade("OrderText", "OrderText", 1, kFadeTime, 0, "ButtonEffect"),
    Custom("ButtonEffect", Own::Wobble, "OrderText"),
    Fade("ButtonEffect", "OrderText", 0, kFadeTime, 1, "DealShow"),

    // The dealt rows give way to the rows' own pictures, with row 2 showing the order's burgers.
    Group("DealRev", "ShowOrder"),
    Custom("DealRev", Own::BurgerRow),
    Moves("DealRev", "Mover", 0, 0, 0.5f, 0.1f, kLinear, "NextBtn"),

    Moves("NextBtn", "NextBtn", 3.322682f, -1.924677f, 1, 0.5f, kElastic),
    Set("NextScene", &GM::Resumes),
    Load("NextScene", kKitchenScene),
    Custom("NextBtnM", Own::NextGoesBack, "NextBtn"),
    Moves("NextBtnM", "NextBtn", 1.359338f, -2.102321f, 1, 0, kElastic),
    // Completing an order unlocks the drinks board for good.
    Custom("Next2Scene", Own::Unlock),
    Load("Next2Scene", kLevelsScene),

    // The plate brings the five loose objects; they stay on the counter when it leaves.
    Moves("PlateM", "BigPlate", 2.286397f, -1.955833f, 1, 0, kLinear, "ObjectsD"),
    Reparent("ObjectsD", "Obj1", "DeliveryFood"),
    Reparent("ObjectsD", "Obj2", "DeliveryFood"),
    Reparent("ObjectsD", "Obj3", "DeliveryFood"),
    Reparent("ObjectsD", "Obj4", "DeliveryFood"),
    Reparent("ObjectsD", "Obj5", "DeliveryFood"),
    Custom("ObjectsD", Own::OfferDueObject),
    Custom("SecondObjD", Own::OfferDueObject),
    Custom("ThirdObjD", Own::OfferDueObject),
    Custom("FourObjD", Own::OfferDueObject),
    FadeIn("SecondTikClr", "Tick4", kFadeTime, 0, "ThirdObjD"),
    FadeIn("FiveTikClr", "Tick6", kFadeTime, 0, "BurgersD"),

    // The burgers; Tick watches their flags and scrolls to their row.
    Moves("Burger1M", "Burger1", kInBagX, kInBagY, 0.5f, 0, kLinear, "Burger1Set"),
    Moves("Burger2M", "Burger2", kInBagX, kInBagY, 0.5f, 0, kLinear, "Burger2Set"),
    Set("Burger1Set", &GM::DlvryBurger1),
    Set("Burger2Set", &GM::DlvryBurger2),
    FadeIn("BurgerTick", "Tick2", kFadeTime, 0, "AllObjsBagChild"),

    // Everything packed so far goes with the bag ("Burger2" too, unseen, when there was one
    // burger); the plate leaves, the pan and the box come in.
    Reparent("AllObjsBagChild", "Obj1", "Bag"),
    Reparent("AllObjsBagChild", "Obj2", "Bag"),
    Reparent("AllObjsBagChild", "Obj3", "Bag"),
    Reparent("AllObjsBagChild", "Obj4", "Bag"),
    Reparent("AllObjsBagChild", "Obj5", "Bag"),
    Reparent("AllObjsBagChild", "Burger1", "Bag"),
    Reparent("AllObjsBagChild", "Burger2", "Bag"),
    Moves("AllObjsBagChild", "BigPlate", kPlateAwayX, -1.96f, 0.5f, 0, kLinear),
    Moves("AllObjsBagChild", "Pan", -1.74f, -1.96f, 0.5f, 0, kLinear),
    Moves("AllObjsBagChild", "Box", 2.609762f, -1.449868f, 0.5f, 0, kLinear, "PizzaD"),

    // The pizza goes into its box, which the player closes with a tap.
    Reparent("PizzaD", "Pizzas", "DeliveryFood"),
    Act("PizzaD", Do::Release, "Pizzas"),
    Moves("PizzasSet", "Pan", kPanAwayX, -1.96f, 0.5f, 0, kLinear),
    ChangeSprite("PizzasSet", "Pizzas", "pizza-box"),
    Arrow("PizzasSet", 2.068889f, -0.6779166f),
    Act("PizzasSet", Do::Enable, "Box"),
    Act("BoxClose", Do::HideArrow),
    Act("BoxClose", Do::Disable, "Box"),
    Act("BoxClose", Do::DisableCollider, "Box"),
    Clr("BoxClose", "Pizzas", 0),
    ChangeSprite("BoxClose", "Box", "pizza-box-2"),
    Moves("BoxClose", "Mover", 0, 1.17f, 0.5f, 0, kLinear, "LaskTick"),
    FadeIn("LaskTick", "Tick5", kFadeTime, 0, "DoorAl"),

    // Once the hatch is open the box goes first, then the bag.
    Act("PizzasBoxD", Do::Release, "Box"),
    Act("PizzasBoxD", Do::EnableCollider, "Box"),
    Scales("BoxBM", "Box", 0.14f, 0.14f, 0.5f, 0, kLinear, "BoxClr"),
    Clr("BoxClr", "Box", 0),
    Custom("BoxClr", Own::HideBagContents, "Bag"),
    Act("BoxClr", Do::Release, "Bag"),
};

// "ShowOrder": for every row of the bubble, its picture and pill shown and the dealt ones hidden;
// "NewOrder" hides all four.
constexpr auto OrderRows() {
  std::array<steps::Row, 4 * kOrderRows.size() * 2> rows{};
  std::size_t i = 0;
  for (const OrderRow& r : kOrderRows) {
    rows[i++] = Clr("ShowOrder", r.order, 1);
    rows[i++] = Clr("ShowOrder", r.shape, 1);
    rows[i++] = Material("ShowOrder", r.shapes, 0);
    rows[i++] = Material("ShowOrder", r.orders, 0);
  }
  for (const OrderRow& r : kOrderRows) {
    rows[i++] = Clr("HideOrder", r.order, 0);
    rows[i++] = Clr("HideOrder", r.shape, 0);
    rows[i++] = Material("HideOrder", r.shapes, 0);
    rows[i++] = Material("HideOrder", r.orders, 0);
  }
  return rows;
}

inline constexpr auto kRows = Joined(std::to_array(kSceneRows), OrderRows());

}  // namespace game::delivery
