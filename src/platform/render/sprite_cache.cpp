#include "platform/render/sprite_cache.hpp"

#include <lz4.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <thread>
#include <vector>

namespace engine {

namespace fs = std::filesystem;

namespace {

constexpr char kMagic[8] = {'F', 'T', 'S', 'P', 'R', 'I', 'T', 'E'};
constexpr std::uint32_t kVersion = 1;  // of the file layout and of how sprites are rasterised

struct Header {
  char magic[8];
  std::uint32_t version, w, h, opaque, rawBytes, packedBytes;
};

std::uint64_t Fnv1a(const std::string& bytes, std::uint64_t h = 0xcbf29ce484222325ull) {
  for (unsigned char c : bytes) {
    h ^= c;
    h *= 0x100000001b3ull;
  }
  return h;
}

std::optional<std::string> ReadAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary | std::ios::ate);
  if (!in) return std::nullopt;
  std::string bytes(static_cast<size_t>(in.tellg()), '\0');
  in.seekg(0);
  if (!in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()))) return std::nullopt;
  return bytes;
}

// The surface's rows, without the padding a pitch may add.
bool Packed(const SDL_Surface& s) { return s.pitch == s.w * 4; }

}  // namespace

SpriteCache::SpriteCache(fs::path dir, std::uintmax_t limitBytes)
    : dir_(std::move(dir)), limit_(limitBytes) {
  std::error_code ec;
  fs::create_directories(dir_, ec);
  if (limit_) Trim();
}

std::string SpriteCache::KeyOf(const fs::path& spriteFile, int w, int h) {
  std::optional<std::string> bytes = ReadAll(spriteFile);
  if (!bytes) return {};
  std::uint64_t hash = Fnv1a(*bytes);
  hash = Fnv1a(std::to_string(w) + "x" + std::to_string(h) + "v" + std::to_string(kVersion), hash);
  char name[40];
  std::snprintf(name, sizeof name, "%016llx-%dx%d", static_cast<unsigned long long>(hash), w, h);
  return name;
}

fs::path SpriteCache::FileOf(const std::string& key) const {
  return dir_ / (key + ".sprite");
}

bool SpriteCache::Has(const std::string& key) const {
  std::error_code ec;
  return !key.empty() && ((!shipped_.empty() && fs::exists(shipped_ / (key + ".sprite"), ec)) ||
                          fs::exists(FileOf(key), ec));
}

std::optional<SpriteCache::Pixels> SpriteCache::Load(const std::string& key) const {
  if (key.empty()) return std::nullopt;
  if (!shipped_.empty())
    if (std::optional<Pixels> p = LoadFile(shipped_ / (key + ".sprite"), false)) return p;
  return LoadFile(FileOf(key), true);
}

std::optional<SpriteCache::Pixels> SpriteCache::LoadFile(const fs::path& file, bool touch) const {
  std::optional<std::string> data = ReadAll(file);
  Header h{};
  if (!data || data->size() < sizeof h) return std::nullopt;
  std::memcpy(&h, data->data(), sizeof h);
  const std::uint64_t pixels = std::uint64_t{h.w} * h.h * 4;
  if (std::memcmp(h.magic, kMagic, sizeof kMagic) != 0 || h.version != kVersion || h.w == 0 ||
      h.h == 0 || h.w > 16384 || h.h > 16384 || h.rawBytes != pixels ||
      h.packedBytes != data->size() - sizeof h || h.packedBytes > INT32_MAX)
    return std::nullopt;
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, static_cast<int>(h.w), static_cast<int>(h.h),
                                                  32, SDL_PIXELFORMAT_RGBA32);
  if (!s) return std::nullopt;
  // Straight into the surface when its rows lie end to end, as they do for RGBA32.
  std::vector<char> raw(Packed(*s) ? 0 : h.rawBytes);
  char* into = Packed(*s) ? static_cast<char*>(s->pixels) : raw.data();
  int got = LZ4_decompress_safe(data->data() + sizeof h, into, static_cast<int>(h.packedBytes),
                                static_cast<int>(h.rawBytes));
  if (got != static_cast<int>(h.rawBytes)) {
    SDL_FreeSurface(s);
    return std::nullopt;
  }
  if (!Packed(*s))
    for (std::uint32_t y = 0; y < h.h; ++y)
      std::memcpy(static_cast<char*>(s->pixels) + static_cast<size_t>(y) * s->pitch,
                  raw.data() + static_cast<size_t>(y) * h.w * 4, h.w * 4);
  std::error_code ec;
  if (touch) fs::last_write_time(file, fs::file_time_type::clock::now(), ec);  // recently used
  return Pixels{s, h.opaque != 0};
}

void SpriteCache::Store(const std::string& key, const Pixels& pixels) const {
  const SDL_Surface* s = pixels.surface;
  if (key.empty() || !s || s->format->format != SDL_PIXELFORMAT_RGBA32) return;
  Header h{};
  std::memcpy(h.magic, kMagic, sizeof kMagic);
  h.version = kVersion;
  h.w = static_cast<std::uint32_t>(s->w);
  h.h = static_cast<std::uint32_t>(s->h);
  h.opaque = pixels.opaque ? 1 : 0;
  h.rawBytes = h.w * h.h * 4;
  std::vector<char> raw(Packed(*s) ? 0 : h.rawBytes);
  if (!Packed(*s))
    for (std::uint32_t y = 0; y < h.h; ++y)
      std::memcpy(raw.data() + static_cast<size_t>(y) * h.w * 4,
                  static_cast<const char*>(s->pixels) + static_cast<size_t>(y) * s->pitch,
                  h.w * 4);
  const char* from = Packed(*s) ? static_cast<const char*>(s->pixels) : raw.data();
  std::vector<char> packed(static_cast<size_t>(LZ4_compressBound(static_cast<int>(h.rawBytes))));
  int n = LZ4_compress_default(from, packed.data(), static_cast<int>(h.rawBytes),
                               static_cast<int>(packed.size()));
  if (n <= 0) return;
  h.packedBytes = static_cast<std::uint32_t>(n);
  // Written aside and renamed, so a reader never sees half a file.
  std::ostringstream suffix;
  suffix << ".tmp-" << std::this_thread::get_id();
  fs::path tmp = FileOf(key).string() + suffix.str();
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(&h), sizeof h);
    out.write(packed.data(), n);
    if (!out) {
      out.close();
      std::error_code ec;
      fs::remove(tmp, ec);
      return;
    }
  }
  std::error_code ec;
  fs::rename(tmp, FileOf(key), ec);
  if (ec) fs::remove(tmp, ec);
}

void SpriteCache::Trim() const {
  struct File {
    fs::path path;
    std::uintmax_t size;
    fs::file_time_type used;
  };
  std::vector<File> files;
  std::uintmax_t total = 0;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(dir_, ec)) {
    if (!e.is_regular_file(ec)) continue;
    if (e.path().string().find(".tmp-") != std::string::npos) {
      fs::remove(e.path(), ec);  // left by a run that was cut short
      continue;
    }
    if (e.path().extension() != ".sprite") continue;
    files.push_back({e.path(), e.file_size(ec), e.last_write_time(ec)});
    total += files.back().size;
  }
  if (total <= limit_) return;
  std::sort(files.begin(), files.end(),
            [](const File& a, const File& b) { return a.used < b.used; });
  // Down to three quarters, so that the next runs do not trim again at once.
  for (const File& f : files) {
    if (total <= limit_ / 4 * 3) break;
    if (fs::remove(f.path, ec)) total -= f.size;
  }
}

std::optional<fs::path> UserCacheDir() {
#ifdef __EMSCRIPTEN__
  return std::nullopt;  // a page keeps its sprites in memory only
#else
  if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && *xdg && fs::path(xdg).is_absolute())
    return fs::path(xdg) / "foodtruck";
  if (const char* home = std::getenv("HOME"); home && *home)
    return fs::path(home) / ".cache" / "foodtruck";
  return std::nullopt;
#endif
}

}  // namespace engine
