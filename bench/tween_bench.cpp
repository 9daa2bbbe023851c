// Advancing 10,000 concurrent tweens by one frame: moves (local and world), scales, rotations
// and fades on as many objects.
#include <benchmark/benchmark.h>

#include "platform/sprite.hpp"
#include "platform/tween/tween.hpp"
#include "platform/tween/tween_system.hpp"
#include "platform/world.hpp"

namespace {

void BM_TenThousandTweensOneFrame(benchmark::State& state) {
  namespace tw = engine::tween;
  engine::World world;
  tw::TweenSystem& system = tw::TweenSystem::Of(world);
  engine::GameObject* parent = world.Create("Parent");
  parent->localPosition = {1, 1, 0};
  for (int i = 0; i < 10000; ++i) {
    engine::GameObject* o = world.Create("Obj" + std::to_string(i), i % 2 ? parent : nullptr);
    o->Add<engine::SpriteRenderer>();
    // Endless tweens, so that every frame advances all of them.
    tw::Args a{.x = 3,
               .y = 2,
               .time = 2,
               .ease = tw::Ease::easeInOutSine,
               .loop = tw::LoopType::pingPong,
               .local = i % 8 == 0};
    switch (i % 4) {
      case 0:
        tw::MoveTo(*o, a);
        break;
      case 1:
        tw::RotateTo(*o, a);
        break;
      case 2:
        tw::ScaleTo(*o, a);
        break;
      case 3:
        a.alpha = 0;
        tw::FadeTo(*o, a);
        break;
    }
  }
  system.Advance(world, engine::World::kFrameTime);  // every tween started
  for (auto _ : state) system.Advance(world, engine::World::kFrameTime);
  state.counters["tweens"] = static_cast<double>(system.size());
}
BENCHMARK(BM_TenThousandTweensOneFrame)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

}  // namespace
