#pragma once
// Starting and stopping tweens on scene objects. Each call finds the world's tween system through
// the object; see args.hpp for what a tween can be asked.
#include "platform/tween/args.hpp"
#include "platform/tween/ease.hpp"

namespace engine {
class GameObject;
}

namespace engine::tween {

// Position in world space, or in the parent's space with `local`.
void MoveTo(GameObject& object, const Args& args);
// Local scale.
void ScaleTo(GameObject& object, const Args& args);
// Euler angles in degrees, as plain numbers: a turn to -15000 spins many times. World space for
// z unless `local`.
void RotateTo(GameObject& object, const Args& args);
// Material alpha of the object's sprite and of all its descendants' (the sprite colour stays).
void FadeTo(GameObject& object, const Args& args);

void MoveTo(GameObject& object, const Table& table);
void ScaleTo(GameObject& object, const Table& table);
void RotateTo(GameObject& object, const Table& table);
void FadeTo(GameObject& object, const Table& table);

// Ends every tween of the object at once, leaving it where it is; no completion runs.
void Stop(GameObject& object);

}  // namespace engine::tween
