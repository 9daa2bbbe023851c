// Rasterised sprites kept on disk: what comes back is what went in, a damaged file is a miss,
// the key follows the sprite's bytes and size, the folder stays under its limit, and the sprite
// library draws from it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "platform/render/sprite_cache.hpp"
#include "platform/render/sprite_library.hpp"
#include "platform/sprite.hpp"
#include "platform/world.hpp"
#include "render_test_support.hpp"

namespace fs = std::filesystem;
using engine::SpriteCache;

namespace {

// Gives each test a cache folder of its own, named after the test and the process so that runs
// side by side do not meet. It is cleared before the test as well as after, in case an earlier run
// with the same process number left files behind.
class SpriteCacheTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir = fs::temp_directory_path() /
          ("foodtruck-sprite-cache-" + std::string(info->name()) + "-" + std::to_string(getpid()));
    fs::remove_all(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  // w x h pixels, each a different colour, alpha below 255 where `seeThrough`.
  static SDL_Surface* Pattern(int w, int h, bool seeThrough) {
    // RGBA32 fixes the order of the bytes in memory as red, green, blue, alpha on any machine,
    // which is what lets the loop write them by index. The caller owns the surface and must free
    // it.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        // Rows are found through the pitch, since SDL may pad them beyond 4 * w bytes.
        Uint8* p = static_cast<Uint8*>(s->pixels) + y * s->pitch + 4 * x;
        p[0] = static_cast<Uint8>(x * 7);
        p[1] = static_cast<Uint8>(y * 13);
        p[2] = static_cast<Uint8>(x + y);
        // The pixel at (0, 0) is among the see-through ones, so such a picture has a hole in its
        // outermost ring as well.
        p[3] = seeThrough && (x + y) % 3 == 0 ? 128 : 255;
      }
    return s;
  }
  // Compares 4 * w bytes of each row and leaves out the padding, whose content means nothing and
  // whose length may differ between the two surfaces.
  static bool SamePixels(const SDL_Surface* a, const SDL_Surface* b) {
    if (a->w != b->w || a->h != b->h) return false;
    for (int y = 0; y < a->h; ++y)
      if (std::memcmp(static_cast<const Uint8*>(a->pixels) + y * a->pitch,
                      static_cast<const Uint8*>(b->pixels) + y * b->pitch, a->w * 4) != 0)
        return false;
    return true;
  }
  // Also serves as a check: whatever else lies in the folder, such as a leftover temporary file,
  // makes the count wrong. An empty path comes back when there is no file, so the caller does not
  // read past an empty list.
  fs::path Only() {
    std::vector<fs::path> files;
    for (const auto& e : fs::directory_iterator(dir)) files.push_back(e.path());
    EXPECT_EQ(files.size(), 1u);
    return files.empty() ? fs::path() : files.front();
  }

  fs::path dir;
};

TEST_F(SpriteCacheTest, WhatIsStoredComesBackPixelForPixel) {
  SpriteCache cache(dir);
  // Less than a band of rows, and several bands with a short last one.
  for (int h : {11, 2 * engine::PackedPicture::kRows + 5})
    for (bool seeThrough : {false, true}) {
      SCOPED_TRACE(std::to_string(h) + (seeThrough ? " rows, see-through" : " rows"));
      SDL_Surface* s = Pattern(37, h, seeThrough);
      // The cache is shared by all four rounds, so each needs its own key for the two misses below
      // to hold.
      std::string key = std::to_string(h) + (seeThrough ? "a" : "b");
      EXPECT_FALSE(cache.Load(key));
      EXPECT_FALSE(cache.LoadPacked(key));
      cache.Store(key, {s, !seeThrough});
      auto back = cache.Load(key);
      ASSERT_TRUE(back);
      EXPECT_TRUE(SamePixels(s, back->surface));
      EXPECT_EQ(back->opaque, !seeThrough);
      // The surface that Load returns belongs to the caller.
      SDL_FreeSurface(back->surface);
      // Packed, band by band: the same rows, and whether the outermost ring is opaque.
      auto packed = cache.LoadPacked(key);
      ASSERT_TRUE(packed);
      EXPECT_EQ(packed->w(), 37);
      EXPECT_EQ(packed->h(), h);
      EXPECT_EQ(packed->opaque(), !seeThrough);
      EXPECT_EQ(packed->ringOpaque(), !seeThrough);
      // Room for a full band with rows packed tightly at 37 * 4 bytes, which is why the comparison
      // steps by that and not by the pitch.
      std::vector<char> band(37 * 4 * engine::PackedPicture::kRows);
      // Runs on across the bands, so each decoded row is held against its place in the whole
      // picture; at the end it must equal the height, or rows were lost or repeated.
      int row = 0;
      for (int i = 0; i < packed->bands(); ++i) {
        ASSERT_TRUE(packed->Decode(i, band.data()));
        for (int y = 0; y < packed->RowsOf(i); ++y, ++row)
          EXPECT_EQ(std::memcmp(band.data() + y * 37 * 4,
                                static_cast<const char*>(s->pixels) + row * s->pitch, 37 * 4),
                    0)
              << "row " << row;
      }
      EXPECT_EQ(row, h);
      // The first index past the last band is refused, not read.
      EXPECT_FALSE(packed->Decode(packed->bands(), band.data()));
      SDL_FreeSurface(s);
    }
}

TEST_F(SpriteCacheTest, ADamagedFileIsAMissAndIsWrittenAgain) {
  SpriteCache cache(dir);
  SDL_Surface* s = Pattern(16, 16, false);
  cache.Store("k", {s, true});
  fs::path file = Only();
  // Kept whole so that each damaged version starts from a good file and differs in one respect.
  std::string good;
  {
    std::ifstream in(file, std::ios::binary);
    good.assign(std::istreambuf_iterator<char>(in), {});
  }
  struct Case {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"empty", ""},
      {"cut in the header", good.substr(0, 10)},
      {"cut in the pixels", good.substr(0, good.size() - 5)},
      {"another kind of file", "\x89PNG\r\n\x1a\n" + good.substr(8)},
      {"a size beyond its data",
       [&] {
         std::string b = good;
         // Makes the header claim more rows than the 16 that were stored, so the reader has to
         // hold the size against the data before relying on it.
         b[16] = '\x7f';  // the height
         return b;
       }()},
      {"garbled pixels",
       [&] {
         std::string b = good;
         // Leaves the first 36 bytes as they were, so the damage shows only once the rest is read.
         for (size_t i = 36; i < b.size(); ++i) b[i] = static_cast<char>(0xff);
         return b;
       }()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The stream closes at the end of the statement, so both loads see the complete damaged file.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << c.bytes;
    EXPECT_FALSE(cache.Load("k"));
    EXPECT_FALSE(cache.LoadPacked("k"));
  }
  // Storing under a key whose file exists but cannot be read has to replace it; skipping the write
  // because the file is there would leave a miss for good.
  cache.Store("k", {s, true});
  auto back = cache.Load("k");
  ASSERT_TRUE(back);
  EXPECT_TRUE(SamePixels(s, back->surface));
  SDL_FreeSurface(back->surface);
  SDL_FreeSurface(s);
}

TEST_F(SpriteCacheTest, TheKeyFollowsTheSpritesBytesAndSize) {
  // No cache is opened in this test, so the folder must be made by hand.
  fs::create_directories(dir);
  fs::path svg = dir / "a.svg";
  std::ofstream(svg) << "<svg width=\"10\" height=\"10\"/>";
  std::string key = SpriteCache::KeyOf(svg, 10, 10);
  EXPECT_FALSE(key.empty());
  EXPECT_EQ(SpriteCache::KeyOf(svg, 10, 10), key);
  EXPECT_NE(SpriteCache::KeyOf(svg, 11, 10), key);
  // Same path and same requested size, only the content changed: a key made from the name alone
  // would bring back the old picture.
  std::ofstream(svg) << "<svg width=\"10\" height=\"10\"><rect/></svg>";
  EXPECT_NE(SpriteCache::KeyOf(svg, 10, 10), key);
  // A sprite that cannot be read gives an empty key and no exception.
  EXPECT_EQ(SpriteCache::KeyOf(dir / "missing.svg", 10, 10), "");
}

TEST_F(SpriteCacheTest, TheFolderIsTrimmedLeastRecentlyUsedFirst) {
  SDL_Surface* s = Pattern(64, 64, false);
  {
    SpriteCache cache(dir);
    for (const char* key : {"old", "mid", "new"}) cache.Store(key, {s, true});
  }
  auto now = fs::file_time_type::clock::now();
  // The times are set by hand, since three stores in a row could lie too close together to tell
  // their order.
  fs::last_write_time(dir / "old.sprite", now - std::chrono::hours(3));
  fs::last_write_time(dir / "mid.sprite", now - std::chrono::hours(2));
  fs::last_write_time(dir / "new.sprite", now - std::chrono::hours(1));
  std::ofstream(dir / "new.sprite.tmp-1") << "left by a run cut short";
  // All three files hold the same picture, so the size of one stands for each.
  std::uintmax_t one = fs::file_size(dir / "old.sprite");
  // Opening the cache does the trimming. Three files exceed the limit of two, and the target is
  // 1.5 files: without "old" two remain, still too many, so "mid" goes as well and "new" stays.
  SpriteCache trimmed(dir, one * 2);  // room for two; trims to three quarters of that
  EXPECT_FALSE(fs::exists(dir / "old.sprite"));
  EXPECT_FALSE(fs::exists(dir / "mid.sprite"));
  EXPECT_TRUE(fs::exists(dir / "new.sprite"));
  EXPECT_FALSE(fs::exists(dir / "new.sprite.tmp-1"));
  SDL_FreeSurface(s);
}

TEST_F(SpriteCacheTest, TheLibraryDrawsWhatTheCacheHolds) {
  fs::path assets = testing_support::ScratchArt();
  engine::World world;
  world.Create("Main Camera")->Add<engine::Camera>()->background = {0, 0, 0, 1};
  auto* box = world.Create("Box")->Add<engine::SpriteRenderer>();
  box->collection = "t";
  box->sprite = "stripes";
  box->gameObject().localScale = {3, 3, 1};
  // Each call makes a new canvas, so the second one has no texture from the first and can share
  // only the folder on disk. Settle comes before the canvas goes, as the test looks for the stored
  // file right afterwards.
  auto topColour = [&] {
    testing_support::Canvas canvas(320, 180, assets);
    canvas.renderer().sprites().UseCache(dir);
    canvas.Draw(world);
    canvas.renderer().sprites().Settle();
    return canvas.AtWorld(world, {0, 1});
  };
  EXPECT_TRUE(testing_support::Near(topColour(), 255, 0, 0));  // rasterised, and kept
  // Another picture under the same key: a second run shows what it finds there.
  fs::path file = Only();
  // The file is named after its key plus an extension, so the stem gives the key back without
  // working it out again.
  std::string key = file.stem().string();
  SpriteCache cache(dir);
  auto kept = cache.Load(key);
  ASSERT_TRUE(kept);
  SDL_FillRect(kept->surface, nullptr, SDL_MapRGBA(kept->surface->format, 0, 255, 0, 255));
  cache.Store(key, *kept);
  SDL_FreeSurface(kept->surface);
  // Green exists only in the altered file. Red would mean that the sprite had been rasterised
  // again.
  EXPECT_TRUE(testing_support::Near(topColour(), 0, 255, 0));
}

}  // namespace

namespace {

TEST_F(SpriteCacheTest, AShippedFolderIsReadFirstAndNeverWritten) {
  // Both lie under the test's folder, so TearDown removes them together.
  const fs::path shipped = dir / "shipped", own = dir / "own";
  SDL_Surface* a = Pattern(8, 4, false);
  SDL_Surface* b = Pattern(4, 8, true);
  // A separate cache fills the folder and is gone at the end of the line; from then on it is only
  // read.
  SpriteCache(shipped, 0).Store("a", {a, true});
  SpriteCache cache(own);
  cache.AlsoRead(shipped);
  EXPECT_TRUE(cache.Has("a"));
  EXPECT_FALSE(cache.Has("b"));
  cache.Store("b", {b, false});
  EXPECT_TRUE(cache.Has("b"));
  EXPECT_FALSE(fs::exists(shipped / "b.sprite")) << "written where the player's cache is";
  for (auto [key, surface] : {std::pair{"a", a}, {"b", b}}) {
    SCOPED_TRACE(key);
    auto got = cache.Load(key);
    ASSERT_TRUE(got);
    EXPECT_TRUE(SamePixels(got->surface, surface));
    SDL_FreeSurface(got->surface);
  }
  // A shipped file is taken as it is: the player's own copy under that key is not needed.
  SDL_Surface* other = Pattern(8, 4, true);
  // Same key and size as the shipped picture but different pixels, so the load below tells which
  // of the two is preferred.
  cache.Store("a", {other, false});
  auto got = cache.Load("a");
  ASSERT_TRUE(got);
  EXPECT_TRUE(SamePixels(got->surface, a));
  EXPECT_TRUE(got->opaque);
  SDL_FreeSurface(got->surface);
  for (SDL_Surface* s : {a, b, other}) SDL_FreeSurface(s);
}

TEST_F(SpriteCacheTest, PreparedSpritesGoToTheCacheNotToTextures) {
  fs::path assets = testing_support::ScratchArt();
  testing_support::Canvas canvas(320, 180, assets);
  engine::SpriteLibrary& sprites = canvas.renderer().sprites();
  // The folder must exist after this call, because is_empty in the waiting loop throws on a
  // missing one.
  sprites.UseCache(dir);
  // Two of the three names do not exist. They must be passed over without stopping the good one
  // and without leaving a file.
  sprites.Prepare({{"t", "stripes"}, {"t", "no-such-sprite"}, {"nope", "x"}});
  // The workers make it beside the frames; wait for the file.
  for (int i = 0; i < 1000 && fs::is_empty(dir); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  // Called only for its check that exactly one file was written. The wait gives up after about ten
  // seconds, and this then fails on an empty folder.
  Only();
  EXPECT_EQ(sprites.textureBytes(), 0u);
  EXPECT_TRUE(sprites.Settled());
}

}  // namespace
