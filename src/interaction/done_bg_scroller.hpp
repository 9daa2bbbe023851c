#pragma once
// A looping strip: slides left by one tile length at scrollSpeed and jumps back, which looks
// continuous when the strip repeats every tileSizeZ units.
#include "platform/behaviour.hpp"
#include "platform/math.hpp"
#include "platform/registry.hpp"

namespace game {

class Done_BGScroller : public engine::Script<Done_BGScroller> {
 public:
  static constexpr std::string_view kTypeName = "Done_BGScroller";
  static std::span<const engine::Step<Done_BGScroller>> Steps() { return {}; }
  static void Fields(engine::FieldList<Done_BGScroller>& f) {
    f("scrollSpeed", &Done_BGScroller::scrollSpeed)("tileSizeZ", &Done_BGScroller::tileSizeZ);
  }

  float scrollSpeed = 0;
  float tileSizeZ = 0;

  void Begin() override;
  void Tick() override;

 private:
  engine::Vec3 startPosition;
};

}  // namespace game
