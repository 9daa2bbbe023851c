// Sprite sizes have a ceiling: a root size far beyond any screen is reported by file name and
// shrunk (it used to ask for a 16384 x 16384 picture, 7e16 bytes under the sanitizers), and no
// texture is rasterised past kMaxRasterSide whatever the renderer allows.
#include <gtest/gtest.h>
#include <unistd.h>

#include <SDL.h>

#include <filesystem>
#include <fstream>

#include "platform/log.hpp"
#include "platform/render/rasterise.hpp"
#include "platform/render/sprite_catalog.hpp"

namespace fs = std::filesystem;

namespace {

class SpriteCeiling : public ::testing::Test {
 protected:
  void SetUp() override {
    root = fs::temp_directory_path() / ("foodtruck-sprite-ceiling-" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "art" / "c");
  }
  void TearDown() override { fs::remove_all(root); }
  fs::path Svg(const std::string& name, const std::string& w, const std::string& h) {
    fs::path f = root / "art" / "c" / (name + ".svg");
    std::ofstream(f) << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << w
                     << "\" height=\"" << h << "\"><rect width=\"10\" height=\"10\" "
                     << "fill=\"#ff0000\"/></svg>";  // not one colour: no flat square
    return f;
  }
  fs::path root;
};

}  // namespace

TEST_F(SpriteCeiling, AHugeRootIsReportedByNameAndShrunkKeepingItsShape) {
  fs::path huge = Svg("huge", "100000000", "50000000");
  Svg("art", "1300", "540");
  engine::SpriteCatalog catalog(root);
  long long warnings = engine::WarningCount();
  ::testing::internal::CaptureStderr();
  const engine::SpriteInfo* h = catalog.Find("c", "huge");
  std::string err = ::testing::internal::GetCapturedStderr();
  ASSERT_NE(h, nullptr);
  EXPECT_FLOAT_EQ(h->sizePx.x, engine::kMaxSpriteSizePx);
  EXPECT_FLOAT_EQ(h->sizePx.y, engine::kMaxSpriteSizePx / 2);
  EXPECT_EQ(engine::WarningCount(), warnings + 1);
  EXPECT_NE(err.find(huge.string() + ": the <svg> element's size 100000000x50000000 px"),
            std::string::npos)
      << err;
  // Real art is left as it is.
  EXPECT_FLOAT_EQ(catalog.Find("c", "art")->sizePx.x, 1300);
}

TEST_F(SpriteCeiling, NoTextureIsRasterisedPastTheCeiling) {
  Svg("wide", "4000", "100");
  engine::SpriteCatalog catalog(root);
  const engine::SpriteInfo* s = catalog.Find("c", "wide");
  ASSERT_NE(s, nullptr);
  // A screen four times denser than the design and a renderer that would take 16384 px.
  engine::SpritePixels px = engine::RasteriseForTexture(*s, 4, 16384);
  ASSERT_NE(px.surface, nullptr) << px.error;
  EXPECT_EQ(px.surface->w, engine::kMaxRasterSide);
  EXPECT_EQ(px.surface->h, 205);  // the shape kept: 100 * 8192 / 4000, rounded
  SDL_FreeSurface(px.surface);
}
