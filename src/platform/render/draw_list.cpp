/*
 * Gathers the drawable components of active objects and sorts them back to front. Each component
 * is first classified and tested for visibility, then given its object's placement and sort keys.
 * The items point into the world, so a list is usable only while those objects and components
 * live.
 */
#include "platform/render/draw_list.hpp"

#include <algorithm>

#include "platform/particles.hpp"
#include "platform/render/text_label.hpp"
#include "platform/sprite.hpp"
#include "platform/ui/panel.hpp"
#include "platform/world.hpp"

namespace engine {

namespace {

constexpr float kInvisible = 1.0f / 512;

// Kind and order may be written even when the answer is false, so they count only when it is true.
bool Visible(const Component& c, DrawItem::Kind& kind, int& order) {
  if (auto* s = dynamic_cast<const SpriteRenderer*>(&c)) {
    kind = DrawItem::Kind::Sprite;
    order = s->sortingOrder;
    return !s->sprite.empty() && s->DrawnColor().a > kInvisible;
  }
  if (auto* p = dynamic_cast<const Panel*>(&c)) {
    kind = DrawItem::Kind::Panel;
    order = p->sortingOrder;
    return p->DrawnColor().a > kInvisible;
  }
  if (auto* t = dynamic_cast<const TextLabel*>(&c)) {
    kind = DrawItem::Kind::Text;
    order = t->sortingOrder;
    return !t->text.empty() && t->DrawnColor().a > kInvisible;
  }
  if (auto* e = dynamic_cast<const ParticleEmitter*>(&c)) {
    kind = DrawItem::Kind::Particles;
    order = e->settings.sortingOrder;
    return !e->particles().empty();
  }
  return false;
}

}  // namespace

// Takes the first sprite, panel or label in component order, even one too faint to be drawn;
// emitters do not count.
int DrawOrderOf(const GameObject& object) {
  for (auto& c : object.components()) {
    if (c->removed()) continue;
    if (auto* s = dynamic_cast<const SpriteRenderer*>(c.get())) return s->sortingOrder;
    if (auto* p = dynamic_cast<const Panel*>(c.get())) return p->sortingOrder;
    if (auto* t = dynamic_cast<const TextLabel*>(c.get())) return t->sortingOrder;
  }
  return 0;
}

std::vector<DrawItem> BuildDrawList(const World& world, const Layers& layers) {
  std::vector<DrawItem> items;
  int sequence = 0;
  for (GameObject* o : world.Objects()) {
    ++sequence;
    if (!o->ActiveInHierarchy()) continue;
    bool placed = false;
    Placement place;
    for (auto& c : o->components()) {
      DrawItem item{};
      if (c->removed() || !Visible(*c, item.kind, item.order)) continue;
      // Placed once, at the first visible component; objects with nothing to draw skip the work.
      if (!placed) {
        place = layers.Place(*o);
        placed = true;
      }
      // The clip is the whole object's, so its other components are hidden too.
      if (place.clip && place.clip->Empty()) break;
      item.component = c.get();
      item.object = o;
      item.place = place;
      item.z = o->Position().z;
      item.sequence = sequence;
      items.push_back(item);
    }
  }
  // Components of one object share z and sequence, so at equal order only the stable sort keeps
  // them in component order. At equal order, z 3 comes before z 1.
  std::stable_sort(items.begin(), items.end(), [](const DrawItem& a, const DrawItem& b) {
    if (a.place.ui != b.place.ui) return !a.place.ui;
    if (a.order != b.order) return a.order < b.order;
    if (a.z != b.z) return a.z > b.z;
    return a.sequence < b.sequence;
  });
  return items;
}

}  // namespace engine
