#pragma once
// Draw calls on an SDL renderer, from transforms: a texture rectangle through an affine map,
// filled polygons and lines. Turned and mirrored pictures go through SDL's copy with rotation
// and flips (filtered in the software renderer too); only sheared ones become triangles. On a GL
// renderer flat fills are drawn from a small white texture, tinted: the same pixels, and the same
// kind of draw as a sprite, so that a driver that builds a shader for each kind of draw it meets
// (the software GL driver does, on the first frame's thread) has one fewer to build. SDL's
// software renderer would round them differently, so it fills as before.
#include <SDL.h>

#include <optional>
#include <vector>

#include "platform/math.hpp"
#include "platform/render/layers.hpp"

namespace engine {

class Painter {
 public:
  explicit Painter(SDL_Renderer* renderer);
  ~Painter();
  Painter(const Painter&) = delete;
  Painter& operator=(const Painter&) = delete;
  SDL_Renderer* renderer() const { return renderer_; }

  // Draws `src` of the texture so that its pixel (u, v), counted from src's top-left corner,
  // lands on screen at m.Apply({u, v}); tinted by `tint` (straight alpha). A texture cut from a
  // bigger picture holds that picture's pixels from `origin` on: `src` is then in the picture's
  // pixels, and what of it the texture lacks is not drawn (for upright copies at one texel a
  // pixel, the only ones drawn from cut textures).
  // `part` (in the same pixels as `src`, inside it) draws only that part of an upright,
  // unmirrored copy; other copies are drawn whole.
  void Image(SDL_Texture* texture, const SDL_Rect& src, const Affine& m, Color tint,
             SDL_Point origin = {0, 0}, const SDL_Rect* part = nullptr);
  // Where Image puts an upright, unmirrored copy of `src` under `m`; nullopt for other copies.
  // Drawn texel for pixel, it lies on whole pixels, src's pixel (u, v) on screen pixel
  // (dst.x + u - src.x, dst.y + v - src.y).
  struct Upright {
    SDL_FRect dst;
    bool texelForPixel;
  };
  static std::optional<Upright> UprightPlace(const SDL_Rect& src, const Affine& m);
  // A convex polygon in screen pixels.
  void Fill(const std::vector<Vec2>& polygon, Color color);
  void Outline(const std::vector<Vec2>& polygon, Color color);
  // Restricts drawing to a rectangle; nullopt draws everywhere.
  void Clip(const std::optional<ScreenRect>& rect);
  // The pixels Clip(rect) lets through.
  static SDL_Rect ClipPixels(const ScreenRect& rect);
  void Clear(Color color);

 private:
  void Triangles(SDL_Texture* texture, const SDL_Rect& src, const Affine& m, Color tint);
  // Sets how the texture is sampled, for the copies queued after this.
  void Filter(SDL_Texture* texture, SDL_ScaleMode mode);
  SDL_Renderer* renderer_;
  bool texturedFills_ = false;
  SDL_Texture* white_ = nullptr;  // for fills, made at the first
};

SDL_Color ToSdl(Color c);

// A picture's texture as every one is drawn: blended, filtered. Null when `t` is.
SDL_Texture* Blended(SDL_Texture* t);

}  // namespace engine
