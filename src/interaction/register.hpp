#pragma once
// The interaction and effect behaviours that scene files may attach.
#include "platform/registry.hpp"

namespace game {

void RegisterInteraction(engine::Registry& registry);

}  // namespace game
