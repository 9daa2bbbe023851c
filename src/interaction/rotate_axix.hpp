#pragma once
// Turning an object with the finger: it turns about its centre as the pointer goes round it,
// keeping the angle between pointer and object it had at the touch, so it never jumps.
#include "platform/behaviour.hpp"

namespace game {

class RotateAxix : public engine::Script<RotateAxix> {
 public:
  static constexpr std::string_view kTypeName = "RotateAxix";
  static std::span<const engine::Step<RotateAxix>> Steps() { return {}; }
  void PointerDown() override;
  void PointerDrag() override;

 private:
  // Direction of the pointer seen from the object on screen, in degrees (y up).
  float PointerAngle() const;
  float baseAngle = 0;
};

}  // namespace game
