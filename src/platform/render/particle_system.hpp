#pragma once
// Advances every active particle emitter once a frame, and starts those marked play-on-awake
// when their object first becomes active. Particles draw from their own random stream, seeded
// from the run's seed, so that particles never shift the game's random draws.
#include <unordered_set>

#include "platform/object.hpp"
#include "platform/random.hpp"
#include "platform/world.hpp"

namespace engine {

class ParticleSystem : public FrameSystem {
 public:
  explicit ParticleSystem(World& world);
  void Advance(World& world, float dt) override;
  void SceneUnloaded(World&) override { awake_.clear(); }

 private:
  Random random_;
  std::unordered_set<ObjectId> awake_;
};

}  // namespace engine
