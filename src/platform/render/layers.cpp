#include "platform/render/layers.hpp"

#include <algorithm>
#include <cmath>

#include "platform/render/clip_rect.hpp"
#include "platform/ui/ui_button.hpp"
#include "platform/ui/ui_element.hpp"
#include "platform/world.hpp"

namespace engine {

ScreenRect ScreenRect::Intersect(const ScreenRect& o) const {
  return {std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
}

Layers::Layers(const World& world, Viewport vp) : viewport_(vp) {
  designPpu_ = std::min(vp.width / kDesignWidth, vp.height / kDesignHeight);
  Vec2 centre;
  float ppu = designPpu_;
  if (Camera* cam = world.MainCamera()) {
    ppu = cam->PixelsPerUnit(vp);
    centre = cam->gameObject().Position().xy();
  }
  // The same conversion as Camera::WorldToScreen.
  camera_ = {ppu, 0, 0, -ppu, vp.width / 2.0f - centre.x * ppu, vp.height / 2.0f + centre.y * ppu};
}

Placement Layers::Place(const GameObject& object) const {
  Placement out;
  const UiElement* root = nullptr;
  for (const GameObject* o = &object; o; o = o->parent()) {
    if (auto* e = o->Get<UiElement>()) root = e;
    if (auto* b = o->Get<UiButton>(); b && b->held()) out.held = true;
  }
  Affine layer = camera_;
  if (root) {
    Vec2 a = AnchorPoint(root->anchor, static_cast<float>(viewport_.width),
                         static_cast<float>(viewport_.height));
    layer = {designPpu_, 0, 0, -designPpu_, a.x, a.y};
    out.ui = true;
  }
  out.layer = layer;
  out.toScreen = layer * object.WorldMatrix();
  for (const GameObject* o = &object; o; o = o->parent()) {
    auto* c = o->Get<ClipRect>();
    if (!c) continue;
    Vec3 s = o->LossyScale();
    Vec2 centre = layer.Apply(o->WorldMatrix().Apply(c->offset));
    Vec2 half{std::abs(c->size.x * s.x * layer.a) / 2, std::abs(c->size.y * s.y * layer.d) / 2};
    ScreenRect r{centre.x - half.x, centre.y - half.y, centre.x + half.x, centre.y + half.y};
    out.clip = out.clip ? out.clip->Intersect(r) : r;
  }
  return out;
}

}  // namespace engine
