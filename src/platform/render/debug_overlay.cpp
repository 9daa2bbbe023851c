/*
 * Draws outlines and labels in screen pixels over whatever the renderer holds. World boxes pass
 * through the camera, and collider boxes through their object's placement, to become four screen
 * corners. The object under the pointer is searched in the same draw list a frame is built from,
 * so the answer follows the drawing order. Texts go through the renderer's text cache, each under
 * the address of a static byte.
 */
#include "platform/render/debug_overlay.hpp"

#include <cstdio>
#include <string>

#if defined(__linux__)
#include <sys/resource.h>
#endif

#include "platform/collider.hpp"
#include "platform/errors.hpp"
#include "platform/render/debug_marks.hpp"
#include "platform/render/draw_list.hpp"
#include "platform/render/frame_renderer.hpp"
#include "platform/render/sprite_cells.hpp"
#include "platform/sprite.hpp"
#include "platform/ui/panel.hpp"
#include "platform/world.hpp"

namespace engine {

namespace {

constexpr Color kCollider{0.2f, 1, 0.3f, 1}, kDisabled{0.6f, 0.6f, 0.6f, 0.8f};
constexpr Color kMark{1, 0.6f, 0.1f, 1}, kLabelBack{0, 0, 0, 0.65f};
constexpr Color kDesign{1, 1, 1, 0.5f};

// Corners rather than a rectangle, since a turned object gives a turned box. They go round the
// outline; under the camera, which flips y, the last one is the top left on screen.
std::vector<Vec2> Box(const Affine& m, Vec2 min, Vec2 max) {
  return {m.Apply(min), m.Apply({max.x, min.y}), m.Apply(max), m.Apply({min.x, max.y})};
}

// The front-most drawn sprite or panel under the pointer; else the collider the pointer picks.
const GameObject* UnderPointer(const World& world, const Layers& layers, SpriteCatalog& catalog) {
  Vec2 pointer = world.input.pointer();
  std::vector<DrawItem> items = BuildDrawList(world, layers);
  // The list runs back to front, so the first hit from its end is the front-most.
  for (auto it = items.rbegin(); it != items.rend(); ++it) {
    Vec2 min, max;
    if (it->kind == DrawItem::Kind::Sprite) {
      auto& s = static_cast<const SpriteRenderer&>(*it->component);
      const SpriteInfo* info = nullptr;
      try {
        info = catalog.Find(s.collection, s.sprite);
      } catch (const LoadError&) {
      }
      // A sprite that is unknown or failed to load has no bounds to test.
      if (!info) continue;
      SpriteBounds(s.drawMode, info->SizeUnits(), info->pivot, s.size, min, max);
    } else if (it->kind == DrawItem::Kind::Panel) {
      auto& p = static_cast<const Panel&>(*it->component);
      min = p.size * -0.5f;
      max = p.size * 0.5f;
    } else {
      // Text and particles are passed over: the pointer on a button's letters finds the panel
      // behind them.
      continue;
    }
    // Testing in the item's own space keeps the bounds a plain rectangle, however the item is
    // turned or scaled.
    Vec2 local = it->place.toScreen.Inverse().Apply(pointer);
    if (local.x >= min.x && local.x <= max.x && local.y >= min.y && local.y <= max.y)
      return it->object;
  }
  return world.Pick(world.PointerWorld());
}

void Label(FrameRenderer& r, const void* key, const std::string& text, Vec2 at, Color color) {
  TextCache::Style style;
  style.pixelSize = 15;
  style.align = TextLabel::Align::Left;
  const TextCache::Block* b = r.text().Get(key, text, style);
  if (!b) return;
  // Room around the letters: a 100 x 20 block gets a 108 x 24 backing, with the letters 4 pixels
  // in and 2 down.
  float w = static_cast<float>(b->w) + 8, h = static_cast<float>(b->h) + 4;
  r.painter().Fill({at, {at.x + w, at.y}, {at.x + w, at.y + h}, {at.x, at.y + h}}, kLabelBack);
  r.painter().Image(b->texture, {0, 0, b->w, b->h}, {1, 0, 0, 1, at.x + 4, at.y + 2}, color);
}

// Memory: what the sprites hold in textures, and the most the process has held.
std::string MemoryLine(FrameRenderer& r) {
  char text[96];
  // The length written is where the next part goes on: "sprites 12.5 MB" is 15 characters, so the
  // peak starts at text + 15, over the closing zero.
  int n = std::snprintf(text, sizeof text, "sprites %.1f MB",
                        static_cast<double>(r.sprites().textureBytes()) / (1 << 20));
#if defined(__linux__)
  rusage usage{};
  if (getrusage(RUSAGE_SELF, &usage) == 0)  // kilobytes on Linux
    std::snprintf(text + n, sizeof text - n, "   peak %.1f MB",
                  static_cast<double>(usage.ru_maxrss) / 1024);
#else
  (void)n;
#endif
  return text;
}

}  // namespace

void DrawDebugOverlay(const World& world, FrameRenderer& r) {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(r.painter().renderer(), &w, &h);
  Layers layers(world, {w, h});
  VisibleArea visible = world.Visible();
  // Without a clip, labels and outlines can also lie on the bars.
  r.painter().Clip(std::nullopt);
  // The design area, which every window shows whole.
  r.painter().Outline(Box(layers.camera(), visible.designMin, visible.designMax), kDesign);
  for (GameObject* o : world.Objects()) {
    auto* c = o->Get<BoxCollider>();
    if (!c || !o->ActiveInHierarchy()) continue;
    // The offset is the box's centre: size (2, 1) at (0, 0.5) spans (-1, 0) to (1, 1).
    Vec2 half = c->size * 0.5f;
    r.painter().Outline(Box(layers.Place(*o).toScreen, c->offset - half, c->offset + half),
                        c->enabled ? kCollider : kDisabled);
  }
  if (auto* marks = world.Service<DebugMarks>()) {
    // Cache keys for the marks' labels.
    static const char kMarkKeys[64] = {};
    size_t i = 0;
    for (const DebugMarks::Mark& m : marks->Current(world)) {
      std::vector<Vec2> box = Box(layers.camera(), m.min, m.max);
      r.painter().Outline(box, kMark);
      // Only the byte's address matters, not its value. The index moves on for labelled marks
      // alone and wraps to stay inside the array.
      if (!m.label.empty()) Label(r, &kMarkKeys[i++ % 64], m.label, box[3], kMark);
    }
  }
  Vec2 pointer = world.input.pointer();
  Vec2 pw = world.PointerWorld();
  char text[160];
  if (!visible.Contains(pointer)) {
    std::snprintf(text, sizeof text,
                  "bar: presses here reach nothing   shown (%.2f, %.2f) to (%.2f, %.2f)",
                  visible.worldMin.x, visible.worldMin.y, visible.worldMax.x, visible.worldMax.y);
  } else if (const GameObject* o = UnderPointer(world, layers, r.sprites().catalog())) {
    Vec3 p = o->Position();
    std::snprintf(text, sizeof text, "%s (%.3f, %.3f, %.2f)   pointer (%.3f, %.3f)",
                  o->name().c_str(), p.x, p.y, p.z, pw.x, pw.y);
  } else {
    std::snprintf(text, sizeof text, "pointer (%.3f, %.3f)", pw.x, pw.y);
  }
  Vec2 at{pointer.x + 16, pointer.y + 16};
  // Near the right or bottom edge the label moves to the pointer's other side. In a 1280 x 720
  // window a pointer at (900, 700) would give (916, 716), past 860 and 690, so the label goes to
  // (480, 664).
  if (at.x > w - 420) at.x = std::max(0.0f, pointer.x - 420);
  if (at.y > h - 30) at.y = pointer.y - 36;
  static const char kPointerKey = 0;
  Label(r, &kPointerKey, text, at, {1, 1, 1, 1});
  static const char kMemoryKey = 0;
  Label(r, &kMemoryKey, MemoryLine(r), {8, 8}, {1, 1, 1, 1});
}

}  // namespace engine
