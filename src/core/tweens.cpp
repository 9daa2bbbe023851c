/*
 * Turns a name and a few numbers into one tween or one immediate change on a scene object. The
 * object is looked up in the owner's world on each call, so nothing is cached between calls. Tween
 * operations fill an Args, mostly through Timed or Paced, and pass it to Move, Scale or Rotate,
 * which find the object and start the tween. The other operations write the transform or sprite
 * fields directly. When the object or its sprite is missing, the call logs a warning and changes
 * nothing.
 */
#include "core/tweens.hpp"

#include <string>

#include "platform/log.hpp"
#include "platform/object.hpp"
#include "platform/render/sprite_names.hpp"
#include "platform/sprite.hpp"
#include "platform/tween/tween.hpp"
#include "platform/world.hpp"

namespace game {

namespace tw = engine::tween;
using engine::GameObject;

namespace {

// Leaves `local`, `loop` and `speed` at their defaults, so a caller that needs them sets them on
// the result. The completion name is copied into a string, so the caller's view need not outlive
// the call.
tw::Args Timed(float x, float y, float time, float delay, Ease ease, std::string_view complete,
               GameObject* target) {
  return {.x = x,
          .y = y,
          .time = time,
          .delay = delay,
          .ease = ease,
          .onComplete = std::string(complete),
          .onCompleteTarget = target};
}

// Reuses Timed with a time of 0 and then fills in the speed, so these Args carry a pace in place
// of a duration.
tw::Args Paced(float x, float y, float speed, float delay, Ease ease, std::string_view complete,
               GameObject* target) {
  tw::Args a = Timed(x, y, 0, delay, ease, complete, target);
  a.speed = speed;
  return a;
}

// Null, after a warning, when the object has no sprite renderer; callers must test the result
// before writing through it.
engine::SpriteRenderer* SpriteOf(GameObject& o, std::string_view operation) {
  auto* s = o.Get<engine::SpriteRenderer>();
  if (!s) engine::Warn("Tweens." + std::string(operation) + ": \"" + o.name() + "\" has no sprite");
  return s;
}

}  // namespace

GameObject* Tweens::Named(std::string_view name, std::string_view operation) const {
  GameObject* o = owner_.world().Find(name);
  if (!o)
    engine::Warn("Tweens." + std::string(operation) + ": no active object named \"" +
                 std::string(name) + "\"");
  return o;
}

// `operation` serves only the warning. If the name is not found, the Args are dropped together
// with their completion, so a step chained to the end of this tween is not started by it. Scale
// and Rotate behave the same way.
void Tweens::Move(std::string_view operation, std::string_view name, tw::Args args) {
  if (GameObject* o = Named(name, operation)) tw::MoveTo(*o, args);
}

void Tweens::Scale(std::string_view operation, std::string_view name, tw::Args args) {
  if (GameObject* o = Named(name, operation)) tw::ScaleTo(*o, args);
}

void Tweens::Rotate(std::string_view operation, std::string_view name, tw::Args args) {
  if (GameObject* o = Named(name, operation)) tw::RotateTo(*o, args);
}

void Tweens::Moves(std::string_view name, float PosX, float PosY, float time, float delay,
                   Ease EasingEffect, std::string_view complete, GameObject* Obj) {
  tw::Args a = Timed(PosX, PosY, time, delay, EasingEffect, complete, Obj);
  // Makes the target relative to the parent. Under an unturned, unscaled parent at (2, 0), a
  // target of (1, 0) ends at (3, 0) in the world; MovesSpeed and MovesLoop leave this unset and
  // would go to (1, 0).
  a.local = true;
  Move("Moves", name, a);
}

void Tweens::MovesSpeed(std::string_view name, float PosX, float PosY, float speed, float delay,
                        Ease EasingEffect, std::string_view complete, GameObject* Obj) {
  Move("MovesSpeed", name, Paced(PosX, PosY, speed, delay, EasingEffect, complete, Obj));
}

// The completion is handed over even for a looping tween; nothing here drops or delays it.
void Tweens::MovesLoop(std::string_view name, float PosX, float PosY, float time, float delay,
                       Ease EasingEffect, LoopType loopEffect, std::string_view complete,
                       GameObject* Obj) {
  tw::Args a = Timed(PosX, PosY, time, delay, EasingEffect, complete, Obj);
  a.loop = loopEffect;
  Move("MovesLoop", name, a);
}

// PosX and PosY are the scale factors to reach, not positions.
void Tweens::Scales(std::string_view name, float PosX, float PosY, float time, float delay,
                    Ease EasingEffect, std::string_view complete, GameObject* Obj) {
  Scale("Scales", name, Timed(PosX, PosY, time, delay, EasingEffect, complete, Obj));
}

void Tweens::ScalesSpeed(std::string_view name, float PosX, float PosY, float speed, float delay,
                         Ease EasingEffect, std::string_view complete, GameObject* Obj) {
  Scale("ScalesSpeed", name, Paced(PosX, PosY, speed, delay, EasingEffect, complete, Obj));
}

void Tweens::ScalesLoop(std::string_view name, float PosX, float PosY, float time, float delay,
                        Ease EasingEffect, LoopType loopEffect, std::string_view complete,
                        GameObject* Obj) {
  tw::Args a = Timed(PosX, PosY, time, delay, EasingEffect, complete, Obj);
  a.loop = loopEffect;
  Scale("ScalesLoop", name, a);
}

// Only z is given, and `local` stays unset, unlike in the two variants below, so the same
// RotationZ can mean another angle under a turned parent.
void Tweens::Rotations(std::string_view name, float RotationZ, float time, float delay,
                       Ease EasingEffect, std::string_view complete, GameObject* Obj) {
  Rotate("Rotations", name,
         {.z = RotationZ,
          .time = time,
          .delay = delay,
          .ease = EasingEffect,
          .onComplete = std::string(complete),
          .onCompleteTarget = Obj});
}

void Tweens::RotationsSpeed(std::string_view name, float RotationZ, float speed, float delay,
                            Ease EasingEffect, std::string_view complete, GameObject* Obj) {
  Rotate("RotationsSpeed", name,
         {.z = RotationZ,
          .speed = speed,
          .delay = delay,
          .ease = EasingEffect,
          .local = true,
          .onComplete = std::string(complete),
          .onCompleteTarget = Obj});
}

// RotationsSpeed plus a loop type; here too the third argument is a speed, not a time.
void Tweens::RotationsLoop(std::string_view name, float RotationZ, float speed, float delay,
                           Ease EasingEffect, LoopType loopEffect, std::string_view complete,
                           GameObject* Obj) {
  Rotate("RotationsLoop", name,
         {.z = RotationZ,
          .speed = speed,
          .delay = delay,
          .ease = EasingEffect,
          .loop = loopEffect,
          .local = true,
          .onComplete = std::string(complete),
          .onCompleteTarget = Obj});
}

// Overwrites z as well: an object at local z -1 comes to 0, which matters where depth was set on
// purpose.
void Tweens::LocalPosition(std::string_view Name, float XPos, float YPos) {
  if (GameObject* o = Named(Name, "LocalPosition")) o->localPosition = {XPos, YPos, 0};
}

void Tweens::LocalScale(std::string_view Name, float XScale, float YScale) {
  if (GameObject* o = Named(Name, "LocalScale")) o->localScale = {XScale, YScale, 0};
}

void Tweens::LocalRotation(std::string_view Name, float XRot, float YRot, float ZRot) {
  if (GameObject* o = Named(Name, "LocalRotation")) o->localEuler = {XRot, YRot, ZRot};
}

// ZRot goes through SetAngleZ, whereas LocalRotation writes it straight into localEuler.z. The x
// and y angles are local in both.
void Tweens::EulerAngleRotation(std::string_view Name, float XRot, float YRot, float ZRot) {
  if (GameObject* o = Named(Name, "EulerAngleRotation")) {
    o->localEuler.x = XRot;
    o->localEuler.y = YRot;
    o->SetAngleZ(ZRot);
  }
}

void Tweens::ChangeSprite(std::string_view Name, std::string_view ChangeName) {
  GameObject* o = Named(Name, "ChangeSprite");
  // A missing object also gives a null renderer, so the single test below covers both cases and
  // `o` is valid from there on.
  engine::SpriteRenderer* s = o ? SpriteOf(*o, "ChangeSprite") : nullptr;
  if (!s) return;
  std::string sprite(ChangeName);
  // Checked before anything is written, so an unknown name leaves the current sprite showing.
  if (!engine::SpriteNames::Of(owner_.world()).Has(s->collection, sprite)) {
    engine::Warn("Tweens.ChangeSprite: \"" + o->name() + "\": no sprite \"" + sprite +
                 "\" in collection \"" + s->collection + "\" (assets/art/" + s->collection +
                 "/); the sprite stays \"" + s->sprite + "\"");
    return;
  }
  // Moved only here, since the check and the warning above still read the string.
  s->sprite = std::move(sprite);
}

// Replaces the whole colour, so a tint set by ClrIngredients is lost. Opacity here runs from 0 to
// 1.
void Tweens::Clr(std::string_view Name, float Oppacity) {
  if (GameObject* o = Named(Name, "Clr"))
    if (auto* s = SpriteOf(*o, "Clr")) s->color = {1, 1, 1, Oppacity};
}

// Opacity is on the 0..255 scale too, unlike in Clr: 255 is opaque, while 1 gives 1/255, almost
// invisible. Values are not clamped, so 510 becomes 2.
void Tweens::ClrIngredients(std::string_view Name, float Clr1, float Clr2, float Clr3,
                            float Oppacity) {
  if (GameObject* o = Named(Name, "ClrIngredients"))
    if (auto* s = SpriteOf(*o, "ClrIngredients"))
      s->color = {Clr1 / 255, Clr2 / 255, Clr3 / 255, Oppacity / 255};
}

void Tweens::SortingOrders(std::string_view Name, int OrderLayer) {
  if (GameObject* o = Named(Name, "SortingOrders"))
    if (auto* s = SpriteOf(*o, "SortingOrders")) s->sortingOrder = OrderLayer;
}

}  // namespace game
