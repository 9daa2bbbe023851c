/*
 * Holds one GameManager for the whole process and lets text reach its fields by name. kFields
 * pairs each name with a pointer to an int or bool member; SetField and GetField look the name up
 * there, and the kind of pointer found decides how the text is parsed or written. ResetForTests
 * assigns fresh values into the existing object, so references taken from Instance earlier stay
 * valid.
 */
#include "core/game_manager.hpp"

#include <charconv>
#include <variant>

namespace game {

namespace {

using Member = std::variant<int GameManager::*, bool GameManager::*>;
// A field added to GameManager can be reached by text only once it has a row in kFields.
struct Field {
  const char* name;
  Member member;
};

// Every live field, by the name scripts and the command line use.
const Field kFields[] = {
    {"Randm", &GameManager::Randm},
    {"BurgerCount", &GameManager::BurgerCount},
    {"Kabab1", &GameManager::Kabab1},
    {"Kabab2", &GameManager::Kabab2},
    {"KababAll", &GameManager::KababAll},
    {"Salad1", &GameManager::Salad1},
    {"Salad2", &GameManager::Salad2},
    {"SaladAll", &GameManager::SaladAll},
    {"Burger1", &GameManager::Burger1},
    {"Burger2", &GameManager::Burger2},
    {"BurgerAll", &GameManager::BurgerAll},
    {"Shaslik1", &GameManager::Shaslik1},
    {"Shaslik2", &GameManager::Shaslik2},
    {"ShaslikAll", &GameManager::ShaslikAll},
    {"Item1", &GameManager::Item1},
    {"Item2", &GameManager::Item2},
    {"Item3", &GameManager::Item3},
    {"Item4", &GameManager::Item4},
    {"Item5", &GameManager::Item5},
    {"ItemAll", &GameManager::ItemAll},
    {"Resumes", &GameManager::Resumes},
    {"objs", &GameManager::objs},
    {"Atm1", &GameManager::Atm1},
    {"Atm2", &GameManager::Atm2},
    {"Glass", &GameManager::Glass},
    {"filling1", &GameManager::filling1},
    {"filling2", &GameManager::filling2},
    {"filling3", &GameManager::filling3},
    {"fillingAll", &GameManager::fillingAll},
    {"glass1", &GameManager::glass1},
    {"glass2", &GameManager::glass2},
    {"glass3", &GameManager::glass3},
    {"glassAll", &GameManager::glassAll},
    {"GlassCount", &GameManager::GlassCount},
    {"AtmDring1", &GameManager::AtmDring1},
    {"AtmDring2", &GameManager::AtmDring2},
    {"DlvryBurger1", &GameManager::DlvryBurger1},
    {"DlvryBurger2", &GameManager::DlvryBurger2},
    {"DlvryBurgerAll", &GameManager::DlvryBurgerAll},
    {"SceneLock", &GameManager::SceneLock},
    {"b_ExitDialogEnable", &GameManager::b_ExitDialogEnable},
};

// The match is exact and case-sensitive: "glass1" and "Glass" are two different fields, and
// "Glass1" is none.
const Field* FindField(const std::string& name) {
  for (const Field& f : kFields)
    if (name == f.name) return &f;
  return nullptr;
}

// Returns a reference to the pointer itself, so that Instance can store the object it creates.
GameManager*& Slot() {
  static GameManager* instance = nullptr;
  return instance;
}

}  // namespace

GameManager& GameManager::Instance() {
  GameManager*& instance = Slot();
  if (!instance) instance = new GameManager();  // lives until the process ends
  return *instance;
}

void GameManager::ResetForTests() { Instance() = GameManager(); }

// Every failure returns before the assignment, so a refused value leaves the field as it was.
bool GameManager::SetField(const std::string& name, const std::string& value) {
  const Field* f = FindField(name);
  if (!f) return false;
  if (auto* m = std::get_if<bool GameManager::*>(&f->member)) {
    // Only these two words count; "1" or "True" is refused for a bool field.
    if (value != "true" && value != "false") return false;
    this->*(*m) = value == "true";
    return true;
  }
  int v = 0;
  auto [p, ec] = std::from_chars(value.data(), value.data() + value.size(), v);
  // from_chars stops at the first character that is not part of the number, so the end is checked
  // too: "3" is stored, while "3x", "+3", empty text and a number too large for int are refused.
  if (ec != std::errc() || p != value.data() + value.size()) return false;
  this->*std::get<int GameManager::*>(f->member) = v;
  return true;
}

std::optional<std::string> GameManager::GetField(const std::string& name) const {
  const Field* f = FindField(name);
  if (!f) return std::nullopt;
  // These are the words SetField accepts, so a value read here can be written back.
  if (auto* m = std::get_if<bool GameManager::*>(&f->member)) return this->*(*m) ? "true" : "false";
  return std::to_string(this->*std::get<int GameManager::*>(f->member));
}

}  // namespace game
