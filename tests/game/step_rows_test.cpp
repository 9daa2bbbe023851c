// The step-row interpreter on a broken scene (the scenes' own tests only see complete ones) and
// its hook for scene actions.
#include "core/step_rows.hpp"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/behaviour.hpp"
#include "platform/log.hpp"
#include "platform/world.hpp"

namespace steps = game::steps;
using steps::Do;

namespace {

class Controller : public engine::Script<Controller> {
 public:
  static constexpr std::string_view kTypeName = "Controller";
  static std::span<const engine::Step<Controller>> Steps() { return {}; }
  game::Tweens tweens{*this};
};

class StepRowsTest : public ::testing::Test {
 protected:
  StepRowsTest() {
    controller = world.Create("Controller")->Add<Controller>();
    world.Create("Plain");  // an object without sprite, button, sound or particles
  }
  // What applying `row` wrote to stderr, and how many warnings it counted.
  std::pair<std::string, long long> Apply(const steps::Row& row,
                                          const steps::CustomAction& custom = {}) {
    long long before = engine::WarningCount();
    testing::internal::CaptureStderr();
    steps::Apply(row, *controller, controller->tweens, custom);
    world.Frame();
    std::string err = testing::internal::GetCapturedStderr();
    return {err, engine::WarningCount() - before};
  }

  engine::World world;
  Controller* controller;
};

TEST_F(StepRowsTest, MissingObjectOrPartIsOneWarningNamingControllerAndObject) {
  const steps::Row cases[] = {
      steps::FadeIn("S", "Ghost", 1),
      steps::Act("S", Do::StopTweens, "Ghost"),
      steps::Act("S", Do::Enable, "Plain"),
      steps::Act("S", Do::Disable, "Ghost"),
      steps::Act("S", Do::PlaySound, "Plain"),
      steps::Act("S", Do::StopSound, "Plain"),
      steps::Act("S", Do::PlayParticles, "Plain"),
      steps::Act("S", Do::StopParticles, "Ghost"),
  };
  for (const steps::Row& row : cases) {
    SCOPED_TRACE(static_cast<int>(row.action));
    auto [err, warnings] = Apply(row);
    EXPECT_EQ(warnings, 1);
    EXPECT_NE(err.find("Controller: no active \"" + std::string(row.object) + "\""),
              std::string::npos)
        << err;
  }
}

enum class Own { First, Second };

TEST_F(StepRowsTest, CustomRowsReachTheHookInOrderOrAreWarnedAboutWithoutOne) {
  constexpr steps::Row table[] = {
      steps::Custom("A", Own::Second, "x"),
      steps::Custom("B", Own::First),
      steps::Custom("A", Own::First, "y"),
  };
  std::vector<std::pair<Own, std::string_view>> seen;
  steps::Run(table, "A", *controller, controller->tweens,
             [&](const steps::Row& r) { seen.emplace_back(r.As<Own>(), r.object); });
  EXPECT_EQ(seen,
            (std::vector<std::pair<Own, std::string_view>>{{Own::Second, "x"}, {Own::First, "y"}}));

  auto [err, warnings] = Apply(table[1]);
  EXPECT_EQ(warnings, 1);
  EXPECT_NE(err.find("Controller: step \"B\" has a scene action and no hook"), std::string::npos)
      << err;
}

}  // namespace
