#include "platform/render/occluders.hpp"

#include <algorithm>
#include <optional>

#include "platform/render/cell_source.hpp"
#include "platform/render/painter.hpp"
#include "platform/render/sprite_shape.hpp"
#include "platform/sprite.hpp"

namespace engine {

namespace {

// Pieces a picture is cut into around what hides it, at most: past that the rest is drawn.
constexpr size_t kMostPieces = 32;
// Screen pixels an opaque rectangle must cover to be counted as hiding anything.
constexpr long long kLeastOccluder = 32 * 32;

}  // namespace

void Occluders::AddOpaque(const DrawItem& item, const SpriteLibrary::Image& image,
                          const PixelRect& clip) {
  auto& s = static_cast<const SpriteRenderer&>(*item.component);
  SDL_Rect src;
  Affine m;
  if (s.DrawnColor().a < 1 || !image.shape || image.shape->opaque.empty() ||
      !WholeCell(s, image, item.place.toScreen, src, m))
    return;
  const std::optional<Painter::Upright> up = Painter::UprightPlace(src, m);
  if (!up) return;
  // A cut texture draws only what it holds.
  int tw = 0, th = 0;
  SDL_QueryTexture(image.texture, nullptr, nullptr, &tw, &th);
  const PixelRect held{image.origin.x, image.origin.y, image.origin.x + tw, image.origin.y + th};
  const float kx = up->dst.w / src.w, ky = up->dst.h / src.h;
  // Filtered, a pixel near an opaque rectangle's edge also reads the texels beyond it; and a
  // renderer may put a stretched copy up to a pixel off its place (SDL's software renderer
  // truncates its rectangle to whole pixels).
  const int inset = up->texelForPixel ? 0 : 1, margin = up->texelForPixel ? 0 : 2;
  for (const SDL_Rect& r : image.shape->opaque) {
    PixelRect t = PixelRect::Of(r).Intersect(held);
    t = {t.x0 + inset, t.y0 + inset, t.x1 - inset, t.y1 - inset};
    if (t.Empty()) continue;
    PixelRect on =
        PixelRect::Inside({up->dst.x + (t.x0 - src.x) * kx, up->dst.y + (t.y0 - src.y) * ky,
                           up->dst.x + (t.x1 - src.x) * kx, up->dst.y + (t.y1 - src.y) * ky});
    on = PixelRect{on.x0 + margin, on.y0 + margin, on.x1 - margin, on.y1 - margin}.Intersect(clip);
    if (on.Area() >= kLeastOccluder) rects_.push_back(on);
  }
}

std::vector<PixelRect> Occluders::Uncovered(const PixelRect& r, size_t inFront) const {
  if (r.Empty()) return {};
  // The biggest first: they leave the fewest pieces.
  std::vector<const PixelRect*> hide;
  hide.reserve(inFront);
  for (size_t k = 0; k < inFront; ++k) hide.push_back(&rects_[k]);
  std::sort(hide.begin(), hide.end(),
            [](const PixelRect* a, const PixelRect* b) { return a->Area() > b->Area(); });
  std::vector<PixelRect> pieces{r};
  for (const PixelRect* h : hide) {
    if (pieces.empty() || pieces.size() > kMostPieces) break;
    CutOut(pieces, *h);
  }
  return pieces;
}

}  // namespace engine
