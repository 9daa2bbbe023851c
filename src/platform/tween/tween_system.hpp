#pragma once
// The tweens of the loaded scene, advanced once per frame in the Tweens phase.
//
// A tween holds its object (and its completion's receiver) by id and checks them on every step,
// so a destroyed object ends its tweens quietly. A tween that ends hands the unused part of the
// frame to the tweens its completion starts, so chains of steps do not drift.
#include <cstddef>
#include <vector>

#include "platform/tween/running_tween.hpp"
#include "platform/world.hpp"

namespace engine::tween {

class TweenSystem : public FrameSystem {
 public:
  // The world's tween system, installed on first use. The game installs it with the other
  // systems before the first frame (a system added while the world runs its systems would
  // disturb that pass); bare worlds in tests may rely on the first use.
  static TweenSystem& Of(World& world);

  void Start(Kind kind, GameObject& object, const Args& args);
  // Ends every tween of the object at once, where it is, without completions.
  void Stop(const GameObject& object);
  // Tweens on the object that have not ended (waiting out a delay included).
  int Count(const GameObject& object) const;
  std::size_t size() const { return tweens_.size(); }

  void Advance(World& world, float dt) override;
  void SceneUnloaded(World&) override { tweens_.clear(); }

 private:
  void Run(World& world, std::size_t index, double dt);
  // Rule for a second tween of the same kind on an object: equal arguments keep the running one
  // (false: drop the newcomer); different arguments end it without its completion.
  bool TakeOver(std::size_t index);

  std::vector<RunningTween> tweens_;
  bool advancing_ = false;
  double carry_ = 0;  // unused time of the tween whose completion is running
};

}  // namespace engine::tween
