#pragma once
// One tween in flight: its arguments, where it started from, and its clock.
#include <vector>

#include "platform/math.hpp"
#include "platform/object.hpp"
#include "platform/tween/args.hpp"

namespace engine {
class World;
}

namespace engine::tween {

enum class Kind { Move, Scale, Rotate, Fade };

class RunningTween {
 public:
  RunningTween(Kind kind, const Args& args, GameObject& object);

  Kind kind() const { return kind_; }
  const Args& args() const { return args_; }
  ObjectId object() const { return object_; }
  // The completion's receiver; 0 when the completion goes to the tweened object itself.
  ObjectId target() const { return target_; }
  bool started() const { return started_; }
  bool dead = false;
  // A sprite or text label a fade acts on, with its alpha at the start.
  struct Faded {
    ObjectId object;
    bool label;
    float from;
  };
  // Time handed over from the tween whose completion started this one, in the same frame.
  double carry = 0;

  // Counts down the delay; returns the part of dt left when the delay ends within it (the tween
  // must then start), or a negative number while it is still waiting.
  double ConsumeDelay(double dt);
  // Takes the start values from the object as it is now and fixes the duration.
  void Start(World& world, GameObject& object);
  // Advances the clock and applies the value. Returns the time not used when the tween has
  // reached its end in this step, or a negative number while it runs on.
  double Advance(World& world, GameObject& object, double dt);

 private:
  void Apply(World& world, GameObject& object, float progress);
  Vec3 Read(const GameObject& object) const;
  void Write(GameObject& object, Vec3 value) const;

  Kind kind_;
  Args args_;
  ObjectId object_;
  ObjectId target_ = 0;
  double delayLeft_;
  bool started_ = false;
  bool forward_ = true;  // ping-pong leg
  double duration_ = 0;
  double elapsed_ = 0;
  Vec3 from_, to_;
  std::vector<Faded> fadeFrom_;
  float alphaTo_ = 0;
};

}  // namespace engine::tween
