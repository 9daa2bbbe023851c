#pragma once
// What a frame draws, back to front: every visible sprite, panel, text label and particle
// emitter of the world, sorted by sorting order, then by distance to the camera (larger z is
// farther and drawn first), then by scene order; the screen-space UI after all of the world,
// sorted the same way.
#include <vector>

#include "platform/component.hpp"
#include "platform/object.hpp"
#include "platform/render/layers.hpp"

namespace engine {

struct DrawItem {
  enum class Kind { Sprite, Panel, Text, Particles };
  Kind kind;
  const Component* component;
  const GameObject* object;
  Placement place;
  int order = 0;
  float z = 0;
  int sequence = 0;  // scene order
};

std::vector<DrawItem> BuildDrawList(const World& world, const Layers& layers);

// The sorting order an object's first drawable has (0 without one): what decides which of two
// overlapping buttons is in front.
int DrawOrderOf(const GameObject& object);

}  // namespace engine
