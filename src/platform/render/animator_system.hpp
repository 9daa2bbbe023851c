#pragma once
// Advances every active frame animator once a frame, and starts the default clip of those marked
// play-on-awake when their object first becomes active.
#include <unordered_set>
#include <vector>

#include "platform/object.hpp"
#include "platform/world.hpp"

namespace engine {

class SpriteAnimator;

class AnimatorSystem : public FrameSystem {
 public:
  void Advance(World& world, float dt) override;
  void SceneUnloaded(World&) override { awake_.clear(); }

 private:
  std::unordered_set<ObjectId> awake_;
  std::vector<SpriteAnimator*> animators_;
};

}  // namespace engine
