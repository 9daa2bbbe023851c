#pragma once
// A long clockwise spin: a 5 degree nudge, then 20 degrees per second down to -15000 degrees
// (about 750 s), then rest.
#include "platform/behaviour.hpp"

namespace game {

class Rotation : public engine::Script<Rotation> {
 public:
  static constexpr std::string_view kTypeName = "Rotation";
  static std::span<const engine::Step<Rotation>> Steps() { return {}; }
  void Begin() override;
};

}  // namespace game
