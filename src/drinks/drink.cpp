#include "drinks/drink.hpp"

#include <string>

#include "ads/mob_ads_network.hpp"
#include "core/game_manager.hpp"
#include "customer/scene_parts.hpp"
#include "interaction/hint_arrow.hpp"
#include "platform/log.hpp"
#include "platform/object.hpp"
#include "platform/sprite.hpp"
#include "platform/world.hpp"

namespace game {

namespace {

constexpr Ease kLinear = Ease::linear, kElastic = Ease::easeOutElastic;
constexpr int kMenuScene = 0, kLevelsScene = 1;
constexpr int kCups = 3;

constexpr std::string_view kGlasses[] = {"Glass1", "Glass2", "Glass3"};
constexpr std::string_view kLevels[] = {"Drink1", "Drink2", "Drink3"};
constexpr std::string_view kLids[] = {"Lid1", "Lid2", "Lid3"};
constexpr std::string_view kMachines[] = {"Machine1", "Machine2", "Machine3"};
constexpr std::string_view kButtons[] = {"Btn1", "Btn2", "Btn3"};
constexpr std::string_view kButtonArrows[] = {"Arrow1", "Arrow2", "Arrow3"};
constexpr std::string_view kStreams[] = {"Layer1", "Layer2", "Layer3"};

constexpr engine::Vec2 kEmptyLevel{Drink::kLevelWidth, 0};

// OrderText: the machines slide in from the right, the last (machine 1) starts the cups.
struct Slide {
  std::string_view machine;
  float x, delay;
  std::string_view next;
};
constexpr Slide kMachinesIn[] = {{"Machine3", 1.31f, 0, ""},
                                 {"Machine2", -1.23f, 0.2f, ""},
                                 {"Machine1", -3.7f, 0.4f, "Glass1D"}};
constexpr float kMachinesOutX = -7.84f;

// ButtonAL: the small arrows over the dispenser buttons.
constexpr float kButtonArrowX[] = {-3.793305f, -1.27f, 1.24f};
constexpr float kButtonArrowY = -1.061369f;

// FinalLid: the closed cups line up along the counter; GlassAgain lowers each into the bag.
constexpr float kLinedUpX[] = {-0.68f, 0.95f, 2.6f};
constexpr float kLinedUpY = -1.560623f;
constexpr engine::Vec2 kInBag{-2.798379f, -0.61f};

constexpr engine::Vec2 kHomeIn{-2.54f, -1.98f}, kReplayIn{-1.17f, -1.98f};

// Moves the object under `parent` without moving it on screen.
void Reparent(engine::World& world, std::string_view name, std::string_view parentName) {
  engine::GameObject* o = world.Find(name);
  engine::GameObject* parent = world.Find(parentName);
  if (!o || !parent) {
    engine::Warn("no active \"" + std::string(o ? parentName : name) + "\" to put \"" +
                 std::string(name) + "\" under \"" + std::string(parentName) + "\"");
    return;
  }
  o->SetParentKeepWorld(parent);
}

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
  f("isOk", &LoadingOverlay::isOk)("Obj", &LoadingOverlay::Obj)("bar", &LoadingOverlay::bar)(
      "loading", &LoadingOverlay::loading)("loadingAdSprite", &LoadingOverlay::loadingAdSprite)(
      "loadingSprite", &LoadingOverlay::loadingSprite);
}

std::string Drink::DueGlass() {
  return "Glass" + std::to_string(GameManager::Instance().GlassCount);
}

void Drink::downArrow(float pX, float pY) {
  game::downArrow(world(), pX, pY);
}

// ---- entering the scene ----

// Every visit starts clean: the cup flags of the last visit (or of creation) do not carry over.
void Drink::Begin() {
  engine::World& w = world();
  StartOverlay(false);  // the bar starts at the width the scene gives it

  GameManager& g = GameManager::Instance();
  g.Glass = 1;
  for (bool GameManager::*flag :
       {&GameManager::filling1, &GameManager::filling2, &GameManager::filling3,
        &GameManager::fillingAll, &GameManager::glass1, &GameManager::glass2, &GameManager::glass3,
        &GameManager::glassAll, &GameManager::AtmDring1, &GameManager::AtmDring2})
    g.*flag = false;
  g.GlassCount = 1;

  EnableButton(w, "Door2", false);
  tweens.LocalPosition("Door2", 2.25f, 0.9266509f);  // the hatch closed
  EnableButton(w, "Enter", false);
  EnableButton(w, "AtmCard", false);
  tweens.Clr("Text1", 0);
  for (int n = 0; n < kCups; ++n) {
    const OrderRow& row = kOrderRows[static_cast<std::size_t>(n)];
    SetMaterialAlpha(w, row.shapes, 0);
    SetMaterialAlpha(w, row.orders, 0);
    SetMaterialAlpha(w, row.tick, 0);
    tweens.Clr(row.order, 0);
    tweens.LocalScale(kStreams[n], 0, 0);
  }
  SetMaterialAlpha(w, "OrderText", 0);
  for (int n = 0; n < kCups; ++n) {
    if (engine::GameObject* level = w.Find(kLevels[n]))
      if (auto* s = level->Get<engine::SpriteRenderer>()) s->size = kEmptyLevel;
    EnableButton(w, kButtons[n], false);
    tweens.Clr(kButtonArrows[n], 0);
  }
  WheelSpin();
}

// The full-cups latch comes before the overlay, whose end brings the customer in.
void Drink::Tick() {
  world().screen.landscapeLeft = true;
  GameManager& g = GameManager::Instance();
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

// ---- the order ----

void Drink::OrderText() {
  engine::World& w = world();
  engine::GameObject* self = &gameObject();
  Fade(w, "Kfs", 0, 0, "", self);
  for (int n = 0; n < kCups; ++n) {
    const OrderRow& row = kOrderRows[static_cast<std::size_t>(n)];
    Fade(w, row.orders, 1, 0, "", self);
    Fade(w, row.shapes, 1, 0, "", self);
  }
  for (const Slide& s : kMachinesIn)
    tweens.Moves(s.machine, s.x, 0, 1, s.delay, kLinear, s.next, self);
}

// ---- cups to the dispensers ----

void Drink::Glass1D() {
  GameManager::Instance().glass1 = true;
  Offer("Glass1");
}

void Drink::FirstGlass() {
  GameManager::Instance().glass2 = true;
  Offer("Glass2");
}

void Drink::SecondGlass() {
  GameManager::Instance().glass3 = true;
  Offer("Glass3");
}

// All three cups stand under their dispensers: the buttons come alive.
void Drink::ButtonAL() {
  engine::World& w = world();
  for (int n = 0; n < kCups; ++n) {
    EnableButton(w, kButtons[n], true);
    tweens.Clr(kButtonArrows[n], 1);
  }
  for (int n = 0; n < kCups; ++n)
    tweens.LocalPosition(kButtonArrows[n], kButtonArrowX[n], kButtonArrowY);
}

// ---- lids ----

void Drink::FirstLid() {
  Offer("Lid2");
}
void Drink::SecondLid() {
  Offer("Lid3");
}

// The machines leave; each cup takes its lid along and the cups line up for the bag.
void Drink::FinalLid() {
  engine::World& w = world();
  engine::GameObject* self = &gameObject();
  for (std::string_view machine : kMachines)
    tweens.Moves(machine, kMachinesOutX, 0, 1, 0, kLinear, "", self);
  for (int n = 0; n < kCups; ++n) Reparent(w, kLids[n], kGlasses[n]);
  for (int n = 0; n < kCups; ++n)
    tweens.Moves(kGlasses[n], kLinedUpX[n], kLinedUpY, 1, 0, kLinear, n == kCups - 1 ? "BagM" : "",
                 self);
}

// ---- bagging ----

void Drink::GlassesD() {
  GameManager::Instance().glassAll = true;
  Offer(DueGlass());
}

void Drink::GlassAgain() {
  GameManager& g = GameManager::Instance();
  tweens.Moves(DueGlass(), kInBag.x, kInBag.y, 0.5f, 0, kLinear, "", &gameObject());
  ++g.GlassCount;
  if (g.GlassCount < 4) {
    Offer(DueGlass());
    return;
  }
  StartRoutine(BadD());
  g.glassAll = false;
}

// Once the third cup has sunk in, the cups travel with the bag and the order is ticked off.
engine::Routine Drink::BadD() {
  co_await engine::Wait(0.5);
  engine::World& w = world();
  for (int n = 0; n < kCups; ++n) {
    Reparent(w, kGlasses[n], "Bag");
    SetMaterialAlpha(w, kOrderRows[static_cast<std::size_t>(n)].tick, 1);
  }
  Call("DoorAl");
}

void Drink::dragBag() {
  Offer("Bag");
}

// ---- the end ----

void Drink::BtnsMF() {
  engine::World& w = world();
  engine::GameObject* self = &gameObject();
  Praise(w);
  tweens.Moves("HomeBtn", kHomeIn.x, kHomeIn.y, 1, 0.5f, kElastic, "", self);
  tweens.Moves("ReplayBtn", kReplayIn.x, kReplayIn.y, 1, 0.6f, kElastic, "", self);
  for (int n = 0; n < kCups; ++n)
    SetMaterialAlpha(w, kOrderRows[static_cast<std::size_t>(n)].tick, 0);
}

void Drink::Home() {
  Leave(kMenuScene);
}
void Drink::Replay() {
  Leave(kLevelsScene);
}

// The next delivery visit starts a new order.
void Drink::Leave(int scene) {
  GameManager& g = GameManager::Instance();
  g.Resumes = false;
  g.SceneLock = false;
  world().LoadScene(scene);
}

}  // namespace game
