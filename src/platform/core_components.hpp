#pragma once
// The components every scene may use: "sprite", "collider", "camera" ({"zoom": 1,
// "background": "#rrggbb", "bars": "#rrggbb"}: the colour of the bars past the window's bounds,
// camera.hpp; by default a darker shade of the background).
#include "platform/registry.hpp"

namespace engine {

void RegisterCoreComponents(Registry& registry);

}  // namespace engine
