// The renderer, checked by reading back the pixels of tiny scenes drawn in software: colours,
// sorting, sized and tiled sprites, scrolled textures, turns and mirrors, the camera, clips,
// text and particles.
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "platform/collider.hpp"
#include "platform/particles.hpp"
#include "platform/presenter.hpp"
#include "platform/render/animator.hpp"
#include "platform/render/clip_rect.hpp"
#include "platform/render/debug_marks.hpp"
#include "platform/render/debug_overlay.hpp"
#include "platform/render/sprite_ahead.hpp"
#include "platform/render/text_ahead.hpp"
#include "platform/render/text_label.hpp"
#include "platform/sprite.hpp"
#include "platform/ui/ui_element.hpp"
#include "render_test_support.hpp"

using engine::GameObject;
using engine::SpriteRenderer;
using engine::Vec2;
using testing_support::Canvas;
using testing_support::Near;
using testing_support::Rgb;

namespace {

class RenderPixels : public ::testing::Test {
 protected:
  RenderPixels() : assets(testing_support::ScratchArt()) {
    camera = world.Create("Main Camera");
    camera->localPosition = {0, 0, -10};
    camera->Add<engine::Camera>()->background = {0, 0, 0, 1};
  }
  SpriteRenderer* Sprite(const std::string& name, const std::string& sprite, Vec2 at,
                         GameObject* parent = nullptr) {
    GameObject* o = world.Create(name, parent);
    o->localPosition = {at.x, at.y, 0};
    auto* s = o->Add<SpriteRenderer>();
    s->collection = "t";
    s->sprite = sprite;
    return s;
  }
  SDL_Color Draw(Vec2 at, int w = 960, int h = 540) {
    Canvas canvas(w, h, assets);
    canvas.Draw(world);
    return canvas.AtWorld(world, at);
  }
  std::filesystem::path assets;
  engine::World world;
  GameObject* camera;
};

}  // namespace

TEST_F(RenderPixels, DrawnColourIsSpriteColourTimesMaterialColour) {
  struct Case {
    engine::Color sprite, material;
    int r, g, b;  // over the black background
  };
  const Case cases[] = {
      {{1, 1, 1, 1}, {1, 1, 1, 1}, 255, 255, 255},
      {{1, 0, 0, 1}, {1, 1, 1, 1}, 255, 0, 0},
      {{1, 1, 1, 1}, {0, 1, 0, 1}, 0, 255, 0},
      {{1, 0.5f, 1, 1}, {1, 1, 0.5f, 0.5f}, 128, 64, 64},  // faded to half
      {{1, 1, 1, 0}, {1, 1, 1, 1}, 0, 0, 0},               // hidden by its colour
      {{1, 1, 1, 1}, {1, 1, 1, 0}, 0, 0, 0},               // faded out
  };
  SpriteRenderer* s = Sprite("Box", "white", {0, 0});
  for (const Case& c : cases) {
    s->color = c.sprite;
    s->material->color = c.material;
    SDL_Color px = Draw({0, 0});
    EXPECT_TRUE(Near(px, c.r, c.g, c.b))
        << Rgb(px) << " for case " << c.r << "," << c.g << "," << c.b;
  }
}

TEST_F(RenderPixels, ASharedMaterialFadesEverySpriteThatUsesIt) {
  SpriteRenderer* a = Sprite("A", "white", {-1, 0});
  SpriteRenderer* b = Sprite("B", "white", {1, 0});
  b->material = a->material;
  a->material->color.a = 0;
  Canvas canvas(960, 540, assets);
  canvas.Draw(world);
  EXPECT_TRUE(Near(canvas.AtWorld(world, {-1, 0}), 0, 0, 0));
  EXPECT_TRUE(Near(canvas.AtWorld(world, {1, 0}), 0, 0, 0));
}

TEST_F(RenderPixels, SortingOrderThenDistanceThenSceneOrderDecideWhatIsInFront) {
  struct Case {
    const char* what;
    int orderA;
    float zA;
    int orderB;
    float zB;
    bool aInFront;
  };
  const Case cases[] = {
      {"higher order", 1, 0, 0, 0, true},
      {"order beats distance", 2, 5, 1, -5, true},
      {"same order: nearer", 0, 0, 0, 1, true},
      {"same order: farther", 0, 2, 0, 1, false},
      {"a tie: later in the scene", 0, 0, 0, 0, false},
  };
  SpriteRenderer* a = Sprite("A", "white", {0, 0});
  SpriteRenderer* b = Sprite("B", "white", {0, 0});
  a->color = {1, 0, 0, 1};
  b->color = {0, 0, 1, 1};
  for (const Case& c : cases) {
    a->sortingOrder = c.orderA;
    b->sortingOrder = c.orderB;
    a->gameObject().localPosition.z = c.zA;
    b->gameObject().localPosition.z = c.zB;
    SDL_Color px = Draw({0, 0});
    EXPECT_TRUE(c.aInFront ? Near(px, 255, 0, 0) : Near(px, 0, 0, 255))
        << c.what << ": " << Rgb(px);
  }
}

TEST_F(RenderPixels, ZAddsUpAlongTheParentChain) {
  SpriteRenderer* a = Sprite("A", "white", {0, 0});
  GameObject* far = world.Create("Far");
  far->localPosition.z = 5;
  SpriteRenderer* b = Sprite("B", "white", {0, 0}, far);  // at z 5 through its parent
  a->gameObject().localPosition.z = 1;
  a->color = {1, 0, 0, 1};
  b->color = {0, 0, 1, 1};
  EXPECT_TRUE(Near(Draw({0, 0}), 255, 0, 0));
}

TEST_F(RenderPixels, ASizedBarGrowsToTheRightOfItsLeftPivot) {
  SpriteRenderer* bar = Sprite("Bar", "bar", {-1, 0});
  bar->drawMode = SpriteRenderer::DrawMode::Sized;
  for (float width : {0.0f, 0.5f, 1.5f}) {
    bar->size = {width, 0.2f};
    Canvas canvas(960, 540, assets);
    canvas.Draw(world);
    EXPECT_TRUE(Near(canvas.AtWorld(world, {-1.05f, 0}), 0, 0, 0)) << width;
    if (width > 0) {
      EXPECT_TRUE(Near(canvas.AtWorld(world, {-1 + width - 0.05f, 0}), 255, 255, 255)) << width;
      EXPECT_TRUE(Near(canvas.AtWorld(world, {-1 + width - 0.05f, 0.13f}), 0, 0, 0)) << width;
    }
    EXPECT_TRUE(Near(canvas.AtWorld(world, {-1 + width + 0.05f, 0}), 0, 0, 0)) << width;
  }
}

TEST_F(RenderPixels, ATiledLevelKeepsItsWidthAndGrowsUpFromItsBottom) {
  SpriteRenderer* level = Sprite("Level", "level", {0, -1});
  level->drawMode = SpriteRenderer::DrawMode::Tiled;
  for (float height : {0.0f, 10.0f, 65.0f, 140.0f}) {  // pixel units
    level->size = {50, height};
    Canvas canvas(960, 540, assets);
    canvas.Draw(world);
    float top = -1 + height / 100;
    EXPECT_TRUE(Near(canvas.AtWorld(world, {0, top + 0.04f}), 0, 0, 0)) << height;
    EXPECT_TRUE(Near(canvas.AtWorld(world, {0, -1.04f}), 0, 0, 0)) << height;
    if (height == 0) continue;
    EXPECT_TRUE(Near(canvas.AtWorld(world, {0, top - 0.02f}), 255, 255, 255)) << height;
    EXPECT_TRUE(Near(canvas.AtWorld(world, {0.22f, -0.98f}), 255, 255, 255)) << height;
    EXPECT_TRUE(Near(canvas.AtWorld(world, {0.28f, -0.98f}), 0, 0, 0)) << height;
  }
}

TEST_F(RenderPixels, TilesLineUpWithTheRegionsPivot) {
  // 2.5 tiles of a red-over-blue tile, centred: the middle tile's centre sits on the pivot, and
  // the region cuts half a tile at the top and at the bottom.
  SpriteRenderer* s = Sprite("Tiles", "stripes", {0, 0});
  s->drawMode = SpriteRenderer::DrawMode::Tiled;
  s->size = {100, 250};
  Canvas canvas(960, 540, assets);
  canvas.Draw(world);
  struct Probe {
    float y;
    int r, b;
  };
  for (Probe p : {Probe{0.25f, 255, 0}, Probe{-0.25f, 0, 255}, Probe{0.75f, 0, 255},
                  Probe{1.1f, 255, 0}, Probe{-1.1f, 0, 255}, Probe{1.3f, 0, 0}}) {
    SDL_Color px = canvas.AtWorld(world, {0, p.y});
    EXPECT_TRUE(Near(px, p.r, 0, p.b)) << "y " << p.y << ": " << Rgb(px);
  }
}

TEST_F(RenderPixels, ATextureOffsetScrollsThePictureAndWrapsAround) {
  // Left half red, right half blue; shifted a quarter to the left, with the wrapped quarter at
  // the right end.
  SpriteRenderer* s = Sprite("Strip", "halves", {0, 0});
  for (float offset : {0.25f, 1.25f, -0.75f}) {
    s->material->textureOffset = {offset, 0};
    Canvas canvas(960, 540, assets);
    canvas.Draw(world);
    EXPECT_TRUE(Near(canvas.AtWorld(world, {-0.4f, 0}), 255, 0, 0)) << offset;
    EXPECT_TRUE(Near(canvas.AtWorld(world, {-0.1f, 0}), 0, 0, 255)) << offset;
    EXPECT_TRUE(Near(canvas.AtWorld(world, {0.2f, 0}), 0, 0, 255)) << offset;
    EXPECT_TRUE(Near(canvas.AtWorld(world, {0.4f, 0}), 255, 0, 0)) << offset;
  }
}

TEST_F(RenderPixels, TurnsAndMirrorsFollowTheWorldMatrix) {
  // A 1 x 1 square, blue with its top-left quarter red, under a turned or scaled parent.
  struct Case {
    const char* what;
    float angle;
    Vec2 scale;
    Vec2 red;  // where the red quarter's centre lands; the opposite quarter is blue
  };
  const Case cases[] = {
      {"upright", 0, {1, 1}, {-0.25f, 0.25f}},
      {"mirrored left-right", 0, {-1, 1}, {0.25f, 0.25f}},
      {"mirrored upside down", 0, {1, -1}, {-0.25f, -0.25f}},
      {"half turn", 180, {1, 1}, {0.25f, -0.25f}},
      {"quarter turn anticlockwise", 90, {1, 1}, {-0.25f, -0.25f}},
      {"quarter turn of a mirror", 90, {1, -1}, {0.25f, -0.25f}},
      {"slight turn", 10, {1, 1}, {-0.29f, 0.2f}},
      {"stretched", 0, {2, 1}, {-0.5f, 0.25f}},
  };
  GameObject* parent = world.Create("Parent");
  Sprite("Corner", "corner", {0, 0}, parent);
  for (const Case& c : cases) {
    parent->localEuler.z = c.angle;
    parent->localScale = {c.scale.x, c.scale.y, 1};
    Canvas canvas(960, 540, assets);
    canvas.Draw(world);
    SDL_Color red = canvas.AtWorld(world, c.red), blue = canvas.AtWorld(world, c.red * -1);
    EXPECT_TRUE(Near(red, 255, 0, 0, 8)) << c.what << ": " << Rgb(red);
    EXPECT_TRUE(Near(blue, 0, 0, 255, 8)) << c.what << ": " << Rgb(blue);
  }
}

TEST_F(RenderPixels, TheCameraConvertsAsTheRendererDraws) {
  struct Case {
    int w, h;
    float zoom;
    Vec2 camera, point;
  };
  const Case cases[] = {
      {1280, 720, 1, {0, 0}, {2.5f, 1.5f}},     {2560, 1440, 1, {0, 0}, {-4.5f, -2.5f}},
      {1260, 540, 1, {0, 0}, {6, 0.5f}},    // 21:9 shows more at the sides
      {800, 600, 1, {0, 0}, {0.5f, 3.5f}},  // 4:3 shows more above and below
      {1280, 720, 2, {1, -0.5f}, {2.2f, 0.4f}}, {640, 360, 2.84f, {-0.8f, 0.02f}, {-0.2f, 0.5f}},
  };
  for (const Case& c : cases) {
    camera->localPosition = {c.camera.x, c.camera.y, -10};
    camera->Get<engine::Camera>()->zoom = c.zoom;
    GameObject* marker = world.Create("Marker");
    marker->localPosition = {c.point.x, c.point.y, 0};
    marker->localScale = {0.1f, 0.1f, 1};
    auto* s = marker->Add<SpriteRenderer>();
    s->collection = "t";
    s->sprite = "white";
    Canvas canvas(c.w, c.h, assets);
    canvas.Draw(world);
    Vec2 at = world.WorldToScreen(c.point);
    float ppu = camera->Get<engine::Camera>()->PixelsPerUnit(world.viewport);
    int half = static_cast<int>(0.05f * ppu);
    std::string where =
        std::to_string(c.w) + "x" + std::to_string(c.h) + " zoom " + std::to_string(c.zoom);
    ASSERT_GT(at.x, half + 3) << where;
    ASSERT_LT(at.x, c.w - half - 3) << where;
    ASSERT_GT(at.y, half + 3) << where;
    ASSERT_LT(at.y, c.h - half - 3) << where;
    int x = static_cast<int>(at.x), y = static_cast<int>(at.y);
    EXPECT_TRUE(Near(canvas.At(x, y), 255, 255, 255)) << where;
    EXPECT_TRUE(Near(canvas.At(x + half + 3, y), 0, 0, 0)) << where;
    EXPECT_TRUE(Near(canvas.At(x, y - half - 3), 0, 0, 0)) << where;
    Vec2 back = world.ScreenToWorld(at);
    EXPECT_NEAR(back.x, c.point.x, 1e-3) << where;
    EXPECT_NEAR(back.y, c.point.y, 1e-3) << where;
    world.Destroy(marker);
    world.Frame();
  }
}

TEST_F(RenderPixels, TheDesignAreaFitsEveryWindowShape) {
  SpriteRenderer* area = Sprite("Area", "white", {0, 0});
  area->drawMode = SpriteRenderer::DrawMode::Sized;
  area->size = {engine::kDesignWidth, engine::kDesignHeight};
  for (auto [w, h] : {std::pair{1280, 720}, {1260, 540}, {800, 600}, {720, 1280}}) {
    Canvas canvas(w, h, assets);
    canvas.Draw(world);
    for (Vec2 corner : {Vec2{-4.75f, -2.65f}, Vec2{4.75f, 2.65f}, Vec2{-4.75f, 2.65f}})
      EXPECT_TRUE(Near(canvas.AtWorld(world, corner), 255, 255, 255)) << w << "x" << h;
  }
}

TEST_F(RenderPixels, PastTheBoundsArtStopsAtTheBarsAndPortraitWindowsAskToTurn) {
  // White art far wider and taller than any window shows, red bars.
  SpriteRenderer* art = Sprite("Art", "white", {0, 0});
  art->drawMode = SpriteRenderer::DrawMode::Sized;
  art->size = {40, 40};
  camera->Get<engine::Camera>()->bars = engine::Color{1, 0, 0, 1};
  struct Case {
    int w, h;
    SDL_Point bar, picture;
  };
  const Case cases[] = {
      {1920, 540, {300, 270}, {320, 270}},  // pillarbox: the picture is x 312..1608
      {1920, 540, {1615, 10}, {1600, 10}},
      {800, 800, {400, 95}, {400, 105}},  // letterbox: y 100..700
      {720, 1280, {20, 365}, {20, 375}},  // portrait: y 370..910
      {1280, 720, {-1, -1}, {0, 0}},      // within the bounds: no bars at all
      {1024, 768, {-1, -1}, {1023, 767}},
  };
  for (const Case& c : cases) {
    Canvas canvas(c.w, c.h, assets);
    canvas.Draw(world);
    std::string where = std::to_string(c.w) + "x" + std::to_string(c.h);
    if (c.bar.x >= 0) {
      EXPECT_TRUE(Near(canvas.At(c.bar.x, c.bar.y), 255, 0, 0))
          << where << ": " << Rgb(canvas.At(c.bar.x, c.bar.y));
    }
    EXPECT_TRUE(Near(canvas.At(c.picture.x, c.picture.y), 255, 255, 255))
        << where << ": " << Rgb(canvas.At(c.picture.x, c.picture.y));
  }
  // On a portrait window the bar below the picture carries the hint: letters in its middle,
  // plain bar at its sides.
  Canvas tall(720, 1280, assets);
  tall.Draw(world);
  int letters = 0;
  for (int y = 1040; y < 1150; ++y)
    for (int x = 200; x < 520; ++x) letters += !Near(tall.At(x, y), 255, 0, 0, 40);
  EXPECT_GT(letters, 200);
  EXPECT_TRUE(Near(tall.At(10, 1100), 255, 0, 0));
  EXPECT_TRUE(Near(tall.At(360, 200), 255, 0, 0));  // none above
}

TEST_F(RenderPixels, AClipRectangleHidesTheSubtreeOutsideIt) {
  GameObject* window = world.Create("Window");
  window->Add<engine::ClipRect>()->size = {2, 1};
  GameObject* inner = world.Create("Inner", window);
  inner->Add<engine::ClipRect>()->size = {1, 3};  // nested: only the overlap shows
  SpriteRenderer* content = Sprite("Content", "white", {0, 0}, inner);
  content->drawMode = SpriteRenderer::DrawMode::Sized;
  content->size = {4, 4};
  SpriteRenderer* outside = Sprite("Outside", "white", {0, 1});  // not under the clip
  outside->drawMode = SpriteRenderer::DrawMode::Sized;
  outside->size = {0.4f, 0.4f};
  Canvas canvas(960, 540, assets);
  canvas.Draw(world);
  EXPECT_TRUE(Near(canvas.AtWorld(world, {0.4f, 0.4f}), 255, 255, 255));
  EXPECT_TRUE(Near(canvas.AtWorld(world, {0.6f, 0}), 0, 0, 0));
  EXPECT_TRUE(Near(canvas.AtWorld(world, {0, 0.6f}), 0, 0, 0));
  EXPECT_TRUE(Near(canvas.AtWorld(world, {0, 1}), 255, 255, 255));
}

TEST_F(RenderPixels, TextIsDrawnInItsColourOnItsSideOfTheOrigin) {
  GameObject* o = world.Create("Label");
  auto* t = o->Add<engine::TextLabel>();
  t->text = "MMMM";
  t->size = 40;
  t->color = {1, 0, 0, 1};
  struct Ink {
    int count = 0, minX = 1 << 30, maxX = -1;
  };
  auto ink = [&](int w, int h) {
    Canvas canvas(w, h, assets);
    canvas.Draw(world);
    Ink out;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        SDL_Color c = canvas.At(x, y);
        if (c.r < 128) continue;
        EXPECT_LT(c.g + c.b, 30) << "letters are red";
        ++out.count;
        out.minX = std::min(out.minX, x);
        out.maxX = std::max(out.maxX, x);
      }
    return out;
  };
  t->align = engine::TextLabel::Align::Left;
  Ink left = ink(480, 270);
  EXPECT_GT(left.count, 100);
  EXPECT_GE(left.minX, 240);
  t->align = engine::TextLabel::Align::Right;
  Ink right = ink(480, 270);
  EXPECT_LE(right.maxX, 240);
  // Rendered at the target size: twice the pixels in each direction, about four times the ink.
  t->align = engine::TextLabel::Align::Center;
  Ink small = ink(480, 270), big = ink(960, 540);
  EXPECT_NEAR(static_cast<double>(big.count) / small.count, 4.0, 0.6);
  t->material->color.a = 0;
  EXPECT_EQ(ink(480, 270).count, 0);
}

TEST_F(RenderPixels, TextsRenderedAheadDrawAsTheFrameWouldAndNeverGoStale) {
  GameObject* o = world.Create("Label");
  auto* t = o->Add<engine::TextLabel>();
  t->text = "MMMM";
  t->size = 40;
  t->outline = 4;
  t->color = {1, 0, 0, 1};
  auto pixels = [&](Canvas& canvas) { return canvas.Pixels(world); };
  Canvas plain(480, 270, assets);
  const std::vector<Uint32> expected = pixels(plain);
  // Rendered ahead for this very frame (on a thread), then adopted: the same pixels.
  {
    Canvas canvas(480, 270, assets);
    engine::TextAhead ahead(engine::FrameRenderer::TextsOf(world, {480, 270}));
    canvas.renderer().text().Adopt(ahead);
    EXPECT_EQ(pixels(canvas), expected);
  }
  // The label changed after its letters were rendered ahead, or the frame is drawn at another
  // size: the frame renders the letters itself.
  for (auto [text, w, h] : {std::tuple{"I", 480, 270}, std::tuple{"MMMM", 960, 540}}) {
    t->text = "MMMM";
    engine::TextAhead ahead(engine::FrameRenderer::TextsOf(world, {w, h}));
    t->text = text;
    Canvas canvas(480, 270, assets), fresh(480, 270, assets);
    canvas.renderer().text().Adopt(ahead);
    EXPECT_EQ(pixels(canvas), pixels(fresh)) << text << " at " << w << "x" << h;
  }
}

TEST_F(RenderPixels, SpritesMadeAheadDrawAsTheFrameWouldAtTheirDensityOnly) {
  Sprite("Stripes", "stripes", {-1, 0});
  Sprite("Dot", "dot", {1.5f, 0.5f})->color = {0, 1, 0, 0.5f};
  Sprite("Away", "corner", {40, 0});  // off the picture: not made ahead, still drawn right
  auto pixels = [&](Canvas& canvas) { return canvas.Pixels(world); };
  Canvas plain(480, 270, assets);
  const std::vector<Uint32> expected = pixels(plain);
  auto& catalog = engine::SpriteCatalog::For(assets);
  const auto cache = std::filesystem::temp_directory_path() / "sprites-made-ahead";
  // Made for this frame (on a thread, into a disk cache the library then shares): the same
  // pixels; made for another density: not taken, and still the same pixels.
  for (auto [w, h] : {std::pair{480, 270}, std::pair{960, 540}}) {
    auto sprites = engine::FrameRenderer::SpritesOnPicture(world, {w, h}, catalog);
    ASSERT_EQ(sprites.size(), 2u);
    engine::SpriteAhead ahead(std::move(sprites), engine::FrameRenderer::RasterScaleFor({w, h}),
                              engine::kMaxRasterSide, cache, {});
    Canvas canvas(480, 270, assets);
    canvas.renderer().sprites().Adopt(ahead);
    EXPECT_EQ(pixels(canvas), expected) << "made ahead at " << w << "x" << h;
  }
}

TEST_F(RenderPixels, ParticlesAreDrawnWhereTheyAre) {
  GameObject* o = world.Create("Sparks");
  o->localPosition = {1, 0.5f, 0};
  auto* e = o->Add<engine::ParticleEmitter>();
  e->settings.burst = 3;
  e->settings.speed = {0, 0};
  e->settings.size = {0.3f, 0.3f};
  e->settings.colorStart = e->settings.colorEnd = {0, 1, 0, 1};
  e->Play();
  world.Frame();  // no particle system installed: advance by hand
  e->Advance(engine::World::kFrameTime, world.random);
  ASSERT_EQ(e->particles().size(), 3u);
  Canvas canvas(960, 540, assets);
  canvas.Draw(world);
  EXPECT_TRUE(Near(canvas.AtWorld(world, {1, 0.5f}), 0, 255, 0));
  EXPECT_TRUE(Near(canvas.AtWorld(world, {1.2f, 0.5f}), 0, 0, 0));
}

TEST_F(RenderPixels, AScreenshotIsAPngOfTheRequestedSize) {
  SpriteRenderer* s = Sprite("Box", "white", {0, 0});
  s->color = {0, 0, 1, 1};
  auto presenter = engine::CreateOffscreenPresenter({320, 180, assets, false, std::nullopt, {}});
  ASSERT_TRUE(presenter);
  world.viewport = {320, 180};
  std::string file = (std::filesystem::temp_directory_path() /
                      ("foodtruck-shot-test-" + std::to_string(::getpid()) + ".png"))
                         .string();
  std::filesystem::remove(file);
  ASSERT_EQ(presenter->Screenshot(world, file), "");
  SDL_Surface* png = IMG_Load(file.c_str());
  ASSERT_NE(png, nullptr) << IMG_GetError();
  EXPECT_EQ(png->w, 320);
  EXPECT_EQ(png->h, 180);
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(png, SDL_PIXELFORMAT_RGBA32, 0);
  Uint8* centre = static_cast<Uint8*>(rgba->pixels) + 90 * rgba->pitch + 160 * 4;
  EXPECT_TRUE(Near({centre[0], centre[1], centre[2], 255}, 0, 0, 255));
  SDL_FreeSurface(rgba);
  SDL_FreeSurface(png);
  EXPECT_NE(presenter->Screenshot(world, "/nonexistent-dir/x.png"), "");
}

TEST_F(RenderPixels, TheDebugOverlayOutlinesCollidersAndOnlyThisFramesMarks) {
  world.AddService(std::make_unique<engine::DebugMarks>());
  GameObject* item = world.Create("Item");
  item->localPosition = {-2, 0, 0};
  item->Add<engine::BoxCollider>()->size = {1, 1};
  // Any pixel of the colour within a few pixels of a world point.
  auto seen = [&](Canvas& canvas, Vec2 at, int r, int g, int b) {
    Vec2 s = world.WorldToScreen(at);
    for (int dy = -3; dy <= 3; ++dy)
      for (int dx = -3; dx <= 3; ++dx)
        if (Near(canvas.At(static_cast<int>(s.x) + dx, static_cast<int>(s.y) + dy), r, g, b, 40))
          return true;
    return false;
  };
  world.Frame();
  engine::DebugMarks::PublishRect(world, {1, -0.5f}, {2, 0.5f}, "drop");
  Canvas canvas(960, 540, assets);
  canvas.Draw(world);
  engine::DrawDebugOverlay(world, canvas.renderer());
  SDL_RenderFlush(canvas.renderer().painter().renderer());
  EXPECT_TRUE(seen(canvas, {-2.5f, 0.2f}, 51, 255, 77));  // the collider's left edge
  EXPECT_FALSE(seen(canvas, {-2, 0.2f}, 51, 255, 77));
  EXPECT_TRUE(seen(canvas, {1, 0}, 255, 153, 26));  // the mark's left edge
  world.Frame();                                    // not published again
  canvas.Draw(world);
  engine::DrawDebugOverlay(world, canvas.renderer());
  SDL_RenderFlush(canvas.renderer().painter().renderer());
  EXPECT_FALSE(seen(canvas, {1, 0}, 255, 153, 26));
}

TEST_F(RenderPixels, SpritesAreRasterisedAtTheScreensDensityAndAgainWhenItChanges) {
  Canvas canvas(1280, 720, assets);
  engine::SpriteLibrary& library = canvas.renderer().sprites();
  auto at720 = library.Find("t", "halves");
  ASSERT_TRUE(at720);
  // 100 SVG px at 1.33 screen px each, give or take the rasteriser's rounding.
  EXPECT_NEAR(at720->src.w, 133, 1);
  EXPECT_NEAR(at720->src.h, 67, 1);
  canvas.renderer().SetRasterScale(engine::FrameRenderer::RasterScaleFor({2560, 1440}));
  auto at1440 = library.Find("t", "halves");
  EXPECT_NEAR(at1440->src.w, 267, 1);
  EXPECT_NEAR(at1440->src.h, 133, 1);
  EXPECT_FALSE(library.Find("t", "nope"));
  EXPECT_FALSE(library.Find("nope", "white"));
}

TEST_F(RenderPixels, WhatShowsPastACoverIsStillDrawn) {
  // A red sheet over the whole view, and a blue sheet in front that may or may not hide it.
  SpriteRenderer* under = Sprite("Under", "white", {0, 0});
  under->color = {1, 0, 0, 1};
  under->gameObject().localScale = {20, 20, 1};
  SpriteRenderer* cover = Sprite("Cover", "white", {0, 0});
  cover->color = {0, 0, 1, 1};
  cover->sortingOrder = 1;
  struct Case {
    const char* what;
    engine::Vec3 pos, scale;
    float angle, alpha;
    engine::Vec2 probe;  // world point
    bool redShows;
  } cases[] = {
      {"covers all", {0, 0, 0}, {20, 20, 1}, 0, 1, {4.7f, 2.6f}, false},
      {"translucent", {0, 0, 0}, {20, 20, 1}, 0, 0.5f, {0, 0}, true},
      {"short of the left edge", {0.5f, 0, 0}, {9.6f, 20, 1}, 0, 1, {-4.7f, 0}, true},
      {"turned, corners open", {0, 0, 0}, {9.7f, 9.7f, 1}, 45, 1, {4.7f, 2.6f}, true},
      {"turned, still over all", {0, 0, 0}, {20, 20, 1}, 45, 1, {4.7f, 2.6f}, false},
  };
  Canvas canvas(960, 540, assets);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    cover->gameObject().localPosition = c.pos;
    cover->gameObject().localScale = c.scale;
    cover->gameObject().localEuler = {0, 0, c.angle};
    cover->color.a = c.alpha;
    canvas.Draw(world);
    SDL_Color px = canvas.AtWorld(world, c.probe);
    EXPECT_EQ(px.r > 60, c.redShows) << Rgb(px);
    if (!c.redShows) {
      EXPECT_GT(px.b, 200) << Rgb(px);
    }
  }
}

TEST_F(RenderPixels, WhatAnOpaquePictureHidesIsLeftOutAndEveryPixelStaysAsIfAllWereDrawn) {
  // Behind a wall with a window: a patterned background over the whole picture, a sprite wholly
  // behind the wall's left side and one whose red quarter is across the window's corner.
  SpriteRenderer* back = Sprite("Back", "wide", {0, 0});
  SpriteRenderer* hidden = Sprite("Hidden", "corner", {-0.65f, 0});
  hidden->gameObject().localScale = {0.3f, 0.3f, 1};
  hidden->sortingOrder = 1;
  SpriteRenderer* across = Sprite("Across", "corner", {0.65f, 0});
  across->sortingOrder = 1;
  SpriteRenderer* wall = Sprite("Wall", "wall", {0, 0});
  wall->sortingOrder = 2;
  const std::vector<GameObject*> behind{&back->gameObject(), &hidden->gameObject(),
                                        &across->gameObject()};
  struct Case {
    const char* what;
    engine::Vec3 pos;
    float scale, alpha;
  } cases[] = {
      {"texel for pixel", {0, 0, 0}, 1, 1},
      {"off the pixel grid", {0.005f, 0.013f, 0}, 1, 1},
      {"scaled up, filtered", {0.1f, 0, 0}, 1.5f, 1},
      {"stretched off the pixel grid", {0.1037f, 0.0213f, 0}, 1.2345f, 1},
      {"shrunk off the pixel grid", {0.0077f, 0.01f, 0}, 0.6198f, 1},
      {"over all the picture", {0, 0, 0}, 8, 1},
      {"faded", {0, 0, 0}, 1, 0.9f},
  };
  Canvas canvas(960, 540, assets);
  auto& background = camera->Get<engine::Camera>()->background;
  // Where a frame leaves out what it should have drawn, the last frame's pixels would show: each
  // frame starts on magenta, which no picture here has.
  auto pixels = [&] {
    canvas.renderer().painter().Clear({1, 0, 1, 1});
    return canvas.Pixels(world);
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    wall->gameObject().localPosition = c.pos;
    wall->gameObject().localScale = {c.scale, c.scale, 1};
    wall->color.a = c.alpha;
    // The wall alone over black and over white gives its colour and alpha at every pixel; laid
    // over what is behind it without the wall, that is the picture all of it drawn makes.
    for (GameObject* o : behind) o->SetActive(false);
    background = {0, 0, 0, 1};
    const std::vector<Uint32> overBlack = pixels();
    background = {1, 1, 1, 1};
    const std::vector<Uint32> overWhite = pixels();
    for (GameObject* o : behind) o->SetActive(true);
    wall->gameObject().SetActive(false);
    const std::vector<Uint32> under = pixels();
    wall->gameObject().SetActive(true);
    const std::vector<Uint32> all = pixels();
    int wrong = 0;
    for (size_t i = 0; i < all.size(); ++i)
      for (int shift : {0, 8, 16}) {
        const int b = overBlack[i] >> shift & 255, w = overWhite[i] >> shift & 255;
        const int u = under[i] >> shift & 255, got = all[i] >> shift & 255;
        if (std::abs(got - (b + u * (w - b) / 255)) > 2 && wrong++ < 5)
          ADD_FAILURE() << "pixel " << i % 960 << ", " << i / 960 << ": " << got << " instead of "
                        << b + u * (w - b) / 255;
      }
    EXPECT_EQ(wrong, 0);
  }
  background = {0, 0, 0, 1};
}

TEST_F(RenderPixels, TheLibraryKeepsOneColourSmallAndEarlierScenesSpritesWithinItsBudget) {
  Canvas canvas(960, 540, assets);
  engine::SpriteLibrary& sprites = canvas.renderer().sprites();
  struct Case {
    const char* sprite;
    bool small, opaque;
  } cases[] = {{"white", true, true}, {"stripes", false, true}, {"halves", false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sprite);
    auto image = sprites.Find("t", c.sprite);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->src.w <= 32, c.small) << image->src.w;
    EXPECT_EQ(image->opaque, c.opaque);
  }
  // A scene keeps what its frames ask for, however much; what earlier scenes showed stays within
  // the budget, the least recently shown going first, from the frame after the scene's first
  // (which the player waits for). Returns what that first frame held.
  auto scene = [&](size_t budget, std::vector<const char*> shown) {
    sprites.SetBudget(budget);
    sprites.BeginFrame(true);
    for (const char* s : shown) sprites.Want("t", s);
    sprites.Settle();
    const size_t first = sprites.textureBytes();
    sprites.BeginFrame(false);
    for (const char* s : shown) sprites.Want("t", s);
    return first;
  };
  scene(1, {"halves"});  // 100 x 50: 20000 bytes
  EXPECT_EQ(scene(1, {"corner"}), 60000u) << "the first frame lets none go";  // 100 x 100
  EXPECT_EQ(sprites.textureBytes(), 40000u) << "the earlier ones all go, never the scene's own";
  scene(1 << 20, {"halves"});
  scene(40000, {});
  EXPECT_EQ(sprites.textureBytes(), 20000u) << "the halves, shown last, stay";
  scene(1, {});
  EXPECT_EQ(sprites.textureBytes(), 0u);
  // Still drawable afterwards, rasterised on the spot.
  EXPECT_TRUE(sprites.Find("t", "corner"));
}

TEST_F(RenderPixels, ASpriteIsMadeWhenItsObjectIsAboutToShowAndGoesOnceItIsGone) {
  // 960 x 540 shows x -4.8..4.8, y -2.7..2.7 at one texel per SVG pixel.
  Sprite("Shown", "halves", {0, 0});                                      // 20000 bytes
  GameObject& hidden = Sprite("Hidden", "corner", {0, 0})->gameObject();  // 40000
  hidden.SetActive(false);
  GameObject& near = Sprite("Near", "stripes", {5.6f, 0})->gameObject();  // 40000, 0.3 off
  Sprite("Far", "dot", {0, 9});                                           // 40000, far above
  Canvas canvas(960, 540, assets);
  engine::SpriteLibrary& sprites = canvas.renderer().sprites();
  auto frames = [&](int n) {
    for (int i = 0; i < n; ++i) canvas.Draw(world);
    sprites.Settle();
    return sprites.textureBytes();
  };
  EXPECT_EQ(frames(1), 60000u) << "what shows, and what is about to";
  hidden.SetActive(true);
  EXPECT_EQ(frames(1), 100000u) << "a hidden object's sprite once it shows";
  SDL_Color px = canvas.AtWorld(world, {-0.4f, 0.4f});
  EXPECT_TRUE(Near(px, 255, 0, 0)) << "drawn in the frame it showed in: " << Rgb(px);
  hidden.SetActive(false);
  near.localPosition.x = 20;
  EXPECT_EQ(frames(2), 100000u) << "kept for a moment";
  EXPECT_EQ(frames(40), 20000u) << "then gone";
  hidden.SetActive(true);
  EXPECT_EQ(frames(1), 60000u) << "and made again when it shows again";
}

TEST_F(RenderPixels, ASpriteBiggerThanThePictureKeepsOnlyWhatThePictureShows) {
  GameObject& wide = Sprite("Wide", "wide", {0, 0})->gameObject();
  // Half a texel an SVG pixel: the sprite is 700 x 400 texels, the picture 480 x 270 pixels.
  Canvas canvas(480, 270, assets);
  engine::SpriteLibrary& sprites = canvas.renderer().sprites();
  constexpr size_t kWhole = 700 * 400 * 4;
  auto draw = [&] { return canvas.Pixels(world); };
  const std::vector<Uint32> cut = draw();
  EXPECT_LT(sprites.textureBytes(), kWhole / 2) << "about the picture's share of it";
  // A unit to the right (50 pixels): a frame shows more of it across, so it is made whole across.
  wide.localPosition.x = 1;
  const std::vector<Uint32> moved = draw();
  EXPECT_GT(sprites.textureBytes(), kWhole / 2);
  EXPECT_LT(sprites.textureBytes(), kWhole);
  int shifted = 0;
  for (int y = 0; y < 270; ++y)
    for (int x = 50; x < 480; ++x) shifted += moved[y * 480 + x] != cut[y * 480 + x - 50];
  EXPECT_EQ(shifted, 0) << "the same picture, 50 pixels to the right";
  // Back: drawn from the wider texture, the picture is the one the cut texture drew.
  wide.localPosition.x = 0;
  EXPECT_TRUE(draw() == cut);
}

TEST_F(RenderPixels, PixelsFromTheDiskCacheAreUploadedBandByBandAsTheyWereMade) {
  Sprite("Wide", "wide", {0, 0});
  // 700 x 400 texels, cut below to a part that starts off a band's edge on both axes.
  const std::vector<Uint32> plain = Canvas(480, 270, assets).Pixels(world);
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("foodtruck-bands-" + std::to_string(getpid()));
  std::filesystem::remove_all(dir);
  {
    Canvas first(480, 270, assets);  // rasterises it into the cache
    first.renderer().sprites().UseCache(dir);
    first.Draw(world);
  }
  Canvas canvas(480, 270, assets);
  engine::SpriteLibrary& sprites = canvas.renderer().sprites();
  sprites.UseCache(dir);
  // Made by a worker (this thread never runs the job), so it comes packed and is uploaded a band
  // at a time, cut to a part that holds what the frame shows.
  const engine::SpriteCrop crop{0.125f, 0.125f, 0.875f, 0.875f};
  std::optional<engine::SpriteLibrary::Image> image;
  for (int i = 0; i < 1000 && !image; ++i) {
    image = sprites.FindIfMade("t", "wide", crop);
    if (!image) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  ASSERT_TRUE(image);
  EXPECT_EQ(image->origin.x, 87);
  EXPECT_EQ(image->origin.y, 50);
  EXPECT_EQ(sprites.textureBytes(), size_t{526} * 300 * 4);
  EXPECT_TRUE(canvas.Pixels(world) == plain) << "the same picture as drawn from its own pixels";
  EXPECT_EQ(sprites.textureBytes(), size_t{526} * 300 * 4) << "not made again";
  std::filesystem::remove_all(dir);
}

TEST_F(RenderPixels, AnAnimationPlayedOnceHoldsOnlyTheFramesItShowsNext) {
  SpriteRenderer* s = Sprite("Hat", "halves", {0, 0});
  auto* a = s->gameObject().Add<engine::SpriteAnimator>();
  a->collection = "t";
  const std::vector<std::string> frames = {"halves", "corner", "stripes", "dot"};
  a->clips = {{"pop", frames, 10, false}, {"spin", frames, 10, true}};
  Canvas canvas(960, 540, assets);
  engine::SpriteLibrary& sprites = canvas.renderer().sprites();
  auto held = [&] {
    canvas.Draw(world);
    sprites.Settle();
    std::string out;
    for (const std::string& f : frames) out += sprites.Holds("t", f) ? "+" : "-";
    return out;
  };
  a->Play("pop");
  EXPECT_EQ(held(), "+++-") << "the frame shown and the next two";
  a->Advance(0.1f);
  held();
  EXPECT_EQ(held(), "-+++") << "a frame shown goes at once";
  a->Advance(0.2f);
  held();
  EXPECT_EQ(held(), "---+");
  // A looping clip shows every frame again: all are kept.
  a->Play("spin");
  EXPECT_EQ(held(), "++++");
  a->Advance(0.25f);
  held();
  EXPECT_EQ(held(), "++++");
}

TEST_F(RenderPixels, AFrameIsDrawnOnlyWhenWhatItShowsChanged) {
  SpriteRenderer* box = Sprite("Box", "white", {0, 0});
  SpriteRenderer* other = Sprite("Other", "halves", {1, 0});
  GameObject* label = world.Create("Label");
  auto* text = label->Add<engine::TextLabel>();
  text->text = "12";
  GameObject& b = box->gameObject();
  struct Case {
    const char* what;
    std::function<void()> change;
  } cases[] = {
      {"moved", [&] { b.localPosition.x += 0.01f; }},
      {"turned", [&] { b.localEuler.z += 1; }},
      {"scaled", [&] { b.localScale.x = 1.5f; }},
      {"recoloured", [&] { box->color.g = 0.5f; }},
      {"faded", [&] { box->material->color.a = 0.9f; }},
      {"hidden", [&] { b.SetActive(false); }},
      {"shown", [&] { b.SetActive(true); }},
      {"another sprite", [&] { box->sprite = "corner"; }},
      {"scrolled", [&] { box->material->textureOffset.x = 0.25f; }},
      {"brought to the front", [&] { other->sortingOrder = -1; }},
      {"new text", [&] { text->text = "13"; }},
      {"camera moved", [&] { camera->localPosition.x = 0.5f; }},
      {"background",
       [&] {
         camera->Get<engine::Camera>()->background = {0, 0, 1, 1};
       }},
  };
  Canvas canvas(480, 270, assets);
  ASSERT_TRUE(canvas.DrawIfChanged(world));  // the first frame
  EXPECT_FALSE(canvas.DrawIfChanged(world));
  world.Frame();  // time passing alone changes nothing
  EXPECT_FALSE(canvas.DrawIfChanged(world));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.change();
    EXPECT_TRUE(canvas.DrawIfChanged(world));
    EXPECT_FALSE(canvas.DrawIfChanged(world));
  }
  // What was drawn last is what is shown: the last change is on screen.
  EXPECT_TRUE(Near(canvas.At(0, 0), 0, 0, 255));
  canvas.renderer().Invalidate();
  EXPECT_TRUE(canvas.DrawIfChanged(world));
  canvas.Draw(world);  // a screenshot's draw counts as drawn
  EXPECT_FALSE(canvas.DrawIfChanged(world));
}

TEST_F(RenderPixels, LiveParticlesAndANewWindowSizeRedraw) {
  GameObject* o = world.Create("Sparks");
  auto* e = o->Add<engine::ParticleEmitter>();
  e->settings.burst = 2;
  e->settings.lifetime = {1, 1};
  Canvas canvas(480, 270, assets);
  ASSERT_TRUE(canvas.DrawIfChanged(world));
  e->Play();
  e->Advance(engine::World::kFrameTime, world.random);
  EXPECT_TRUE(canvas.DrawIfChanged(world));
  e->Advance(engine::World::kFrameTime, world.random);
  EXPECT_TRUE(canvas.DrawIfChanged(world)) << "the particles moved";
  Canvas wider(640, 270, assets);
  ASSERT_TRUE(wider.DrawIfChanged(world));
  EXPECT_FALSE(wider.DrawIfChanged(world));
}

TEST_F(RenderPixels, OnlySpritesOpaqueToTheirEdgesReplaceWhatIsBehind) {
  // Over a red sheet: the corners of a disc must stay red, a faded square must mix with it.
  SpriteRenderer* under = Sprite("Under", "white", {0, 0});
  under->color = {1, 0, 0, 1};
  under->gameObject().localScale = {20, 20, 1};
  SpriteRenderer* front = Sprite("Front", "dot", {0, 0});
  front->sortingOrder = 1;
  Canvas canvas(960, 540, assets);
  canvas.Draw(world);
  EXPECT_TRUE(Near(canvas.AtWorld(world, {0, 0}), 255, 255, 255));
  EXPECT_TRUE(Near(canvas.AtWorld(world, {-0.48f, 0.48f}), 255, 0, 0))
      << Rgb(canvas.AtWorld(world, {-0.48f, 0.48f}));
  EXPECT_FALSE(canvas.renderer().sprites().Find("t", "dot")->solid);
  front->sprite = "white";
  front->color.a = 0.5f;
  canvas.Draw(world);
  EXPECT_TRUE(canvas.renderer().sprites().Find("t", "white")->solid);
  EXPECT_TRUE(Near(canvas.AtWorld(world, {0, 0}), 255, 128, 128, 4))
      << Rgb(canvas.AtWorld(world, {0, 0}));
  front->color.a = 1;
  canvas.Draw(world);
  EXPECT_TRUE(Near(canvas.AtWorld(world, {0.48f, -0.48f}), 255, 255, 255));
}

TEST_F(RenderPixels, AWindowDrawsALateSpriteOnceMadeAndAScreenshotWaitsForIt) {
  SpriteRenderer* dot = Sprite("Backdrop", "dot", {0, 0});
  dot->late = true;
  {
    // A window's frames: the first may show the background instead; once the pixels are made,
    // the still-screen check must notice them and draw them.
    Canvas canvas(480, 270, assets);
    canvas.renderer().DrawLateSprites(true);
    ASSERT_TRUE(canvas.DrawIfChanged(world));
    bool firstHadIt = Near(canvas.AtWorld(world, {0, 0}), 255, 255, 255);
    if (!firstHadIt) {
      EXPECT_TRUE(Near(canvas.AtWorld(world, {0, 0}), 0, 0, 0));
    }
    canvas.renderer().sprites().Settle();
    bool drawn = canvas.DrawIfChanged(world);
    EXPECT_TRUE(firstHadIt || drawn);
    EXPECT_TRUE(Near(canvas.AtWorld(world, {0, 0}), 255, 255, 255));
  }
  {
    Canvas canvas(480, 270, assets);
    canvas.renderer().DrawLateSprites(true);
    canvas.Draw(world);  // a screenshot
    EXPECT_TRUE(Near(canvas.AtWorld(world, {0, 0}), 255, 255, 255));
  }
  // Offscreen (no late drawing): every frame waits for it.
  Canvas canvas(480, 270, assets);
  ASSERT_TRUE(canvas.DrawIfChanged(world));
  EXPECT_TRUE(Near(canvas.AtWorld(world, {0, 0}), 255, 255, 255));
}

TEST_F(RenderPixels, AWindowDrawsASpriteShownFarSmallerThanItsPixelsFromSmallerOnesUntilMade) {
  struct Case {
    float scale;
    bool screenshot;
    bool mayBeSmall;  // drawn from smaller pixels while the sprite's own are not made
  };
  const Case cases[] = {
      {0.2f, false, true},   // a fifth of its size: a window's frame need not wait
      {0.5f, false, false},  // half: too big for smaller pixels
      {0.2f, true, false},   // a screenshot waits for the sprite's own pixels
  };
  SpriteRenderer* s = Sprite("Word", "halves", {0, 0});
  for (const Case& c : cases) {
    s->gameObject().localScale = {c.scale, c.scale, 1};
    Canvas canvas(960, 540, assets);
    canvas.renderer().DrawLateSprites(true);
    engine::SpriteLibrary& sprites = canvas.renderer().sprites();
    const int full = static_cast<int>(std::lround(100 * sprites.scale()));
    if (c.screenshot)
      canvas.Draw(world);
    else
      ASSERT_TRUE(canvas.DrawIfChanged(world));
    // Whichever pixels it came from, the picture is the sprite's: red left, blue right.
    float quarter = 0.25f * c.scale;
    EXPECT_TRUE(Near(canvas.AtWorld(world, {-quarter, 0}), 255, 0, 0, 40))
        << Rgb(canvas.AtWorld(world, {-quarter, 0})) << " at scale " << c.scale;
    EXPECT_TRUE(Near(canvas.AtWorld(world, {quarter, 0}), 0, 0, 255, 40))
        << Rgb(canvas.AtWorld(world, {quarter, 0})) << " at scale " << c.scale;
    const float drawn = c.scale * sprites.scale();
    auto image = sprites.FindForScale("t", "halves", drawn);
    ASSERT_TRUE(image);
    if (!c.mayBeSmall) {
      EXPECT_EQ(image->src.w, full) << "at scale " << c.scale;
      EXPECT_TRUE(sprites.FindIfMade("t", "halves")) << "the frame waited for its pixels";
      continue;
    }
    if (image->src.w != full) {
      // A power-of-two fraction of them, no smaller than it is drawn.
      EXPECT_GE(image->src.w, std::floor(100 * drawn)) << image->src.w;
      EXPECT_LT(image->src.w, 2 * 100 * drawn) << image->src.w;
    }
    bool wasSmall = image->src.w != full;
    sprites.Settle();
    EXPECT_EQ(sprites.FindForScale("t", "halves", drawn)->src.w, full);
    // The still-screen check notices the sprite's own pixels and draws them (the frame may have
    // drawn smaller ones even if they were made just after it), then rests.
    bool redrawn = canvas.DrawIfChanged(world);
    EXPECT_TRUE(redrawn || !wasSmall);
    EXPECT_FALSE(canvas.DrawIfChanged(world));
  }
}

TEST_F(RenderPixels, AWindowDrawsALateUiRootWholeAndAtMostOneFrameLate) {
  // A late dialog: a board and its label; nothing of it may show before all of its sprites can.
  GameObject* dialog = world.Create("Dialog");
  dialog->Add<engine::UiElement>()->late = true;
  Sprite("Board", "white", {-0.5f, 0}, dialog)->sortingOrder = 1;
  Sprite("Mark", "dot", {0.5f, 0}, dialog)->sortingOrder = 1;
  {
    Canvas canvas(480, 270, assets);
    canvas.renderer().DrawLateSprites(true);
    ASSERT_TRUE(canvas.DrawIfChanged(world));
    bool board = Near(canvas.AtWorld(world, {-0.5f, 0}), 255, 255, 255);
    bool mark = Near(canvas.AtWorld(world, {0.5f, 0}), 255, 255, 255);
    EXPECT_EQ(board, mark) << "drawn whole or not at all";
    if (!board) {
      EXPECT_TRUE(Near(canvas.AtWorld(world, {-0.5f, 0}), 0, 0, 0));
    }
    // The next frame draws it, whether or not its pixels were made in between.
    EXPECT_EQ(canvas.DrawIfChanged(world), !board);
    EXPECT_TRUE(Near(canvas.AtWorld(world, {-0.5f, 0}), 255, 255, 255));
    EXPECT_TRUE(Near(canvas.AtWorld(world, {0.5f, 0}), 255, 255, 255));
    EXPECT_FALSE(canvas.DrawIfChanged(world));
  }
  // A screenshot, and every offscreen frame, draws it from the start.
  for (bool screenshot : {true, false}) {
    Canvas canvas(480, 270, assets);
    canvas.renderer().DrawLateSprites(screenshot);
    if (screenshot)
      canvas.Draw(world);
    else
      ASSERT_TRUE(canvas.DrawIfChanged(world));
    EXPECT_TRUE(Near(canvas.AtWorld(world, {-0.5f, 0}), 255, 255, 255)) << screenshot;
    EXPECT_TRUE(Near(canvas.AtWorld(world, {0.5f, 0}), 255, 255, 255)) << screenshot;
  }
}

TEST_F(RenderPixels, ALabelWhollyOffThePictureIsLeftOutAndOneAcrossItsEdgeIsDrawn) {
  auto label = [&](const std::string& name, Vec2 at, engine::TextLabel::Align align) {
    GameObject* o = world.Create(name);
    o->localPosition = {at.x, at.y, 0};
    auto* t = o->Add<engine::TextLabel>();
    t->text = "Closing time?";
    t->size = 32;
    t->color = {1, 0, 0, 1};
    t->align = align;
    return t;
  };
  Canvas canvas(960, 540, assets);
  ASSERT_TRUE(canvas.DrawIfChanged(world));
  // The picture's right edge in world units.
  const float x0 = world.WorldToScreen({0, 0}).x, x1 = world.WorldToScreen({1, 0}).x;
  const float edge = (960 - x0) / (x1 - x0);
  // Just past the edge (a dialog at rest beside the screen): nothing of it can show.
  engine::TextLabel* far = label("Far", {edge + 0.05f, 0}, engine::TextLabel::Align::Left);
  EXPECT_FALSE(canvas.DrawIfChanged(world));
  far->text = "Do you want to shut the truck?";
  EXPECT_FALSE(canvas.DrawIfChanged(world)) << "a change no one can see draws nothing";
  // Starting just inside the edge: its first letters show.
  engine::TextLabel* across = label("Across", {edge - 0.1f, 1}, engine::TextLabel::Align::Left);
  ASSERT_TRUE(canvas.DrawIfChanged(world));
  int ink = 0;
  for (int y = 0; y < 540; ++y)
    for (int x = 940; x < 960; ++x) ink += canvas.At(x, y).r > 128;
  EXPECT_GT(ink, 10);
  across->text = "Yes";
  EXPECT_TRUE(canvas.DrawIfChanged(world));
}

TEST_F(RenderPixels, ATextureIsFilteredWhereverItIsScaledEvenBesideACopyDrawnTexelForTexel) {
  // The same sprite twice in one frame: scaled first, then texel for texel (sampled nearest).
  SpriteRenderer* big = Sprite("Big", "halves", {-2, 0});
  big->gameObject().localScale = {3, 3, 1};
  Sprite("Small", "halves", {2, 0})->sortingOrder = 1;
  Canvas canvas(960, 540, assets);  // one SVG pixel a screen pixel
  canvas.Draw(world);
  // Across the scaled one's seam red turns to blue through a blend of both.
  engine::Vec2 seam = world.WorldToScreen({-2, 0});
  bool blended = false;
  for (int dx = -4; dx <= 4; ++dx) {
    SDL_Color c = canvas.At(static_cast<int>(seam.x) + dx, static_cast<int>(seam.y));
    blended = blended || (c.r > 40 && c.b > 40);
  }
  EXPECT_TRUE(blended) << "the scaled copy was sampled nearest";
  // The texel-for-texel copy keeps its colours to the pixel.
  engine::Vec2 small = world.WorldToScreen({2, 0});
  EXPECT_TRUE(Near(canvas.At(static_cast<int>(small.x) - 1, static_cast<int>(small.y)), 255, 0, 0));
  EXPECT_TRUE(Near(canvas.At(static_cast<int>(small.x), static_cast<int>(small.y)), 0, 0, 255));
}

namespace {

// Room under any peak: the process's memory never stops a sprite being prepared.
std::optional<engine::ResidentMemory> AnyRoom() {
  return engine::ResidentMemory{0, SIZE_MAX};
}

// Frames of the current scene until nothing is left to prepare, or `most` frames.
void FramesWhilePreparing(engine::SpriteLibrary& sprites, int most = 1000) {
  for (int i = 0; i < most && sprites.preparing() > 0; ++i) {
    sprites.BeginFrame(false);
    SDL_Delay(1);  // the worker decodes meanwhile
  }
}

}  // namespace

TEST_F(RenderPixels,
       TheNextScenesFirstSpritesAreMadeAheadInBandsAndItsFirstFrameDrawsThemAsItWould) {
  // The next scene: a background bigger than the picture, and a dot beside it.
  Sprite("Wide", "wide", {0, 0});
  Sprite("Dot", "dot", {1.5f, 0});
  Canvas reference(480, 270, assets);
  const std::vector<Uint32> want = reference.Pixels(world);
  engine::SceneNeeds next;
  next.camera = engine::SceneNeeds::Camera{{0, 0}, 1};
  next.shown = {{{"t", "wide"}, engine::Affine{}},
                {{"t", "dot"}, engine::Affine::Trs({1.5f, 0}, 0, {1, 1})},
                {{"t", "corner"}, engine::Affine::Trs({20, 0}, 0, {1, 1})},  // beside the picture
                {{"t", "stripes"}, std::nullopt},  // placed by the scene: smaller than the picture
                {{"t", "white"}, engine::Affine::Trs({0, 0}, 0, {30, 30})}};  // drawn stretched
  // Pixels rasterised by the worker, and read packed from the disk cache.
  const std::filesystem::path cache =
      std::filesystem::temp_directory_path() / ("foodtruck-ahead-" + std::to_string(getpid()));
  std::filesystem::remove_all(cache);
  for (bool cached : {false, true}) {
    SCOPED_TRACE(cached ? "from the disk cache" : "rasterised");
    if (cached) {
      Canvas first(480, 270, assets);
      first.renderer().sprites().UseCache(cache);
      first.Draw(world);
    }
    Canvas canvas(480, 270, assets);
    engine::SpriteLibrary& sprites = canvas.renderer().sprites();
    if (cached) sprites.UseCache(cache);
    auto first = canvas.renderer().FirstFrameOf(next, {480, 270});
    ASSERT_EQ(first.size(), 4u);
    EXPECT_EQ(first[0].first.second, "wide");
    EXPECT_GT(first[0].second.u0, 0.1f) << "cut to the picture's span, as its frame will cut it";
    EXPECT_LT(first[0].second.u1, 0.9f);
    for (size_t i : {1, 2, 3}) {
      SCOPED_TRACE(first[i].first.second);
      EXPECT_EQ(first[i].second.u0, 0);
      EXPECT_EQ(first[i].second.u1, 1);
    }
    sprites.SetMemoryGauge(AnyRoom);
    sprites.SetPrepareBand(32 << 10);  // the background's cut is about 530 KB
    sprites.PrepareTextures(first);
    // Its texture is made, its rows going up a band a frame.
    int framesHalfUp = 0;
    for (int i = 0; i < 2000 && framesHalfUp < 3; ++i) {
      sprites.BeginFrame(false);
      if (sprites.textureBytes() > 0) ++framesHalfUp;
      EXPECT_EQ(sprites.preparing(), 4u) << "one sprite at a time, the first one first";
      SDL_Delay(1);
    }
    ASSERT_EQ(framesHalfUp, 3);
    // The scene comes with the background half up; its file and cache are gone, so the frame
    // cannot make it again: it finishes the rows and draws the same picture as a frame that made
    // it.
    const std::filesystem::path file = assets / "art" / "t" / "wide.svg";
    std::filesystem::rename(file, file.string() + ".away");
    std::filesystem::remove_all(cache);
    const std::vector<Uint32> got = canvas.Pixels(world);
    std::filesystem::rename(file.string() + ".away", file);
    EXPECT_TRUE(got == want);
    EXPECT_EQ(sprites.preparing(), 0u) << "what was left for that scene is dropped";
  }
}

TEST_F(RenderPixels,
       TheNextScenesFirstPictureFlattenedAheadDrawsTheSamePixelsWhileItStandsForThem) {
  // The next scene as its file says: a background over the whole picture, a veil over all of
  // it, a wall with a window and glass, a dot (drawn, they fill the picture about twice), and in
  // front of them a square drawn stretched, hiding part of them.
  struct Placed {
    const char* sprite;
    Vec2 at;
    int order;
    float scale = 1;
    engine::Color color{};
  };
  const std::vector<Placed> file = {{"wide", {0, 0}, 0},    {"veil", {0, 0}, 1},
                                    {"wall", {0.5f, 0}, 2}, {"dot", {-2, 0.5f}, 3},
                                    {"white", {2, -1}, 9, 3}};
  std::vector<Placed> covered = file;
  covered.back() = {"white", {0, 0}, 9, 30};
  struct Case {
    const char* what;
    std::vector<Placed> built;  // what the scene builds (behaviours may move things)
    std::vector<Placed> said;   // what its file says
    bool made, used;
  } cases[] = {
      {"as its file says", file, file, true, true},
      {"a sprite placed elsewhere than the file says",
       {file[0], file[1], {"wall", {0.51f, 0}, 2}, file[3], file[4]}, file, true, false},
      {"a sprite tinted otherwise than the file says",
       {file[0], file[1], {"wall", {0.5f, 0}, 2, 1, {0.5f, 0.5f, 0.5f, 1}}, file[3], file[4]},
       file, true, false},
      {"nothing covers the picture", {file[1], file[2], file[3]}, {file[1], file[2], file[3]},
       false, false},
      {"drawing it fills the picture about once", {file[0], file[2], file[3]},
       {file[0], file[2], file[3]}, false, false},
      {"what is in front hides it all", covered, covered, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine::SceneNeeds next;
    next.camera = engine::SceneNeeds::Camera{{0, 0}, 1};
    for (const Placed& p : c.said)
      next.shown.push_back(
          {{"t", p.sprite}, engine::Affine::Trs(p.at, 0, {p.scale, p.scale}), p.order});
    std::vector<SpriteRenderer*> built;
    world.SetSceneBuilder([&](engine::World& w, int index) {
      GameObject* cam = w.Create("Main Camera");
      cam->localPosition = {0, 0, -10};
      cam->Add<engine::Camera>()->background = {1, 0, 1, 1};  // shows where nothing is drawn
      built.clear();
      for (const Placed& p : index == 1 ? c.built : std::vector<Placed>{{"dot", {1, 1}, 0}}) {
        built.push_back(Sprite(p.sprite, p.sprite, p.at));
        built.back()->sortingOrder = p.order;
        built.back()->gameObject().localScale = {p.scale, p.scale, 1};
        built.back()->color = p.color;
      }
    });
    world.nextScene = [&]() -> const engine::SceneNeeds& { return next; };
    Canvas canvas(480, 270, assets), reference(480, 270, assets);
    canvas.renderer().FlattenAhead(true, SDL_PIXELFORMAT_RGBA32);  // the canvas's
    canvas.renderer().sprites().SetMemoryGauge(AnyRoom);
    world.LoadSceneNow(0);
    canvas.renderer().sprites().SetPrepareBand(64 << 20);  // a sprite's rows in one frame
    for (int i = 0; i < 100 && !canvas.renderer().flat(); ++i) {
      canvas.DrawIfChanged(world);
      canvas.renderer().sprites().Settle();  // the workers make the next scene's sprites
    }
    EXPECT_EQ(canvas.renderer().flat() != nullptr, c.made);
    world.LoadSceneNow(1);
    EXPECT_TRUE(canvas.Pixels(world) == reference.Pixels(world));
    EXPECT_EQ(canvas.renderer().flat() != nullptr, c.used) << "kept only while it stands for them";
    if (!c.used) continue;
    // The next frame draws from it too; one with the wall a pixel over lets it go.
    EXPECT_TRUE(canvas.Pixels(world) == reference.Pixels(world));
    EXPECT_NE(canvas.renderer().flat(), nullptr);
    built[2]->gameObject().localPosition.x += 1.0f / (100 * canvas.renderer().sprites().scale());
    EXPECT_TRUE(canvas.Pixels(world) == reference.Pixels(world));
    EXPECT_EQ(canvas.renderer().flat(), nullptr);
  }
}

TEST_F(RenderPixels, PreparingAheadStaysUnderTheProcessPeakAndWithinTheEarlierScenesBudget) {
  // At 960 x 540 a 100 x 100 sprite is 40000 bytes; its decoded picture as much again.
  struct Case {
    const char* what;
    std::optional<engine::ResidentMemory> memory;
    size_t made;
  } cases[] = {{"memory unknown", std::nullopt, 0},
               {"texture and picture above the peak", engine::ResidentMemory{1000, 80999}, 0},
               {"just under it", engine::ResidentMemory{1000, 81000}, 40000}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Canvas canvas(960, 540, assets);
    engine::SpriteLibrary& sprites = canvas.renderer().sprites();
    sprites.SetMemoryGauge([&] { return c.memory; });
    sprites.PrepareTextures({{{"t", "corner"}, {}}});
    FramesWhilePreparing(sprites, c.made ? 1000 : 100);
    EXPECT_EQ(sprites.textureBytes(), c.made);
    EXPECT_EQ(sprites.preparing(), c.made ? 0u : 1u) << "waits for room, perhaps in a later frame";
  }
  // From the disk cache only its packed bands wait outside the texture (with its shape's marks
  // and a band of rows, 15300 bytes here, and the file): it fits where the whole picture would not.
  const std::filesystem::path cache =
      std::filesystem::temp_directory_path() / ("foodtruck-peak-" + std::to_string(getpid()));
  std::filesystem::remove_all(cache);
  {
    Canvas first(960, 540, assets);
    first.renderer().sprites().UseCache(cache);
    first.renderer().sprites().Want("t", "corner");
    first.renderer().sprites().Settle();
  }
  for (bool cached : {false, true}) {
    SCOPED_TRACE(cached ? "from the disk cache" : "rasterised");
    Canvas canvas(960, 540, assets);
    engine::SpriteLibrary& sprites = canvas.renderer().sprites();
    if (cached) sprites.UseCache(cache);
    sprites.SetMemoryGauge([] {
      return engine::ResidentMemory{1000, 1000 + 40000 + 15300 + 4000};
    });
    sprites.PrepareTextures({{{"t", "corner"}, {}}});
    FramesWhilePreparing(sprites, cached ? 1000 : 100);
    EXPECT_EQ(sprites.textureBytes(), cached ? 40000u : 0u);
  }
  std::filesystem::remove_all(cache);
  // Under the peak too, earlier scenes' sprites make room, the least recently used first, one a
  // frame; with none left the sprite waits for room, and is made once there is some.
  {
    Canvas canvas(960, 540, assets);
    engine::SpriteLibrary& sprites = canvas.renderer().sprites();
    std::optional<engine::ResidentMemory> memory = engine::ResidentMemory{1000, 1000};
    sprites.SetMemoryGauge([&] { return memory; });
    for (const char* shown : {"halves", "corner"}) {  // 20000, then 40000 bytes
      sprites.BeginFrame(true);
      sprites.Want("t", shown);
      sprites.Settle();
    }
    sprites.BeginFrame(true);  // both earlier now
    sprites.BeginFrame(false);
    ASSERT_EQ(sprites.textureBytes(), 60000u);
    sprites.PrepareTextures({{{"t", "dot"}, {}}});
    for (size_t left : {40000u, 0u}) {
      sprites.BeginFrame(false);
      EXPECT_EQ(sprites.textureBytes(), left);
      EXPECT_FALSE(sprites.waitingForRoom());
    }
    sprites.BeginFrame(false);
    EXPECT_TRUE(sprites.waitingForRoom());
    EXPECT_EQ(sprites.preparing(), 1u);
    memory = engine::ResidentMemory{1000, 1000000};  // the freed memory went back to the system
    FramesWhilePreparing(sprites);
    EXPECT_EQ(sprites.preparing(), 0u);
    EXPECT_FALSE(sprites.waitingForRoom());
    EXPECT_GT(sprites.textureBytes(), 0u);
  }
  // Earlier scenes' sprites make room, the least recently used first; a sprite that does not fit
  // beside those prepared before it is left out.
  Canvas canvas(960, 540, assets);
  engine::SpriteLibrary& sprites = canvas.renderer().sprites();
  sprites.SetMemoryGauge(AnyRoom);
  sprites.SetBudget(50000);
  for (const char* shown : {"halves", "corner"}) {  // 20000, then 40000 bytes
    sprites.BeginFrame(true);
    sprites.Want("t", shown);
    sprites.Settle();
  }
  sprites.BeginFrame(true);  // a scene of its own: corner is earlier now, halves earliest
  sprites.BeginFrame(false);
  EXPECT_EQ(sprites.textureBytes(), 40000u);
  sprites.Want("t", "dot");
  sprites.Settle();
  sprites.PrepareTextures({{{"t", "stripes"}, {}}, {{"t", "wide"}, {}}});
  FramesWhilePreparing(sprites);
  EXPECT_EQ(sprites.preparing(), 0u);
  EXPECT_EQ(sprites.textureBytes(), 80000u)
      << "dot and stripes; corner made room, wide did not fit";
  // The next scene keeps stripes as its first frame's, dot going to keep within the budget once
  // that frame is up; asked for by none of that scene's frames, it goes as the scene's own
  // sprites go.
  sprites.BeginFrame(true);
  EXPECT_EQ(sprites.textureBytes(), 80000u);
  sprites.BeginFrame(false);
  EXPECT_EQ(sprites.textureBytes(), 40000u);
  for (int i = 0; i < 40; ++i) sprites.BeginFrame(false);
  EXPECT_EQ(sprites.textureBytes(), 0u);
  // One an earlier scene kept is kept for the next scene, before the sprites used since.
  sprites.Want("t", "corner");  // 40000 bytes
  sprites.Settle();
  sprites.BeginFrame(true);
  sprites.Want("t", "halves");  // 20000
  sprites.Settle();
  sprites.PrepareTextures({{{"t", "corner"}, {}}});
  FramesWhilePreparing(sprites);
  sprites.BeginFrame(true);
  sprites.BeginFrame(false);
  EXPECT_EQ(sprites.textureBytes(), 40000u) << "corner kept, halves gone";
  // One this scene shows as well (a loading picture both open behind) is kept for the next
  // scene although this scene's frames stop asking for it well before the switch.
  for (int i = 0; i < 40; ++i) sprites.BeginFrame(false);
  EXPECT_EQ(sprites.textureBytes(), 0u);
  sprites.Want("t", "corner");
  sprites.Settle();
  sprites.PrepareTextures({{{"t", "corner"}, {}}});
  FramesWhilePreparing(sprites);
  sprites.Want("t", "corner");  // still drawn here a while
  for (int i = 0; i < 40; ++i) sprites.BeginFrame(false);
  EXPECT_EQ(sprites.textureBytes(), 40000u);
  sprites.BeginFrame(true);
  EXPECT_EQ(sprites.textureBytes(), 40000u) << "the next scene's first frame has it";
  // A first picture of several layers: what is prepared may hold a third more than the budget,
  // every earlier sprite going to make room.
  Canvas layered(960, 540, assets);
  engine::SpriteLibrary& next = layered.renderer().sprites();
  next.SetMemoryGauge(AnyRoom);
  next.SetBudget(50000);
  next.Want("t", "dot");
  next.Settle();
  next.BeginFrame(true);  // dot is an earlier scene's now
  next.PrepareTextures({{{"t", "stripes"}, {}}, {{"t", "halves"}, {}}, {{"t", "corner"}, {}}});
  FramesWhilePreparing(next);
  EXPECT_EQ(next.textureBytes(), 60000u) << "stripes and halves; dot made room, corner did not fit";
  next.BeginFrame(true);
  next.BeginFrame(false);
  EXPECT_EQ(next.textureBytes(), 60000u) << "the scene that comes keeps both";
}
