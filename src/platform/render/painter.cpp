#include "platform/render/painter.hpp"

#include <algorithm>
#include <cmath>

#include "platform/render/gl_renderer.hpp"

namespace engine {

namespace {

Uint8 Byte(float v) {
  return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
}

constexpr float kRadToDeg = 180.0f / 3.14159265358979323846f;

}  // namespace

SDL_Color ToSdl(Color c) {
  return {Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a)};
}

SDL_Texture* Blended(SDL_Texture* t) {
  if (t) {
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
  }
  return t;
}

namespace {

// How Image decomposes m = translate * rotate(angle) * scale(sx, sy) [* shear]; sy < 0 is a mirror.
struct Parts {
  float sx, sy, shear, degrees;
  int flip;
};

Parts PartsOf(const Affine& m) {
  Parts p{};
  p.sx = std::hypot(m.a, m.b);
  float angle = std::atan2(m.b, m.a);
  float cs = std::cos(angle), sn = std::sin(angle);
  p.shear = cs * m.c + sn * m.d;
  p.sy = -sn * m.c + cs * m.d;
  p.flip = p.sy < 0 ? SDL_FLIP_VERTICAL : SDL_FLIP_NONE;
  p.degrees = angle * kRadToDeg;
  // A half turn with a mirror is a left-right mirror; a half turn alone is both mirrors. Both draw
  // without rotating.
  if (std::abs(std::abs(p.degrees) - 180) < 0.01f) {
    p.degrees = 0;
    p.flip = p.flip == SDL_FLIP_VERTICAL ? SDL_FLIP_HORIZONTAL
                                         : (SDL_FLIP_HORIZONTAL | SDL_FLIP_VERTICAL);
  }
  return p;
}

SDL_FRect Destination(const SDL_Rect& src, const Affine& m, const Parts& p) {
  float w = p.sx * src.w, h = std::abs(p.sy) * src.h;
  Vec2 centre = m.Apply({src.w / 2.0f, src.h / 2.0f});
  return {centre.x - w / 2, centre.y - h / 2, w, h};
}

}  // namespace

std::optional<Painter::Upright> Painter::UprightPlace(const SDL_Rect& src, const Affine& m) {
  if (src.w <= 0 || src.h <= 0) return std::nullopt;
  const Parts p = PartsOf(m);
  if (p.sx * src.w < 0.01f || std::abs(p.sy) * src.h < 0.01f ||
      std::abs(p.shear) > 1e-3f * std::abs(p.sy) || std::abs(p.degrees) >= 0.01f ||
      p.flip != SDL_FLIP_NONE)
    return std::nullopt;
  SDL_FRect dst = Destination(src, m, p);
  // On whole pixels, so that a sprite drawn at its rasterised size stays sharp.
  dst.x = std::round(dst.x);
  dst.y = std::round(dst.y);
  if (std::abs(dst.w - src.w) < 0.02f * src.w) dst.w = static_cast<float>(src.w);
  if (std::abs(dst.h - src.h) < 0.02f * src.h) dst.h = static_cast<float>(src.h);
  return Upright{dst, dst.w == src.w && dst.h == src.h};
}

void Painter::Image(SDL_Texture* texture, const SDL_Rect& whole, const Affine& m, Color tint,
                    SDL_Point origin, const SDL_Rect* part) {
  if (!texture || whole.w <= 0 || whole.h <= 0) return;
  SDL_Rect src = whole;
  const Parts p = PartsOf(m);
  if (p.sx * src.w < 0.01f || std::abs(p.sy) * src.h < 0.01f) return;
  SDL_Color c = ToSdl(tint);
  if (std::abs(p.shear) > 1e-3f * std::abs(p.sy)) {
    Filter(texture, SDL_ScaleModeLinear);
    Triangles(texture, {src.x - origin.x, src.y - origin.y, src.w, src.h}, m, tint);
    return;
  }
  SDL_SetTextureColorMod(texture, c.r, c.g, c.b);
  SDL_SetTextureAlphaMod(texture, c.a);
  if (std::optional<Upright> up = UprightPlace(src, m)) {
    SDL_FRect dst = up->dst;
    // Cut to what the texture holds (from `origin` of the picture) and to the part asked for,
    // placed as the whole picture would be.
    int tw = 0, th = 0;
    SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th);
    int x0 = std::max(src.x, origin.x), y0 = std::max(src.y, origin.y);
    int x1 = std::min(src.x + src.w, origin.x + tw), y1 = std::min(src.y + src.h, origin.y + th);
    if (part) {
      x0 = std::max(x0, part->x), y0 = std::max(y0, part->y);
      x1 = std::min(x1, part->x + part->w), y1 = std::min(y1, part->y + part->h);
    }
    if (x1 <= x0 || y1 <= y0) return;
    if (x0 != src.x || y0 != src.y || x1 != src.x + src.w || y1 != src.y + src.h) {
      const float kx = dst.w / src.w, ky = dst.h / src.h;
      dst = {dst.x + (x0 - src.x) * kx, dst.y + (y0 - src.y) * ky, (x1 - x0) * kx, (y1 - y0) * ky};
    }
    src = {x0 - origin.x, y0 - origin.y, x1 - x0, y1 - y0};
    // Texel for pixel, filtering would only blend each texel with itself: sampling the nearest
    // gives the same picture for a fraction of a software rasteriser's work.
    Filter(texture, up->texelForPixel ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
    SDL_RenderCopyF(renderer_, texture, &src, &dst);
    return;
  }
  const SDL_FRect dst = Destination(src, m, p);
  Filter(texture, SDL_ScaleModeLinear);
  src.x -= origin.x;
  src.y -= origin.y;
  SDL_RenderCopyExF(renderer_, texture, &src, &dst, p.degrees, nullptr,
                    static_cast<SDL_RendererFlip>(p.flip));
}

void Painter::Filter(SDL_Texture* texture, SDL_ScaleMode mode) {
  SDL_ScaleMode now = SDL_ScaleModeLinear;
  if (SDL_GetTextureScaleMode(texture, &now) != 0 || now == mode) return;
  // The renderer applies a texture's filter when it draws the queued copies: those queued with
  // the old one are drawn first.
  SDL_RenderFlush(renderer_);
  SDL_SetTextureScaleMode(texture, mode);
}

void Painter::Triangles(SDL_Texture* texture, const SDL_Rect& src, const Affine& m, Color tint) {
  int tw = 1, th = 1;
  SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th);
  SDL_Color c = ToSdl(tint);
  SDL_Vertex v[4];
  const float corners[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  for (int i = 0; i < 4; ++i) {
    Vec2 p = m.Apply({corners[i][0] * src.w, corners[i][1] * src.h});
    v[i].position = {p.x, p.y};
    v[i].color = c;
    v[i].tex_coord = {(src.x + corners[i][0] * src.w) / tw, (src.y + corners[i][1] * src.h) / th};
  }
  const int indices[6] = {0, 1, 2, 0, 2, 3};
  SDL_SetTextureColorMod(texture, 255, 255, 255);
  SDL_SetTextureAlphaMod(texture, 255);
  SDL_RenderGeometry(renderer_, texture, v, 4, indices, 6);
}

Painter::Painter(SDL_Renderer* renderer)
    : renderer_(renderer), texturedFills_(DrawsThroughGl(renderer)) {}

Painter::~Painter() {
  if (white_) SDL_DestroyTexture(white_);
}

void Painter::Fill(const std::vector<Vec2>& polygon, Color color) {
  if (polygon.size() < 3) return;
  if (texturedFills_ && !white_) {
    // 3x3: not a power of two, as the sprites' textures mostly are not (a driver may build
    // another shader for those); every sample of it is white, whatever the filter.
    white_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, 3, 3);
    const Uint32 white[9] = {~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u};
    if (white_) SDL_UpdateTexture(white_, nullptr, white, 3 * sizeof(Uint32));
    if (white_) SDL_SetTextureBlendMode(white_, SDL_BLENDMODE_BLEND);
  }
  SDL_Color c = ToSdl(color);
  std::vector<SDL_Vertex> v;
  v.reserve(polygon.size());
  for (Vec2 p : polygon) v.push_back({{p.x, p.y}, c, {0.5f, 0.5f}});
  std::vector<int> indices;
  for (size_t i = 1; i + 1 < polygon.size(); ++i) {
    indices.push_back(0);
    indices.push_back(static_cast<int>(i));
    indices.push_back(static_cast<int>(i + 1));
  }
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);  // without the texture
  SDL_RenderGeometry(renderer_, white_, v.data(), static_cast<int>(v.size()), indices.data(),
                     static_cast<int>(indices.size()));
}

void Painter::Outline(const std::vector<Vec2>& polygon, Color color) {
  if (polygon.size() < 2) return;
  std::vector<SDL_FPoint> pts;
  for (Vec2 p : polygon) pts.push_back({p.x, p.y});
  pts.push_back(pts.front());
  SDL_Color c = ToSdl(color);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
  SDL_RenderDrawLinesF(renderer_, pts.data(), static_cast<int>(pts.size()));
}

void Painter::Clip(const std::optional<ScreenRect>& rect) {
  if (!rect) {
    SDL_RenderSetClipRect(renderer_, nullptr);
    return;
  }
  SDL_Rect r = ClipPixels(*rect);
  SDL_RenderSetClipRect(renderer_, &r);
}

SDL_Rect Painter::ClipPixels(const ScreenRect& rect) {
  int x0 = static_cast<int>(std::floor(rect.x0)), y0 = static_cast<int>(std::floor(rect.y0));
  int x1 = static_cast<int>(std::ceil(rect.x1)), y1 = static_cast<int>(std::ceil(rect.y1));
  return {x0, y0, std::max(1, x1 - x0), std::max(1, y1 - y0)};
}

void Painter::Clear(Color color) {
  SDL_Color c = ToSdl(color);
  SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, 255);
  SDL_RenderClear(renderer_);
}

}  // namespace engine
