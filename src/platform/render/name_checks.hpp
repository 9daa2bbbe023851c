#pragma once
// Object names that scene-file keys send messages to ("button.target", "animator.target") can
// only be checked once the whole scene exists: the keys note them while the file is read, and
// the check after the load reports a missing one with the file, the object and the field.
#include <string>
#include <vector>

#include "platform/world.hpp"

namespace engine {

class TargetNameChecks : public FrameSystem {
 public:
  // Does nothing in a world without the checks installed.
  static void Note(World& world, std::string where, std::string target);
  // Throws LoadError for the first noted name the scene lacks; forgets them all.
  void Check(World& world);
  void Advance(World&, float) override {}
  // A new scene starts with nothing noted (a failed load may have left some).
  void SceneUnloaded(World&) override { noted_.clear(); }

 private:
  struct Noted {
    std::string where, target;
  };
  std::vector<Noted> noted_;
};

}  // namespace engine
