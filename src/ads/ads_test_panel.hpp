#pragma once
// The developer's ads test panel (--ads-panel): a column of buttons at the left edge of the
// screen that drive AdsCallingScript, kept across scene loads.
#include "platform/world.hpp"

namespace game {

void AddAdsTestPanel(engine::World& world);

}  // namespace game
