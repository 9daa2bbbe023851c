// Cost of one headless frame on a scene of 500 objects, each with a ticking behaviour and a
// collider, half of them nested under others.
#include <benchmark/benchmark.h>

#include "platform/behaviour.hpp"
#include "platform/collider.hpp"
#include "platform/sprite.hpp"
#include "platform/world.hpp"

namespace {

class Spinner : public engine::Script<Spinner> {
 public:
  static constexpr std::string_view kTypeName = "Spinner";
  static std::span<const engine::Step<Spinner>> Steps() { return {}; }
  void Tick() override { gameObject().localEuler.z += 1; }
};

void BM_FrameWith500Objects(benchmark::State& state) {
  engine::World world;
  engine::GameObject* parent = nullptr;
  for (int i = 0; i < 500; ++i) {
    engine::GameObject* o = world.Create("Obj" + std::to_string(i), i % 2 ? parent : nullptr);
    o->localPosition = {static_cast<float>(i % 20) * 0.4f - 4, static_cast<float>(i / 20) * 0.2f - 2.5f, 0};
    o->Add<engine::SpriteRenderer>()->sortingOrder = i % 7;
    o->Add<engine::BoxCollider>();
    o->Add<Spinner>();
    if (i % 2 == 0) parent = o;
  }
  world.viewport = {1280, 720};
  world.input.Queue({engine::PointerEvent::Press, {640, 360}});
  world.Frame();
  for (auto _ : state) world.Frame();
}
BENCHMARK(BM_FrameWith500Objects);

}  // namespace

BENCHMARK_MAIN();
