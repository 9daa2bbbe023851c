#pragma once
// Scene scripts as step tables: one row per action, a step's rows applied in table order in one
// call. The builders keep each table row as short as a line of the scene's script; `Run` applies
// them through the controller's Tweens, with the controller itself as every tween's completion
// target. Actions only one scene needs are `Custom` rows, handed back to that scene's hook.
#include <functional>
#include <span>
#include <string_view>
#include <type_traits>

#include "core/game_manager.hpp"
#include "core/tweens.hpp"

namespace engine {
class Behaviour;
}

namespace game::steps {

enum class Do {
  // Tweens on the object: FadeIn to alpha 1, Moves and Scales in local x and y; StopTweens ends
  // every tween on it.
  FadeIn,
  Moves,
  Scales,
  StopTweens,
  // The hint arrow to (x, y), or hidden.
  Arrow,
  HideArrow,
  // The object's TapButton, audio source, particle emitter.
  Enable,
  Disable,
  PlaySound,
  StopSound,
  PlayParticles,
  StopParticles,
  ChangeSprite,  // to `sprite` of the object's collection
  Praise,
  Load,    // scene `scene`, at the end of the frame
  Set,     // GameManager::*flag := true
  Custom,  // the scene's own action `custom`, for the hook
};

struct Row {
  std::string_view step;
  Do action;
  std::string_view object{};
  float x = 0, y = 0, time = 0, delay = 0;
  Ease ease = Ease::linear;
  std::string_view next{};  // the step the tween's end calls on the controller; "" for none
  std::string_view sprite{};
  int scene = 0;
  bool GameManager::*flag = nullptr;
  int custom = 0;

  template <class E>
  constexpr E As() const {
    return static_cast<E>(custom);
  }
};

constexpr Row FadeIn(std::string_view step, std::string_view object, float time, float delay = 0,
                     std::string_view next = {}) {
  return {.step = step,
          .action = Do::FadeIn,
          .object = object,
          .time = time,
          .delay = delay,
          .next = next};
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
template <class E>
requires std::is_enum_v<E>
constexpr Row Custom(std::string_view step, E what, std::string_view object = {}) {
  return {.step = step, .action = Do::Custom, .object = object, .custom = static_cast<int>(what)};
}

// Receives the `Custom` rows.
using CustomAction = std::function<void(const Row&)>;

// Applies one row. A missing object or part is warned about, naming the controller, and skipped.
void Apply(const Row& row, const engine::Behaviour& controller, Tweens& tweens,
           const CustomAction& custom = {});
// Applies the rows of `table` that belong to `step`, in order.
void Run(std::span<const Row> table, std::string_view step, const engine::Behaviour& controller,
         Tweens& tweens, const CustomAction& custom = {});

}  // namespace game::steps
