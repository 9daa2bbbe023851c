#pragma once
// The kitchen's script as tables: what Begin hides and pops in, what each step does, the six
// grill chains and the twelve stage watchers that MakingFood::Tick runs.
#include <array>
#include <string_view>

#include "core/game_manager.hpp"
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

// The opening: every item fades in over 0.2 s, one after another; the last fade releases the
// bottom buns.
inline constexpr float kOpeningFade = 0.2f;
struct OpeningFade {
  std::string_view item;
  float delay;
  std::string_view next{};
};
inline constexpr OpeningFade kOpening[] = {
    {"Kabab1", 0.5f},     {"Kabab2", 0.6f},
    {"Kabab3", 0.7f},     {"Shashlik1", 0.8f},
    {"Shashlik2", 0.9f},  {"Shashlik3", 1.0f},
    {"Shashlik4", 1.1f},  {"Wing1", 1.2f},
    {"Wing2", 1.3f},      {"Wing3", 1.4f},
    {"Meat1", 1.5f},      {"Meat2", 1.6f},
    {"Meat3", 1.7f},      {"Box", 1.8f},
    {"Salad1", 1.9f},     {"Salad2", 2.0f},
    {"BunBottom1", 2.1f}, {"BunBottom2", 2.2f},
    {"BunTop1", 2.3f},    {"BunTop2", 2.4f, "BottomBunsD"},
};

// One action of a step. Moves and scales are local, x and y only; `next` is the step the
// tween's end calls on "MakingFood".
enum class Do { FadeIn, Moves, Scales, StopSmoke, Set };
struct StepRow {
  std::string_view step;
  Do action;
  std::string_view object{};
  float x = 0, y = 0, time = 0, delay = 0;
  Ease ease = Ease::linear;
  std::string_view next{};
  bool GM::*flag = nullptr;
};

constexpr StepRow FadeIn(std::string_view step, std::string_view object, float time) {
  return {.step = step, .action = Do::FadeIn, .object = object, .time = time};
}
constexpr StepRow Tween(std::string_view step, Do action, std::string_view object, float x, float y,
                        float time, float delay, Ease ease, std::string_view next) {
  return {.step = step,
          .action = action,
          .object = object,
          .x = x,
          .y = y,
          .time = time,
          .delay = delay,
          .ease = ease,
          .next = next};
}
constexpr StepRow StopSmoke(std::string_view step, std::string_view object) {
  return {.step = step, .action = Do::StopSmoke, .object = object};
}
constexpr StepRow Set(std::string_view step, bool GM::*flag) {
  return {.step = step, .action = Do::Set, .flag = flag};
}

inline constexpr Ease kBounce = Ease::easeOutBounce, kElastic = Ease::easeOutElastic;

// Each burger is built bottom up on its bottom bun; every filling lifts the top bun.
inline constexpr StepRow kStepTable[] = {
    FadeIn("FirstBotomBun", "BunBottom1", 0.5f),
    Tween("FirstBotomBun", Do::Moves, "BunBottom1", 1.31f, -0.2f, 1, 0, kBounce, ""),
    FadeIn("SecondBotomBun", "BunBottom2", 0.5f),
    Tween("SecondBotomBun", Do::Moves, "BunBottom2", 0.26f, -0.38f, 1, 0, kBounce, ""),
    FadeIn("FirstTopBun", "BunTop1", 0.5f),
    Tween("FirstTopBun", Do::Moves, "BunTop1", 1.258f, 0.078f, 1, 0, kBounce, ""),
    FadeIn("SecondTopBun", "BunTop2", 0.5f),
    Tween("SecondTopBun", Do::Moves, "BunTop2", 0.22f, -0.17f, 1, 0, kBounce, ""),

    StopSmoke("First_Kabab_Between_Bun", "KababCook1"),
    Tween("First_Kabab_Between_Bun", Do::Scales, "KababCook1", 1.787314f, 0.82f, 0.5f, 0, kBounce,
          ""),
    Tween("First_Kabab_Between_Bun", Do::Moves, "BunTop1", 1.273f, 0.144f, 0.5f, 0, kBounce, ""),
    Set("First_Kabab_Between_Bun", &GM::Salad1),
    StopSmoke("Second_Kabab_Between_Bun", "KababCook2"),
    Tween("Second_Kabab_Between_Bun", Do::Scales, "KababCook2", 1.787314f, 0.82f, 0.5f, 0, kBounce,
          ""),
    Tween("Second_Kabab_Between_Bun", Do::Moves, "BunTop2", 0.229f, -0.03f, 0.5f, 0, kBounce, ""),
    Set("Second_Kabab_Between_Bun", &GM::Salad2),

    Tween("First_Salad_Between_Bun", Do::Scales, "Salad1", 1, 1, 0.5f, 0, kBounce, ""),
    Tween("First_Salad_Between_Bun", Do::Moves, "BunTop1", 1.26f, 0.312f, 0.5f, 0, kBounce, ""),
    Set("First_Salad_Between_Bun", &GM::Burger1),
    Tween("Second_Salad_Between_Bun", Do::Scales, "Salad2", 1, 1, 0.5f, 0, kBounce, ""),
    Tween("Second_Salad_Between_Bun", Do::Moves, "BunTop2", 0.209f, 0.146f, 0.5f, 0, kBounce, ""),
    Set("Second_Salad_Between_Bun", &GM::Burger2),

    FadeIn("Chips", "Chip", 0.5f),
    Tween("Chips", Do::Moves, "Chip", 0.84f, -0.5f, 0.5f, 0, kBounce, "Nextbtn"),
    Tween("Nextbtn", Do::Moves, "NextBtn", 3.307449f, 0.5041399f, 1, 0.5f, kElastic, ""),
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
