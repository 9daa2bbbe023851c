#pragma once
// A left-pointing arrow's bob: 0.2 units right of where it stands at Begin and back.
#include "platform/behaviour.hpp"

namespace game {

class LeftArrowEffect : public engine::Script<LeftArrowEffect> {
 public:
  static constexpr std::string_view kTypeName = "LeftArrowEffect";
  static std::span<const engine::Step<LeftArrowEffect>> Steps() { return {}; }
  void Begin() override;
};

}  // namespace game
