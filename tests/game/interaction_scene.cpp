/*
 * Plays a fixture scene headless for the interaction tests: the constructor resets the shared game
 * state, registers the game's behaviours plus the fixture's own two, and loads the scene. Press,
 * Move and Release queue one pointer event and run one frame, so its effects can be checked on
 * return. Tests read the outcome from the Counter's steps, the static drop count, GameManager's
 * flags and the text trace, which a global listener fills until the destructor removes it.
 */
#include "interaction_scene.hpp"

#include <cstdio>
#include <cstdlib>

#include "app/wiring.hpp"
#include "core/game_manager.hpp"
#include "platform/log.hpp"

namespace testing_support {

using game::Area;
using game::DragRow;
using game::GameManager;

namespace {
const Area kBox{1.5f, -2.5f, 3.5f, -0.5f};
}

bool Counter::Invoke(std::string_view name, std::optional<int> arg) {
  steps.push_back(std::string(name) + (arg ? "(" + std::to_string(*arg) + ")" : ""));
  // The step is already in the list when the callback runs, so a callback that looks there finds
  // its own step last.
  if (onStep) onStep(name);
  return true;
}

std::span<const DragRow> FixtureDrag::Rows() {
  // Static because the returned span only points at the rows, which must outlive the call.
  static const DragRow rows[] = {
      {.item = "Burger",
       .arrow = {2.5f, -0.2f},
       .carriedChildren = {{0, 51}},
       .area = kBox,
       .order = 12,
       .droppedChildren = {{0, 13}},
       .material = engine::Color{1, 1, 1, 0},
       .scale = engine::Vec3{0.5f, 0.5f, 1},
       .rotation = 10,
       .snap = {2.5f, -1.5f, 0},
       .step = "Placed",
       .returnedChildren = {{0, 9}}},
      {.item = "Skewer",
       .arrow = {2.5f, -0.2f},
       .area = kBox,
       .snap = {2, -1, 0},
       .after = [] { GameManager::Instance().Item2 = true; }},
      {.item = "Skewer",
       .arrow = {2.5f, -0.2f},
       .area = kBox,
       .snap = {2, -1, 0},
       .after = [] { GameManager::Instance().Item3 = true; }},
      {.item = "Card",
       .when = [] { return GameManager::Instance().Atm1; },
       .angle = 90,
       .arrow = {2.5f, -0.2f},
       .area = kBox,
       .praise = false,
       .keepCollider = true,
       .order = 16,
       .snap = {2.5f, -1.5f, -1},
       .step = "CardIn",
       .after = [] { GameManager::Instance().Atm1 = false; }},
      // Local space of "Tray" (at (0, -2)): the same place as kBox's middle band in world space.
      {.item = "Lid",
       .arrow = {2.5f, -1.2f},
       .area = {2, -0.5f, 3, 0.5f},
       .test = game::Space::Local,
       .snap = {2.5f, 0, 0},
       .step = "LidOn",
       .returnArrow = engine::Vec2{-1, 0}},
  };
  return rows;
}

InteractionScene::InteractionScene() {
  GameManager::ResetForTests();
  // A static count would otherwise carry over from the scene of an earlier test.
  FixtureDrag::drops = 0;
  game::RegisterAll(registry_);
  registry_.AddBehaviour<Counter>();
  registry_.AddBehaviour<FixtureDrag>();
  loader_.emplace(registry_, FOODTRUCK_SOURCE_ASSETS);
  world.viewport = {960, 540};  // 100 px per unit: pointer positions convert exactly
  game::InstallSystems(world, FOODTRUCK_SOURCE_ASSETS, false);
  // Listening starts before LoadSceneNow so that the trace also holds what is reported during the
  // load.
  listener_ =
      engine::GlobalTrace().AddListener([this](std::string_view kind, std::string_view text) {
        trace.push_back(std::string(kind) + " " + std::string(text));
      });
  world.SetSceneBuilder([this](engine::World& w, int) {
    loader_->BuildFile(w, std::string(FOODTRUCK_TEST_FIXTURES) + "/interaction.json");
  });
  world.LoadSceneNow(0);
}

InteractionScene::~InteractionScene() {
  // The listener captures this and the trace is global, so it must not outlive the scene.
  engine::GlobalTrace().RemoveListener(listener_);
}

void InteractionScene::Missing(const std::string& name) {
  std::fprintf(stderr, "interaction fixture: no object or part \"%s\"\n", name.c_str());
  std::abort();
}

engine::GameObject& InteractionScene::Get(const std::string& name) const {
  engine::GameObject* o = world.FindAny(name);
  if (!o) Missing(name);
  return *o;
}

void InteractionScene::Frames(int n) {
  for (int i = 0; i < n; ++i) world.Frame();
}

void InteractionScene::Press(engine::Vec2 at) {
  world.input.Queue({engine::PointerEvent::Press, ScreenOf(at)});
  world.Frame();
}

void InteractionScene::Move(engine::Vec2 to) {
  world.input.Queue({engine::PointerEvent::Move, ScreenOf(to)});
  world.Frame();
}

void InteractionScene::Release() {
  // Lets go at the position the input holds, so a release never moves the pointer.
  world.input.Queue({engine::PointerEvent::Release, world.input.pointer()});
  world.Frame();
}

}  // namespace testing_support
