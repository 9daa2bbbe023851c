#include "platform/render/bars.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

void PaintBackdrop(Painter& painter, const VisibleArea& visible, Color bars, Color background,
                   bool pictureCovered) {
  painter.Clip(std::nullopt);
  if (!visible.HasBars()) {
    if (!pictureCovered) painter.Clear(background);
    return;
  }
  painter.Clear(bars);
  if (pictureCovered) return;
  const ScreenRect& p = visible.picture;
  background.a = 1;
  painter.Fill({{p.x0, p.y0}, {p.x1, p.y0}, {p.x1, p.y1}, {p.x0, p.y1}}, background);
}

void DrawTurnHint(Painter& painter, TextCache& text, const VisibleArea& visible, Color bars) {
  if (!visible.Portrait()) return;
  const ScreenRect& p = visible.picture;
  float barHeight = static_cast<float>(visible.window.height) - p.y1;
  TextCache::Style style;
  style.pixelSize = static_cast<int>(std::lround(std::clamp((p.x1 - p.x0) * 0.05f, 12.0f, 64.0f)));
  if (barHeight < style.pixelSize * 2) return;  // no room below the picture
  static const char kKey = 0;
  const TextCache::Block* b = text.Get(&kKey, kTurnDeviceHint, style);
  if (!b) return;
  // Light letters on a dark bar, dark ones on a light bar.
  float luma = 0.3f * bars.r + 0.59f * bars.g + 0.11f * bars.b;
  Color ink = luma < 0.5f ? Color{1, 1, 1, 0.85f} : Color{0, 0, 0, 0.7f};
  float x = (static_cast<float>(visible.window.width) - b->w) / 2;
  float y = p.y1 + (barHeight - b->h) / 2;
  painter.Clip(std::nullopt);
  painter.Image(b->texture, {0, 0, b->w, b->h}, {1, 0, 0, 1, std::round(x), std::round(y)}, ink);
}

}  // namespace engine
