#pragma once
// The hint arrow's bob: 0.2 units down from where it stands at Begin and back, 0.5 s each way.
#include "platform/behaviour.hpp"

namespace game {

class DownArrowEffect : public engine::Script<DownArrowEffect> {
 public:
  static constexpr std::string_view kTypeName = "DownArrowEffect";
  static std::span<const engine::Step<DownArrowEffect>> Steps() { return {}; }
  void Begin() override;
};

}  // namespace game
