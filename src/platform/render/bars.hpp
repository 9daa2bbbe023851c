#pragma once
// The letterbox and pillarbox bars around the game's picture (camera.hpp), and on a portrait
// window the hint to turn the device, in the bar below the picture.
#include "platform/camera.hpp"
#include "platform/render/painter.hpp"
#include "platform/render/text_cache.hpp"

namespace engine {

inline constexpr const char* kTurnDeviceHint = "Turn your device";

// Paints the bars in their colour and the picture in the background colour, unless an opaque
// sprite is about to cover the picture; the frame is then drawn clipped to the picture.
void PaintBackdrop(Painter& painter, const VisibleArea& visible, Color bars, Color background,
                   bool pictureCovered);
// The portrait hint, over the bars; nothing on a landscape window.
void DrawTurnHint(Painter& painter, TextCache& text, const VisibleArea& visible, Color bars);

}  // namespace engine
