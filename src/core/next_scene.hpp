#pragma once
// The scene a player most likely sees after this one, so that its sprites can be made while this
// one is idle: the menu leads to the level selection, that to the delivery, a fresh delivery to
// the kitchen and a resumed one back to the level selection, the kitchen to the pizza, the pizza
// to the delivery, the drinks back to the level selection.
namespace game {

int LikelyNextScene(int scene);

}  // namespace game
