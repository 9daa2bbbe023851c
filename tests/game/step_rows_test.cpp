// The step-row interpreter on a broken scene (the scenes' own tests only see complete ones) and
// its hook for scene actions.
#include "core/step_rows.hpp"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/game_manager.hpp"
#include "platform/behaviour.hpp"
#include "platform/log.hpp"
#include "platform/object.hpp"
#include "platform/sprite.hpp"
#include "platform/world.hpp"

namespace steps = game::steps;
using steps::Do;

namespace {

class Controller : public engine::Script<Controller> {
 public:
  static constexpr std::string_view kTypeName = "Controller";
  static std::span<const engine::Step<Controller>> Steps() {
    static constexpr engine::Step<Controller> kSteps[] = {{"Ping", &Controller::Ping}};
    return kSteps;
  }
  game::Tweens tweens{*this};
  int pings = 0;

 private:
  void Ping() { ++pings; }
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

// A group runs inside the step at once; an After group runs once, as a timed routine, in the
// first frame its wait has passed, and neither is a step of its own: only the step it calls shows.
TEST_F(StepRowsTest, GroupsRunAtOnceAndAfterGroupsOnceTheirWaitHasPassed) {
  using game::GameManager;
  GameManager::ResetForTests();
  constexpr steps::Row table[] = {
      steps::After("S", 0.5f, "Later"),
      steps::Group("S", "Now"),
      steps::Set("Now", &GameManager::filling1),
      steps::Set("Later", &GameManager::filling2),
      steps::Call("Later", "Ping"),
  };
  std::vector<std::string> trace;
  int listener = engine::GlobalTrace().AddListener([&](std::string_view kind, std::string_view t) {
    trace.push_back(std::string(kind) + " " + std::string(t));
  });
  steps::Run(table, "S", *controller, controller->tweens);
  EXPECT_TRUE(GameManager::Instance().filling1);
  EXPECT_FALSE(GameManager::Instance().filling2);

  const int halfSecond = static_cast<int>(0.5f / world.deltaTime() + 0.5f);
  for (int f = 1; f < halfSecond; ++f) world.Frame();
  EXPECT_EQ(controller->pings, 0) << "ran before its wait was over";
  for (int f = 0; f < 2 * halfSecond; ++f) world.Frame();
  EXPECT_EQ(controller->pings, 1);
  EXPECT_TRUE(GameManager::Instance().filling2);
  EXPECT_EQ(trace, (std::vector<std::string>{"step Controller.Ping"}));
  engine::GlobalTrace().RemoveListener(listener);
}

// Another object sharing the material keeps its colour; the reparented object stays where it was
// on screen; an item released goes to the scene's hook, or is warned about without one.
TEST_F(StepRowsTest, MaterialReparentAndReleaseTouchOnlyTheirObject) {
  auto* a = world.Create("A")->Add<engine::SpriteRenderer>();
  auto* b = world.Create("B")->Add<engine::SpriteRenderer>();
  b->material = a->material;
  Apply(steps::Material("S", "A", 0));
  EXPECT_EQ(a->material->color.a, 0);
  EXPECT_EQ(b->material->color.a, 1);

  engine::GameObject* parent = world.Create("Parent");
  parent->localPosition = {2, 1, 0};
  engine::GameObject* item = world.Find("A");
  item->localPosition = {0.5f, 0.25f, 0};
  Apply(steps::Reparent("S", "A", "Parent"));
  EXPECT_EQ(item->parent(), parent);
  EXPECT_FLOAT_EQ(item->Position().x, 0.5f);
  EXPECT_FLOAT_EQ(item->Position().y, 0.25f);

  static engine::GameObject* released = nullptr;
  steps::Hooks hooks(steps::CustomAction{}, [](engine::GameObject& o) { released = &o; });
  steps::Apply(steps::Act("S", Do::Release, "B"), *controller, controller->tweens, hooks);
  EXPECT_EQ(released, world.Find("B"));
  auto [err, warnings] = Apply(steps::Act("R", Do::Release, "B"));
  EXPECT_EQ(warnings, 1);
  EXPECT_NE(err.find("Controller: step \"R\" releases an item"), std::string::npos) << err;
}

}  // namespace
