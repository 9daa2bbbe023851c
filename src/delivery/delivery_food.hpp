#pragma once
// The delivery scene, visited twice per order. First visit (Resumes false): a new order, the
// customer's car drives up, the caption wobbles and the order list is dealt out row by row; the
// next button goes to the kitchen. Second visit (Resumes true, after the kitchen and the oven):
// the order is back at once, the player packs the five loose objects, the burgers and the boxed
// pizza into the bag, hands box and bag over, the customer pays by card and drives off, and the
// next button goes back to the level selection with the drinks board unlocked.
//
// The customer's arrival and the checkout are the shared customer-service steps; this class
// adds the deal and the packing, as the rows of delivery_rows.hpp and, for the steps that count,
// written out (the deal here, the packing in delivery_packing.cpp).
#include <array>
#include <span>
#include <string>
#include <string_view>

#include "core/step_rows.hpp"
#include "core/tweens.hpp"
#include "customer/customer_service.hpp"
#include "customer/joined.hpp"
#include "customer/order_rows.hpp"
#include "customer/service_variant.hpp"
#include "delivery/drag_dlevry.hpp"
#include "interaction/praise.hpp"
#include "platform/behaviour.hpp"

namespace game {

class DeliveryFood : public engine::Script<DeliveryFood>, public CustomerService {
 public:
  static constexpr std::string_view kTypeName = "DeliveryFood";
  static constexpr ServiceVariant kService{
      .bagX = -0.9336682f,
      .afterBag = "PlateM",
      .afterDoor = "PizzasBoxD",  // the closed pizza box goes first, then the bag
      .bagLeaves = false,
      .firstCard = &GameManager::Atm1,
      .secondCard = &GameManager::Atm2,
      .makeDraggable = &MakeDraggable<DragDlevry>,
      .orderRows = 6,
      .rowsHaveShapes = true,
      .afterCar = "NextBtnM",
      .bagArrow = {0.9832726f, 0.7879196f},
      .cardInArrow = {-1.117319f, 1.47805f},
      .receiptArrow = {1.141603f, 0.8446987f},
      .cardBackArrow = {1.141603f, 0.8446987f},
      .praiseCardIn = true,
  };
  static constexpr std::array<std::string_view, 15> kSceneObjects{
      "DeliveryFood", "Mover", "OrderText", "NextBtn", "BigPlate", "Obj1",   "Obj2", "Obj3",
      "Obj4",         "Obj5",  "Burger1",   "Burger2", "Pan",      "Pizzas", "Box"};
  static constexpr auto kNeeds = Joined(kSceneObjects, OrderRowNames<6, true>(), kServiceObjects,
                                        std::to_array(kPraiseObjects));
  static std::span<const engine::Step<DeliveryFood>> Steps();

  Tweens tweens{*this};
  int DealCounter = 1;  // the row being dealt, 1 to 6; 7 once the deal is over

  DeliveryFood() : CustomerService(*this, tweens, kService, customer::kServiceRows<kService>) {}

  void CheckNames(engine::SceneChecks& checks) const override;
  void Init() override;
  void Begin() override;
  void Tick() override;

  // Called by the drops of DragDlevry.
  void ObjsM();
  void Burger1M() { Run("Burger1M"); }
  void Burger2M() { Run("Burger2M"); }
  void PizzasSet() { Run("PizzasSet"); }
  void BoxBM() { Run("BoxBM"); }
  void downArrow(float pX, float pY);

  // The loose object whose turn it is: "Obj" followed by the game state's objs.
  static std::string DueObject();

 private:
  // Each step runs its rows of the step table; the deal's steps count rows, and are written out.
  void OrderText() { Run("OrderText"); }
  void ButtonEffect() { Run("ButtonEffect"); }
  void DealShow() { FadeInRow(DealCounter, "AgainDealShow"); }
  void AgainDealShow();
  void FifthDealShow() { FadeInRow(DealCounter, "AgainDealShow"); }
  void DealALlShow() { FadeInRow(DealCounter, "DealRev"); }
  void DealRev() { Run("DealRev"); }
  void NextBtn() { Run("NextBtn"); }
  void NextScene() { Run("NextScene"); }
  void NextBtnM() { Run("NextBtnM"); }
  void Next2Scene() { Run("Next2Scene"); }

  // The packing; AgainD and BurgersD count (delivery_packing.cpp).
  void PlateM() { Run("PlateM"); }
  void ObjectsD() { Run("ObjectsD"); }
  void AgainD();
  void SecondObjD() { Run("SecondObjD"); }
  void ThirdObjD() { Run("ThirdObjD"); }
  void FourObjD() { Run("FourObjD"); }
  void SecondTikClr() { Run("SecondTikClr"); }
  void FiveTikClr() { Run("FiveTikClr"); }
  void BurgersD();
  void Burger1Set() { Run("Burger1Set"); }
  void Burger2Set() { Run("Burger2Set"); }
  void BurgerTick() { Run("BurgerTick"); }
  void AllObjsBagChild() { Run("AllObjsBagChild"); }
  void PizzaD() { Run("PizzaD"); }
  void BoxClose() { Run("BoxClose"); }
  void LaskTick() { Run("LaskTick"); }
  void PizzasBoxD() { Run("PizzasBoxD"); }
  void BoxClr() { Run("BoxClr"); }

  void Run(std::string_view step);
  // The hook of the table's Custom rows.
  void SceneAction(const steps::Row& row);
  // Fades in the dealt row n ("Orders"n, "Shapes"n); `next` follows the second fade.
  void FadeInRow(int n, std::string_view next);
};

}  // namespace game
