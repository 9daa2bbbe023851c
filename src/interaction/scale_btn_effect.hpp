#pragma once
// An elastic pulse to 110 % and back, 0.5 s each way.
#include "platform/behaviour.hpp"

namespace game {

class ScaleBtnEffect : public engine::Script<ScaleBtnEffect> {
 public:
  static constexpr std::string_view kTypeName = "ScaleBtnEffect";
  static std::span<const engine::Step<ScaleBtnEffect>> Steps() { return {}; }
  void Begin() override;
};

}  // namespace game
