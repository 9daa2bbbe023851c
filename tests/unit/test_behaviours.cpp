/*
 * Supplies the step tables, the journal and the registration behind the test behaviours. Every
 * Recorder appends to one journal shared by the whole process, so entries carry over from test to
 * test unless a test clears it.
 */
#include "test_behaviours.hpp"

#include "platform/scene_checks.hpp"

#include "platform/object.hpp"

namespace testing_support {

std::span<const engine::Step<Recorder>> Recorder::Steps() {
  // Static storage keeps the array alive after the return; the span only points at it.
  static constexpr engine::Step<Recorder> steps[] = {
      {"Ping", &Recorder::Ping},
      {"Number", &Recorder::Number},
  };
  return steps;
}

std::vector<std::string>& Recorder::Journal() {
  static std::vector<std::string> journal;
  return journal;
}

void Recorder::Note(const std::string& what) {
  Journal().push_back(gameObject().name() + "." + what);
}

std::span<const engine::Step<Wired>> Wired::Steps() {
  static constexpr engine::Step<Wired> steps[] = {{"Go", &Wired::Go}};
  return steps;
}

void Wired::CheckNames(engine::SceneChecks& checks) const {
  checks.StepOf("send", to.get(), send);
  checks.Step("next", next);
  checks.Object("code table", "Arrow");
}

void RegisterTestBehaviours(engine::Registry& r) {
  r.AddBehaviour<Recorder>();
  r.AddBehaviour<Needy>();
  r.AddBehaviour<Wired>();
  r.AddBehaviour<Opener>();
}

}  // namespace testing_support
