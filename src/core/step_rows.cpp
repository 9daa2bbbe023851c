/*
 * Interprets tables whose rows each give a step name, an action and its arguments. Run applies the
 * rows of one step, Apply carries out a single row, and Group and After rows lead back into Run
 * under another name, at once or after a wait. Tweens receive `next` together with the
 * controller's object, so that the step following a finished tween is addressed to the controller
 * and not to the object that moved. CheckRows tests the names in a table without applying it.
 */
#include "core/step_rows.hpp"

#include <memory>
#include <optional>
#include <string>

#include "core/scenes.hpp"
#include "interaction/hint_arrow.hpp"
#include "interaction/praise.hpp"
#include "interaction/tap_button.hpp"
#include "platform/audio_source.hpp"
#include "platform/behaviour.hpp"
#include "platform/collider.hpp"
#include "platform/log.hpp"
#include "platform/object.hpp"
#include "platform/particles.hpp"
#include "platform/routine.hpp"
#include "platform/scene_checks.hpp"
#include "platform/sprite.hpp"
#include "platform/tween/tween.hpp"
#include "platform/world.hpp"

namespace game::steps {

namespace {

// Returns nullptr after the warning, so the caller skips its own row and the other rows of the
// step still run.
engine::GameObject* Named(const engine::Behaviour& controller, std::string_view name) {
  engine::GameObject* o = controller.world().Find(name);
  if (!o)
    engine::Warn(std::string(controller.TypeName()) + ": no active \"" + std::string(name) + "\"");
  return o;
}

template <class Part>
Part* PartOf(const engine::Behaviour& controller, std::string_view name) {
  // One message covers both failures: no such object, or an object without the part.
  engine::GameObject* o = controller.world().Find(name);
  Part* part = o ? o->Get<Part>() : nullptr;
  if (!part)
    engine::Warn(std::string(controller.TypeName()) + ": no active \"" + std::string(name) +
                 "\" with that part");
  return part;
}

void Warn(const engine::Behaviour& controller, const Row& r, std::string_view what) {
  engine::Warn(std::string(controller.TypeName()) + ": step \"" + std::string(r.step) + "\" " +
               std::string(what));
}

// The coroutine outlives the call that starts it. `hooks` is therefore taken by value, while
// `table` and `group` still point at the caller's rows, and `controller` and `tweens` are
// references; all of these must exist when the wait ends.
engine::Routine Later(double seconds, std::span<const Row> table, std::string_view group,
                      engine::Behaviour& controller, Tweens& tweens, Hooks hooks) {
  co_await engine::Wait(seconds);
  Run(table, group, controller, tweens, hooks);
}

}  // namespace

// `table` matters only to Group and After rows, which search it for the group named in `next`.
void Apply(const Row& r, engine::Behaviour& controller, Tweens& tweens, const Hooks& hooks,
           std::span<const Row> table) {
  engine::World& w = controller.world();
  engine::GameObject* self = &controller.gameObject();
  switch (r.action) {
    case Do::Fade:
      if (engine::GameObject* o = Named(controller, r.object))
        engine::tween::FadeTo(*o, engine::tween::Args{.alpha = r.alpha,
                                                      .time = r.time,
                                                      .delay = r.delay,
                                                      .onComplete = std::string(r.next),
                                                      .onCompleteTarget = self});
      break;
    case Do::Moves:
      tweens.Moves(r.object, r.x, r.y, r.time, r.delay, r.ease, r.next, self);
      break;
    case Do::Scales:
      tweens.Scales(r.object, r.x, r.y, r.time, r.delay, r.ease, r.next, self);
      break;
    case Do::ScalesLoop:
      tweens.ScalesLoop(r.object, r.x, r.y, r.time, r.delay, r.ease, r.loop, r.next, self);
      break;
    case Do::Spin:
      // The spin loops and so has no end to report: `next` is not passed on, and no step follows
      // from this row.
      if (engine::GameObject* o = Named(controller, r.object))
        engine::tween::RotateTo(*o, engine::tween::Args{.z = r.angle,
                                                        .speed = r.speed,
                                                        .ease = Ease::linear,
                                                        .loop = engine::tween::LoopType::loop});
      break;
    case Do::Place:
      tweens.LocalPosition(r.object, r.x, r.y);
      break;
    case Do::LocalScale:
      tweens.LocalScale(r.object, r.x, r.y);
      break;
    case Do::Angle:
      tweens.EulerAngleRotation(r.object, 0, 0, r.angle);
      break;
    case Do::Clr:
      tweens.Clr(r.object, r.alpha);
      break;
    case Do::Material:
      if (auto* s = PartOf<engine::SpriteRenderer>(controller, r.object)) {
        // This object's colour only, also where the scene shares its material (as fades do).
        if (s->material.use_count() > 1)
          s->material = std::make_shared<engine::Material>(*s->material);
        // The whole colour is replaced, so an earlier tint turns to white at the row's alpha.
        s->material->color = {1, 1, 1, r.alpha};
      }
      break;
    case Do::Order:
      tweens.SortingOrders(r.object, r.order);
      break;
    case Do::Reparent:
      // Both names must be found; with either one missing the object keeps its present parent.
      if (engine::GameObject* o = Named(controller, r.object))
        if (engine::GameObject* parent = Named(controller, r.parent)) o->SetParentKeepWorld(parent);
      break;
    case Do::Arrow:
      downArrow(w, r.x, r.y);
      break;
    case Do::HideArrow:
      HideArrow(w);
      break;
    case Do::Enable:
    case Do::Disable:
      if (auto* button = PartOf<TapButton>(controller, r.object))
        button->SetEnabled(r.action == Do::Enable);
      break;
    case Do::EnableCollider:
    case Do::DisableCollider:
      if (auto* c = PartOf<engine::BoxCollider>(controller, r.object))
        c->enabled = r.action == Do::EnableCollider;
      break;
    case Do::PlaySound:
      if (auto* a = PartOf<engine::AudioSource>(controller, r.object)) a->Play();
      break;
    case Do::StopSound:
      if (auto* a = PartOf<engine::AudioSource>(controller, r.object)) a->Stop();
      break;
    case Do::PlayParticles:
      if (auto* p = PartOf<engine::ParticleEmitter>(controller, r.object)) p->Play();
      break;
    case Do::StopParticles:
      if (auto* p = PartOf<engine::ParticleEmitter>(controller, r.object)) p->Stop();
      break;
    case Do::ChangeSprite:
      tweens.ChangeSprite(r.object, r.sprite);
      break;
    case Do::StopTweens:
      if (engine::GameObject* o = Named(controller, r.object)) engine::tween::Stop(*o);
      break;
    case Do::Release:
      // The hook is tested before the object is looked up, so a scene without one gets this
      // warning alone.
      if (!hooks.release)
        Warn(controller, r, "releases an item and the scene gives no drag behaviour");
      else if (engine::GameObject* o = Named(controller, r.object))
        hooks.release(*o);
      break;
    case Do::Praise:
      Praise(w);
      break;
    case Do::Load:
      w.LoadScene(r.scene);
      break;
    case Do::Set:
      // `flag` is a pointer to a member, so the row reaches the field directly and needs no name
      // from kFields.
      GameManager::Instance().*r.flag = true;
      break;
    case Do::Clear:
      GameManager::Instance().*r.flag = false;
      break;
    case Do::Call:
      // Call hands `next` to the controller, whereas Group looks it up among this table's rows.
      controller.Invoke(r.next, std::nullopt);
      break;
    case Do::Group:
      if (table.empty()) Warn(controller, r, "names a group and has no table to find it in");
      // Runs nested in the current pass, so the group's rows are applied before the row after this
      // one. Group rows must not form a cycle, since each adds another level of Run. With an empty
      // table nothing is applied.
      Run(table, r.next, controller, tweens, hooks);
      break;
    case Do::After:
      // Rows after this one do not wait for the group; they are applied in the current pass.
      controller.StartRoutine(Later(r.time, table, r.next, controller, tweens, hooks));
      break;
    case Do::Custom:
      if (hooks.custom)
        hooks.custom(r);
      else
        Warn(controller, r, "has a scene action and no hook for it");
      break;
  }
}

// `groups` lists the groups that code starts itself. Without its entry there, a group that no row
// names would be checked as a step of the controller.
void CheckRows(engine::SceneChecks& checks, std::span<const Row> table,
               std::initializer_list<std::string_view> groups) {
  // A group is reachable when a Group or After row of the table names it, or the code runs it.
  auto isGroup = [&](std::string_view name) {
    for (std::string_view g : groups)
      if (g == name) return true;
    for (const Row& r : table)
      if ((r.action == Do::Group || r.action == Do::After) && r.next == name) return true;
    return false;
  };
  for (size_t i = 0; i < table.size(); ++i) {
    const Row& r = table[i];
    const std::string row = "rows[" + std::to_string(i) + "] (\"" + std::string(r.step) + "\")";
    // A name that is not a group has to be a step the controller knows.
    if (!isGroup(r.step)) checks.Step(row + ".step", r.step);
    // For these two actions `next` names rows of this table; for the others it is checked as a
    // step of the controller.
    if (r.action == Do::Group || r.action == Do::After) {
      bool found = false;
      for (const Row& other : table) found = found || other.step == r.next;
      if (!found) checks.Fail(row + ".next", "no rows of the group \"" + std::string(r.next) + "\"");
    } else {
      checks.Step(row + ".next", r.next);
    }
    // A scene action's object is the scene's own to read (a zoom's name, say).
    if (!r.object.empty() && r.action != Do::Custom) checks.Object(row + ".object", r.object);
    if (!r.parent.empty()) checks.Object(row + ".parent", r.parent);
    // Finds a bad index, such as 6, without having to reach the row's LoadScene call.
    if (r.action == Do::Load && !FindScene(r.scene))
      checks.Fail(row + ".scene", "no scene " + std::to_string(r.scene) +
                                      "; the game's scenes are " + SceneRange());
  }
}

// Scans the whole table, so the rows of a step need not be adjacent, and they take effect in table
// order. A step without rows does nothing and gives no warning.
void Run(std::span<const Row> table, std::string_view step, engine::Behaviour& controller,
         Tweens& tweens, const Hooks& hooks) {
  for (const Row& r : table)
    if (r.step == step) Apply(r, controller, tweens, hooks, table);
}

}  // namespace game::steps
