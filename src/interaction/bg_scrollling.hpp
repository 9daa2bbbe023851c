#pragma once
// A scrolling background: the main texture of the object's shared material slides horizontally,
// repeating every 1/speed seconds, and two particle effects play in front of it. Disabling puts
// the material back as it was found.
#include "platform/behaviour.hpp"
#include "platform/math.hpp"
#include "platform/registry.hpp"

namespace game {

class bgScrollling : public engine::Script<bgScrollling> {
 public:
  static constexpr std::string_view kTypeName = "bgScrollling";
  static constexpr std::string_view kNeeds[] = {"collision", "partical1"};
  static std::span<const engine::Step<bgScrollling>> Steps() { return {}; }
  static void Fields(engine::FieldList<bgScrollling>& f) { f("speed", &bgScrollling::speed); }

  float speed = 0;  // texture widths per second

  void Begin() override;
  void Tick() override;
  void Disabled() override;

 private:
  engine::Vec2 savedOffset;
};

}  // namespace game
