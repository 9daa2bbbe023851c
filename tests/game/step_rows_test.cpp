// The step-row interpreter on a broken scene (the scenes' own tests only see complete ones) and
// its hook for scene actions; the rows' names checked when the scene is built.
#include "core/step_rows.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "core/game_manager.hpp"
#include "core/scenes.hpp"
#include "platform/behaviour.hpp"
#include "platform/errors.hpp"
#include "platform/log.hpp"
#include "platform/object.hpp"
#include "platform/registry.hpp"
#include "platform/scene_loader.hpp"
#include "platform/sprite.hpp"
#include "platform/world.hpp"

namespace steps = game::steps;
using steps::Do;

namespace {

// The smallest controller a row can act on: one step, Ping, which counts its calls, and the tweens
// the rows are given to work with.
class Controller : public engine::Script<Controller> {
 public:
  static constexpr std::string_view kTypeName = "Controller";
  static std::span<const engine::Step<Controller>> Steps() {
    // Static, because the returned span only points at the array and would dangle if the array
    // were local.
    static constexpr engine::Step<Controller> kSteps[] = {{"Ping", &Controller::Ping}};
    return kSteps;
  }
  game::Tweens tweens{*this};
  int pings = 0;

 private:
  void Ping() { ++pings; }
};

// Gives each test a fresh world with a controller and an object that lacks the parts rows act on.
// The world is built by hand, with no scene file, so the names in the rows are not checked
// beforehand and a bad one reaches the interpreter.
class StepRowsTest : public ::testing::Test {
 protected:
  StepRowsTest() {
    controller = world.Create("Controller")->Add<Controller>();
    world.Create("Plain");  // an object without sprite, button, sound or particles
  }
  // What applying `row` wrote to stderr, and how many warnings it counted.
  std::pair<std::string, long long> Apply(const steps::Row& row,
                                          const steps::CustomAction& custom = {}) {
    // The warning count runs on for the whole process, so the result is the difference across this
    // one row.
    long long before = engine::WarningCount();
    testing::internal::CaptureStderr();
    steps::Apply(row, *controller, controller->tweens, custom);
    // The frame runs inside the capture, so a warning given during that update counts as well as
    // one given at once.
    world.Frame();
    std::string err = testing::internal::GetCapturedStderr();
    return {err, engine::WarningCount() - before};
  }

  engine::World world;
  Controller* controller;
};

TEST_F(StepRowsTest, MissingObjectOrPartIsOneWarningNamingControllerAndObject) {
  // "Ghost" does not exist at all, while "Plain" exists but lacks the sprite, sound or other part
  // its row needs. Both must end in the same warning, and the test goes on to the next row, so
  // neither may throw.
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

// Stands for a scene's own list of actions: a custom row carries one of these values, and the hook
// gets it back through As<Own>().
enum class Own { First, Second };

TEST_F(StepRowsTest, CustomRowsReachTheHookInOrderOrAreWarnedAboutWithoutOne) {
  // The rows of "A" stand on both sides of the row of "B". Running "A" must pick the first and
  // third, in table order, and skip the second.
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

  // Apply's default hook is empty, so the row of "B" has nobody to handle it and must be reported,
  // not dropped silently.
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
  // The After row stands first on purpose: its wait must not hold up the "Now" group in the row
  // below it.
  constexpr steps::Row table[] = {
      steps::After("S", 0.5f, "Later"),
      steps::Group("S", "Now"),
      steps::Set("Now", &GameManager::filling1),
      steps::Set("Later", &GameManager::filling2),
      steps::Call("Later", "Ping"),
  };
  std::vector<std::string> trace;
  // The listener holds a reference to the local `trace`, so it has to be removed before the test
  // returns.
  int listener = engine::GlobalTrace().AddListener([&](std::string_view kind, std::string_view t) {
    trace.push_back(std::string(kind) + " " + std::string(t));
  });
  steps::Run(table, "S", *controller, controller->tweens);
  EXPECT_TRUE(GameManager::Instance().filling1);
  EXPECT_FALSE(GameManager::Instance().filling2);

  // The wait in whole frames, rounded to the nearest. At 60 frames a second this is 30, so the
  // first loop runs 29 frames, one short of the wait, and the second runs 60 more. That is long
  // enough for a group that wrongly repeated to raise `pings` above 1.
  const int halfSecond = static_cast<int>(0.5f / world.deltaTime() + 0.5f);
  for (int f = 1; f < halfSecond; ++f) world.Frame();
  EXPECT_EQ(controller->pings, 0) << "ran before its wait was over";
  for (int f = 0; f < 2 * halfSecond; ++f) world.Frame();
  EXPECT_EQ(controller->pings, 1);
  EXPECT_TRUE(GameManager::Instance().filling2);
  // Ping is a real step and is traced; the names "S", "Now" and "Later" must leave no line.
  EXPECT_EQ(trace, (std::vector<std::string>{"step Controller.Ping"}));
  engine::GlobalTrace().RemoveListener(listener);
}

// Another object sharing the material keeps its colour; the reparented object stays where it was
// on screen; an item released goes to the scene's hook, or is warned about without one.
TEST_F(StepRowsTest, MaterialReparentAndReleaseTouchOnlyTheirObject) {
  auto* a = world.Create("A")->Add<engine::SpriteRenderer>();
  auto* b = world.Create("B")->Add<engine::SpriteRenderer>();
  // Both sprites now point at one material. Fading A to 0 while B stays at 1 shows that A is given
  // a material of its own before the change.
  b->material = a->material;
  Apply(steps::Material("S", "A", 0));
  EXPECT_EQ(a->material->color.a, 0);
  EXPECT_EQ(b->material->color.a, 1);

  engine::GameObject* parent = world.Create("Parent");
  // The item has no parent yet, so its local position is also its place in the world. Under a
  // parent at (2, 1), unscaled and unrotated, staying at (0.5, 0.25) means its local position has
  // to become (-1.5, -0.75).
  parent->localPosition = {2, 1, 0};
  engine::GameObject* item = world.Find("A");
  item->localPosition = {0.5f, 0.25f, 0};
  Apply(steps::Reparent("S", "A", "Parent"));
  EXPECT_EQ(item->parent(), parent);
  EXPECT_FLOAT_EQ(item->Position().x, 0.5f);
  EXPECT_FLOAT_EQ(item->Position().y, 0.25f);

  static engine::GameObject* released = nullptr;
  // The first hook, for custom actions, stays empty; the second receives the released object
  // itself, which the test compares with B.
  steps::Hooks hooks(steps::CustomAction{}, [](engine::GameObject& o) { released = &o; });
  steps::Apply(steps::Act("S", Do::Release, "B"), *controller, controller->tweens, hooks);
  EXPECT_EQ(released, world.Find("B"));
  // This goes through the fixture's Apply, which passes only a custom action, so there is no
  // release hook and the row is warned about.
  auto [err, warnings] = Apply(steps::Act("R", Do::Release, "B"));
  EXPECT_EQ(warnings, 1);
  EXPECT_NE(err.find("Controller: step \"R\" releases an item"), std::string::npos) << err;
}

}  // namespace

// ---- the rows checked at load ----

namespace {

// A controller whose CheckNames checks `rows` (set by each case) with "Begin" run by its code.
class RowOwner : public engine::Script<RowOwner> {
 public:
  static constexpr std::string_view kTypeName = "RowOwner";
  static std::span<const engine::Step<RowOwner>> Steps() {
    static constexpr engine::Step<RowOwner> steps[] = {{"Open", &RowOwner::Open},
                                                       {"Shut", &RowOwner::Shut}};
    return steps;
  }
  // Static because the loader creates the RowOwner itself while it builds the scene; the test has
  // no instance to give the rows to before CheckNames runs.
  static inline std::span<const steps::Row> rows;
  void CheckNames(engine::SceneChecks& checks) const override {
    // "Begin" is not in Steps(), so it is passed as an extra name that rows may stand under.
    steps::CheckRows(checks, rows, {"Begin"});
  }
  void Open() {}
  void Shut() {}
};

// The load error of a scene with "Door" and the controller, its rows being `rows`.
std::string LoadWithRows(std::span<const steps::Row> rows) {
  // The rows must be in place before BuildFile, which runs the check. The span does not own them,
  // so the caller's rows have to live through this call.
  RowOwner::rows = rows;
  const std::filesystem::path file = std::filesystem::path(::testing::TempDir()) / "row-owner.json";
  // Each case overwrites the same file, and the stream closes with the statement, before the build
  // reads it.
  std::ofstream(file) << R"({"objects": [{"name": "Door"},
                            {"name": "Owner", "behaviours": [{"type": "RowOwner"}]}]})";
  engine::Registry registry;
  registry.AddBehaviour<RowOwner>();
  engine::SceneLoader loader(registry, FOODTRUCK_SOURCE_ASSETS);
  engine::World world;
  try {
    loader.BuildFile(world, file);
  } catch (const engine::LoadError& e) {
    return e.what();
  }
  return {};
}

}  // namespace

// Each bad case breaks one name in an otherwise valid table, and its expected text gives the row's
// index in the whole table, the step the row belongs to, the field and the wrong name. A misspelt
// name is thus found when the scene is built, not when the step first runs.
TEST(StepRowsCheck, EveryStepNextGroupObjectAndSceneARowNamesMustExist) {
  constexpr game::Ease kLinear = game::Ease::linear;
  struct Case {
    std::vector<steps::Row> rows;
    std::string expected;  // "" loads
  };
  // The first table is the valid one, with each kind of link used once or more. "Begin" is the
  // extra name, "Open" and "Shut" are steps, and "Later" is no step but is accepted because a
  // Group and an After row call it. "Later" and "Shut" lead to each other, so a loop between rows
  // is no error. In the last case kSceneCount is the first index past the table, since scenes
  // count from 0.
  const Case cases[] = {
      {{steps::FadeIn("Begin", "Door", 1, 0, "Open"), steps::Group("Open", "Later"),
        steps::Moves("Later", "Door", 1, 1, 1, 0, kLinear, "Shut"),
        steps::After("Shut", 2, "Later"), steps::Load("Shut", game::SceneIndex("menu"))},
       ""},
      {{steps::Moves("Open", "Door", 1, 1, 1, 0, kLinear, "Opn")},
       "behaviours.RowOwner.rows[0] (\"Open\").next: \"Opn\" is not a step of RowOwner"},
      {{steps::Call("Open", "Shutt")}, "rows[0] (\"Open\").next: \"Shutt\" is not a step"},
      {{steps::FadeIn("Open", "Dor", 1)},
       "rows[0] (\"Open\").object: no object named \"Dor\" in the scene"},
      {{steps::Act("Open", Do::HideArrow), steps::Act("Clos", Do::HideArrow)},
       "rows[1] (\"Clos\").step: \"Clos\" is not a step of RowOwner"},
      {{steps::Group("Open", "Ltr")}, "rows[0] (\"Open\").next: no rows of the group \"Ltr\""},
      {{steps::Reparent("Open", "Door", "Nowhere")},
       "rows[0] (\"Open\").parent: no object named \"Nowhere\""},
      {{steps::Load("Open", game::kSceneCount)},
       "rows[0] (\"Open\").scene: no scene " + std::to_string(game::kSceneCount)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    const std::string error = LoadWithRows(c.rows);
    if (c.expected.empty())
      EXPECT_EQ(error, "");
    else
      EXPECT_NE(error.find("row-owner.json: object \"Owner\": "), std::string::npos) << error;
    // For the valid case this holds trivially, as an empty text is found in any string; the
    // equality above is what tests it.
    EXPECT_NE(error.find(c.expected), std::string::npos) << error;
  }
}
