#include "platform/parked_check.hpp"

#include <algorithm>

#include "platform/collider.hpp"
#include "platform/errors.hpp"
#include "platform/render/sprite_catalog.hpp"
#include "platform/render/sprite_cells.hpp"
#include "platform/sprite.hpp"
#include "platform/ui/ui_element.hpp"

namespace engine {

namespace {

struct Box {
  Vec2 min{1e30f, 1e30f}, max{-1e30f, -1e30f};
  bool Empty() const { return max.x < min.x; }
  void Add(Vec2 p) {
    min = {std::min(min.x, p.x), std::min(min.y, p.y)};
    max = {std::max(max.x, p.x), std::max(max.y, p.y)};
  }
  // Overlapping by more than an edge.
  bool Overlaps(Vec2 lo, Vec2 hi) const {
    return min.x < hi.x && max.x > lo.x && min.y < hi.y && max.y > lo.y;
  }
};

bool InUi(const GameObject& o) {
  for (const GameObject* p = &o; p; p = p->parent())
    if (p->Get<UiElement>()) return true;
  return false;
}

// The world box of the object's collider and of its sprite, if it shows one.
Box BoundsOf(const GameObject& o, SpriteCatalog& catalog) {
  Box box;
  if (auto* c = o.Get<BoxCollider>()) {
    Vec2 min, max;
    c->WorldBounds(min, max);
    box.Add(min);
    box.Add(max);
  }
  if (auto* s = o.Get<SpriteRenderer>(); s && s->DrawnColor().a > 0 && !s->sprite.empty()) {
    const SpriteInfo* info = nullptr;
    try {
      info = catalog.Find(s->collection, s->sprite);
    } catch (const LoadError&) {
      // a broken collection is reported where it is drawn
    }
    if (info) {
      Vec2 min, max;
      SpriteBounds(s->drawMode, info->SizeUnits(), info->pivot, s->size, min, max);
      Affine m = o.WorldMatrix();
      for (Vec2 p : {min, max, Vec2{min.x, max.y}, Vec2{max.x, min.y}}) box.Add(m.Apply(p));
    }
  }
  return box;
}

}  // namespace

std::vector<ParkedObject> FindParked(const std::vector<GameObject*>& objects, Vec2 centre,
                                     float zoom, const std::filesystem::path& assets) {
  // The two bounds of the visible area, through windows of exactly their shapes.
  const VisibleArea widest = VisibleAreaFor({1296, 540}, centre, zoom);
  const VisibleArea tallest = VisibleAreaFor({960, 720}, centre, zoom);
  SpriteCatalog& catalog = SpriteCatalog::For(assets);
  std::vector<ParkedObject> out;
  for (const GameObject* o : objects) {
    if (!o->ActiveInHierarchy() || InUi(*o)) continue;
    Box box = BoundsOf(*o, catalog);
    if (box.Empty() || box.Overlaps(widest.designMin, widest.designMax)) continue;
    if (box.Overlaps(widest.worldMin, widest.worldMax) ||
        box.Overlaps(tallest.worldMin, tallest.worldMax))
      out.push_back({o, box.min, box.max});
  }
  return out;
}

}  // namespace engine
