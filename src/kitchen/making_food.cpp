/*
 * Runs the kitchen from its tables, with steps called by name. A drop calls a step, the step
 * starts tweens, and a tween's end may call the next step; Run plays rows of the step table, while
 * Grill works out the rows of a cooking chain. Flags in GameManager record what is finished, and
 * RunWatchers polls them on each tick to make the next items draggable. Begin has to reset those
 * flags and hide the items before the opening fades start.
 */
#include "kitchen/making_food.hpp"

#include "ads/mob_ads_network.hpp"
#include "core/game_manager.hpp"
#include "core/scenes.hpp"
#include "interaction/button_effect.hpp"
#include "interaction/hint_arrow.hpp"
#include "kitchen/drag.hpp"
#include "kitchen/kitchen_tables.hpp"
#include "platform/log.hpp"
#include "platform/object.hpp"
#include "platform/scene_checks.hpp"
#include "platform/sprite.hpp"
#include "platform/world.hpp"

namespace game {

using namespace kitchen;

namespace {

// The warning covers both cases, an object that is not found and one without the wanted component;
// callers must handle null.
template <class Part>
Part* PartOf(engine::World& world, std::string_view name) {
  engine::GameObject* o = world.Find(name);
  Part* part = o ? o->Get<Part>() : nullptr;
  if (!part) engine::Warn("MakingFood: no active \"" + std::string(name) + "\" with that part");
  return part;
}

// Even kEitherOrder accepts only 1 and 2, so with another Randm no watcher fires.
bool ServesOrder(int variant, int randm) {
  return variant == kEitherOrder ? (randm == 1 || randm == 2) : randm == variant;
}

// Any of a chain's three step names finds it, so each must be unique across kGrill. Grill
// dereferences the result untested and may be called only with names from that table.
const GrillChain* ChainOf(std::string_view step) {
  for (const GrillChain& c : kGrill)
    if (c.start == step || c.ready == step || c.done == step) return &c;
  return nullptr;
}

}  // namespace

// Drops and tween ends reach these methods by string, so a step named in the kitchen tables or the
// drag rows needs an entry here with the same spelling.
std::span<const engine::Step<MakingFood>> MakingFood::Steps() {
  static constexpr engine::Step<MakingFood> kSteps[] = {
      {"BottomBunsD", &MakingFood::BottomBunsD},
      {"FirstBotomBun", &MakingFood::FirstBotomBun},
      {"SecondBotomBun", &MakingFood::SecondBotomBun},
      {"FirstTopBun", &MakingFood::FirstTopBun},
      {"SecondTopBun", &MakingFood::SecondTopBun},
      {"Kabab1Cook", &MakingFood::Kabab1Cook},
      {"Kabab2Cook", &MakingFood::Kabab2Cook},
      {"FirstShashlik", &MakingFood::FirstShashlik},
      {"SecondShashlik", &MakingFood::SecondShashlik},
      {"Wing", &MakingFood::Wing},
      {"Meat", &MakingFood::Meat},
      {"FirstKababReady", &MakingFood::FirstKababReady},
      {"SecondKababReady", &MakingFood::SecondKababReady},
      {"FirstSashlikReady", &MakingFood::FirstSashlikReady},
      {"SecondSashlikReady", &MakingFood::SecondSashlikReady},
      {"WingReady", &MakingFood::WingReady},
      {"MeatReady", &MakingFood::MeatReady},
      {"FirstCookeDrag", &MakingFood::FirstCookeDrag},
      {"SecondCookeDrag", &MakingFood::SecondCookeDrag},
      {"Shshlid1S", &MakingFood::Shshlid1S},
      {"Shshlid2S", &MakingFood::Shshlid2S},
      {"WingCookD", &MakingFood::WingCookD},
      {"MeatCookD", &MakingFood::MeatCookD},
      {"First_Kabab_Between_Bun", &MakingFood::First_Kabab_Between_Bun},
      {"Second_Kabab_Between_Bun", &MakingFood::Second_Kabab_Between_Bun},
      {"First_Salad_Between_Bun", &MakingFood::First_Salad_Between_Bun},
      {"Second_Salad_Between_Bun", &MakingFood::Second_Salad_Between_Bun},
      {"Chips", &MakingFood::Chips},
      {"Nextbtn", &MakingFood::Nextbtn},
      {"NextScene", &MakingFood::NextScene},
  };
  return kSteps;
}

void MakingFood::Fields(engine::FieldList<MakingFood>& f) {
  OverlayFields(f);
}

void MakingFood::CheckNames(engine::SceneChecks& checks) const {
  // "Begin" is passed separately because it is a row name that only Run uses and has no entry in
  // Steps.
  steps::CheckRows(checks, kStepTable, {"Begin"});
  for (std::string_view item : kHiddenAtStart) checks.Object("hidden at start", item);
  for (const GrillChain& c : kGrill) {
    const std::string chain = "grill chain \"" + std::string(c.start) + "\"";
    checks.Object(chain + ".raw", c.raw);
    checks.Object(chain + ".cooked", c.cooked);
    for (std::string_view step : {c.start, c.ready, c.done}) checks.Step(chain, step);
  }
  for (size_t i = 0; i < std::size(kWatchers); ++i)
    for (std::string_view item : kWatchers[i].releases)
      if (!item.empty()) checks.Object("watchers[" + std::to_string(i) + "].releases", item);
  CheckDragRows(checks, Drag::Rows(), Drag::kStyle);
}

void MakingFood::Begin() {
  StartOverlay(true);
  // These latches are open when true, while the shared ones reset below are open when false.
  burgerStop = burgerBottomStop = FirstKababS = SecondKababS = true;

  GameManager& g = GameManager::Instance();
  for (bool GM::*flag :
       {&GM::Kabab1, &GM::Kabab2, &GM::KababAll, &GM::Salad1, &GM::Salad2, &GM::SaladAll,
        &GM::Burger1, &GM::Burger2, &GM::BurgerAll, &GM::Shaslik1, &GM::Shaslik2, &GM::ShaslikAll,
        &GM::Item1, &GM::Item2, &GM::Item3, &GM::Item4, &GM::Item5, &GM::ItemAll})
    g.*flag = false;
  // Starts at 1, not 0, and the watchers' counts include that 1: with two burgers, two bottom buns
  // make 3 and two top buns make 5.
  g.BurgerCount = 1;

  // Hiding comes first so that the opening fades start from transparent. The chips and the cooked
  // items have no opening fade and stay unseen until their own step.
  for (std::string_view item : kHiddenAtStart) Hide(item);
  Run("Begin");
}

void MakingFood::Tick() {
  world().screen.landscapeLeft = true;
  RunWatchers();
  // isOk makes this run once: after the overlay reports its end, it is switched off and the banner
  // hidden, and later ticks skip both.
  if (isOk && TickOverlay(world())) {
    isOk = false;
    Obj->SetActive(false);
    MobAdsNetwork::Requests().HideBanner();
  }
}

// Fires each watcher whose order, latch, count and flags all fit; several may fire in one tick. In
// a one-burger order the bottom bun raises the count to 2 and frees BunTop1, whose drop makes 3
// and frees Kabab1.
void MakingFood::RunWatchers() {
  GameManager& g = GameManager::Instance();
  for (const Watcher& w : kWatchers) {
    if (!ServesOrder(w.variant, g.Randm)) continue;
    // Skips closed latches, which means false for an own flag and true for a shared one.
    if (w.latch.own ? !(this->*w.latch.own) : g.*w.latch.shared) continue;
    if (w.burgerCount && g.BurgerCount != w.burgerCount) continue;
    bool ready = true;
    // Unused places in the array are null and count as met.
    for (bool GM::*flag : w.waitsFor) ready = ready && (!flag || g.*flag);
    if (!ready) continue;
    for (std::string_view item : w.releases)
      if (!item.empty()) Release(item);
    // Closed right after the release. Otherwise the same items would get another Drag on the next
    // tick, as the conditions still hold.
    if (w.latch.own)
      this->*w.latch.own = false;
    else
      g.*w.latch.shared = true;
  }
}

// Called by the end of the last opening fade, 2.4 s of delay plus 0.2 s of fading, so nothing can
// be dragged before about 2.6 s.
void MakingFood::BottomBunsD() {
  int randm = GameManager::Instance().Randm;
  if (randm == 1) Release("BunBottom1");
  if (randm == 2) {
    Release("BunBottom1");
    Release("BunBottom2");
  }
}

void MakingFood::NextScene() {
  GameManager::Instance().Resumes = true;
  world().LoadScene(SceneIndex("pizza"));
}

void MakingFood::Run(std::string_view step) {
  steps::Run(kStepTable, step, *this, tweens);
}

// Plays one of the chain's three parts, and the first two end in a tween that calls the next. From
// the drop to the done step it takes 0.5 s of sliding, 3 s of waiting and 4 s of fading, 7.5 s in
// all.
void MakingFood::Grill(std::string_view step) {
  const GrillChain& c = *ChainOf(step);
  auto apply = [this](const steps::Row& row) { steps::Apply(row, *this, tweens); };
  if (step == c.start) {
    apply(FadeIn(step, c.raw, kOntoSpot));
    // The cooked item is transparent but active, so Find still reaches it and its position serves
    // as the grill spot. If it is not found, the raw item slides to (0, 0).
    engine::GameObject* cooked = world().Find(c.cooked);
    engine::Vec3 spot = cooked ? cooked->localPosition : engine::Vec3{};
    apply(Moves(step, c.raw, spot.x, spot.y, kOntoSpot, 0, kBounce, c.ready));
  } else if (step == c.ready) {
    apply(Act(step, Do::PlayParticles, c.cooked));
    if (c.sizzles) apply(Act(step, Do::PlaySound, c.cooked));
    apply(FadeIn(step, c.cooked, kCookFade, kCookWait, c.done));
  } else {
    if (c.sizzles) apply(Act(step, Do::StopSound, c.cooked));
    // The raw item goes only now, when the cooked one has fully faded in over it, so the spot
    // never looks empty.
    Hide(c.raw);
    // Kebabs and skewers set a flag and wait for their watcher, which may need both of a pair. The
    // wing and the meat have no flag and can be dragged at once.
    if (c.cookedFlag)
      apply(Set(step, c.cookedFlag));
    else
      Release(c.cooked);
  }
}

// Does not look for a Drag already on the item, so callers must release each item only once.
void MakingFood::Release(std::string_view item) {
  engine::GameObject* o = world().Find(item);
  if (!o) {
    engine::Warn("MakingFood: no active \"" + std::string(item) + "\" to release");
    return;
  }
  o->Add<Drag>();
  o->Add<ButtonEffect>();
}

// Changes only the colour and leaves the object active, so lookups by name and later tweens still
// find it.
void MakingFood::Hide(std::string_view item) {
  if (auto* s = PartOf<engine::SpriteRenderer>(world(), item)) s->material->color = {1, 1, 1, 0};
}

void MakingFood::downArrow(float pX, float pY) {
  // The qualifier is needed: a plain downArrow would find this member instead of the free
  // function.
  game::downArrow(world(), pX, pY);
}

}  // namespace game
