#pragma once
// A horizontal squeeze: x scale to 0.9 and back at 0.5 per second.
#include "platform/behaviour.hpp"

namespace game {

class Arrow1Effect : public engine::Script<Arrow1Effect> {
 public:
  static constexpr std::string_view kTypeName = "Arrow1Effect";
  static std::span<const engine::Step<Arrow1Effect>> Steps() { return {}; }
  void Begin() override;
};

}  // namespace game
