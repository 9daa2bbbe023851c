#include "test_behaviours.hpp"

#include "platform/object.hpp"

namespace testing_support {

std::span<const engine::Step<Recorder>> Recorder::Steps() {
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

void RegisterTestBehaviours(engine::Registry& r) {
  r.AddBehaviour<Recorder>();
  r.AddBehaviour<Needy>();
}

}  // namespace testing_support
