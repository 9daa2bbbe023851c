/*
 * Holds the data for the kitchen's drags and joins it into the rows that DragItem works from. One
 * table says where an item may be dropped, the other what the drop does to it, and Rows matches
 * them by item name. A drop then leads either to a step of MakingFood or straight to a GameManager
 * flag, and CountDrop raises the counter that the stage watchers compare against.
 */
#include "kitchen/drag.hpp"

#include <optional>
#include <string>
#include <vector>

#include "core/game_manager.hpp"
#include "platform/log.hpp"

namespace game {

namespace {

using engine::Vec2;
using engine::Vec3;
using GM = GameManager;

constexpr Area kServing{-0.31f, -1.27f, 2.6f, 0.29f};
constexpr Vec2 kOverServing{0.9980493f, 0.5036578f};

// Where the arrow points while the item is carried, and the area that takes it.
struct Target {
  std::string_view item;
  Vec2 arrow;
  Area area;
};
constexpr Target kTargets[] = {
    {"BunBottom1", kOverServing, kServing},
    {"BunBottom2", kOverServing, kServing},
    {"BunTop1", kOverServing, kServing},
    {"BunTop2", kOverServing, kServing},
    {"Kabab1", {-2.431709f, -0.08328533f}, {-2.98f, -1.2f, -1.75f, -0.46f}},
    {"Kabab2", {-2.45045f, -0.757974f}, {-3.03f, -1.92f, -1.74f, -1.16f}},
    {"KababCook1", kOverServing, kServing},
    {"KababCook2", kOverServing, kServing},
    {"Salad1", kOverServing, kServing},
    {"Salad2", kOverServing, kServing},
    {"Shashlik1", {-3.863379f, -0.8066961f}, {-4.45f, -2, -3.2f, -1.25f}},
    {"Shashlik2", {-3.863379f, -0.8066961f}, {-4.45f, -2, -3.2f, -1.25f}},
    {"Wing1", {-3.826838f, -0.1002312f}, {-4.246f, -1.174f, -3.272f, -0.588f}},
    {"Meat1", {-2.446926f, -0.7248231f}, {-2.97f, -1.997f, -1.809f, -1.184f}},
    {"ShashlikCook1", kOverServing, kServing},
    {"ShashlikCook2", kOverServing, kServing},
    {"WingsCook", kOverServing, kServing},
    {"MeatCook", kOverServing, kServing},
    {"Box", kOverServing, kServing},
};

// The resting pose a drop sets at once (unset: unchanged), then the step it calls on
// "MakingFood" or the game-state flag it sets. Hidden items are faded back in by their step.
constexpr bool kHide = true, kShown = false;
// In the table below each row has either a step or a flag, never both.
struct Drop {
  std::string_view item;
  int order;
  bool hide;
  std::optional<Vec3> scale;
  std::optional<float> rotation;
  Vec2 position;
  std::string_view step{};
  void (*flag)() = nullptr;
};
// Not the same as 0: Salad1's rotation of 0 sets that angle, while kSame on BunBottom1 leaves the
// angle it has.
constexpr std::nullopt_t kSame = std::nullopt;
// The cooked kebab and the salad go in flat and grow to their height in their step.
constexpr Vec3 kPatty{1.787314f, 0, 0}, kLeaves{1, 0, 0};
constexpr Vec3 kBunTop{0.9262691f, 0.9262691f, 1};
// Makes one plain function per flag, so the constexpr table can hold its address. The GameManager
// instance is looked up when the function runs, not when the table is built.
template <bool GM::*kFlag>
void Set() {
  GM::Instance().*kFlag = true;
}
// The orders rise from the bottom of a burger to its top: 11, 12, 13 and 15 for bun, kebab, salad
// and top bun of the first, and 13, 14, 15 and 16 for the second. A new layer has to fit between
// its neighbours. Positions of hidden items are only where their step's tween starts: BunBottom1
// is set at y 0.85 and then falls to -0.2.
constexpr Drop kDrops[] = {
    {"BunBottom1", 11, kHide, Vec3{1, 1, 1}, kSame, {1.31f, 0.85f}, "FirstBotomBun"},
    {"BunBottom2", 13, kHide, Vec3{1, 1, 1}, kSame, {0.26f, 0.85f}, "SecondBotomBun"},
    {"BunTop1", 15, kHide, kBunTop, 4.555f, {1.258f, 0.29f}, "FirstTopBun"},
    {"BunTop2", 16, kHide, kBunTop, 6.613f, {0.26f, 0.85f}, "SecondTopBun"},
    {"Kabab1", 5, kHide, Vec3{1, 1, 1}, kSame, {-2.44f, -0.34f}, "Kabab1Cook"},
    {"Kabab2", 5, kHide, Vec3{1, 1, 1}, kSame, {-2.419f, -1.13f}, "Kabab2Cook"},
    {"KababCook1", 12, kShown, kPatty, 8.249001f, {1.303f, -0.046f}, "First_Kabab_Between_Bun"},
    {"KababCook2", 14, kShown, kPatty, 8.629001f, {0.256f, -0.214f}, "Second_Kabab_Between_Bun"},
    {"Salad1", 13, kShown, kLeaves, 0, {1.276f, 0.075f}, "First_Salad_Between_Bun"},
    {"Salad2", 15, kShown, kLeaves, 0, {0.234f, -0.074f}, "Second_Salad_Between_Bun"},
    {"Shashlik1", 4, kHide, kSame, kSame, {-3.885f, -1.499f}, "FirstShashlik"},
    {"Shashlik2", 5, kHide, kSame, 0, {-3.952f, -1.288f}, "SecondShashlik"},
    {"Wing1", 4, kHide, Vec3{0.7865465f, 0.7865465f, 0}, 0, {-3.786f, -0.647f}, "Wing"},
    {"Meat1", 4, kHide, Vec3{0.8146195f, 0.8146195f, 0}, 0, {-2.477f, -1.322f}, "Meat"},
    {"ShashlikCook1", 15, kShown, kSame, kSame, {2.081f, -0.429f}, {}, Set<&GM::Item1>},
    // The second skewer fills two places in the box: its row runs twice in one drop.
    {"ShashlikCook2", 16, kShown, kSame, kSame, {2.206f, -0.553f}, {}, Set<&GM::Item2>},
    {"ShashlikCook2", 16, kShown, kSame, kSame, {2.206f, -0.553f}, {}, Set<&GM::Item3>},
    {"WingsCook", 17, kShown, kSame, kSame, {2.375f, -0.752f}, {}, Set<&GM::Item4>},
    {"MeatCook", 16, kShown, kSame, kSame, {1.703f, -0.976f}, {}, Set<&GM::Item5>},
    {"Box", 16, kHide, kSame, kSame, {0.84f, -0.01f}, "Chips"},
};

// Returns null for an unknown name. It is constexpr so that the check below can run it at compile
// time.
constexpr const Target* TargetOf(std::string_view item) {
  for (const Target& t : kTargets)
    if (t.item == item) return &t;
  return nullptr;
}

constexpr bool EveryDropHasATarget() {
  for (const Drop& d : kDrops)
    if (!TargetOf(d.item)) return false;
  return true;
}
// Rows dereferences TargetOf without a test and relies on this. A drop whose item is misspelled or
// has no target stops the build.
static_assert(EveryDropHasATarget());

}  // namespace

// MakingFood::Begin sets the count to 1, so the first drop makes it 2, the value that frees the
// top bun in a one-burger order.
void Drag::CountDrop() {
  int& count = GameManager::Instance().BurgerCount;
  ++count;
  engine::DebugLog(std::to_string(count));
}

// Built on the first call and kept for the rest of the program, so the returned span stays valid.
std::span<const DragRow> Drag::Rows() {
  static const std::vector<DragRow> kRows = [] {
    std::vector<DragRow> rows;
    // Keeps the table's order and gives one row per drop, not per item, so both ShashlikCook2 rows
    // survive and share one target.
    for (const Drop& d : kDrops) {
      const Target& t = *TargetOf(d.item);
      rows.push_back(
          {.item = d.item,
           .arrow = t.arrow,
           .area = t.area,
           .order = d.order,
           .material = d.hide ? std::optional<engine::Color>({1, 1, 1, 0}) : std::nullopt,
           .scale = d.scale,
           .rotation = d.rotation,
           .snap = {d.position.x, d.position.y, 0},
           .step = d.step,
           .after = d.flag});
    }
    return rows;
  }();
  return kRows;
}

}  // namespace game
