#include "platform/ui/ui_system.hpp"

#include <algorithm>
#include <cmath>
#include <tuple>

#include "platform/errors.hpp"
#include "platform/render/draw_list.hpp"
#include "platform/render/layers.hpp"
#include "platform/render/sprite_catalog.hpp"
#include "platform/render/sprite_cells.hpp"
#include "platform/render/text_label.hpp"
#include "platform/sprite.hpp"
#include "platform/ui/panel.hpp"
#include "platform/ui/ui_button.hpp"
#include "platform/ui/ui_element.hpp"

namespace engine {

namespace {

constexpr float kInvisible = 1.0f / 512;

// Draws nothing, or draws something not fully transparent.
bool Visible(const GameObject& o) {
  bool drawsSomething = false;
  for (auto& c : o.components()) {
    if (c->removed()) continue;
    float alpha = -1;
    if (auto* s = dynamic_cast<const SpriteRenderer*>(c.get())) alpha = s->DrawnColor().a;
    if (auto* p = dynamic_cast<const Panel*>(c.get())) alpha = p->DrawnColor().a;
    if (auto* t = dynamic_cast<const TextLabel*>(c.get())) alpha = t->DrawnColor().a;
    if (alpha < 0) continue;
    if (alpha > kInvisible) return true;
    drawsSomething = true;
  }
  return !drawsSomething;
}

// What is in front: UI before world, then sorting order, nearer z, later in the scene.
using FrontKey = std::tuple<bool, int, float, int>;
FrontKey KeyOf(const GameObject& o, const Placement& p, int sequence) {
  return {p.ui, DrawOrderOf(o), -o.Position().z, sequence};
}

}  // namespace

struct UiSystem::Hit {
  Placement place;
  Vec2 offset, half;
  bool Contains(Vec2 screen) const {
    if (place.clip && !place.clip->Contains(screen)) return false;
    Vec2 local = place.toScreen.Inverse().Apply(screen) - offset;
    return std::abs(local.x) <= half.x && std::abs(local.y) <= half.y;
  }
  // The visible part's screen bounds.
  ScreenRect Bounds() const {
    ScreenRect r{1e30f, 1e30f, -1e30f, -1e30f};
    for (float sx : {-1.0f, 1.0f})
      for (float sy : {-1.0f, 1.0f}) {
        Vec2 p = place.toScreen.Apply(offset + Vec2{sx * half.x, sy * half.y});
        r = {std::min(r.x0, p.x), std::min(r.y0, p.y), std::max(r.x1, p.x), std::max(r.y1, p.y)};
      }
    return place.clip ? r.Intersect(*place.clip) : r;
  }
};

std::optional<UiSystem::Hit> UiSystem::HitBox(const Layers& layers, const UiButton& b) const {
  const GameObject& o = b.gameObject();
  if (b.removed() || !b.interactable || !o.ActiveInHierarchy() || !Visible(o)) return std::nullopt;
  Hit hit;
  hit.place = layers.Place(o);
  hit.offset = b.offset;
  Vec2 size = b.size;
  if (size.x <= 0 || size.y <= 0) {
    if (auto* p = o.Get<Panel>()) {
      size = p->size;
    } else if (auto* s = o.Get<SpriteRenderer>()) {
      const SpriteInfo* info = nullptr;
      try {
        info = SpriteCatalog::For(assets_).Find(s->collection, s->sprite);
      } catch (const LoadError&) {
      }
      if (info) {
        Vec2 min, max;
        SpriteBounds(s->drawMode, info->SizeUnits(), info->pivot, s->size, min, max);
        size = max - min;
        hit.offset = (min + max) * 0.5f;
      }
    }
  }
  if (size.x <= 0 || size.y <= 0) return std::nullopt;
  hit.half = size * 0.5f;
  return hit;
}

UiButton* UiSystem::Pressed(World& world) const {
  GameObject* o = world.Get(pressedObject_);
  auto* b = o ? o->Get<UiButton>() : nullptr;
  return b && b->held_ ? b : nullptr;
}

bool UiSystem::PointerPress(World& world, Vec2 screen) {
  if (UiButton* held = Pressed(world)) held->held_ = false;
  pressedObject_ = 0;
  std::optional<FrontKey> best;
  UiButton* bestButton = nullptr;
  int sequence = 0;
  Layers layers(world, world.viewport);
  for (GameObject* o : world.Objects()) {
    ++sequence;
    if (!o->ActiveInHierarchy()) continue;
    auto consider = [&](UiButton* button, const Placement& place) {
      FrontKey key = KeyOf(*o, place, sequence);
      if (!best || key > *best) {
        best = key;
        bestButton = button;
      }
    };
    if (auto* b = o->Get<UiButton>())
      if (auto hit = HitBox(layers, *b); hit && hit->Contains(screen)) consider(b, hit->place);
    if (auto* e = o->Get<UiElement>(); e && e->blocksInput) {
      Placement place = layers.Place(*o);
      Vec2 local = place.toScreen.Inverse().Apply(screen);
      bool inside = e->size.x <= 0 || e->size.y <= 0 ||
                    (std::abs(local.x) <= e->size.x / 2 && std::abs(local.y) <= e->size.y / 2);
      if (inside && (!place.clip || place.clip->Contains(screen))) consider(nullptr, place);
    }
  }
  if (!best) return false;
  if (bestButton) {
    pressedObject_ = bestButton->gameObject().id();
    bestButton->held_ = true;
  }
  return true;
}

void UiSystem::PointerRelease(World& world, Vec2 screen) {
  UiButton* b = Pressed(world);
  pressedObject_ = 0;
  if (!b) return;
  b->held_ = false;
  Layers layers(world, world.viewport);
  if (auto hit = HitBox(layers, *b); hit && hit->Contains(screen)) b->Click();
}

std::optional<Vec2> UiSystem::ButtonCentre(World& world, const std::string& name) const {
  GameObject* o = world.Find(name);
  auto* b = o ? o->Get<UiButton>() : nullptr;
  if (!b) return std::nullopt;
  auto hit = HitBox(Layers(world, world.viewport), *b);
  if (!hit) return std::nullopt;
  ScreenRect r = hit->Bounds();
  if (r.Empty()) return std::nullopt;
  return r.Centre();
}

}  // namespace engine
