#pragma once
// The game's scenes, by build index: the file each is built from and the name the code uses
// for it. Everything that numbers scenes (the scene flow, --scene, the soak, the benchmarks, the
// tests) reads this table; a new scene is one more row, its file and its code.
#include <cstddef>
#include <filesystem>
#include <iterator>
#include <string>
#include <string_view>

namespace game {

struct SceneInfo {
  int index;
  std::string_view file;  // under assets/scenes/
  std::string_view name;
};

inline constexpr SceneInfo kScenes[] = {
    {0, "00-menu.json", "menu"},         {1, "01-levels.json", "levels"},
    {2, "02-delivery.json", "delivery"}, {3, "03-kitchen.json", "kitchen"},
    {4, "04-pizza.json", "pizza"},       {5, "05-drinks.json", "drinks"},
};
inline constexpr int kSceneCount = static_cast<int>(std::size(kScenes));

static_assert(
    [] {
      for (int i = 0; i < kSceneCount; ++i)
        if (kScenes[i].index != i) return false;
      return true;
    }(),
    "rows in build-index order, from 0");

// The index of the scene called `name`. A name the table lacks does not compile.
consteval int SceneIndex(std::string_view name) {
  for (const SceneInfo& s : kScenes)
    if (s.name == name) return s.index;
  throw "no scene of that name in kScenes";
}

// The row of a build index; nullptr for one the game lacks.
const SceneInfo* FindScene(int index);
// "0 to 5", for messages about a scene index.
std::string SceneRange();
// assets/scenes/FILE of a build index; throws LoadError for one the game lacks.
std::filesystem::path SceneFile(const std::filesystem::path& assets, int index);

}  // namespace game
