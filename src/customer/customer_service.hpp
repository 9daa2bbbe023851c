#pragma once
// The customer's visit, written once for every scene that serves one (the delivery truck, the
// drinks stand): the car drives up with its wheels turning and stops; at the end the bag slides
// onto the counter, the hatch opens, the bag is handed over, the card goes into the machine, is
// swiped, the key prints the receipt, receipt and card go back to the customer and the car
// drives off. What differs between the scenes is one `ServiceVariant` constant; the steps are the
// rows of service_rows.hpp, built for that constant.
//
// A controller carries the steps by deriving from CustomerService next to its Script base, and
// lists them in its step table, so completions, buttons and drops reach them by name:
//
//   class Drink : public engine::Script<Drink>, public CustomerService {
//    public:
//     static constexpr ServiceVariant kService{
//         .bagX = -2.76f, .afterBag = "GlassesD", .afterDoor = "dragBag", .bagLeaves = true,
//         .firstCard = &GameManager::AtmDring1, .secondCard = &GameManager::AtmDring2,
//         .makeDraggable = &MakeDraggable<DragDrink>, .orderRows = 3, .rowsHaveShapes = false,
//         .afterCar = "BtnsMF", .bagArrow = {...}, ..., .praiseCardIn = false};
//     static std::span<const engine::Step<Drink>> Steps() {
//       static constexpr auto kSteps = WithServiceSteps<Drink>(std::array{
//           engine::Step<Drink>{"Glass1D", &Drink::Glass1D}, ...});
//       return kSteps;
//     }
//     static constexpr auto kNeeds = Joined(kSceneObjects, kServiceObjects,
//                                           OrderRowNames<3, false>(), ...);
//     Tweens tweens{*this};
//     Drink() : CustomerService(*this, tweens, kService, customer::kServiceRows<kService>) {}
//     void OrderText();  // the scene's own: TyreStop runs it by name
//   };
//
// The controller
//  - starts the arrival with WheelSpin() and DriveIn() (their end runs TyreStop, then the
//    controller's own step "OrderText");
//  - runs BagM when its packing is due, and DoorAl once everything is packed;
//  - has the steps the variant names (afterBag, afterDoor, afterCar) and an object "Arrow";
//  - lists kServiceObjects and its order rows (order_rows.hpp) among the objects it needs;
//  - gives its drag behaviour the checkout rows: CheckoutRows<Drink::kService>() from
//    checkout_drops.hpp, after its own rows.
// The scene binds "Door2" to DoorOpen, "AtmCard" to CardSwipe and "Enter" to EnterBtn (release
// messages to the controller's object) and disables those buttons at its start. An audio source
// on "Car", if the scene gives it one, is the engine: it runs while the wheels turn.
#include <array>
#include <span>
#include <string_view>

#include "core/step_rows.hpp"
#include "core/tweens.hpp"
#include "customer/joined.hpp"
#include "customer/service_rows.hpp"
#include "customer/service_variant.hpp"
#include "platform/behaviour.hpp"

namespace game {

class CustomerService {
 public:
  static constexpr std::array<std::string_view, 11> kServiceObjects{
      "Car",     "Tyre1", "Tyre2", "Bag",  "Door2", "AtmMachine",
      "AtmCard", "Text1", "Enter", "List", "Arrow"};

  // `controller` and `tweens` are the deriving controller and its facade; both are only kept,
  // so they may still be under construction. `rows` is customer::kServiceRows<variant>.
  CustomerService(engine::Behaviour& controller, Tweens& tweens, const ServiceVariant& variant,
                  std::span<const steps::Row> rows)
      : controller_(controller), tweens_(tweens), variant_(variant), rows_(rows) {}
  // For the controller's CheckNames: the service rows name only its steps and the scene's objects.
  void CheckServiceRows(engine::SceneChecks& checks) const {
    steps::CheckRows(checks, rows_, {"WheelSpin", "DriveIn", "SlipShow", "EngineOff"});
  }

  // Arrival.
  void TyreStop() { Run("TyreStop"); }
  void KfsEffect() {}  // nothing to do; a scene may bind it

  // Checkout, in play order. BagBM, AtmCardAl, SlipBM and CardBM are the drops' steps.
  void BagM() { Run("BagM"); }
  void DoorAl() { Run("DoorAl"); }
  void DoorOpen() { Run("DoorOpen"); }
  void BagBM() { Run("BagBM"); }
  void BagClr() { Run("BagClr"); }
  void AtmCardDrag() { Run("AtmCardDrag"); }
  void AtmCardAl() { Run("AtmCardAl"); }
  void CardSwipe() { Run("CardSwipe"); }
  void Text() { Run("Text"); }
  void EnterBtn() { Run("EnterBtn"); }
  void SlipDrag() { Run("SlipDrag"); }
  void SlipBM() { Run("SlipBM"); }
  void AtmAgainD() { Run("AtmAgainD"); }
  void CardBM() { Run("CardBM"); }
  void AtmMachinBM() { Run("AtmMachinBM"); }
  void CarBM() { Run("CarBM"); }
  void Kfs2Effect() {}  // nothing to do; a scene may bind it

  // The steps above as rows of T's step table.
  template <class T>
  static constexpr auto StepsOf() {
    using S = engine::Step<T>;
    return std::array{
        S{"TyreStop", &T::TyreStop},
        S{"KfsEffect", &T::KfsEffect},
        S{"BagM", &T::BagM},
        S{"DoorAl", &T::DoorAl},
        S{"DoorOpen", &T::DoorOpen},
        S{"BagBM", &T::BagBM},
        S{"BagClr", &T::BagClr},
        S{"AtmCardDrag", &T::AtmCardDrag},
        S{"AtmCardAl", &T::AtmCardAl},
        S{"CardSwipe", &T::CardSwipe},
        S{"Text", &T::Text},
        S{"EnterBtn", &T::EnterBtn},
        S{"SlipDrag", &T::SlipDrag},
        S{"SlipBM", &T::SlipBM},
        S{"AtmAgainD", &T::AtmAgainD},
        S{"CardBM", &T::CardBM},
        S{"AtmMachinBM", &T::AtmMachinBM},
        S{"CarBM", &T::CarBM},
        S{"Kfs2Effect", &T::Kfs2Effect},
    };
  }

 protected:
  // Both wheels turn, one turn every 1.44 s, until TyreStop stops every tween on them.
  void WheelSpin() { Run("WheelSpin"); }
  // The car drives to its stop at the serving window in 3 s; then TyreStop.
  void DriveIn() { Run("DriveIn"); }
  // Makes the named item the one to use now: the wobble and the scene's drag behaviour.
  void Offer(std::string_view name);

 private:
  // Runs the service table's rows of `step`, in order.
  void Run(std::string_view step);
  void Engine(bool running);

  engine::Behaviour& controller_;
  Tweens& tweens_;
  const ServiceVariant& variant_;
  std::span<const steps::Row> rows_;
};

// A controller's own steps followed by the customer-service steps.
template <class T, std::size_t N>
constexpr auto WithServiceSteps(const std::array<engine::Step<T>, N>& own) {
  return Joined(own, CustomerService::StepsOf<T>());
}

}  // namespace game
