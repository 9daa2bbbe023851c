#pragma once
// The next scene's first picture, flattened ahead. It is predicted from the scene's file while
// this scene is idle: when the sprites at the bottom of it (those drawn texel for pixel from
// textures made ahead, covering the picture) would fill much more than the picture once, they
// are drawn ahead into one picture-sized texture. A frame whose draw list starts with those very
// sprites, placed and tinted the same, draws that texture instead of them and the rest on top:
// the same pixels, one copy's fill. The texture is drawn with the frame's own sprite drawing and
// hiding (render/frame_renderer.hpp), so that it holds the pixels the frame would draw. One
// standing for this scene's run goes when the next scene's sprites wait for room under the
// process's peak (SpriteLibrary::waitingForRoom).
#include <SDL.h>

#include <cstddef>
#include <optional>
#include <vector>

#include "platform/camera.hpp"
#include "platform/math.hpp"
#include "platform/render/draw_list.hpp"
#include "platform/render/sprite_library.hpp"
#include "platform/scene_needs.hpp"

namespace engine {

class FrameRenderer;
class World;

class FlatPicture {
 public:
  // Flattens ahead by default on a GL renderer outside a browser (see FrameRenderer::FlattenAhead).
  explicit FlatPicture(SDL_Renderer* renderer);
  ~FlatPicture() { DropFlat(); }
  FlatPicture(const FlatPicture&) = delete;
  FlatPicture& operator=(const FlatPicture&) = delete;

  void FlattenAhead(bool on, Uint32 format) {
    flatten_ = on;
    flatFormat_ = format;
    if (!on) DropFlat();
  }
  // The flattened picture made for the next scene or standing for this one's run, if any.
  SDL_Texture* flat() const { return flatFor_ >= 0 ? flat_ : nullptr; }
  // A scene was loaded: its next scene's picture is yet to be flattened.
  void NewScene() {
    flatTried_ = false;
    flatWaited_ = 0;
  }
  // Once the next scene's sprites are made ahead: its predicted first picture's run flattened,
  // in a frame that drew nothing if one comes soon.
  void MaybeFlatten(FrameRenderer& frame, const World& world, Viewport vp, bool drew);
  // How many of the items at the bottom of the frame the flattened picture stands for (0: none).
  // One that no longer stands for them is let go a frame later: its memory is not returned in
  // the frame a player waits for.
  size_t FlatRunOf(FrameRenderer& frame, const std::vector<const DrawItem*>& items, Viewport vp,
                   bool newScene);
  void DropFlat();
  // Lets go of the picture standing for the scene of `sceneLoads`; one made for the next stays.
  void DropStanding(long long sceneLoads) {
    if (flat_ && flatFor_ == sceneLoads) DropFlat();
  }

  // One sprite of a flattened run as the painter places it, texel for pixel: two equal ones
  // draw the same pixels.
  struct FlatStep {
    SDL_Texture* texture = nullptr;
    SDL_Rect src{};
    SDL_Point origin{};
    SDL_Rect dst{};
    Color color;
  };
  const std::vector<FlatStep>& flatSteps() const { return flatSteps_; }

 private:
  static bool Same(const FlatStep& a, const FlatStep& b);
  // Nullopt for an item that is not an upright sprite drawn texel for pixel, unclipped.
  static std::optional<FlatStep> FlatStepOf(const DrawItem& item,
                                            const SpriteLibrary::Image& image);
  void MakeFlat(FrameRenderer& frame, const SceneNeeds& next, Viewport vp);
  // FlatRunOf's count, the picture kept or not.
  size_t StandsFor(FrameRenderer& frame, const std::vector<const DrawItem*>& items,
                   Viewport vp) const;

  bool flatten_ = false;
  Uint32 flatFormat_ = SDL_PIXELFORMAT_ARGB8888;
  bool flatTried_ = false;  // in this scene
  int flatWaited_ = 0;      // frames since the next scene's sprites were asked for
  SDL_Texture* flat_ = nullptr;
  std::vector<FlatStep> flatSteps_;
  Viewport flatViewport_{};
  float flatScale_ = 0;
  long long flatFor_ = -1;  // the scene load it is for
};

}  // namespace engine
