// Bakes the sprite cache shipped with the game: every sprite of every collection, rasterised as a
// window of each given size rasterises it, into a cache folder that the game reads before its
// own (render/sprite_cache.hpp). Sprites already there are kept, as the files are named by their
// content, and files no longer made are removed, so a second run after an edit only rasterises
// what changed.
//   bake_sprites ASSETS OUT WxH [WxH ...]
#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/errors.hpp"
#include "platform/render/frame_renderer.hpp"
#include "platform/render/rasterise.hpp"
#include "platform/render/sprite_cache.hpp"
#include "platform/render/sprite_catalog.hpp"

namespace fs = std::filesystem;

namespace {

// A texture's longest side on the renderers the game meets; no sprite comes near it.
constexpr int kMaxSide = 16384;

struct Job {
  const engine::SpriteInfo* sprite;
  float scale;
  std::string key;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: bake_sprites ASSETS OUT WxH [WxH ...]\n");
    return 2;
  }
  const fs::path assets = argv[1], out = argv[2];
  std::vector<float> scales;
  for (int i = 3; i < argc; ++i) {
    int w = 0, h = 0;
    if (std::sscanf(argv[i], "%dx%d", &w, &h) != 2 || w <= 0 || h <= 0) {
      std::fprintf(stderr, "bake_sprites: \"%s\": expected a window size WxH\n", argv[i]);
      return 2;
    }
    scales.push_back(engine::FrameRenderer::RasterScaleFor({w, h}));
  }

  engine::SpriteCatalog catalog(assets);
  engine::SpriteCache cache(out, 0);
  std::vector<Job> jobs;
  std::error_code ec;
  std::vector<fs::path> folders;
  for (const auto& e : fs::directory_iterator(assets / "art", ec))
    if (e.is_directory()) folders.push_back(e.path());
  std::sort(folders.begin(), folders.end());
  try {
    for (const fs::path& folder : folders)
      for (const auto& [name, info] : catalog.Collection(folder.filename().string()).sprites)
        for (float scale : scales)
          jobs.push_back({&info, scale, engine::CacheKeyOf(info, scale, kMaxSide)});
  } catch (const engine::LoadError& e) {
    std::fprintf(stderr, "bake_sprites: %s\n", e.what());
    return 1;
  }

  std::atomic<size_t> next{0}, made{0};
  std::atomic<bool> failed{false};
  std::vector<std::thread> threads;
  for (unsigned t = 0; t < std::max(1u, std::thread::hardware_concurrency()); ++t)
    threads.emplace_back([&] {
      for (size_t i; (i = next++) < jobs.size();) {
        const Job& j = jobs[i];
        if (cache.Has(j.key)) continue;
        engine::SpritePixels p = engine::RasteriseForTexture(*j.sprite, j.scale, kMaxSide, &cache);
        if (!p.surface) {
          std::fprintf(stderr, "bake_sprites: %s\n", p.error.c_str());
          failed = true;
        }
        SDL_FreeSurface(p.surface);
        ++made;
      }
    });
  for (std::thread& t : threads) t.join();

  std::set<std::string> wanted;
  for (const Job& j : jobs) wanted.insert(j.key + ".sprite");
  size_t removed = 0;
  for (const auto& e : fs::directory_iterator(out, ec))
    if (e.path().extension() == ".sprite" && !wanted.contains(e.path().filename().string()))
      removed += fs::remove(e.path(), ec);
  std::printf("bake_sprites: %zu sprites at %zu sizes: %zu rasterised, %zu removed\n",
              jobs.size() / scales.size(), scales.size(), made.load(), removed);
  return failed ? 1 : 0;
}
