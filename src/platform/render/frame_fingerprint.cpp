/*
 * Reduces values to 64-bit words appended to one list, which equality compares word by word. The
 * words carry no labels, so two frames match only if their values are added in the same order. An
 * item writes what all kinds share, then what its own kind is drawn from; a property that newly
 * affects drawing must be added here, or its change would go unnoticed.
 */
#include "platform/render/frame_fingerprint.hpp"

#include <cstring>
#include <functional>

#include "platform/particles.hpp"
#include "platform/render/text_label.hpp"
#include "platform/sprite.hpp"
#include "platform/ui/panel.hpp"

namespace engine {

void FrameFingerprint::Add(float v) {
  std::uint32_t bits;  // std::bit_cast is not in every C++ library yet
  // Comparing bits is stricter than comparing floats: 0 and -0 differ, which costs at most a
  // redraw.
  std::memcpy(&bits, &v, sizeof bits);
  Add(static_cast<std::uint64_t>(bits));
}

void FrameFingerprint::Add(Color c) {
  for (float v : {c.r, c.g, c.b, c.a}) Add(v);
}

void FrameFingerprint::Add(Vec2 v) {
  Add(v.x);
  Add(v.y);
}

void FrameFingerprint::Add(const Affine& m) {
  for (float v : {m.a, m.b, m.c, m.d, m.tx, m.ty}) Add(v);
}

void FrameFingerprint::Add(const std::string& text) {
  // With the length beside the hash, texts of different lengths cannot match.
  Add(static_cast<std::uint64_t>(text.size()));
  Add(static_cast<std::uint64_t>(std::hash<std::string>{}(text)));
}

void FrameFingerprint::Add(const DrawItem& item, const void* texture) {
  Add(static_cast<std::uint64_t>(item.kind));
  Add(item.component);
  Add(texture);
  Add(item.place.toScreen);
  Add(static_cast<std::uint64_t>(item.place.held));
  // The flag tells an item without a clip from one whose next words are a clip.
  Add(static_cast<std::uint64_t>(item.place.clip.has_value()));
  if (const auto& c = item.place.clip)
    for (float v : {c->x0, c->y0, c->x1, c->y1}) Add(v);
  switch (item.kind) {
    case DrawItem::Kind::Sprite: {
      auto& s = static_cast<const SpriteRenderer&>(*item.component);
      Add(s.DrawnColor());
      Add(static_cast<std::uint64_t>(s.drawMode));
      Add(s.size);
      Add(s.material->textureOffset);
      break;
    }
    case DrawItem::Kind::Panel: {
      auto& p = static_cast<const Panel&>(*item.component);
      Add(p.DrawnColor());
      Add(p.size);
      Add(p.radius);
      break;
    }
    case DrawItem::Kind::Text: {
      auto& t = static_cast<const TextLabel&>(*item.component);
      Add(t.text);
      Add(t.DrawnColor());
      Add(t.outlineColor);
      for (float v : {t.size, t.wrap, t.outline}) Add(v);
      // Three small values share a word, 8 bits apart: bold with align 2 and valign 1 gives 1 +
      // 512 + 65536 = 66049.
      Add(static_cast<std::uint64_t>(t.bold) | static_cast<std::uint64_t>(t.align) << 8 |
          static_cast<std::uint64_t>(t.valign) << 16);
      break;
    }
    case DrawItem::Kind::Particles: {
      auto& e = static_cast<const ParticleEmitter&>(*item.component);
      // Particles are drawn through the layer's transform, not the object's, so a camera move must
      // show here.
      Add(item.place.layer);
      for (const Particle& p : e.particles()) {
        Add(p.pos);
        Add(p.angle);
        Add(e.SizeOf(p));
        Add(e.ColorOf(p));
      }
      break;
    }
  }
}

}  // namespace engine
