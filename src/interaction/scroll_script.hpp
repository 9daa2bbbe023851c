#pragma once
// An object drifting along its own axes at speed x direction units per second, forever.
#include "platform/behaviour.hpp"
#include "platform/math.hpp"
#include "platform/registry.hpp"

namespace game {

class ScrollScript : public engine::Script<ScrollScript> {
 public:
  static constexpr std::string_view kTypeName = "ScrollScript";
  static std::span<const engine::Step<ScrollScript>> Steps() { return {}; }
  static void Fields(engine::FieldList<ScrollScript>& f) {
    f("speed", &ScrollScript::speed)("direction", &ScrollScript::direction);
  }

  // x and y are used; scene files write them as [x, y].
  engine::Vec3 speed{3, 0, 0};
  engine::Vec3 direction{-1, 0, 0};

  void Tick() override;
};

}  // namespace game
