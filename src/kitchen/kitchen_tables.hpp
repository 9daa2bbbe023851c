#pragma once
// The kitchen's script as tables: what Begin hides, what each step (the opening too) does, the six
// grill chains and the twelve stage watchers that MakingFood::Tick runs.
#include <array>
#include <string_view>

#include "core/game_manager.hpp"
#include "core/step_rows.hpp"
#include "kitchen/making_food.hpp"

namespace game::kitchen {

using GM = GameManager;

// Hidden at once by Begin, in this order.
inline constexpr std::string_view kHiddenAtStart[] = {
    "Chip",       "Box",       "KababCook1", "KababCook2", "ShashlikCook1", "ShashlikCook2",
    "WingsCook",  "MeatCook",  "Kabab1",     "Wing1",      "Meat1",         "Kabab2",
    "Wing2",      "Meat2",     "Kabab3",     "Wing3",      "Meat3",         "Shashlik1",
    "Shashlik2",  "Shashlik3", "Shashlik4",  "BunBottom1", "BunTop1",       "Salad1",
    "BunBottom2", "BunTop2",   "Salad2"};

inline constexpr Ease kBounce = Ease::easeOutBounce, kElastic = Ease::easeOutElastic;
inline constexpr float kOpeningFade = 0.2f;

using steps::FadeIn, steps::Moves, steps::Scales, steps::Act, steps::Set, steps::Do;

// Moves and scales are local, x and y only; a tween's last argument is the step its end calls
// on "MakingFood".
inline constexpr steps::Row kStepTable[] = {
    // The opening: every item fades in, one after another; the last fade releases the bottom
    // buns.
    FadeIn("Begin", "Kabab1", kOpeningFade, 0.5f),
    FadeIn("Begin", "Kabab2", kOpeningFade, 0.6f),
    FadeIn("Begin", "Kabab3", kOpeningFade, 0.7f),
    FadeIn("Begin", "Shashlik1", kOpeningFade, 0.8f),
    FadeIn("Begin", "Shashlik2", kOpeningFade, 0.9f),
    FadeIn("Begin", "Shashlik3", kOpeningFade, 1.0f),
    FadeIn("Begin", "Shashlik4", kOpeningFade, 1.1f),
    FadeIn("Begin", "Wing1", kOpeningFade, 1.2f),
    FadeIn("Begin", "Wing2", kOpeningFade, 1.3f),
    FadeIn("Begin", "Wing3", kOpeningFade, 1.4f),
    FadeIn("Begin", "Meat1", kOpeningFade, 1.5f),
    FadeIn("Begin", "Meat2", kOpeningFade, 1.6f),
    FadeIn("Begin", "Meat3", kOpeningFade, 1.7f),
    FadeIn("Begin", "Box", kOpeningFade, 1.8f),
    FadeIn("Begin", "Salad1", kOpeningFade, 1.9f),
    FadeIn("Begin", "Salad2", kOpeningFade, 2.0f),
    FadeIn("Begin", "BunBottom1", kOpeningFade, 2.1f),
    FadeIn("Begin", "BunBottom2", kOpeningFade, 2.2f),
    FadeIn("Begin", "BunTop1", kOpeningFade, 2.3f),
    FadeIn("Begin", "BunTop2", kOpeningFade, 2.4f, "BottomBunsD"),

    // Each burger is built bottom up on its bottom bun; every filling lifts the top bun.
    FadeIn("FirstBotomBun", "BunBottom1", 0.5f),
    Moves("FirstBotomBun", "BunBottom1", 1.31f, -0.2f, 1, 0, kBounce),
    FadeIn("SecondBotomBun", "BunBottom2", 0.5f),
    Moves("SecondBotomBun", "BunBottom2", 0.26f, -0.38f, 1, 0, kBounce),
    FadeIn("FirstTopBun", "BunTop1", 0.5f),
    Moves("FirstTopBun", "BunTop1", 1.258f, 0.078f, 1, 0, kBounce),
    FadeIn("SecondTopBun", "BunTop2", 0.5f),
    Moves("SecondTopBun", "BunTop2", 0.22f, -0.17f, 1, 0, kBounce),

    Act("First_Kabab_Between_Bun", Do::StopParticles, "KababCook1"),
    Scales("First_Kabab_Between_Bun", "KababCook1", 1.787314f, 0.82f, 0.5f, 0, kBounce),
    Moves("First_Kabab_Between_Bun", "BunTop1", 1.273f, 0.144f, 0.5f, 0, kBounce),
    Set("First_Kabab_Between_Bun", &GM::Salad1),
    Act("Second_Kabab_Between_Bun", Do::StopParticles, "KababCook2"),
    Scales("Second_Kabab_Between_Bun", "KababCook2", 1.787314f, 0.82f, 0.5f, 0, kBounce),
    Moves("Second_Kabab_Between_Bun", "BunTop2", 0.229f, -0.03f, 0.5f, 0, kBounce),
    Set("Second_Kabab_Between_Bun", &GM::Salad2),

    Scales("First_Salad_Between_Bun", "Salad1", 1, 1, 0.5f, 0, kBounce),
    Moves("First_Salad_Between_Bun", "BunTop1", 1.26f, 0.312f, 0.5f, 0, kBounce),
    Set("First_Salad_Between_Bun", &GM::Burger1),
    Scales("Second_Salad_Between_Bun", "Salad2", 1, 1, 0.5f, 0, kBounce),
    Moves("Second_Salad_Between_Bun", "BunTop2", 0.209f, 0.146f, 0.5f, 0, kBounce),
    Set("Second_Salad_Between_Bun", &GM::Burger2),

    FadeIn("Chips", "Chip", 0.5f),
    Moves("Chips", "Chip", 0.84f, -0.5f, 0.5f, 0, kBounce, "Nextbtn"),
    Moves("Nextbtn", "NextBtn", 3.307449f, 0.5041399f, 1, 0.5f, kElastic),
};

// A raw item dropped on the grill slides onto its cooked item's spot (0.5 s); smoke (and, but
// for the skewers, the sizzle) starts while the cooked item fades in over it (4 s after 3 s);
// then the sizzle stops, the raw item is hidden and the chain's result follows.
inline constexpr float kOntoSpot = 0.5f, kCookWait = 3, kCookFade = 4;
struct GrillChain {
  std::string_view raw, cooked;
  std::string_view start, ready, done;  // the chain's three steps
  bool sizzles;
  bool GM::*cookedFlag;  // set by the done step; none: the cooked item is released at once
};
inline constexpr GrillChain kGrill[] = {
    {"Kabab1", "KababCook1", "Kabab1Cook", "FirstKababReady", "FirstCookeDrag", true, &GM::Kabab1},
    {"Kabab2", "KababCook2", "Kabab2Cook", "SecondKababReady", "SecondCookeDrag", true,
     &GM::Kabab2},
    {"Shashlik1", "ShashlikCook1", "FirstShashlik", "FirstSashlikReady", "Shshlid1S", false,
     &GM::Shaslik1},
    {"Shashlik2", "ShashlikCook2", "SecondShashlik", "SecondSashlikReady", "Shshlid2S", false,
     &GM::Shaslik2},
    {"Wing1", "WingsCook", "Wing", "WingReady", "WingCookD", true, nullptr},
    {"Meat1", "MeatCook", "Meat", "MeatReady", "MeatCookD", true, nullptr},
};

// A stage's latch, open while the controller's `own` flag is true or the game state's `shared`
// flag is false; the watcher closes it when it fires, so each stage is released once a visit.
struct Latch {
  bool MakingFood::*own = nullptr;
  bool GM::*shared = nullptr;
};
constexpr Latch Own(bool MakingFood::*flag) {
  return {.own = flag};
}
constexpr Latch Shared(bool GM::*flag) {
  return {.shared = flag};
}

inline constexpr int kEitherOrder = 0;  // Randm 1 or 2
struct Watcher {
  int variant;  // the Randm it serves, or kEitherOrder
  Latch latch;
  int burgerCount;                       // the BurgerCount it waits for; 0: none
  std::array<bool GM::*, 5> waitsFor{};  // game-state flags that must all be set
  std::array<std::string_view, 4> releases{};
};

inline constexpr Watcher kWatchers[] = {
    {1, Own(&MakingFood::burgerStop), 2, {}, {"BunTop1"}},
    {2, Own(&MakingFood::burgerStop), 3, {}, {"BunTop1", "BunTop2"}},
    {1, Own(&MakingFood::burgerBottomStop), 3, {}, {"Kabab1"}},
    {2, Own(&MakingFood::burgerBottomStop), 5, {}, {"Kabab1", "Kabab2"}},
    {1, Shared(&GM::KababAll), 0, {&GM::Kabab1}, {"KababCook1"}},
    {2, Shared(&GM::KababAll), 0, {&GM::Kabab1, &GM::Kabab2}, {"KababCook1", "KababCook2"}},
    {1, Shared(&GM::SaladAll), 0, {&GM::Salad1}, {"Salad1"}},
    {2, Shared(&GM::SaladAll), 0, {&GM::Salad1, &GM::Salad2}, {"Salad1", "Salad2"}},
    {1, Shared(&GM::BurgerAll), 0, {&GM::Burger1}, {"Shashlik1", "Shashlik2", "Wing1", "Meat1"}},
    {2,
     Shared(&GM::BurgerAll),
     0,
     {&GM::Burger1, &GM::Burger2},
     {"Shashlik1", "Shashlik2", "Wing1", "Meat1"}},
    {kEitherOrder,
     Shared(&GM::ShaslikAll),
     0,
     {&GM::Shaslik1, &GM::Shaslik2},
     {"ShashlikCook1", "ShashlikCook2"}},
    {kEitherOrder,
     Shared(&GM::ItemAll),
     0,
     {&GM::Item1, &GM::Item2, &GM::Item3, &GM::Item4, &GM::Item5},
     {"Box"}},
};

}  // namespace game::kitchen
