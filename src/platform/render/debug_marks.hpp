#pragma once
// Shapes game code publishes for the debug overlay (F1): the drop areas of the item being
// dragged, for instance. Publish them every frame they should show; the overlay draws those of
// the latest frame. Without the overlay installed, publishing does nothing.
#include <string>
#include <vector>

#include "platform/math.hpp"
#include "platform/world.hpp"

namespace engine {

class DebugMarks : public WorldService {
 public:
  struct Mark {
    Vec2 min, max;  // world units
    std::string label;
    long long frame = 0;
  };

  static void PublishRect(World& world, Vec2 min, Vec2 max, std::string label = {});
  void SceneUnloaded(World&) override { marks_.clear(); }
  // The marks published in the latest frame.
  std::vector<Mark> Current(const World& world) const;

 private:
  std::vector<Mark> marks_;
};

}  // namespace engine
