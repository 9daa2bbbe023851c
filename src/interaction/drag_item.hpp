#pragma once
// The skeleton shared by the scenes' drag behaviours. The item follows the pointer, keeping the
// point where it was grabbed; every drag frame its position is tested against its row's area, and
// once inside it is dropped at once: praise, hint arrow hidden, the behaviour (and mostly the
// collider) removed, the resting pose set, the controller's step called. Released anywhere else,
// it jumps back home.
//
// A scene's behaviour is the skeleton with its rows and its differences:
//
//   class DragOven : public game::DragItem<DragOven> {
//    public:
//     static constexpr std::string_view kTypeName = "DragOven";
//     static constexpr game::DragStyle kStyle{.controller = "Pizza", .test = game::Space::Local,
//                                             .resetOnPickUp = false, .wobbleOnRelease = false,
//                                             .hideArrowOnRelease = false};
//     static std::span<const game::DragRow> Rows();  // the scene's drop table
//   };
#include <optional>
#include <span>

#include "interaction/drag_row.hpp"
#include "interaction/event_list.hpp"
#include "platform/behaviour.hpp"
#include "platform/registry.hpp"

namespace engine {
class SceneChecks;
}

namespace game {

class DragSkeleton;

// For the CheckNames of the controller that attaches a drag behaviour: every row's item is in
// the scene (rows that build their item's name are left out) and every step is one of the
// steps of the object named by the style's controller.
void CheckDragRows(engine::SceneChecks& checks, std::span<const DragRow> rows,
                   const DragStyle& style);

// The fields every drag behaviour has.
class DragFields {
 public:
  using Event = EventList<DragSkeleton>;
  Event ActionDownEvent;  // notified at the end of PointerDown
  Event ActionMoveEvent;  // at the end of each PointerDrag
  Event ActionUpEvent;    // at the end of PointerUp
  engine::Vec3 Pos;       // home: the local position at Begin
  int Sort = 0;           // home sorting order of the item's sprite

 private:
  friend DragSkeleton;
  engine::Vec3 screenPoint;  // its z is the depth of the pointer's world point
  engine::Vec3 offset;       // item minus pointer, taken at the press
};

// The mechanics, written once.
class DragSkeleton {
 public:
  static void Begin(engine::Behaviour& self, DragFields& f);
  static void PointerDown(engine::Behaviour& self, DragFields& f, const DragStyle& style,
                          std::span<const DragRow> rows);
  static void PointerDrag(engine::Behaviour& self, DragFields& f, const DragStyle& style,
                          std::span<const DragRow> rows);
  static void PointerUp(engine::Behaviour& self, DragFields& f, const DragStyle& style,
                        std::span<const DragRow> rows);
  // The centre of the first applicable row's area, in world space.
  static std::optional<engine::Vec2> DropPoint(const engine::Behaviour& self,
                                               const DragStyle& style,
                                               std::span<const DragRow> rows);
};

// T declares kTypeName, `static constexpr DragStyle kStyle` and `static std::span<const DragRow>
// Rows()`; it may add steps of its own with Steps().
template <class T>
class DragItem : public engine::Script<T>, public DragFields {
 public:
  static std::span<const engine::Step<T>> Steps() { return {}; }
  static void Fields(engine::FieldList<T>& f) {
    f("Pos", static_cast<engine::Vec3 T::*>(&T::Pos))("Sort", static_cast<int T::*>(&T::Sort));
  }

  void Begin() override { DragSkeleton::Begin(*this, *this); }
  void PointerDown() override { DragSkeleton::PointerDown(*this, *this, T::kStyle, T::Rows()); }
  void PointerDrag() override { DragSkeleton::PointerDrag(*this, *this, T::kStyle, T::Rows()); }
  void PointerUp() override { DragSkeleton::PointerUp(*this, *this, T::kStyle, T::Rows()); }
  bool Draggable() const override { return true; }
  std::optional<engine::Vec2> DropPoint() const override {
    return DragSkeleton::DropPoint(*this, T::kStyle, T::Rows());
  }
};

}  // namespace game
