#pragma once
// Behaviours: scripts attached to scene objects. The engine calls their entries; other code reaches
// their step methods by name (tween completions, button messages, drops).
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "platform/component.hpp"
#include "platform/math.hpp"
#include "platform/routine.hpp"

namespace engine {

class SceneChecks;

class Behaviour : public Component {
 public:
  virtual std::string_view TypeName() const = 0;
  Behaviour* AsBehaviour() final { return this; }

  // Engine entries.
  virtual void Init() {}   // on creation (scene load or attach)
  virtual void Begin() {}  // before the first frame in which the behaviour is active
  virtual void Tick() {}
  virtual void PointerDown() {}
  virtual void PointerDrag() {}  // every frame while the press that landed here is held
  virtual void PointerUp() {}    // when that press is released, wherever the pointer is
  virtual void TriggerEnter(GameObject& /*other*/) {}
  virtual void Disabled() {}
  virtual void Enabled() {}

  // What an automated player may do with the object: drag it, or tap it while enabled.
  virtual bool Draggable() const { return false; }
  virtual bool Tappable() const { return false; }
  // Where a drop would be accepted now: a world point inside the area of the drop row that
  // applies to the item; none while no row applies.
  virtual std::optional<Vec2> DropPoint() const { return std::nullopt; }

  // Calls the step method `name` if this class lists one; true when it did.
  virtual bool Invoke(std::string_view name, std::optional<int> arg) = 0;
  // Whether Invoke knows `name`, and every name it knows (for error messages).
  virtual bool HasStep(std::string_view name) const = 0;
  virtual std::vector<std::string_view> StepNames() const { return {}; }
  // Checks the names this behaviour's fields and code tables use, once the scene it came with
  // exists and before any Init: step names against their targets, object names against the scene.
  virtual void CheckNames(SceneChecks& /*checks*/) const {}

  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  // Enabled, not removed, and its object active in the hierarchy.
  bool IsActive() const;
  bool begun() const { return begun_; }

  // Starts a timed routine owned by this behaviour; it runs at once up to its first wait.
  void StartRoutine(Routine routine);
  void StopAllRoutines();

 private:
  friend class World;
  friend class GameObject;
  bool enabled_ = true;
  bool begun_ = false;
};

// One row of a class's step table: a method reachable by name.
template <class T>
struct Step {
  std::string_view name;
  void (T::*plain)() = nullptr;
  void (T::*withInt)(int) = nullptr;
  constexpr Step(std::string_view n, void (T::*f)()) : name(n), plain(f) {}
  constexpr Step(std::string_view n, void (T::*f)(int)) : name(n), withInt(f) {}
};

void TraceStep(const Behaviour& b, std::string_view name);

// Base of every game behaviour. T declares `static constexpr std::string_view kTypeName` and
// `static std::span<const engine::Step<T>> Steps()`.
template <class T>
class Script : public Behaviour {
 public:
  std::string_view TypeName() const override { return T::kTypeName; }
  bool Invoke(std::string_view name, std::optional<int> arg) override {
    if (name.empty()) return false;
    for (const Step<T>& s : T::Steps()) {
      if (s.name != name) continue;
      TraceStep(*this, name);
      T& self = static_cast<T&>(*this);
      if (s.plain)
        (self.*s.plain)();
      else
        (self.*s.withInt)(arg.value_or(0));
      return true;
    }
    return false;
  }
  bool HasStep(std::string_view name) const override {
    for (const Step<T>& s : T::Steps())
      if (s.name == name) return true;
    return false;
  }
  std::vector<std::string_view> StepNames() const override {
    std::vector<std::string_view> out;
    for (const Step<T>& s : T::Steps()) out.push_back(s.name);
    return out;
  }
  // Runs one of this class's own steps by name, so that it shows in the trace like any other.
  void Call(std::string_view name) { Invoke(name, std::nullopt); }
};

}  // namespace engine
