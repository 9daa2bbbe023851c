/*
 * Maps a scene index to its likely successor, reading the lock key after the level selection and
 * Resumes after the delivery.
 */
#include "core/next_scene.hpp"

#include "core/game_manager.hpp"
#include "core/pref_keys.hpp"
#include "platform/store.hpp"

namespace game {

int LikelyNextScene(int scene, const engine::Store* store) {
  switch (scene) {
    case 0:
      return 1;
    case 1:
      // Without a store the drinks count as locked, which gives 2.
      return store && store->GetInt(kLockKey) == 1 ? 5 : 2;
    case 2:
      return GameManager::Instance().Resumes ? 1 : 3;
    case 3:
      return 4;
    case 4:
      return 2;
    case 5:
      return 1;
    default:
      return 0;
  }
}

}  // namespace game
