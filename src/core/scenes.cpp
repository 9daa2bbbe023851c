/*
 * Looks scene indexes up in kScenes and turns them into file paths, or into an error that tells
 * the valid range.
 */
#include "core/scenes.hpp"

#include "platform/errors.hpp"

namespace game {

const SceneInfo* FindScene(int index) {
  // The table's order is checked at compile time, so the index is also the array position; -1 and
  // 6 give nullptr.
  return index >= 0 && index < kSceneCount ? &kScenes[index] : nullptr;
}

std::string SceneRange() {
  return "0 to " + std::to_string(kSceneCount - 1);
}

std::filesystem::path SceneFile(const std::filesystem::path& assets, int index) {
  const SceneInfo* s = FindScene(index);
  if (!s)
    throw engine::LoadError((assets / "scenes").string() + ": no scene " + std::to_string(index) +
                            " in the game's scene table (" + SceneRange() + ")");
  return assets / "scenes" / s->file;
}

}  // namespace game
