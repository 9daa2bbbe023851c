#pragma once
// Small behaviours for the engine's own tests: they record what the engine called.
#include <span>
#include <string>
#include <vector>

#include "platform/behaviour.hpp"
#include "platform/registry.hpp"

namespace testing_support {

// Appends "Name.entry" to a shared journal for every entry and step.
class Recorder : public engine::Script<Recorder> {
 public:
  static constexpr std::string_view kTypeName = "Recorder";
  static std::span<const engine::Step<Recorder>> Steps();
  static void Fields(engine::FieldList<Recorder>& f) {
    f("label", &Recorder::label)("count", &Recorder::count)("speed", &Recorder::speed)(
        "on", &Recorder::on)("target", &Recorder::target)("names", &Recorder::names);
  }
  static std::vector<std::string>& Journal();

  void Init() override { Note("Init"); }
  void Begin() override { Note("Begin"); }
  void Tick() override { Note("Tick"); }
  void PointerDown() override { Note("PointerDown"); }
  void PointerDrag() override { Note("PointerDrag"); }
  void PointerUp() override { Note("PointerUp"); }
  void Disabled() override { Note("Disabled"); }
  void Enabled() override { Note("Enabled"); }

  void Ping() { Note("Ping"); }
  void Number(int n) { Note("Number " + std::to_string(n)); }

  std::string label;
  int count = 0;
  float speed = 0;
  bool on = false;
  engine::ObjectRef target;
  std::vector<std::string> names;

 private:
  void Note(const std::string& what);
};

// Needs an object named "Arrow" in its scene.
class Needy : public engine::Script<Needy> {
 public:
  static constexpr std::string_view kTypeName = "Needy";
  static constexpr std::string_view kNeeds[] = {"Arrow"};
  static std::span<const engine::Step<Needy>> Steps() { return {}; }
};

// Sends `send` to `to` (which the file must name) and looks up "Arrow" from a code table: the
// names its CheckNames checks once the scene exists.
class Wired : public engine::Script<Wired> {
 public:
  static constexpr std::string_view kTypeName = "Wired";
  static std::span<const engine::Step<Wired>> Steps();
  static void Fields(engine::FieldList<Wired>& f) {
    f.Required("to", &Wired::to)("send", &Wired::send)("next", &Wired::next);
  }
  void CheckNames(engine::SceneChecks& checks) const override;
  void Go() {}

  engine::ObjectRef to;
  std::string send;
  std::string next;  // one of its own steps
};

// Shows `cover`, inactive in the file, as it begins (an overlay the scene opens behind).
class Opener : public engine::Script<Opener> {
 public:
  static constexpr std::string_view kTypeName = "Opener";
  static std::span<const engine::Step<Opener>> Steps() { return {}; }
  static void Fields(engine::FieldList<Opener>& f) { f.Shows("cover", &Opener::cover); }
  void Begin() override { cover->SetActive(true); }

  engine::ObjectRef cover;
};

void RegisterTestBehaviours(engine::Registry& r);

}  // namespace testing_support
