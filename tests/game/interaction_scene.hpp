#pragma once
// The interaction fixture scene (tests/fixtures/interaction.json) played headless with the game's
// registry and systems, plus what only the fixture has: a drag behaviour with a tiny row table and
// a controller "Counter" that notes every step sent to it.
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "interaction/drag_item.hpp"
#include "platform/behaviour.hpp"
#include "platform/registry.hpp"
#include "platform/scene_loader.hpp"
#include "platform/world.hpp"

namespace testing_support {

// Notes each step by name, with its int argument when there is one: "Number(3)".
class Counter : public engine::Behaviour {
 public:
  static constexpr std::string_view kTypeName = "Counter";
  std::string_view TypeName() const override { return kTypeName; }
  bool Invoke(std::string_view name, std::optional<int> arg) override;
  bool HasStep(std::string_view) const override { return true; }  // it takes any step

  std::vector<std::string> steps;
  std::function<void(std::string_view)> onStep;  // runs inside the step
};

// Rows: "Burger" (full pose), "Skewer" (two rows in one drop), "Card" (needs Atm1, keeps its
// collider, no praise), "Lid" (tested in local space); "Coin" has no row.
class FixtureDrag : public game::DragItem<FixtureDrag> {
 public:
  static constexpr std::string_view kTypeName = "FixtureDrag";
  static inline int drops = 0;  // counted by the style's first action of a drop
  static constexpr game::DragStyle kStyle{.controller = "Counter", .onDrop = [] { ++drops; }};
  static std::span<const game::DragRow> Rows();
};

class InteractionScene {
 public:
  InteractionScene();
  ~InteractionScene();

  // The object, active or not; aborts the test run when the fixture lacks it.
  engine::GameObject& Get(const std::string& name) const;
  template <class T>
  T& Part(const std::string& name) const {
    T* t = Get(name).Get<T>();
    if (!t) Missing(name);
    return *t;
  }
  Counter& counter() const { return Part<Counter>("Counter"); }

  void Frames(int n);
  void Seconds(double s) { Frames(static_cast<int>(s * 60 + 0.5)); }
  // Pointer at world points; each runs one frame.
  void Press(engine::Vec2 at);
  void Move(engine::Vec2 to);
  void Release();
  engine::Vec2 ScreenOf(engine::Vec2 w) const { return world.WorldToScreen(w); }

  engine::World world;
  std::vector<std::string> trace;  // "kind text"

 private:
  [[noreturn]] static void Missing(const std::string& name);
  engine::Registry registry_;
  std::optional<engine::SceneLoader> loader_;
  int listener_ = 0;
};

}  // namespace testing_support
