#pragma once
// The tween facade the scene controllers chain their steps through. Each operation finds a scene
// object by name among the active objects at the moment of the call, then either starts one tween
// on it or changes its transform, sprite, colour or sorting order at once.
//
// Conventions: Moves works in the parent's space, MovesSpeed and MovesLoop in world space;
// Rotations turns the world angle, RotationsSpeed and RotationsLoop the local one. Move and scale
// tweens change x and y only; LocalPosition and LocalScale set z to 0. Every tween passes its
// completion (a step name, "" for none, on `Obj`) through unchanged.
#include <string_view>

#include "platform/component.hpp"
#include "platform/tween/args.hpp"
#include "platform/tween/ease.hpp"

namespace engine {
class GameObject;
}

namespace game {

using engine::tween::Ease;
using engine::tween::LoopType;

class Tweens {
 public:
  // `owner` is the controller; only its world is used, at each call.
  explicit Tweens(const engine::Component& owner) : owner_(owner) {}

  void Moves(std::string_view name, float PosX, float PosY, float time, float delay,
             Ease EasingEffect, std::string_view complete, engine::GameObject* Obj);
  void MovesSpeed(std::string_view name, float PosX, float PosY, float speed, float delay,
                  Ease EasingEffect, std::string_view complete, engine::GameObject* Obj);
  void MovesLoop(std::string_view name, float PosX, float PosY, float time, float delay,
                 Ease EasingEffect, LoopType loopEffect, std::string_view complete,
                 engine::GameObject* Obj);
  void Scales(std::string_view name, float PosX, float PosY, float time, float delay,
              Ease EasingEffect, std::string_view complete, engine::GameObject* Obj);
  void ScalesSpeed(std::string_view name, float PosX, float PosY, float speed, float delay,
                   Ease EasingEffect, std::string_view complete, engine::GameObject* Obj);
  void ScalesLoop(std::string_view name, float PosX, float PosY, float time, float delay,
                  Ease EasingEffect, LoopType loopEffect, std::string_view complete,
                  engine::GameObject* Obj);
  void Rotations(std::string_view name, float RotationZ, float time, float delay, Ease EasingEffect,
                 std::string_view complete, engine::GameObject* Obj);
  void RotationsSpeed(std::string_view name, float RotationZ, float speed, float delay,
                      Ease EasingEffect, std::string_view complete, engine::GameObject* Obj);
  void RotationsLoop(std::string_view name, float RotationZ, float speed, float delay,
                     Ease EasingEffect, LoopType loopEffect, std::string_view complete,
                     engine::GameObject* Obj);

  void LocalPosition(std::string_view Name, float XPos, float YPos);
  void LocalScale(std::string_view Name, float XScale, float YScale);
  void LocalRotation(std::string_view Name, float XRot, float YRot, float ZRot);
  void EulerAngleRotation(std::string_view Name, float XRot, float YRot, float ZRot);
  // Switches to another sprite of the object's own collection.
  void ChangeSprite(std::string_view Name, std::string_view ChangeName);
  // Sprite colour := white with this opacity.
  void Clr(std::string_view Name, float Oppacity);
  // Sprite colour from 0..255 components.
  void ClrIngredients(std::string_view Name, float Clr1, float Clr2, float Clr3, float Oppacity);
  void SortingOrders(std::string_view Name, int OrderLayer);

 private:
  // The named active object; a warning names the operation when there is none.
  engine::GameObject* Named(std::string_view name, std::string_view operation) const;
  void Move(std::string_view operation, std::string_view name, engine::tween::Args args);
  void Scale(std::string_view operation, std::string_view name, engine::tween::Args args);
  void Rotate(std::string_view operation, std::string_view name, engine::tween::Args args);

  const engine::Component& owner_;
};

}  // namespace game
