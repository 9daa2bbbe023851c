#pragma once
// A slight horizontal squeeze: x scale to 0.98 and back at 0.1 per second.
#include "platform/behaviour.hpp"

namespace game {

class ArrowEffect : public engine::Script<ArrowEffect> {
 public:
  static constexpr std::string_view kTypeName = "ArrowEffect";
  static std::span<const engine::Step<ArrowEffect>> Steps() { return {}; }
  void Begin() override;
};

}  // namespace game
