#pragma once
// The scene a player most likely sees after this one, so that it can be made ready while this
// one is idle: the menu leads to the level selection, that to the delivery (to the drinks once
// they are open: the selection points at them), a fresh delivery to the kitchen and a resumed one
// back to the level selection, the kitchen to the pizza, the pizza to the delivery, the drinks
// back to the level selection.
namespace engine {
class Store;
}

namespace game {

// `store`: the player's keys (nullptr: none).
int LikelyNextScene(int scene, const engine::Store* store);

}  // namespace game
