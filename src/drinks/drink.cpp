/*
 * Runs the drinks stand from named steps: Steps maps a name to a method, and most of these methods
 * hand the name to Run, which plays that step's rows. Begin resets the shared flags and then the
 * scene, while Tick waits for the loading overlay and for three full cups. GlassCount in the
 * GameManager decides which cup is bagged next.
 */
#include "drinks/drink.hpp"

#include <string>

#include "ads/mob_ads_network.hpp"
#include "core/game_manager.hpp"
#include "drinks/drink_rows.hpp"
#include "interaction/hint_arrow.hpp"
#include "platform/object.hpp"
#include "platform/scene_checks.hpp"
#include "platform/sprite.hpp"
#include "platform/world.hpp"

namespace game {

namespace {

constexpr engine::Vec2 kEmptyLevel{Drink::kLevelWidth, 0};
constexpr engine::Vec2 kInBag{-2.798379f, -0.61f};

}  // namespace

std::span<const engine::Step<Drink>> Drink::Steps() {
  using S = engine::Step<Drink>;
  static constexpr auto kSteps = WithServiceSteps<Drink>(std::array{
      S{"OrderText", &Drink::OrderText},
      S{"Glass1D", &Drink::Glass1D},
      S{"FirstGlass", &Drink::FirstGlass},
      S{"SecondGlass", &Drink::SecondGlass},
      S{"ButtonAL", &Drink::ButtonAL},
      S{"Btn1P", &Drink::Btn1P},
      S{"Btn2P", &Drink::Btn2P},
      S{"Btn3P", &Drink::Btn3P},
      S{"FirstFilling", &Drink::FirstFilling},
      S{"SecondFilling", &Drink::SecondFilling},
      S{"ThirdFilling", &Drink::ThirdFilling},
      S{"Btn1Off", &Drink::Btn1Off},
      S{"Btn2Off", &Drink::Btn2Off},
      S{"Btn3Off", &Drink::Btn3Off},
      S{"FirstLid", &Drink::FirstLid},
      S{"SecondLid", &Drink::SecondLid},
      S{"FinalLid", &Drink::FinalLid},
      S{"GlassesD", &Drink::GlassesD},
      S{"GlassAgain", &Drink::GlassAgain},
      S{"dragBag", &Drink::dragBag},
      S{"BtnsMF", &Drink::BtnsMF},
      S{"Home", &Drink::Home},
      S{"Replay", &Drink::Replay},
      S{"Rate", &Drink::Rate},
  });
  return kSteps;
}

void Drink::Fields(engine::FieldList<Drink>& f) {
  OverlayFields(f);
}

void Drink::CheckNames(engine::SceneChecks& checks) const {
  steps::CheckRows(checks, drinks::kRows, {"Begin", "AllGlassesIn"});
  CheckServiceRows(checks);
  CheckDragRows(checks, DragDrink::Rows(), DragDrink::kStyle);
}

// Valid while GlassCount is 1 to 3; at 4 it would name "Glass4", which the scene does not list.
std::string Drink::DueGlass() {
  return "Glass" + std::to_string(GameManager::Instance().GlassCount);
}

void Drink::downArrow(float pX, float pY) {
  game::downArrow(world(), pX, pY);
}

// Every visit starts clean: the cup flags of the last visit (or of creation) do not carry over.
void Drink::Begin() {
  StartOverlay(false);  // the bar starts at the width the scene gives it

  GameManager& g = GameManager::Instance();
  g.Glass = 1;
  // fillingAll has to drop with the rest: left true, it would keep Tick from offering "Lid1" on
  // this visit.
  for (bool GameManager::*flag :
       {&GameManager::filling1, &GameManager::filling2, &GameManager::filling3,
        &GameManager::fillingAll, &GameManager::glass1, &GameManager::glass2, &GameManager::glass3,
        &GameManager::glassAll, &GameManager::AtmDring1, &GameManager::AtmDring2})
    g.*flag = false;
  g.GlassCount = 1;

  Run("Begin");
  WheelSpin();
}

// The full-cups latch comes before the overlay, whose end brings the customer in.
void Drink::Tick() {
  world().screen.landscapeLeft = true;
  GameManager& g = GameManager::Instance();
  // The three flags may come in any order, as each dispenser sets its own when it stops. Without
  // the latch "Lid1" would be offered again every frame.
  if (!g.fillingAll && g.filling1 && g.filling2 && g.filling3) {
    Offer("Lid1");
    g.fillingAll = true;
  }
  if (isOk && TickOverlay(world())) {
    isOk = false;
    Obj->SetActive(false);
    DriveIn();
    MobAdsNetwork::Requests().HideBanner();
  }
}

void Drink::Run(std::string_view step) {
  steps::Hooks hooks(
      [this](const steps::Row& r) {
        switch (r.As<drinks::Own>()) {
          case drinks::Own::EmptyCup:
            // A level that is not found, or has no sprite, is skipped silently, whereas Fill warns
            // about it.
            if (engine::GameObject* level = world().Find(r.object))
              if (auto* s = level->Get<engine::SpriteRenderer>()) s->size = kEmptyLevel;
            break;
          case drinks::Own::OfferDueGlass:
            Offer(DueGlass());
            break;
        }
      },
      kService.makeDraggable);
  steps::Run(drinks::kRows, step, *this, tweens, hooks);
}

// A cup dropped into the bag sinks in; the next is offered, or after the third the order is
// done.
void Drink::GlassAgain() {
  GameManager& g = GameManager::Instance();
  // The tween must start before the count goes up, since DueGlass reads it: the first drop moves
  // "Glass1", then the count becomes 2 and "Glass2" is offered.
  tweens.Moves(DueGlass(), kInBag.x, kInBag.y, 0.5f, 0, Ease::linear, "", &gameObject());
  ++g.GlassCount;
  if (g.GlassCount < 4) {
    Offer(DueGlass());
    return;
  }
  // Reached with the count at 4. These rows clear glassAll, which the bag row in DragDrink
  // requires, so no further cup is matched there.
  Run("AllGlassesIn");
}

}  // namespace game
