#include "platform/render/frame_renderer.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/errors.hpp"
#include "platform/frame_work.hpp"
#include "platform/particles.hpp"
#include "platform/render/animator.hpp"
#include "platform/render/bars.hpp"
#include "platform/render/cell_source.hpp"
#include "platform/render/sprite_cells.hpp"
#include "platform/render/sprite_shape.hpp"
#include "platform/render/text_fonts.hpp"
#include "platform/render/text_label.hpp"
#include "platform/sprite.hpp"
#include "platform/ui/panel.hpp"
#include "platform/ui/ui_element.hpp"
#include "platform/world.hpp"

namespace engine {

namespace {

constexpr Color kHeldTint{0.8f, 0.8f, 0.8f, 1};
// World units around the picture within which a sprite is made ahead of showing: a few frames of
// a fast slide-in.
constexpr float kNearUnits = 1;
// Frames of an animation played once that are made ahead of the one it shows.
constexpr int kFramesAhead = 2;

// Every sprite the world's objects may show, hidden ones too.
std::vector<SpriteLibrary::Key> SpritesOf(const World& world) {
  std::vector<SpriteLibrary::Key> keys;
  auto add = [&](const std::string& collection, const std::string& sprite) {
    if (!collection.empty() && !sprite.empty()) keys.push_back({collection, sprite});
  };
  for (GameObject* o : world.Objects()) {
    if (auto* s = o->Get<SpriteRenderer>()) add(s->collection, s->sprite);
    if (auto* p = o->Get<ParticleEmitter>()) add(p->settings.collection, p->settings.sprite);
    if (auto* a = o->Get<SpriteAnimator>())
      for (const SpriteAnimator::Clip& c : a->clips)
        for (const std::string& f : c.frames) add(a->collection, f);
  }
  return keys;
}

std::vector<Vec2> RoundedRect(Vec2 size, float radius, const Affine& m) {
  float hw = size.x / 2, hh = size.y / 2;
  float r = std::clamp(radius, 0.0f, std::min(hw, hh));
  std::vector<Vec2> pts;
  if (r <= 0) {
    for (Vec2 p : {Vec2{-hw, -hh}, Vec2{hw, -hh}, Vec2{hw, hh}, Vec2{-hw, hh}})
      pts.push_back(m.Apply(p));
    return pts;
  }
  constexpr int kSteps = 6;
  const Vec2 centres[4] = {
      {hw - r, -hh + r}, {hw - r, hh - r}, {-hw + r, hh - r}, {-hw + r, -hh + r}};
  for (int corner = 0; corner < 4; ++corner)
    for (int i = 0; i <= kSteps; ++i) {
      float a = (-90.0f + 90.0f * corner + 90.0f * i / kSteps) * kDegToRad;
      pts.push_back(m.Apply(centres[corner] + Vec2{std::cos(a) * r, std::sin(a) * r}));
    }
  return pts;
}

// A label's style at the size it has on screen under `m`.
TextCache::Style StyleOf(const TextLabel& t, const Affine& m) {
  // Screen pixels per local unit, upwards: the size the letters have on screen.
  float pxPerUnit = std::hypot(m.c, m.d);
  TextCache::Style style;
  style.pixelSize = static_cast<int>(std::lround(t.size * 0.01f * pxPerUnit));
  style.bold = t.bold;
  style.wrapPx = static_cast<int>(std::lround(t.wrap * 0.01f * pxPerUnit));
  style.align = t.align;
  style.outlinePx = static_cast<int>(std::lround(t.outline * 0.01f * pxPerUnit));
  return style;
}

// A sprite's rectangle on screen under `m`, less `insetTexels` at its edges at `scale`.
void QuadOf(const SpriteRenderer& s, const SpriteInfo& info, const Affine& m, float scale,
            float insetTexels, Vec2 quad[4]) {
  Vec2 min, max;
  SpriteBounds(s.drawMode, info.SizeUnits(), info.pivot, s.size, min, max);
  if (insetTexels > 0) {
    float perTexel = insetTexels / std::max(scale, 1e-6f);
    Vec2 texel{perTexel * (max.x - min.x) / info.sizePx.x,
               perTexel * (max.y - min.y) / info.sizePx.y};
    min = min + texel;
    max = max - texel;
  }
  quad[0] = m.Apply(min);
  quad[1] = m.Apply({max.x, min.y});
  quad[2] = m.Apply(max);
  quad[3] = m.Apply({min.x, max.y});
}

// What of a sprite drawn upright at `q` (bottom left, bottom right, top right, top left) a
// picture shows, if it is drawn at one texel a pixel and spans the picture on an axis.
SpriteLibrary::Crop CutFor(const Vec2 q[4], const SpriteInfo& info, float scale,
                           const ScreenRect& picture) {
  SpriteLibrary::Crop crop;
  const float w = q[2].x - q[0].x, h = q[0].y - q[2].y;
  const float texelsW = info.sizePx.x * scale, texelsH = info.sizePx.y * scale;
  if (std::abs(w - texelsW) > 0.01f * texelsW || std::abs(h - texelsH) > 0.01f * texelsH)
    return crop;
  // Two pixels to spare for the painter's rounding to whole pixels.
  constexpr float kSpare = 2;
  const float x0 = picture.x0 - kSpare, x1 = picture.x1 + kSpare;
  const float y0 = picture.y0 - kSpare, y1 = picture.y1 + kSpare;
  if (q[0].x < x0 && q[2].x > x1) crop.u0 = (x0 - q[0].x) / w, crop.u1 = (x1 - q[0].x) / w;
  if (q[2].y < y0 && q[0].y > y1) crop.v0 = (y0 - q[2].y) / h, crop.v1 = (y1 - q[2].y) / h;
  return crop;
}

// Where a w x h block of letters starts in the label's local units (its left and top edges),
// placed by the label's alignment.
Vec2 BlockOrigin(const TextLabel& t, float w, float h) {
  float x0 = t.align == TextLabel::Align::Left    ? 0
             : t.align == TextLabel::Align::Right ? -w
                                                  : -w / 2;
  float top = t.valign == TextLabel::VAlign::Top      ? 0
              : t.valign == TextLabel::VAlign::Bottom ? h
                                                      : h / 2;
  return {x0, top};
}

bool Overlaps(const Vec2 q[4], const ScreenRect& r) {
  auto [x0, x1] = std::minmax({q[0].x, q[1].x, q[2].x, q[3].x});
  auto [y0, y1] = std::minmax({q[0].y, q[1].y, q[2].y, q[3].y});
  return x1 >= r.x0 && y1 >= r.y0 && x0 <= r.x1 && y0 <= r.y1;
}

}  // namespace

FrameRenderer::FrameRenderer(SDL_Renderer* renderer, const std::filesystem::path& assets)
    : painter_(renderer), sprites_(renderer, assets), text_(renderer), flat_(renderer) {}

float FrameRenderer::RasterScaleFor(Viewport vp) {
  return std::min(vp.width / kDesignWidth, vp.height / kDesignHeight) / 100.0f;
}

bool FrameRenderer::Render(const World& world, bool always) {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(painter_.renderer(), &w, &h);
  Viewport vp{std::max(w, 1), std::max(h, 1)};
  const bool newScene = world.sceneLoads() != lastSceneLoads_;
  sprites_.BeginFrame(newScene);
  if (newScene) {
    nextPrepared_ = false;
    flat_.NewScene();
  }
  lastSceneLoads_ = world.sceneLoads();

  Camera* cam = world.MainCamera();
  Color background = cam ? cam->background : Color{0, 0, 0, 1};
  VisibleArea visible = cam ? cam->Visible(vp) : VisibleAreaFor(vp, {}, 1);
  Color bars = cam ? cam->BarColor() : Color{0, 0, 0, 1};
  const ScreenRect& picture = visible.picture;
  Layers layers(world, vp);
  std::vector<DrawItem> items = BuildDrawList(world, layers);
  picture_ = picture;
  const float margin = kNearUnits * visible.pixelsPerUnit;
  const ScreenRect near{picture.x0 - margin, picture.y0 - margin, picture.x1 + margin,
                        picture.y1 + margin};
  for (const DrawItem& item : items) WantSprites(item, picture, near);
  // Once what this scene shows is in, the rest of its sprites and the next scene's are made
  // beside the frames into the disk cache (a hidden object that shows then only waits for
  // decoding), and those the next scene's first frame shows into textures, so that the switch
  // mostly draws. From a scene's second frame: the first, which the player waits for, only draws.
  if (!nextPrepared_ && !newScene && sprites_.Settled()) {
    std::vector<SpriteLibrary::Key> later = SpritesOf(world);
    if (world.nextScene) {
      const SceneNeeds& next = world.nextScene();
      later.insert(later.end(), next.sprites.begin(), next.sprites.end());
      sprites_.PrepareTextures(FirstFrameOf(next, vp));
    }
    sprites_.Prepare(later);
    nextPrepared_ = true;
  }
  waitForLate_ = always || !lateSprites_;
  if (!waitForLate_) HoldLateRoots(items, picture);
  std::vector<const DrawItem*> onPicture;
  onPicture.reserve(items.size());
  for (const DrawItem& item : items)
    if (OnScreen(item, picture)) onPicture.push_back(&item);
  // A picture flattened for this scene gives its memory to the next one's sprites, when they wait
  // for room: this scene's frames draw their run again, the next one's first frame only draws.
  if (!newScene && sprites_.waitingForRoom()) flat_.DropStanding(world.sceneLoads());
  // The flattened picture stands for the bottom of the list, or goes once it no longer does.
  const size_t flat = flat_.FlatRunOf(*this, onPicture, vp, newScene);
  const std::vector<Drawn> drawn =
      Hide({onPicture.begin() + static_cast<std::ptrdiff_t>(flat), onPicture.end()});
  const bool covered =
      flat || occluders_.Uncovered(PixelRect::Around(picture), occluders_.size()).empty();
  FrameFingerprint seen;
  seen.Add(static_cast<std::uint64_t>(vp.width) << 32 | static_cast<std::uint64_t>(vp.height));
  seen.Add(sprites_.scale());
  if (!covered) seen.Add(background);
  if (visible.HasBars()) seen.Add(bars);
  seen.Add(static_cast<std::uint64_t>(flat));
  for (size_t i = 0; i < flat; ++i) seen.Add(*onPicture[i], flat_.flatSteps()[i].texture);
  for (const Drawn& d : drawn)
    seen.Add(*d.item, d.image ? static_cast<const void*>(d.image->texture) : TextureOf(*d.item));
  if (!always && seen == last_) {
    flat_.MaybeFlatten(*this, world, vp, false);
    return false;
  }
  last_ = std::move(seen);

  PaintBackdrop(painter_, visible, bars, background, covered);
  if (flat) {  // what of it the sprites in front leave uncovered
    const SDL_Rect p = Painter::ClipPixels(picture);
    painter_.Clip(picture);
    for (const PixelRect& piece :
         occluders_.Uncovered(PixelRect::Around(picture), occluders_.size())) {
      const SDL_Rect part{piece.x0, piece.y0, piece.x1 - piece.x0, piece.y1 - piece.y0};
      painter_.Image(flat_.flat(), p,
                     {1, 0, 0, 1, static_cast<float>(p.x), static_cast<float>(p.y)}, Color{},
                     {0, 0}, &part);
    }
  }
  const std::optional<ScreenRect>* clip = nullptr;
  for (const Drawn& d : drawn) {
    const DrawItem* item = d.item;
    if (!clip || *clip != item->place.clip) {
      // Nothing is drawn on the bars.
      painter_.Clip(item->place.clip ? item->place.clip->Intersect(picture) : picture);
      clip = &item->place.clip;
    }
    Color tint = item->place.held ? kHeldTint : Color{};
    switch (item->kind) {
      case DrawItem::Kind::Sprite:
        DrawSprite(d, tint);
        break;
      case DrawItem::Kind::Panel:
        DrawPanel(*item, tint);
        break;
      case DrawItem::Kind::Text:
        DrawText(*item, tint);
        break;
      case DrawItem::Kind::Particles:
        DrawParticles(*item, tint);
        break;
    }
  }
  DrawTurnHint(painter_, text_, visible, bars);
  painter_.Clip(std::nullopt);
  text_.EndFrame();
  flat_.MaybeFlatten(*this, world, vp, true);
  return true;
}

void FrameRenderer::WantSprites(const DrawItem& item, const ScreenRect& picture,
                                const ScreenRect& near) {
  if (item.kind == DrawItem::Kind::Particles) {
    auto& e = static_cast<const ParticleEmitter&>(*item.component);
    sprites_.Want(e.settings.collection, e.settings.sprite, true);
    return;
  }
  if (item.kind != DrawItem::Kind::Sprite || !OnScreen(item, near)) return;
  auto& s = static_cast<const SpriteRenderer&>(*item.component);
  sprites_.Want(s.collection, s.sprite, OnScreen(item, picture), CropOf(item));
  // A playing animation: a looping clip's frames all come again; a clip played once needs only
  // the next few, and the frames it has shown go.
  const auto* a = item.object->Get<SpriteAnimator>();
  if (!a || !a->isPlaying()) return;
  const SpriteAnimator::Clip* clip = a->FindClip(a->currentClip());
  if (!clip) return;
  const int frames = static_cast<int>(clip->frames.size());
  for (int i = 0; i < frames; ++i) {
    const std::string& f = clip->frames[static_cast<size_t>(i)];
    const int ahead = i - a->currentFrame();
    if (clip->loop || (ahead > 0 && ahead <= kFramesAhead))
      sprites_.Want(a->collection, f);
    else if (ahead < 0)
      sprites_.Done(a->collection, f);
  }
}

std::vector<TextAhead::Text> FrameRenderer::TextsOf(const World& world, Viewport viewport) {
  std::vector<TextAhead::Text> texts;
  for (const DrawItem& item : BuildDrawList(world, Layers(world, viewport))) {
    if (item.kind != DrawItem::Kind::Text) continue;
    auto& t = static_cast<const TextLabel&>(*item.component);
    TextCache::Style style = StyleOf(t, item.place.toScreen);
    if (!t.text.empty() && style.pixelSize >= 2) texts.push_back({&t, t.text, style});
  }
  return texts;
}

std::vector<SpriteAhead::Sprite> FrameRenderer::SpritesOnPicture(const World& world,
                                                                 Viewport viewport,
                                                                 SpriteCatalog& catalog) {
  std::vector<SpriteAhead::Sprite> sprites;
  const Camera* cam = world.MainCamera();
  const ScreenRect picture =
      (cam ? cam->Visible(viewport) : VisibleAreaFor(viewport, {}, 1)).picture;
  const float scale = RasterScaleFor(viewport);
  for (const DrawItem& item : BuildDrawList(world, Layers(world, viewport))) {
    if (item.kind != DrawItem::Kind::Sprite) continue;
    auto& s = static_cast<const SpriteRenderer&>(*item.component);
    if (s.late || s.collection.empty() || s.sprite.empty()) continue;
    const SpriteInfo* info = nullptr;
    try {
      info = catalog.Find(s.collection, s.sprite);
    } catch (const LoadError&) {
      continue;  // the frame reports it
    }
    Vec2 q[4];
    if (!info) continue;
    QuadOf(s, *info, item.place.toScreen, scale, 0, q);
    SpriteAhead::Key key{s.collection, s.sprite};
    if (Overlaps(q, picture) &&
        std::none_of(sprites.begin(), sprites.end(), [&](const auto& a) { return a.key == key; }))
      sprites.push_back({key, info});
  }
  return sprites;
}

const void* FrameRenderer::TextureOf(const DrawItem& item) {
  std::optional<SpriteLibrary::Image> image;
  if (item.kind == DrawItem::Kind::Sprite) {
    image = SpriteImage(item);
  } else if (item.kind == DrawItem::Kind::Particles) {
    auto& e = static_cast<const ParticleEmitter&>(*item.component);
    image = sprites_.Find(e.settings.collection, e.settings.sprite);
  }
  return image ? image->texture : nullptr;
}

bool FrameRenderer::SpriteQuad(const DrawItem& item, float insetTexels, Vec2 quad[4]) {
  auto& s = static_cast<const SpriteRenderer&>(*item.component);
  const SpriteInfo* info = sprites_.Info(s.collection, s.sprite);
  if (!info) return false;
  QuadOf(s, *info, item.place.toScreen, sprites_.scale(), insetTexels, quad);
  return true;
}

bool FrameRenderer::TextQuad(const DrawItem& item, Vec2 quad[4]) {
  auto& t = static_cast<const TextLabel&>(*item.component);
  const Affine& m = item.place.toScreen;
  TextCache::Style style = StyleOf(t, m);
  if (t.text.empty() || style.pixelSize < 2) return false;
  // Placed as DrawText places the letters, at their greatest possible size, and the outline
  // around them.
  SDL_Point most = TextFonts::MaxBlock(t.text, style);
  float k = (t.size * 0.01f) / style.pixelSize;
  float w = most.x * k, h = most.y * k, o = style.outlinePx * k;
  auto [x0, top] = BlockOrigin(t, w, h);
  quad[0] = m.Apply({x0 - o, top + o});
  quad[1] = m.Apply({x0 + w + o, top + o});
  quad[2] = m.Apply({x0 + w + o, top - h - o});
  quad[3] = m.Apply({x0 - o, top - h - o});
  return true;
}

bool FrameRenderer::OnScreen(const DrawItem& item, const ScreenRect& picture) {
  Vec2 q[4];
  if (item.kind == DrawItem::Kind::Text) {
    if (!TextQuad(item, q)) return true;
  } else if (item.kind != DrawItem::Kind::Sprite || !SpriteQuad(item, 0, q)) {
    return true;  // a missing sprite is drawn, so that it is reported
  }
  return Overlaps(q, picture);
}

void FrameRenderer::HoldLateRoots(std::vector<DrawItem>& items, const ScreenRect& picture) {
  auto lateRoot = [](const GameObject* o) -> const GameObject* {
    for (; o; o = o->parent())
      if (auto* ui = o->Get<UiElement>(); ui && ui->late) return o;
    return nullptr;
  };
  std::vector<const GameObject*> roots(items.size());
  std::set<ObjectId> held;
  for (size_t i = 0; i < items.size(); ++i) {
    const GameObject* root = roots[i] = lateRoot(items[i].object);
    // Left out last frame: drawn now, its sprites made at once. Without threads that would stall
    // the frame by the whole of their rasterising (a full-screen panel's is several frames'
    // worth), so there the root stays out until the work between frames has made them (or
    // every job is done: one that failed is drawn missing, and reported).
    if (!root || held.contains(root->id())) continue;
    if (heldRoots_.contains(root->id()) && (kHasThreads || sprites_.Settled())) continue;
    const DrawItem& item = items[i];
    if (item.kind != DrawItem::Kind::Sprite || !OnScreen(item, picture)) continue;
    auto& s = static_cast<const SpriteRenderer&>(*item.component);
    if (!s.late && !sprites_.FindIfMade(s.collection, s.sprite)) held.insert(root->id());
  }
  size_t kept = 0;
  for (size_t i = 0; i < items.size(); ++i)
    if (!roots[i] || !held.contains(roots[i]->id())) items[kept++] = items[i];
  items.resize(kept);
  heldRoots_ = std::move(held);
}

std::vector<FrameRenderer::Drawn> FrameRenderer::Hide(const std::vector<const DrawItem*>& items) {
  occluders_.Clear();
  std::vector<Drawn> drawn(items.size());
  size_t first = items.size();
  for (size_t i = items.size(); i-- > 0;) {
    const DrawItem& item = *items[i];
    // Hidden: not drawn, its pixels not even needed.
    if (occluders_.Uncovered(BoundsOf(item), occluders_.size()).empty()) continue;
    Drawn& d = drawn[--first];
    d = {&item, std::nullopt, occluders_.size()};
    if (item.kind != DrawItem::Kind::Sprite) continue;
    d.image = SpriteImage(item);
    if (d.image) occluders_.AddOpaque(item, *d.image, ClipOf(item));
  }
  drawn.erase(drawn.begin(), drawn.begin() + static_cast<std::ptrdiff_t>(first));
  return drawn;
}

PixelRect FrameRenderer::ClipOf(const DrawItem& item) const {
  SDL_Rect c =
      Painter::ClipPixels(item.place.clip ? item.place.clip->Intersect(picture_) : picture_);
  return {c.x, c.y, c.x + c.w, c.y + c.h};
}

PixelRect FrameRenderer::BoundsOf(const DrawItem& item) {
  Vec2 q[4];
  std::vector<Vec2> outline;
  if (item.kind == DrawItem::Kind::Sprite && SpriteQuad(item, 0, q)) {
    outline.assign(q, q + 4);
  } else if (item.kind == DrawItem::Kind::Text && TextQuad(item, q)) {
    outline.assign(q, q + 4);
  } else if (item.kind == DrawItem::Kind::Panel) {
    auto& p = static_cast<const Panel&>(*item.component);
    outline = RoundedRect(p.size, p.radius, item.place.toScreen);
  } else {
    return ClipOf(item);  // particles, and what reports a missing sprite
  }
  auto [x0, x1] =
      std::minmax_element(outline.begin(), outline.end(), [](Vec2 a, Vec2 b) { return a.x < b.x; });
  auto [y0, y1] =
      std::minmax_element(outline.begin(), outline.end(), [](Vec2 a, Vec2 b) { return a.y < b.y; });
  // The painter puts upright pictures on whole pixels and at their texture's size when within
  // 2 % of it: room for both.
  const float mx = 1 + 0.02f * (x1->x - x0->x), my = 1 + 0.02f * (y1->y - y0->y);
  return PixelRect::Around({x0->x - mx, y0->y - my, x1->x + mx, y1->y + my})
      .Intersect(ClipOf(item));
}

SpriteLibrary::Crop FrameRenderer::CropOf(const DrawItem& item) {
  auto& s = static_cast<const SpriteRenderer&>(*item.component);
  const Affine& m = item.place.toScreen;
  const SpriteInfo* info = sprites_.Info(s.collection, s.sprite);
  SpriteLibrary::Crop crop;
  // Only an upright, unmirrored copy at one texel a pixel, drawn once: the painter then places
  // a cut texture on the very pixels the whole one covers.
  if (!info || s.drawMode != SpriteRenderer::DrawMode::Simple || s.material->textureOffset.x != 0 ||
      s.material->textureOffset.y != 0 || std::abs(m.b) > 1e-4f * std::abs(m.a) ||
      std::abs(m.c) > 1e-4f * std::abs(m.d) || m.a <= 0 || m.d >= 0)
    return crop;
  Vec2 q[4];
  if (!SpriteQuad(item, 0, q)) return crop;
  return CutFor(q, *info, sprites_.scale(), picture_);
}

std::vector<std::pair<SpriteLibrary::Key, SpriteLibrary::Crop>> FrameRenderer::FirstFrameOf(
    const SceneNeeds& next, Viewport vp) {
  std::vector<std::pair<SpriteLibrary::Key, SpriteLibrary::Crop>> out;
  const VisibleArea visible = next.camera
                                  ? VisibleAreaFor(vp, next.camera->centre, next.camera->zoom)
                                  : VisibleAreaFor(vp, {}, 1);
  const float ppu = visible.pixelsPerUnit;
  const Vec2 c = visible.centre;
  const Affine camera{ppu, 0, 0, -ppu, vp.width / 2.0f - c.x * ppu, vp.height / 2.0f + c.y * ppu};
  const float scale = sprites_.scale();
  for (const SceneNeeds::Shown& s : next.shown) {
    const SpriteInfo* info = sprites_.Info(s.sprite.first, s.sprite.second);
    if (!info ||
        std::any_of(out.begin(), out.end(), [&](const auto& o) { return o.first == s.sprite; }))
      continue;
    const float texelsW = info->sizePx.x * scale, texelsH = info->sizePx.y * scale;
    const float pictureW = visible.picture.x1 - visible.picture.x0,
                pictureH = visible.picture.y1 - visible.picture.y0;
    SpriteLibrary::Crop crop;
    if (next.camera && s.world) {
      const Affine m = camera * *s.world;
      Vec2 min, max;
      SpriteBounds(SpriteRenderer::DrawMode::Simple, info->SizeUnits(), info->pivot, {}, min, max);
      const Vec2 q[4] = {m.Apply(min), m.Apply({max.x, min.y}), m.Apply(max),
                         m.Apply({min.x, max.y})};
      if (!Overlaps(q, visible.picture)) continue;  // beside the picture: no frame waits for it
      const bool upright = std::abs(m.b) <= 1e-4f * std::abs(m.a) &&
                           std::abs(m.c) <= 1e-4f * std::abs(m.d) && m.a > 0 && m.d < 0;
      if (upright) crop = CutFor(q, *info, scale, visible.picture);
      // A texel to spare on each side of a cut: the frame's own sums may round the other way.
      if (crop.u0 > 0 || crop.u1 < 1)
        crop.u0 = std::max(0.f, crop.u0 - 1 / texelsW),
        crop.u1 = std::min(1.f, crop.u1 + 1 / texelsW);
      if (crop.v0 > 0 || crop.v1 < 1)
        crop.v0 = std::max(0.f, crop.v0 - 1 / texelsH),
        crop.v1 = std::min(1.f, crop.v1 + 1 / texelsH);
    } else if (texelsW > pictureW || texelsH > pictureH) {
      continue;  // it may be cut where it is drawn: made whole, it would hold more than that
    }
    out.push_back({s.sprite, crop});
  }
  return out;
}

std::optional<SpriteLibrary::Image> FrameRenderer::SpriteImage(const DrawItem& item) {
  auto& s = static_cast<const SpriteRenderer&>(*item.component);
  if (preparedOnly_) return sprites_.Prepared({s.collection, s.sprite});
  const SpriteLibrary::Crop crop = CropOf(item);
  if (waitForLate_) return sprites_.Find(s.collection, s.sprite, crop);
  if (s.late) return sprites_.FindIfMade(s.collection, s.sprite, crop);
  if (s.drawMode != SpriteRenderer::DrawMode::Simple)
    return sprites_.Find(s.collection, s.sprite, crop);
  // Screen pixels per SVG pixel (100 to a local unit), along the longer stretched side.
  const Affine& m = item.place.toScreen;
  float perUnit = std::max(std::hypot(m.a, m.b), std::hypot(m.c, m.d));
  return sprites_.FindForScale(s.collection, s.sprite, perUnit * 0.01f, crop);
}

void FrameRenderer::DrawSprite(const Drawn& drawn, Color tint) {
  const DrawItem& item = *drawn.item;
  auto& s = static_cast<const SpriteRenderer&>(*item.component);
  const std::optional<SpriteLibrary::Image>& image = drawn.image;
  if (!image) return;
  Color color = s.DrawnColor() * tint;
  SDL_Rect src;
  Affine m;
  if (image->shape && WholeCell(s, *image, item.place.toScreen, src, m))
    if (std::optional<Painter::Upright> up = Painter::UprightPlace(src, m); up && up->texelForPixel)
      return DrawParts(drawn, src, m, *up, color);
  // Blending reads back every pixel under the sprite; a solid one simply replaces them.
  SDL_SetTextureBlendMode(image->texture,
                          image->solid && color.a >= 1 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  for (const SpriteCell& cell :
       SpriteCells(s.drawMode, image->info->SizeUnits(), image->info->pivot, s.size,
                   s.material->textureOffset)) {
    SDL_Rect cellSrc;
    Affine toLocal;
    if (CellSource(image->src, cell, cellSrc, toLocal))
      painter_.Image(image->texture, cellSrc, item.place.toScreen * toLocal, color, image->origin);
  }
}

void FrameRenderer::DrawParts(const Drawn& drawn, const SDL_Rect& src, const Affine& m,
                              const Painter::Upright& up, Color color) {
  const SpriteLibrary::Image& image = *drawn.image;
  const SpriteShape& shape = *image.shape;
  // Texel for pixel: a pixel of the picture lands on the screen pixel this far from it.
  const int dx = static_cast<int>(up.dst.x) - src.x, dy = static_cast<int>(up.dst.y) - src.y;
  // Its see-through margins and holes, and what is hidden in front, are left out.
  std::vector<PixelRect> pieces = occluders_.Uncovered(
      PixelRect::Of(shape.content, dx, dy).Intersect(ClipOf(*drawn.item)), drawn.inFront);
  for (const SDL_Rect& r : shape.clear) CutOut(pieces, PixelRect::Of(r, dx, dy));
  auto draw = [&](const PixelRect& p, SDL_BlendMode mode) {
    const SDL_Rect part{p.x0 - dx, p.y0 - dy, p.x1 - p.x0, p.y1 - p.y0};
    SDL_SetTextureBlendMode(image.texture, mode);
    painter_.Image(image.texture, src, m, color, image.origin, &part);
  };
  // Its opaque parts replace what is under them: no blending, which reads every pixel back.
  if (color.a >= 1)
    for (const SDL_Rect& r : shape.opaque) {
      const PixelRect opaque = PixelRect::Of(r, dx, dy);
      for (const PixelRect& p : pieces)
        if (PixelRect in = p.Intersect(opaque); !in.Empty()) draw(in, SDL_BLENDMODE_NONE);
      CutOut(pieces, opaque);
    }
  for (const PixelRect& p : pieces)
    draw(p, image.solid && color.a >= 1 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
}

void FrameRenderer::DrawPanel(const DrawItem& item, Color tint) {
  auto& p = static_cast<const Panel&>(*item.component);
  painter_.Fill(RoundedRect(p.size, p.radius, item.place.toScreen), p.DrawnColor() * tint);
}

void FrameRenderer::DrawText(const DrawItem& item, Color tint) {
  auto& t = static_cast<const TextLabel&>(*item.component);
  const Affine& m = item.place.toScreen;
  TextCache::Style style = StyleOf(t, m);
  const TextCache::Block* b = text_.Get(&t, t.text, style);
  if (!b) return;
  // Texture pixels to local units, placed by the alignment.
  float k = (t.size * 0.01f) / style.pixelSize;
  float w = b->w * k, h = b->h * k;
  auto [x0, top] = BlockOrigin(t, w, h);
  Affine toLocal{k, 0, 0, -k, x0, top};
  Color color = t.DrawnColor() * tint;
  if (b->outline) {
    int ow = 0, oh = 0;
    SDL_QueryTexture(b->outline, nullptr, nullptr, &ow, &oh);
    float o = style.outlinePx * k;
    Affine outlineLocal{k, 0, 0, -k, x0 - o - (ow - b->w - 2 * style.outlinePx) * k / 2, top + o};
    Color oc = t.outlineColor;
    oc.a *= color.a;
    painter_.Image(b->outline, {0, 0, ow, oh}, m * outlineLocal, oc);
  }
  painter_.Image(b->texture, {0, 0, b->w, b->h}, m * toLocal, color);
}

void FrameRenderer::DrawParticles(const DrawItem& item, Color tint) {
  auto& e = static_cast<const ParticleEmitter&>(*item.component);
  auto image = sprites_.Find(e.settings.collection, e.settings.sprite);
  for (const Particle& p : e.particles()) {
    float size = e.SizeOf(p);
    if (size <= 0) continue;
    Color color = e.ColorOf(p) * tint;
    Affine at = item.place.layer * Affine::Trs(p.pos, p.angle, {1, 1});
    if (!image) {
      float half = size / 2;
      painter_.Fill({at.Apply({-half, -half}), at.Apply({half, -half}), at.Apply({half, half}),
                     at.Apply({-half, half})},
                    color);
      continue;
    }
    // The sprite's longer side is the particle's size; it turns about its centre.
    SDL_SetTextureBlendMode(image->texture, SDL_BLENDMODE_BLEND);
    Vec2 n = image->info->SizeUnits();
    float k = size / std::max(n.x, n.y);
    Affine toLocal{n.x * k / image->src.w, 0,          0, -n.y * k / image->src.h,
                   -n.x * k / 2,           n.y * k / 2};
    painter_.Image(image->texture, image->src, at * toLocal, color);
  }
}

}  // namespace engine
