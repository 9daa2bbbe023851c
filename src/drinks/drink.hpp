#pragma once
// The drinks stand. Behind the loading overlay the customer's car drives up and orders three
// drinks; the drink machines slide in. The player puts the three cups under the dispensers one
// after the other, taps the three buttons (they may pour at the same time), puts a lid on each
// full cup, then drops the cups into the bag one by one. The customer is served and pays by card,
// drives off, and the scene ends with a cheer and the home and replay buttons.
//
// The arrival and the checkout are the shared customer-service steps; the scene's own steps are
// the rows of drink_rows.hpp, and the drink's rising in a cup is in dispensers.cpp.
#include <array>
#include <span>
#include <string>
#include <string_view>

#include "core/loading_overlay.hpp"
#include "core/tweens.hpp"
#include "customer/customer_service.hpp"
#include "customer/joined.hpp"
#include "customer/order_rows.hpp"
#include "customer/service_variant.hpp"
#include "drinks/drag_drink.hpp"
#include "interaction/praise.hpp"
#include "platform/behaviour.hpp"
#include "platform/registry.hpp"

namespace game {

class Drink : public engine::Script<Drink>, public LoadingOverlay, public CustomerService {
 public:
  static constexpr std::string_view kTypeName = "Drink";
  static constexpr ServiceVariant kService{
      .bagX = -2.76f,
      .afterBag = "GlassesD",
      .afterDoor = "dragBag",
      .bagLeaves = true,  // and the cups in it
      .firstCard = &GameManager::AtmDring1,
      .secondCard = &GameManager::AtmDring2,
      .makeDraggable = &MakeDraggable<DragDrink>,
      .orderRows = 3,
      .rowsHaveShapes = false,
      .afterCar = "BtnsMF",
      .bagArrow = {0.7802207f, 0.7336035f},
      .cardInArrow = {-0.7719361f, 1.32303f},
      .receiptArrow = {1.271409f, 0.733603f},
      .cardBackArrow = {1.271409f, 0.733603f},
      .praiseCardIn = false,
  };
  static constexpr std::array<std::string_view, 26> kSceneObjects{
      "Drink",  "Machine1", "Machine2",  "Machine3", "Btn1",     "Btn2",   "Btn3",
      "Arrow1", "Arrow2",   "Arrow3",    "Layer1",   "Layer2",   "Layer3", "Glass1",
      "Glass2", "Glass3",   "Drink1",    "Drink2",   "Drink3",   "Lid1",   "Lid2",
      "Lid3",   "Kfs",      "OrderText", "HomeBtn",  "ReplayBtn"};
  static constexpr auto kNeeds = Joined(kSceneObjects, OrderRowNames<3, false>(), kServiceObjects,
                                        std::to_array(kPraiseObjects));
  // The drink level fills the inside of a cup: this wide, in pixel units, and full at 112.
  static constexpr float kLevelWidth = 88.73377f;
  static std::span<const engine::Step<Drink>> Steps();
  static void Fields(engine::FieldList<Drink>& f);

  Tweens tweens{*this};

  Drink() : CustomerService(*this, tweens, kService, customer::kServiceRows<kService>) {}

  void CheckNames(engine::SceneChecks& checks) const override;
  void Begin() override;
  void Tick() override;

  // Called by the drops of DragDrink.
  void FirstGlass() { Run("FirstGlass"); }
  void SecondGlass() { Run("SecondGlass"); }
  void ButtonAL() { Run("ButtonAL"); }
  void FirstLid() { Run("FirstLid"); }
  void SecondLid() { Run("SecondLid"); }
  void FinalLid() { Run("FinalLid"); }
  void GlassAgain();
  void downArrow(float pX, float pY);

  // The filled cup whose turn it is to go into the bag: "Glass" followed by GlassCount.
  static std::string DueGlass();

 private:
  // Each step runs its rows of the step table (drink_rows.hpp).
  void OrderText() { Run("OrderText"); }
  void Glass1D() { Run("Glass1D"); }
  void GlassesD() { Run("GlassesD"); }
  void dragBag() { Run("dragBag"); }
  void BtnsMF() { Run("BtnsMF"); }
  void Home() { Run("Home"); }
  void Replay() { Run("Replay"); }
  void Rate() {}  // nothing to do; a scene may bind it

  // The three dispensers, twins by index 0 to 2; the drink rises in Fill (dispensers.cpp).
  void Btn1P() { Run("Btn1P"); }
  void Btn2P() { Run("Btn2P"); }
  void Btn3P() { Run("Btn3P"); }
  void FirstFilling() { StartRoutine(Fill(0)); }
  void SecondFilling() { StartRoutine(Fill(1)); }
  void ThirdFilling() { StartRoutine(Fill(2)); }
  void Btn1Off() { Run("Btn1Off"); }
  void Btn2Off() { Run("Btn2Off"); }
  void Btn3Off() { Run("Btn3Off"); }
  engine::Routine Fill(int dispenser);

  void Run(std::string_view step);
};

}  // namespace game
