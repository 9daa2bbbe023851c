#pragma once
// The oven scene: the pan slides in, the player opens the door, drags the pan inside, switches
// the oven on and watches the smiley travel along the heat gauge. Switching off while it laughs
// takes out a cooked pizza and offers the next button; waiting until it frowns burns the pizza
// and offers only the replay button.
#include <algorithm>
#include <array>
#include <iterator>
#include <span>
#include <string_view>

#include "core/tweens.hpp"
#include "interaction/praise.hpp"
#include "platform/behaviour.hpp"

namespace game {

class Pizza : public engine::Script<Pizza> {
 public:
  static constexpr std::string_view kTypeName = "Pizza";
  static std::span<const engine::Step<Pizza>> Steps();
  // The objects this code finds by name; with the praise's, a scene lacking one fails to load.
  static constexpr std::string_view kSceneObjects[] = {
      "Pan",   "OvenDoor", "OnBtn",  "OvenSoundLoop", "Bar",
      "Smily", "Pizzas",   "Replay", "NextBtn",       "Arrow"};
  static constexpr auto kNeeds = [] {
    std::array<std::string_view, std::size(kSceneObjects) + std::size(kPraiseObjects)> all{};
    auto end = std::copy(std::begin(kSceneObjects), std::end(kSceneObjects), all.begin());
    std::copy(std::begin(kPraiseObjects), std::end(kPraiseObjects), end);
    return all;
  }();

  // The bake watch's bands, in "Smily"'s local x; every bound is strict, so the gaps between
  // them leave the state as it was.
  static constexpr float kRelaxedBelow = -0.911f;
  static constexpr float kCookedAbove = -0.829f, kCookedBelow = 0.579f;
  static constexpr float kBurntAbove = 0.63f;

  Tweens tweens{*this};
  bool Stoop = false;  // true while Tick watches the smiley

  // The step table and the drop rows name only steps and objects that exist.
  void CheckNames(engine::SceneChecks& checks) const override;
  void Begin() override { Run("Begin"); }
  void Tick() override;

  // Called by the pan's drag behaviour once the pan is in the oven.
  void OvenClose() { Run("OvenClose"); }
  void downArrow(float pX, float pY);

 private:
  // Each step runs its rows of the step table.
  void OvenBtnAl() { Run("OvenBtnAl"); }
  void OvenOpen() { Run("OvenOpen"); }
  void PanD() { Run("PanD"); }
  void DoorClose() { Run("DoorClose"); }
  void OnAL() { Run("OnAL"); }
  void OnBtn() { Run("OnBtn"); }
  void SmilyM() { Run("SmilyM"); }
  void OffBtn();
  void PanSet() { Run("PanSet"); }
  void NextBtn() { Run("NextBtn"); }
  void NextScene() { Run("NextScene"); }
  void PizzaOutM() { Run("PizzaOutM"); }
  void ReplayBtnM() { Run("ReplayBtnM"); }
  void ReplayScene() { Run("ReplayScene"); }

  // Runs the rows of the scene's step table that belong to `step`, in order; "Cooked" and
  // "Burn" are the bake watch's bands.
  void Run(std::string_view step);
};

}  // namespace game
