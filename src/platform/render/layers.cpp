/*
 * Works out where objects land on screen. The constructor fixes the picture, the camera map and
 * the UI scale for one viewport; Place then walks up an object's parents to choose between the two
 * maps and to gather clips and the held state.
 */
#include "platform/render/layers.hpp"

#include <algorithm>
#include <cmath>

#include "platform/render/clip_rect.hpp"
#include "platform/ui/ui_button.hpp"
#include "platform/ui/ui_element.hpp"
#include "platform/world.hpp"

namespace engine {

Layers::Layers(const World& world, Viewport vp) {
  VisibleArea visible =
      world.MainCamera() ? world.MainCamera()->Visible(vp) : VisibleAreaFor(vp, {}, 1);
  picture_ = visible.picture;
  // Taken without the main camera, so its settings do not resize the UI.
  designPpu_ = VisibleAreaFor(vp, {}, 1).pixelsPerUnit;
  float ppu = visible.pixelsPerUnit;
  Vec2 c = visible.centre;
  // The same conversion as VisibleArea::WorldToScreen.
  camera_ = {ppu, 0, 0, -ppu, vp.width / 2.0f - c.x * ppu, vp.height / 2.0f + c.y * ppu};
}

Placement Layers::Place(const GameObject& object) const {
  Placement out;
  const UiElement* root = nullptr;
  for (const GameObject* o = &object; o; o = o->parent()) {
    // Overwritten on the way up, so the outermost UiElement sets the anchor, not the nearest.
    if (auto* e = o->Get<UiElement>()) root = e;
    if (auto* b = o->Get<UiButton>(); b && b->held()) out.held = true;
  }
  Affine layer = camera_;
  if (root) {
    Vec2 a = AnchorPoint(root->anchor, picture_.x1 - picture_.x0, picture_.y1 - picture_.y0);
    layer = {designPpu_, 0, 0, -designPpu_, picture_.x0 + a.x, picture_.y0 + a.y};
    out.ui = true;
  }
  out.layer = layer;
  out.toScreen = layer * object.WorldMatrix();
  for (const GameObject* o = &object; o; o = o->parent()) {
    auto* c = o->Get<ClipRect>();
    if (!c) continue;
    Vec3 s = o->LossyScale();
    Vec2 centre = layer.Apply(o->WorldMatrix().Apply(c->offset));
    // layer.d is negative and a scale may mirror, so the half sizes are made positive to keep x0
    // <= x1 and y0 <= y1.
    Vec2 half{std::abs(c->size.x * s.x * layer.a) / 2, std::abs(c->size.y * s.y * layer.d) / 2};
    ScreenRect r{centre.x - half.x, centre.y - half.y, centre.x + half.x, centre.y + half.y};
    out.clip = out.clip ? out.clip->Intersect(r) : r;
  }
  return out;
}

}  // namespace engine
