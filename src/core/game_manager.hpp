#pragma once
// The game state that outlives a scene load: the current order variant, each scene's progress
// latches and whether the delivery scene is entered fresh or resumed. Created on first access,
// never destroyed; scenes reset their own fields when they start.
#include <optional>
#include <string>

#include "platform/math.hpp"
#include "platform/refs.hpp"

namespace game {

class GameManager {
 public:
  static GameManager& Instance();

  int Randm = 0;
  int BurgerCount = 2;
  bool Kabab1 = false, Kabab2 = false, KababAll = false;
  bool Salad1 = false, Salad2 = false, SaladAll = false;
  bool Burger1 = false, Burger2 = false, BurgerAll = false;
  bool Shaslik1 = false, Shaslik2 = false, ShaslikAll = false;
  bool Item1 = false, Item2 = false, Item3 = false, Item4 = false, Item5 = false;
  bool ItemAll = false;
  bool Resumes = false;
  int objs = 1;
  bool Atm1 = false, Atm2 = false;
  int Glass = 1;
  bool filling1 = false, filling2 = false, filling3 = false, fillingAll = false;
  bool glass1 = true, glass2 = true, glass3 = true, glassAll = false;
  int GlassCount = 1;
  bool AtmDring1 = false, AtmDring2 = false;
  bool DlvryBurger1 = false, DlvryBurger2 = false, DlvryBurgerAll = false;
  bool SceneLock = false;
  bool b_ExitDialogEnable = false;

  // Sets an int or bool field from text ("3", "true"); false for an unknown field or bad value.
  bool SetField(const std::string& name, const std::string& value);
  // The field as text ("3", "true"); nullopt for an unknown field.
  std::optional<std::string> GetField(const std::string& name) const;

  // Back to the values of creation (tests start every case from a fresh process state).
  static void ResetForTests();

 private:
  GameManager() = default;
};

}  // namespace game
