#include "platform/render/flat_picture.hpp"

#include <algorithm>
#include <memory>

#include "platform/render/cell_source.hpp"
#include "platform/render/frame_renderer.hpp"
#include "platform/render/gl_renderer.hpp"
#include "platform/render/painter.hpp"
#include "platform/render/pixel_rects.hpp"
#include "platform/sprite.hpp"
#include "platform/world.hpp"

namespace engine {

namespace {

// A run is flattened when drawing it would fill at least this many pictures more than copying
// the one texture.
constexpr double kFlatPays = 0.15;
// Frames that drew, after the next scene's sprites were asked for, before its run is flattened all
// the same (the work goes to the driver's threads, beside the frame that presents).
constexpr int kFlatWaitFrames = 30;

long long Area(const std::vector<PixelRect>& pieces) {
  long long area = 0;
  for (const PixelRect& p : pieces) area += p.Area();
  return area;
}

}  // namespace

FlatPicture::FlatPicture([[maybe_unused]] SDL_Renderer* renderer) {
#ifndef __EMSCRIPTEN__
  flatten_ = DrawsThroughGl(renderer, SDL_RENDERER_TARGETTEXTURE);
#endif
}

bool FlatPicture::Same(const FlatStep& a, const FlatStep& b) {
  auto same = [](const SDL_Rect& p, const SDL_Rect& q) {
    return p.x == q.x && p.y == q.y && p.w == q.w && p.h == q.h;
  };
  return a.texture == b.texture && same(a.src, b.src) && a.origin.x == b.origin.x &&
         a.origin.y == b.origin.y && same(a.dst, b.dst) && a.color.r == b.color.r &&
         a.color.g == b.color.g && a.color.b == b.color.b && a.color.a == b.color.a;
}

void FlatPicture::MaybeFlatten(FrameRenderer& frame, const World& world, Viewport vp, bool drew) {
  if (!flatten_ || flatTried_ || !frame.nextPrepared_ || !world.nextScene) return;
  // Once the sprites made ahead are in (or as many as will be), best in a frame that presents
  // nothing: the driver then draws it while the loop sleeps.
  ++flatWaited_;
  if (frame.sprites_.preparing() > 0 && flatWaited_ < 2 * kFlatWaitFrames) return;
  if (drew && flatWaited_ < kFlatWaitFrames) return;
  flatTried_ = true;
  DropFlat();
  MakeFlat(frame, world.nextScene(), vp);
  if (flat_) flatFor_ = world.sceneLoads() + 1;
}

void FlatPicture::MakeFlat(FrameRenderer& frame, const SceneNeeds& next, Viewport vp) {
  if (!next.camera) return;
  const VisibleArea visible = VisibleAreaFor(vp, next.camera->centre, next.camera->zoom);
  const float ppu = visible.pixelsPerUnit;
  const Vec2 c = visible.centre;
  const Affine camera{ppu, 0, 0, -ppu, vp.width / 2.0f - c.x * ppu, vp.height / 2.0f + c.y * ppu};
  // The world's sprites as the draw list sorts them (the screen-space UI comes after them all).
  std::vector<const SceneNeeds::Shown*> order;
  for (const SceneNeeds::Shown& s : next.shown)
    if (!s.ui) order.push_back(&s);
  std::stable_sort(order.begin(), order.end(), [](const auto* a, const auto* b) {
    return a->order != b->order ? a->order < b->order : a->z > b->z;
  });
  // Stand-ins for the sprites whose place and pixels are known ahead; the run is those at the
  // bottom, up to the first that is not, or is not drawn texel for pixel.
  std::vector<std::unique_ptr<SpriteRenderer>> sprites;
  std::vector<DrawItem> items;
  std::vector<FlatStep> steps;
  bool inRun = true;
  const ScreenRect saved = frame.picture_;
  frame.picture_ = visible.picture;
  for (const SceneNeeds::Shown* s : order) {
    const std::optional<SpriteLibrary::Image> image = frame.sprites_.Prepared(s->sprite);
    if (!s->world || s->clipped || !image) {
      inRun = false;
      continue;
    }
    auto sprite = std::make_unique<SpriteRenderer>();
    sprite->collection = s->sprite.first;
    sprite->sprite = s->sprite.second;
    sprite->sortingOrder = s->order;
    DrawItem item{DrawItem::Kind::Sprite, sprite.get(), nullptr, {}, s->order, s->z, 0};
    item.place.toScreen = camera * *s->world;
    item.place.layer = camera;
    if (!frame.OnScreen(item, visible.picture)) continue;  // no frame draws it
    const std::optional<FlatStep> step = FlatStepOf(item, *image);
    inRun = inRun && step;
    if (inRun) steps.push_back(*step);
    items.push_back(item);
    sprites.push_back(std::move(sprite));
  }
  std::vector<const DrawItem*> run, all, front;
  for (const DrawItem& item : items) {
    all.push_back(&item);
    (run.size() < steps.size() ? run : front).push_back(&item);
  }
  // Worth it where the run covers the picture (nothing of the background shows) and drawing it
  // fills well more than the copy would, each less what the sprites in front of it hide (a
  // loading picture in front may hide it all).
  const Occluders& occluders = frame.occluders_;
  frame.preparedOnly_ = true;
  frame.Hide(front);
  const double copied = static_cast<double>(
      Area(occluders.Uncovered(PixelRect::Around(visible.picture), occluders.size())));
  double filled = 0;
  for (const FrameRenderer::Drawn& d : frame.Hide(all))
    if (std::find(run.begin(), run.end(), d.item) != run.end())
      filled += static_cast<double>(Area(occluders.Uncovered(frame.BoundsOf(*d.item), d.inFront)));
  const std::vector<FrameRenderer::Drawn> drawn = frame.Hide(run);
  frame.preparedOnly_ = false;
  const PixelRect whole = PixelRect::Around(visible.picture);
  if (run.size() < 2 || !occluders.Uncovered(whole, occluders.size()).empty() ||
      filled - copied < kFlatPays * static_cast<double>(whole.Area())) {
    frame.picture_ = saved;
    return;
  }
  SDL_Renderer* r = frame.painter_.renderer();
  flat_ = SDL_CreateTexture(r, flatFormat_, SDL_TEXTUREACCESS_TARGET, vp.width, vp.height);
  SDL_Texture* target = SDL_GetRenderTarget(r);
  if (!flat_ || SDL_SetRenderTarget(r, flat_) != 0) {
    DropFlat();
    SDL_SetRenderTarget(r, target);
    frame.picture_ = saved;
    return;
  }
  SDL_SetTextureBlendMode(flat_, SDL_BLENDMODE_NONE);
  SDL_SetTextureScaleMode(flat_, SDL_ScaleModeNearest);
  frame.painter_.Clip(visible.picture);
  for (const FrameRenderer::Drawn& d : drawn) frame.DrawSprite(d, Color{});
  frame.painter_.Clip(std::nullopt);
  SDL_SetRenderTarget(r, target);
  frame.picture_ = saved;
  // Sent to the driver now, so that it draws it beside this scene's frames, not in the next one's.
  FlushToDriver(r);
  flatSteps_ = std::move(steps);
  flatViewport_ = vp;
  flatScale_ = frame.sprites_.scale();
}

size_t FlatPicture::FlatRunOf(FrameRenderer& frame, const std::vector<const DrawItem*>& items,
                              Viewport vp, bool newScene) {
  const size_t run = StandsFor(frame, items, vp);
  if (!run && flat_ && flatFor_ <= frame.lastSceneLoads_) {
    if (flatFor_ < 0 && !newScene)
      DropFlat();
    else
      flatFor_ = -1;
  }
  return run;
}

size_t FlatPicture::StandsFor(FrameRenderer& frame, const std::vector<const DrawItem*>& items,
                              Viewport vp) const {
  if (!flat_ || flatFor_ != frame.lastSceneLoads_ || vp.width != flatViewport_.width ||
      vp.height != flatViewport_.height || frame.sprites_.scale() != flatScale_ ||
      items.size() < flatSteps_.size())
    return 0;
  for (size_t i = 0; i < flatSteps_.size(); ++i) {
    const DrawItem& item = *items[i];
    if (item.kind != DrawItem::Kind::Sprite || item.place.ui) return 0;
    auto& s = static_cast<const SpriteRenderer&>(*item.component);
    const std::optional<SpriteLibrary::Image> image =
        frame.sprites_.FindIfMade(s.collection, s.sprite, frame.CropOf(item));
    const std::optional<FlatStep> step = image ? FlatStepOf(item, *image) : std::nullopt;
    if (!step || !Same(*step, flatSteps_[i])) return 0;
  }
  return flatSteps_.size();
}

void FlatPicture::DropFlat() {
  if (flat_) SDL_DestroyTexture(flat_);
  flat_ = nullptr;
  flatSteps_.clear();
  flatFor_ = -1;
}

std::optional<FlatPicture::FlatStep> FlatPicture::FlatStepOf(const DrawItem& item,
                                                             const SpriteLibrary::Image& image) {
  if (item.kind != DrawItem::Kind::Sprite || item.place.clip || item.place.held)
    return std::nullopt;
  auto& s = static_cast<const SpriteRenderer&>(*item.component);
  SDL_Rect src;
  Affine m;
  if (!WholeCell(s, image, item.place.toScreen, src, m)) return std::nullopt;
  const std::optional<Painter::Upright> up = Painter::UprightPlace(src, m);
  if (!up || !up->texelForPixel) return std::nullopt;
  return FlatStep{image.texture,
                  src,
                  image.origin,
                  {static_cast<int>(up->dst.x), static_cast<int>(up->dst.y), src.w, src.h},
                  s.DrawnColor()};
}

}  // namespace engine
