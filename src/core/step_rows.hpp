#pragma once
// Scene scripts as step tables: one row per action, a step's rows applied in table order in one
// call. The builders keep each table row as short as a line of the scene's script; `Run` applies
// them through the controller's Tweens, with the controller itself as every tween's completion
// target. Actions only one scene needs are `Custom` rows, handed back to that scene's hook.
//
// A step's rows may also be a group that no button or tween names (a scene's opening, the part of
// a step that a timed routine runs later): `Run` takes any name, only `Call` rows and the class's
// step table make a name reachable from outside.
#include <functional>
#include <initializer_list>
#include <span>
#include <string_view>
#include <type_traits>
#include <utility>

#include "core/game_manager.hpp"
#include "core/tweens.hpp"

namespace engine {
class Behaviour;
class GameObject;
class SceneChecks;
}  // namespace engine

namespace game::steps {

enum class Do {
  // Tweens on the object, x and y only: Fade of its material (and its children's) to `alpha`,
  // Moves and Scales in local space, ScalesLoop with `loop`, Spin: an endless linear turn to
  // `angle` in world space at `speed` degrees a second. StopTweens ends every tween on it.
  Fade,
  Moves,
  Scales,
  ScalesLoop,
  Spin,
  StopTweens,
  // At once: local position (z becomes 0), local scale (z becomes 0), world z angle, sprite
  // colour (1, 1, 1, alpha), material colour (1, 1, 1, alpha), sorting order.
  Place,
  LocalScale,
  Angle,
  Clr,
  Material,
  Order,
  // Under `parent`, keeping its place on screen.
  Reparent,
  // The hint arrow to (x, y), or hidden.
  Arrow,
  HideArrow,
  // The object's TapButton, box collider, audio source, particle emitter.
  Enable,
  Disable,
  EnableCollider,
  DisableCollider,
  PlaySound,
  StopSound,
  PlayParticles,
  StopParticles,
  ChangeSprite,  // to `sprite` of the object's collection
  // The item becomes the one to use now: the scene's drag behaviour and the wobble (the hook's
  // `release`).
  Release,
  Praise,
  Load,    // scene `scene`, at the end of the frame
  Set,     // GameManager::*flag := true
  Clear,   // GameManager::*flag := false
  Call,    // the controller's step `next`, by name, as a button or a tween would
  Group,   // the rows of the group `next`, at once
  After,   // a timed routine: `time` seconds later, the rows of the group `next`
  Custom,  // the scene's own action `custom`, for the hook
};

struct Row {
  std::string_view step;
  Do action;
  std::string_view object{};
  float x = 0, y = 0, time = 0, delay = 0;
  Ease ease = Ease::linear;
  std::string_view next{};  // the step the tween's end calls on the controller; "" for none
  float alpha = 1;
  float angle = 0, speed = 0;
  LoopType loop = LoopType::none;
  int order = 0;
  std::string_view parent{};
  std::string_view sprite{};
  int scene = 0;
  bool GameManager::*flag = nullptr;
  int custom = 0;

  template <class E>
  constexpr E As() const {
    return static_cast<E>(custom);
  }
};

constexpr Row Fade(std::string_view step, std::string_view object, float alpha, float time,
                   float delay = 0, std::string_view next = {}) {
  return {.step = step,
          .action = Do::Fade,
          .object = object,
          .time = time,
          .delay = delay,
          .next = next,
          .alpha = alpha};
}
constexpr Row FadeIn(std::string_view step, std::string_view object, float time, float delay = 0,
                     std::string_view next = {}) {
  return Fade(step, object, 1, time, delay, next);
}
constexpr Row Moves(std::string_view step, std::string_view object, float x, float y, float time,
                    float delay, Ease ease, std::string_view next = {}) {
  return {.step = step,
          .action = Do::Moves,
          .object = object,
          .x = x,
          .y = y,
          .time = time,
          .delay = delay,
          .ease = ease,
          .next = next};
}
constexpr Row Scales(std::string_view step, std::string_view object, float x, float y, float time,
                     float delay, Ease ease, std::string_view next = {}) {
  Row r = Moves(step, object, x, y, time, delay, ease, next);
  r.action = Do::Scales;
  return r;
}
constexpr Row ScalesLoop(std::string_view step, std::string_view object, float x, float y,
                         float time, Ease ease, LoopType loop) {
  Row r = Scales(step, object, x, y, time, 0, ease);
  r.action = Do::ScalesLoop;
  r.loop = loop;
  return r;
}
constexpr Row Spin(std::string_view step, std::string_view object, float angle, float speed) {
  return {.step = step, .action = Do::Spin, .object = object, .angle = angle, .speed = speed};
}
constexpr Row Place(std::string_view step, std::string_view object, float x, float y) {
  return {.step = step, .action = Do::Place, .object = object, .x = x, .y = y};
}
constexpr Row LocalScale(std::string_view step, std::string_view object, float x, float y) {
  return {.step = step, .action = Do::LocalScale, .object = object, .x = x, .y = y};
}
constexpr Row Angle(std::string_view step, std::string_view object, float angle) {
  return {.step = step, .action = Do::Angle, .object = object, .angle = angle};
}
constexpr Row Clr(std::string_view step, std::string_view object, float alpha) {
  return {.step = step, .action = Do::Clr, .object = object, .alpha = alpha};
}
constexpr Row Material(std::string_view step, std::string_view object, float alpha) {
  return {.step = step, .action = Do::Material, .object = object, .alpha = alpha};
}
constexpr Row Order(std::string_view step, std::string_view object, int order) {
  return {.step = step, .action = Do::Order, .object = object, .order = order};
}
constexpr Row Reparent(std::string_view step, std::string_view object, std::string_view parent) {
  return {.step = step, .action = Do::Reparent, .object = object, .parent = parent};
}
constexpr Row Arrow(std::string_view step, float x, float y) {
  return {.step = step, .action = Do::Arrow, .x = x, .y = y};
}
// The rows that name no more than their action and object.
constexpr Row Act(std::string_view step, Do action, std::string_view object = {}) {
  return {.step = step, .action = action, .object = object};
}
constexpr Row ChangeSprite(std::string_view step, std::string_view object,
                           std::string_view sprite) {
  return {.step = step, .action = Do::ChangeSprite, .object = object, .sprite = sprite};
}
constexpr Row Load(std::string_view step, int scene) {
  return {.step = step, .action = Do::Load, .scene = scene};
}
constexpr Row Set(std::string_view step, bool GameManager::*flag) {
  return {.step = step, .action = Do::Set, .flag = flag};
}
constexpr Row Clear(std::string_view step, bool GameManager::*flag) {
  return {.step = step, .action = Do::Clear, .flag = flag};
}
constexpr Row Call(std::string_view step, std::string_view next) {
  return {.step = step, .action = Do::Call, .next = next};
}
constexpr Row Group(std::string_view step, std::string_view group) {
  return {.step = step, .action = Do::Group, .next = group};
}
constexpr Row After(std::string_view step, float seconds, std::string_view group) {
  return {.step = step, .action = Do::After, .time = seconds, .next = group};
}
template <class E>
requires std::is_enum_v<E>
constexpr Row Custom(std::string_view step, E what, std::string_view object = {}) {
  return {.step = step, .action = Do::Custom, .object = object, .custom = static_cast<int>(what)};
}

// Receives the `Custom` rows.
using CustomAction = std::function<void(const Row&)>;

// What a scene gives the rows beyond the shared actions: its own actions, and how an item is
// released (its drag behaviour and the wobble).
struct Hooks {
  Hooks() = default;
  template <class F>
  requires std::is_invocable_v<F, const Row&> Hooks(
      F custom, void (*release)(engine::GameObject&) = nullptr)  // NOLINT: a lambda reads best
      : custom(std::move(custom)), release(release) {}

  CustomAction custom{};
  void (*release)(engine::GameObject&) = nullptr;
};

// Applies one row. A missing object or part is warned about, naming the controller, and skipped.
// `table` is where `Group` and `After` rows find their group.
void Apply(const Row& row, engine::Behaviour& controller, Tweens& tweens, const Hooks& hooks = {},
           std::span<const Row> table = {});
// For the controller's CheckNames: every row's `step` is one of the controller's steps or one of
// the groups that Group and After rows or the code (`groups`, such as "Begin") run, every `next`
// is a step or such a group, every object and parent is in the scene (a Custom row's object is the
// hook's to check) and every scene index is a scene of the game.
void CheckRows(engine::SceneChecks& checks, std::span<const Row> table,
               std::initializer_list<std::string_view> groups = {});
// Applies the rows of `table` that belong to `step`, in order.
void Run(std::span<const Row> table, std::string_view step, engine::Behaviour& controller,
         Tweens& tweens, const Hooks& hooks = {});

}  // namespace game::steps
