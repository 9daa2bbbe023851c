#pragma once
// Draws a world's current frame on an SDL renderer (a window's or a software surface's): the
// bars around the game's picture (render/bars.hpp), the camera's background, then the draw list
// (render/draw_list.hpp) with sprites from the sprite library, panels, text and particles, each
// inside its clip rectangle and the picture. The software GL driver of a small machine spends a
// frame filling pixels, so no pixel is filled that the picture does not need: what lies wholly
// under the opaque parts of upright sprites in front of it (render/occluders.hpp), and sprites
// and labels wholly off the picture, are not drawn, and their pixels are not waited for; nor is
// the picture cleared where it is all covered. Of a sprite drawn texel for pixel only what is
// neither hidden so nor see-through margin is drawn, its opaque parts without blending; other
// sprites without a see-through pixel are drawn without blending too.
// The next scene's first picture may be flattened ahead into one texture, which its first frame
// then draws instead of the sprites at the bottom of it (render/flat_picture.hpp).
#include <SDL.h>

#include <filesystem>
#include <set>
#include <vector>

#include "platform/camera.hpp"
#include "platform/render/draw_list.hpp"
#include "platform/render/flat_picture.hpp"
#include "platform/render/frame_fingerprint.hpp"
#include "platform/render/occluders.hpp"
#include "platform/render/painter.hpp"
#include "platform/render/pixel_rects.hpp"
#include "platform/render/sprite_library.hpp"
#include "platform/render/text_cache.hpp"
#include "platform/scene_needs.hpp"

namespace engine {

class World;

class FrameRenderer {
 public:
  FrameRenderer(SDL_Renderer* renderer, const std::filesystem::path& assets);
  FrameRenderer(const FrameRenderer&) = delete;
  FrameRenderer& operator=(const FrameRenderer&) = delete;

  // Screen pixels per SVG pixel at which sprites are sharp on a viewport: 100 SVG px are one
  // world unit, and the design area fills the viewport at zoom 1.
  static float RasterScaleFor(Viewport viewport);
  void SetRasterScale(float scale) { sprites_.SetScale(scale); }

  // Draws the frame into the renderer's current target, sized as the renderer's output.
  void Draw(const World& world) { Render(world, true); }
  // Draws the frame only if it differs from the last one drawn (see frame_fingerprint.hpp), and
  // says whether it did. Either way the sprites the workers finished are collected.
  bool DrawIfChanged(const World& world) { return Render(world, false); }
  // The next DrawIfChanged draws (the window's pixels were lost, something else was drawn).
  // A flattened picture goes too: a renderer that lost its targets' pixels says so this way.
  void Invalidate() {
    last_.Clear();
    flat_.DropFlat();
  }
  // Whether the next scene's first picture is flattened ahead (render/flat_picture.hpp): by default
  // on a GL renderer outside a browser, whose fill is what a frame waits for; the software
  // renderer's pictures are left as they are drawn. A test may ask for it there. The picture is
  // drawn in `format`, that of the renderer's output: the software renderer blends into another
  // format with other roundings (ARGB8888 is the GL renderer's own).
  void FlattenAhead(bool on, Uint32 format = SDL_PIXELFORMAT_ARGB8888) {
    flat_.FlattenAhead(on, format);
  }
  // The flattened picture made for the next scene or standing for this one's run, if any (one
  // let go is freed a frame later).
  SDL_Texture* flat() const { return flat_.flat(); }
  // DrawIfChanged does not wait for late sprites or late UI roots (ui_element.hpp), nor for the
  // full pixels of a sprite drawn far smaller than them (SpriteLibrary::FindForScale): a window's
  // frames. Draw always waits.
  void DrawLateSprites(bool late) { lateSprites_ = late; }
  // The texts a frame of the world would draw on a viewport, each in the style it is drawn in:
  // what may be rendered ahead of it (render/text_ahead.hpp).
  static std::vector<TextAhead::Text> TextsOf(const World& world, Viewport viewport);
  // The sprites such a frame would draw on the picture and wait for (not the late ones): what
  // may be made ahead of it (render/sprite_ahead.hpp).
  static std::vector<SpriteAhead::Sprite> SpritesOnPicture(const World& world, Viewport viewport,
                                                           SpriteCatalog& catalog);

  SpriteLibrary& sprites() { return sprites_; }
  TextCache& text() { return text_; }
  Painter& painter() { return painter_; }

  // The sprites a scene's first frame shows, read from its file: those on the picture of a
  // window of `vp`, each with the part of it that frame shows (as CropOf would find); one whose
  // place the file does not say is left out where a frame might cut it.
  std::vector<std::pair<SpriteLibrary::Key, SpriteLibrary::Crop>> FirstFrameOf(
      const SceneNeeds& next, Viewport vp);

 private:
  // Flattening draws with this frame's sprite drawing and hiding, on the next scene's picture.
  friend class FlatPicture;

  bool Render(const World& world, bool always);
  // A sprite's rectangle on screen, less `insetTexels` at its edges, from its file's size: no
  // pixels needed. False for a sprite that does not exist.
  bool SpriteQuad(const DrawItem& item, float insetTexels, Vec2 quad[4]);
  // The corners on screen of a label's letters at their greatest possible size (see
  // TextFonts::MaxBlock); false when it draws nothing.
  bool TextQuad(const DrawItem& item, Vec2 quad[4]);
  // False for a sprite or label wholly outside the picture, whose pixels are then not even needed.
  bool OnScreen(const DrawItem& item, const ScreenRect& picture);
  // Leaves out the items of late UI roots that are not ready (see ui_element.hpp).
  void HoldLateRoots(std::vector<DrawItem>& items, const ScreenRect& picture);
  // An item to draw, with its pixels for a sprite, and how many of the rectangles hidden by
  // opaque pictures (occluders_) are in front of it.
  struct Drawn {
    const DrawItem* item = nullptr;
    std::optional<SpriteLibrary::Image> image;
    size_t inFront = 0;
  };
  // Front to back: the items not wholly hidden by opaque pictures in front of them, back to
  // front; occluders_ holds the rectangles those hide, the nearest first.
  std::vector<Drawn> Hide(const std::vector<const DrawItem*>& items);
  // Every pixel an item may touch (more rather than fewer).
  PixelRect BoundsOf(const DrawItem& item);
  // The pixels the item's clip rectangle, within the picture, lets through.
  PixelRect ClipOf(const DrawItem& item) const;
  // Asks for the sprites an item draws, or may soon (see sprite_library.hpp).
  void WantSprites(const DrawItem& item, const ScreenRect& picture, const ScreenRect& near);
  // The texture a sprite or particle item draws from (nullptr for the others).
  const void* TextureOf(const DrawItem& item);
  // A sprite item's pixels (see DrawLateSprites).
  std::optional<SpriteLibrary::Image> SpriteImage(const DrawItem& item);
  // What of a sprite item the picture can show (see SpriteLibrary::Crop).
  SpriteLibrary::Crop CropOf(const DrawItem& item);
  void DrawSprite(const Drawn& drawn, Color tint);
  // A sprite drawn texel for pixel from `src` under `m`, `up` its place: its parts.
  void DrawParts(const Drawn& drawn, const SDL_Rect& src, const Affine& m,
                 const Painter::Upright& up, Color color);
  void DrawPanel(const DrawItem& item, Color tint);
  void DrawText(const DrawItem& item, Color tint);
  void DrawParticles(const DrawItem& item, Color tint);

  Painter painter_;
  SpriteLibrary sprites_;
  TextCache text_;
  FrameFingerprint last_;  // of the last frame drawn
  bool lateSprites_ = false;
  bool waitForLate_ = true;    // in the frame being drawn
  ScreenRect picture_;         // of the frame being drawn
  bool nextPrepared_ = false;  // the next scene's sprites asked for, in this scene
  std::set<ObjectId> heldRoots_;  // late UI roots the last frame left out
  Occluders occluders_;           // of the frame being drawn (see Hide)
  long long lastSceneLoads_ = -1;
  bool preparedOnly_ = false;  // SpriteImage: only what was made ahead (while flattening)
  FlatPicture flat_;
};

}  // namespace engine
