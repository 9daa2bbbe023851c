/*
 * Runs a drag from press to release against a table of rows. A press stores the grab offset; each
 * drag step moves the item and tests its position against the rows that match its name and
 * condition. A hit first does the work due once per drop, then the row's own effects. Release
 * sends a matching item back to the position and order saved at Begin, so Begin must run first.
 * Row order matters: press and release use the first match, while a drag step runs every match
 * whose area contains the item.
 */
#include "interaction/drag_item.hpp"

#include <memory>
#include <string>

#include "interaction/button_effect.hpp"
#include "interaction/hint_arrow.hpp"
#include "interaction/praise.hpp"
#include "platform/collider.hpp"
#include "platform/log.hpp"
#include "platform/object.hpp"
#include "platform/scene_checks.hpp"
#include "platform/sprite.hpp"
#include "platform/tween/tween.hpp"
#include "platform/world.hpp"

namespace game {

using engine::GameObject;

namespace {

// A name-building function, when set, takes the place of the fixed name. It and the condition are
// called at each test, so game state changed by one row can switch a later row on or off within
// the same drop.
bool Matches(const DragRow& row, const std::string& name) {
  if (row.itemName ? row.itemName() != name : row.item != name) return false;
  return !row.when || row.when();
}

const DragRow* FirstMatch(std::span<const DragRow> rows, const std::string& name) {
  for (const DragRow& row : rows)
    if (Matches(row, name)) return &row;
  return nullptr;
}

void SetOrder(GameObject& o, int order) {
  if (auto* s = o.Get<engine::SpriteRenderer>()) s->sortingOrder = order;
}

void SetChildOrders(GameObject& o, const std::vector<ChildOrder>& orders) {
  for (const ChildOrder& c : orders)
    if (GameObject* child = o.Child(c.child)) SetOrder(*child, c.order);
}

void RemoveWobble(GameObject& o) {
  for (engine::Behaviour* b : o.Behaviours())
    if (auto* e = dynamic_cast<ButtonEffect*>(b)) o.Remove(e);
}

void CallController(engine::World& world, const DragStyle& style, std::string_view step) {
  if (step.empty()) return;
  GameObject* controller = world.Find(style.controller);
  if (!controller)
    engine::Warn("drop calls " + std::string(step) + ": no active object named \"" +
                 std::string(style.controller) + "\"");
  world.SendMessage(controller, step);
}

// What every drop does once, whatever rows it runs.
void Drop(engine::Behaviour& self, const DragStyle& style, const DragRow& row) {
  GameObject& o = self.gameObject();
  engine::GlobalTrace().Event("drop", o.name());
  if (style.onDrop) style.onDrop();
  // Hidden before Rest runs, so an arrow shown by the row's step or its after hook stays visible.
  HideArrow(self.world());
  o.Remove(&self);
  if (!row.keepCollider) o.Remove<engine::BoxCollider>();
}

// What a row adds to the drop.
void Rest(engine::Behaviour& self, const DragStyle& style, const DragRow& row) {
  GameObject& o = self.gameObject();
  engine::World& world = self.world();
  if (row.praise) Praise(world);
  if (row.order) SetOrder(o, *row.order);
  SetChildOrders(o, row.droppedChildren);
  if (row.material)
    if (auto* s = o.Get<engine::SpriteRenderer>()) {
      // This item's colour only, also when the scene shares its material.
      s->material = std::make_shared<engine::Material>(*s->material);
      s->material->color = *row.material;
    }
  if (row.scale) o.localScale = *row.scale;
  if (row.rotation) o.localEuler = {0, 0, *row.rotation};
  // Unlike the optional parts of the pose, the position is set on every drop, so a row must give
  // its snap point.
  o.localPosition = row.snap;
  CallController(world, style, row.step);
  if (row.after) row.after();
}

}  // namespace

void DragSkeleton::Begin(engine::Behaviour& self, DragFields& f) {
  GameObject& o = self.gameObject();
  f.Pos = o.localPosition;
  auto* s = o.Get<engine::SpriteRenderer>();
  // Without a sprite the saved order is 0, which is harmless because SetOrder skips such objects.
  f.Sort = s ? s->sortingOrder : 0;
}

void DragSkeleton::PointerDown(engine::Behaviour& self, DragFields& f, const DragStyle& style,
                               std::span<const DragRow> rows) {
  GameObject& o = self.gameObject();
  engine::World& world = self.world();
  engine::Vec2 w = world.PointerWorld();
  // Keeps the grabbed point under the pointer: an item at x 3 pressed at x 2.5 stores 0.5, so a
  // pointer at x 4 carries it to 4.5.
  f.offset = o.Position() - engine::Vec3{w.x, w.y, f.screenPoint.z};
  if (const DragRow* row = FirstMatch(rows, o.name())) {
    if (style.resetOnPickUp) {
      RemoveWobble(o);
      // The tweens must stop before the angle is set, or a running wobble would overwrite it.
      engine::tween::Stop(o);
      o.localEuler = {0, 0, row->angle};
    }
    downArrow(world, row->arrow.x, row->arrow.y);
    // PointerUp puts the saved order back; a dropped item keeps 50 unless its row gives another.
    SetOrder(o, 50);
    SetChildOrders(o, row->carriedChildren);
  }
  f.ActionDownEvent.Notify();
}

void DragSkeleton::PointerDrag(engine::Behaviour& self, DragFields& f, const DragStyle& style,
                               std::span<const DragRow> rows) {
  GameObject& o = self.gameObject();
  engine::Vec2 w = self.world().PointerWorld();
  o.SetPosition({w.x + f.offset.x, w.y + f.offset.y, style.carriedZ});
  // Both positions are taken before any row acts, so a row that runs twice in one drop tests
  // where the item was carried, not where the first run put it.
  engine::Vec2 world = o.Position().xy(), local = o.localPosition.xy();
  // Several rows may accept the same position. Drop must run just once, since it removes this
  // behaviour, while Rest runs for each of them, so the last row's pose wins.
  bool dropped = false;
  for (const DragRow& row : rows) {
    if (!Matches(row, o.name())) continue;
    engine::Vec2 tested = row.test.value_or(style.test) == Space::Local ? local : world;
    if (!row.area.Contains(tested)) continue;
    if (!dropped) Drop(self, style, row);
    dropped = true;
    Rest(self, style, row);
  }
  f.ActionMoveEvent.Notify();
}

void DragSkeleton::PointerUp(engine::Behaviour& self, DragFields& f, const DragStyle& style,
                             std::span<const DragRow> rows) {
  GameObject& o = self.gameObject();
  engine::World& world = self.world();
  world.input.cursorVisible = true;
  if (style.wobbleOnRelease) o.Add<ButtonEffect>();
  if (style.hideArrowOnRelease) HideArrow(world);
  if (const DragRow* row = FirstMatch(rows, o.name())) {
    // Comes after the hiding above, because downArrow makes the arrow visible again.
    if (row->returnArrow) downArrow(world, row->returnArrow->x, row->returnArrow->y);
    SetOrder(o, f.Sort);
    SetChildOrders(o, row->returnedChildren);
    o.localPosition = f.Pos;
  }
  f.ActionUpEvent.Notify();
}

std::optional<engine::Vec2> DragSkeleton::DropPoint(const engine::Behaviour& self,
                                                    const DragStyle& style,
                                                    std::span<const DragRow> rows) {
  const GameObject& o = self.gameObject();
  for (const DragRow& row : rows) {
    const Area& a = row.area;
    // An area without width or height contains no point, so its row offers no drop point and the
    // search goes on.
    if (!Matches(row, o.name()) || !(a.x1 < a.x2 && a.y1 < a.y2)) continue;
    engine::Vec2 centre{(a.x1 + a.x2) / 2, (a.y1 + a.y2) / 2};
    // A local area is tested against the item's position under its parent.
    if (row.test.value_or(style.test) == Space::Local && o.parent())
      return o.parent()->WorldMatrix().Apply(centre);
    // Without a parent the local position is the world position, so the centre needs no
    // conversion.
    return centre;
  }
  return std::nullopt;
}

void CheckDragRows(engine::SceneChecks& checks, std::span<const DragRow> rows,
                   const DragStyle& style) {
  for (size_t i = 0; i < rows.size(); ++i) {
    const DragRow& r = rows[i];
    // Labels each check with its place in the table: index 2 with item Cup reads drag rows[2]
    // ("Cup").
    const std::string row = "drag rows[" + std::to_string(i) + "] (\"" +
                            std::string(r.item.empty() ? "built name" : r.item) + "\")";
    if (!r.item.empty()) checks.Object(row + ".item", r.item);
    checks.StepOf(row + ".step", style.controller, r.step);
  }
}

}  // namespace game
