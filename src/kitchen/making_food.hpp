#pragma once
// The kitchen: the items pop onto the counter behind the loading overlay, then the player builds
// one or two burgers (bottom bun, top bun, a kebab from the grill, salad), grills two skewers, a
// wing and a piece of meat and puts them in the take-away box, and last brings the chips. Each
// stage is released by Tick once the game state says the one before is done; every drop calls
// one of the steps below.
#include <algorithm>
#include <array>
#include <iterator>
#include <span>
#include <string_view>

#include "core/loading_overlay.hpp"
#include "core/tweens.hpp"
#include "interaction/praise.hpp"
#include "platform/behaviour.hpp"
#include "platform/registry.hpp"

namespace game {

class MakingFood : public engine::Script<MakingFood>, public LoadingOverlay {
 public:
  static constexpr std::string_view kTypeName = "MakingFood";
  static std::span<const engine::Step<MakingFood>> Steps();
  static void Fields(engine::FieldList<MakingFood>& f);
  static constexpr std::string_view kSceneObjects[] = {
      "MakingFood", "BunBottom1", "BunBottom2", "BunTop1",    "BunTop2",       "Kabab1",
      "Kabab2",     "Kabab3",     "KababCook1", "KababCook2", "Salad1",        "Salad2",
      "Shashlik1",  "Shashlik2",  "Shashlik3",  "Shashlik4",  "ShashlikCook1", "ShashlikCook2",
      "Wing1",      "Wing2",      "Wing3",      "WingsCook",  "Meat1",         "Meat2",
      "Meat3",      "MeatCook",   "Box",        "Chip",       "NextBtn",       "Arrow"};
  static constexpr auto kNeeds = [] {
    std::array<std::string_view, std::size(kSceneObjects) + std::size(kPraiseObjects)> all{};
    auto end = std::copy(std::begin(kSceneObjects), std::end(kSceneObjects), all.begin());
    std::copy(std::begin(kPraiseObjects), std::end(kPraiseObjects), end);
    return all;
  }();

  // Latches of the first two stages: true until Tick releases the top buns, the raw kebabs.
  bool burgerStop = false;
  bool burgerBottomStop = false;
  bool FirstKababS = false;
  bool SecondKababS = false;

  // The step table, the grill chains, the stage watchers and the drop rows name only steps and
  // objects that exist.
  void CheckNames(engine::SceneChecks& checks) const override;
  void Begin() override;
  void Tick() override;

  // Called by the drops of the items (the kitchen's Drag).
  void FirstBotomBun() { Run("FirstBotomBun"); }
  void SecondBotomBun() { Run("SecondBotomBun"); }
  void FirstTopBun() { Run("FirstTopBun"); }
  void SecondTopBun() { Run("SecondTopBun"); }
  void Kabab1Cook() { Grill("Kabab1Cook"); }
  void Kabab2Cook() { Grill("Kabab2Cook"); }
  void FirstShashlik() { Grill("FirstShashlik"); }
  void SecondShashlik() { Grill("SecondShashlik"); }
  void Wing() { Grill("Wing"); }
  void Meat() { Grill("Meat"); }
  void First_Kabab_Between_Bun() { Run("First_Kabab_Between_Bun"); }
  void Second_Kabab_Between_Bun() { Run("Second_Kabab_Between_Bun"); }
  void First_Salad_Between_Bun() { Run("First_Salad_Between_Bun"); }
  void Second_Salad_Between_Bun() { Run("Second_Salad_Between_Bun"); }
  void Chips() { Run("Chips"); }
  // Points the hint arrow at a target, like every playable scene's controller.
  void downArrow(float pX, float pY);

 private:
  void BottomBunsD();
  void FirstKababReady() { Grill("FirstKababReady"); }
  void SecondKababReady() { Grill("SecondKababReady"); }
  void FirstSashlikReady() { Grill("FirstSashlikReady"); }
  void SecondSashlikReady() { Grill("SecondSashlikReady"); }
  void WingReady() { Grill("WingReady"); }
  void MeatReady() { Grill("MeatReady"); }
  void FirstCookeDrag() { Grill("FirstCookeDrag"); }
  void SecondCookeDrag() { Grill("SecondCookeDrag"); }
  void Shshlid1S() { Grill("Shshlid1S"); }
  void Shshlid2S() { Grill("Shshlid2S"); }
  void WingCookD() { Grill("WingCookD"); }
  void MeatCookD() { Grill("MeatCookD"); }
  void Nextbtn() { Run("Nextbtn"); }
  void NextScene();

  // Runs the step table's rows of `step`, in order; "Begin" is the opening.
  void Run(std::string_view step);
  // The part of a grill chain that `step` names.
  void Grill(std::string_view step);
  void RunWatchers();
  // Attaches a new Drag, then a new ButtonEffect.
  void Release(std::string_view item);
  void Hide(std::string_view item);

  Tweens tweens{*this};
};

}  // namespace game
