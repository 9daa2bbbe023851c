/*
 * Keeps labelled rectangles stamped with their frame, so that a mark shows only while it is
 * published again.
 */
#include "platform/render/debug_marks.hpp"

#include <algorithm>

namespace engine {

void DebugMarks::PublishRect(World& world, Vec2 min, Vec2 max, std::string label) {
  auto* self = world.Service<DebugMarks>();
  if (!self) return;
  long long frame = world.frameCount();
  // Marks of the current frame stay, so several publishers add up.
  std::erase_if(self->marks_, [frame](const Mark& m) { return m.frame < frame; });
  self->marks_.push_back({min, max, std::move(label), frame});
}

std::vector<DebugMarks::Mark> DebugMarks::Current(const World& world) const {
  std::vector<Mark> out;
  // Old marks are erased only by the next publishing, so they are filtered here too.
  for (const Mark& m : marks_)
    if (m.frame == world.frameCount()) out.push_back(m);
  return out;
}

}  // namespace engine
