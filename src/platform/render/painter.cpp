#include "platform/render/painter.hpp"

#include <algorithm>
#include <cmath>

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

void Painter::Image(SDL_Texture* texture, const SDL_Rect& whole, const Affine& m, Color tint,
                    SDL_Point origin) {
  if (!texture || whole.w <= 0 || whole.h <= 0) return;
  SDL_Rect src = whole;
  // m = translate * rotate(angle) * scale(sx, sy) [* shear]; sy < 0 is a mirror.
  float sx = std::hypot(m.a, m.b);
  float angle = std::atan2(m.b, m.a);
  float cs = std::cos(angle), sn = std::sin(angle);
  float shear = cs * m.c + sn * m.d;
  float sy = -sn * m.c + cs * m.d;
  if (sx * src.w < 0.01f || std::abs(sy) * src.h < 0.01f) return;
  SDL_Color c = ToSdl(tint);
  const bool cut = origin.x != 0 || origin.y != 0;
  if (std::abs(shear) > 1e-3f * std::abs(sy)) {
    Filter(texture, SDL_ScaleModeLinear);
    Triangles(texture, {src.x - origin.x, src.y - origin.y, src.w, src.h}, m, tint);
    return;
  }
  int flip = sy < 0 ? SDL_FLIP_VERTICAL : SDL_FLIP_NONE;
  float degrees = angle * kRadToDeg;
  // A half turn with a mirror is a left-right mirror; a half turn alone is both mirrors. Both draw
  // without rotating.
  if (std::abs(std::abs(degrees) - 180) < 0.01f) {
    degrees = 0;
    flip =
        flip == SDL_FLIP_VERTICAL ? SDL_FLIP_HORIZONTAL : (SDL_FLIP_HORIZONTAL | SDL_FLIP_VERTICAL);
  }
  float w = sx * src.w, h = std::abs(sy) * src.h;
  Vec2 centre = m.Apply({src.w / 2.0f, src.h / 2.0f});
  SDL_FRect dst{centre.x - w / 2, centre.y - h / 2, w, h};
  SDL_SetTextureColorMod(texture, c.r, c.g, c.b);
  SDL_SetTextureAlphaMod(texture, c.a);
  if (std::abs(degrees) < 0.01f && flip == SDL_FLIP_NONE) {
    // Upright: on whole pixels, so that a sprite drawn at its rasterised size stays sharp.
    dst.x = std::round(dst.x);
    dst.y = std::round(dst.y);
    if (std::abs(dst.w - src.w) < 0.02f * src.w) dst.w = static_cast<float>(src.w);
    if (std::abs(dst.h - src.h) < 0.02f * src.h) dst.h = static_cast<float>(src.h);
    // Texel for pixel, filtering would only blend each texel with itself: sampling the nearest
    // gives the same picture for a fraction of a software rasteriser's work.
    const bool texelForPixel = dst.w == src.w && dst.h == src.h;
    if (cut) {
      // Placed as the whole picture would be, then cut to what the texture holds.
      int tw = 0, th = 0;
      SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th);
      const int x0 = std::max(src.x, origin.x), y0 = std::max(src.y, origin.y);
      const int x1 = std::min(src.x + src.w, origin.x + tw);
      const int y1 = std::min(src.y + src.h, origin.y + th);
      if (x1 <= x0 || y1 <= y0) return;
      const float kx = dst.w / src.w, ky = dst.h / src.h;
      dst = {dst.x + (x0 - src.x) * kx, dst.y + (y0 - src.y) * ky, (x1 - x0) * kx, (y1 - y0) * ky};
      src = {x0 - origin.x, y0 - origin.y, x1 - x0, y1 - y0};
    }
    Filter(texture, texelForPixel ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
    SDL_RenderCopyF(renderer_, texture, &src, &dst);
    return;
  }
  Filter(texture, SDL_ScaleModeLinear);
  src.x -= origin.x;
  src.y -= origin.y;
  SDL_RenderCopyExF(renderer_, texture, &src, &dst, degrees, nullptr,
                    static_cast<SDL_RendererFlip>(flip));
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

Painter::Painter(SDL_Renderer* renderer) : renderer_(renderer) {
  SDL_RendererInfo info{};
  texturedFills_ =
      SDL_GetRendererInfo(renderer, &info) == 0 && !(info.flags & SDL_RENDERER_SOFTWARE);
}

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
  int x0 = static_cast<int>(std::floor(rect->x0)), y0 = static_cast<int>(std::floor(rect->y0));
  int x1 = static_cast<int>(std::ceil(rect->x1)), y1 = static_cast<int>(std::ceil(rect->y1));
  SDL_Rect r{x0, y0, std::max(1, x1 - x0), std::max(1, y1 - y0)};
  SDL_RenderSetClipRect(renderer_, &r);
}

void Painter::Clear(Color color) {
  SDL_Color c = ToSdl(color);
  SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, 255);
  SDL_RenderClear(renderer_);
}

}  // namespace engine
