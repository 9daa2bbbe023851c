#pragma once
// What a behaviour's CheckNames may ask of the scene being built. Each check fails with a
// LoadError "FILE: object "NAME": behaviours.TYPE.FIELD: ...", so that a misspelt step or object
// name stops the load instead of leaving a dead end in play.
#include <string>
#include <string_view>

#include "platform/registry.hpp"

namespace engine {

class Behaviour;
class GameObject;
class SceneLoader;

class SceneChecks {
 public:
  // The checks of a behaviour: fields are named "behaviours.TYPE.FIELD".
  SceneChecks(SceneLoader& loader, const Behaviour& self, FileContext where);
  // The checks of a component's keys ("button.method"): no own steps.
  SceneChecks(SceneLoader& loader, FileContext where);

  // The scene (or an object kept from an earlier one) has an object named `name`.
  void Object(std::string_view field, std::string_view name) const;
  // This behaviour's own step table lists `step`; "" (no step) passes.
  void Step(std::string_view field, std::string_view step) const;
  // A behaviour on `target` lists `step`; "" passes. A missing target fails for a non-empty step.
  void StepOf(std::string_view field, const GameObject* target, std::string_view step) const;
  void StepOf(std::string_view field, std::string_view target, std::string_view step) const;
  [[noreturn]] void Fail(std::string_view field, const std::string& message) const;

  GameObject* Find(std::string_view name) const;

 private:
  std::string Where(std::string_view field) const;

  SceneLoader& loader_;
  const Behaviour* self_ = nullptr;
  FileContext where_;
};

}  // namespace engine
