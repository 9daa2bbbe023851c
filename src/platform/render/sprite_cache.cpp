#include "platform/render/sprite_cache.hpp"

#include <lz4.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <vector>

namespace engine {

namespace fs = std::filesystem;

namespace {

constexpr char kMagic[8] = {'F', 'T', 'S', 'P', 'R', 'I', 'T', 'E'};
constexpr std::uint32_t kVersion = 2;  // of the file layout and of how sprites are rasterised

// Then the compressed size of each band of PackedPicture::kRows rows, then the bands.
struct Header {
  char magic[8];
  std::uint32_t version, w, h, opaque, rawBytes, packedBytes;  // packed: all after the header
};

std::uint64_t Fnv1a(const std::string& bytes, std::uint64_t h = 0xcbf29ce484222325ull) {
  for (unsigned char c : bytes) {
    h ^= c;
    h *= 0x100000001b3ull;
  }
  return h;
}

std::optional<std::string> ReadAll(const fs::path& file) {
  std::FILE* in = std::fopen(file.c_str(), "rb");
  if (!in) return std::nullopt;
  std::optional<std::string> bytes;
  long size = std::fseek(in, 0, SEEK_END) == 0 ? std::ftell(in) : -1;
  if (size >= 0 && std::fseek(in, 0, SEEK_SET) == 0) {
    bytes.emplace(static_cast<size_t>(size), '\0');
    if (std::fread(bytes->data(), 1, bytes->size(), in) != bytes->size()) bytes.reset();
  }
  std::fclose(in);
  return bytes;
}

// This thread's own number, for the files it writes aside: no two threads share one.
unsigned ThreadNumber() {
  static std::atomic<unsigned> next{0};
  thread_local unsigned mine = ++next;
  return mine;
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

std::optional<std::uintmax_t> SpriteCache::PackedBytes(const std::string& key) const {
  if (key.empty()) return std::nullopt;
  std::optional<std::uintmax_t> most;
  for (const fs::path& file :
       {shipped_.empty() ? fs::path() : shipped_ / (key + ".sprite"), FileOf(key)}) {
    std::error_code ec;
    const std::uintmax_t size = file.empty() ? 0 : fs::file_size(file, ec);
    if (!file.empty() && !ec) most = std::max(most.value_or(0), size);
  }
  return most;
}

template <class T, class F>
std::optional<T> SpriteCache::Find(const std::string& key, F&& finish) const {
  if (key.empty()) return std::nullopt;
  if (!shipped_.empty())
    if (std::optional<PackedPicture> p = Open(shipped_ / (key + ".sprite")))
      if (std::optional<T> done = finish(*p)) return done;
  std::optional<PackedPicture> p = Open(FileOf(key));
  std::optional<T> done = p ? finish(*p) : std::nullopt;
  std::error_code ec;
  if (done)
    fs::last_write_time(FileOf(key), fs::file_time_type::clock::now(), ec);  // recently used
  return done;
}

std::optional<SpriteCache::Pixels> SpriteCache::Load(const std::string& key) const {
  return Find<Pixels>(key, [](const PackedPicture& packed) -> std::optional<Pixels> {
    SDL_Surface* s =
        SDL_CreateRGBSurfaceWithFormat(0, packed.w(), packed.h(), 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return std::nullopt;
    // Straight into the surface when its rows lie end to end, as they do for RGBA32.
    const size_t row = static_cast<size_t>(packed.w()) * 4;
    std::vector<char> band(Packed(*s) ? 0 : row * PackedPicture::kRows);
    for (int i = 0; i < packed.bands(); ++i) {
      char* top =
          static_cast<char*>(s->pixels) + static_cast<size_t>(i) * PackedPicture::kRows * s->pitch;
      if (!packed.Decode(i, Packed(*s) ? top : band.data())) {
        SDL_FreeSurface(s);
        return std::nullopt;
      }
      if (!Packed(*s))
        for (int y = 0; y < packed.RowsOf(i); ++y)
          std::memcpy(top + static_cast<size_t>(y) * s->pitch, band.data() + y * row, row);
    }
    return Pixels{s, packed.opaque()};
  });
}

std::optional<PackedPicture> SpriteCache::LoadPacked(const std::string& key,
                                                     const Look& look) const {
  return Find<PackedPicture>(key, [&look](PackedPicture& p) -> std::optional<PackedPicture> {
    // Every band decodes to its full size (else the file is damaged), one band at a time; the
    // ring is looked at on the way.
    const size_t row = static_cast<size_t>(p.w_) * 4;
    std::vector<char> band(row * PackedPicture::kRows);
    bool ring = true;
    auto opaqueAt = [&](int y, int x) {
      return static_cast<unsigned char>(band[y * row + x * 4 + 3]) == 255;
    };
    for (int i = 0; i < p.bands(); ++i) {
      if (!p.Decode(i, band.data())) return std::nullopt;
      if (look) look(p, i, band.data());
      for (int y = 0; y < p.RowsOf(i) && ring; ++y) {
        const int picY = i * PackedPicture::kRows + y;
        if (picY == 0 || picY == p.h_ - 1)
          for (int x = 0; x < p.w_ && ring; ++x) ring = opaqueAt(y, x);
        ring = ring && opaqueAt(y, 0) && opaqueAt(y, p.w_ - 1);
      }
    }
    p.ringOpaque_ = ring;
    return std::move(p);
  });
}

bool PackedPicture::Decode(int band, char* into) const {
  if (band < 0 || band >= bands()) return false;
  const int raw = RowsOf(band) * w_ * 4;
  return LZ4_decompress_safe(file_.data() + at_[band], into,
                             static_cast<int>(at_[band + 1] - at_[band]), raw) == raw;
}

std::optional<PackedPicture> SpriteCache::Open(const fs::path& file) const {
  std::optional<std::string> data = ReadAll(file);
  Header h{};
  if (!data || data->size() < sizeof h) return std::nullopt;
  std::memcpy(&h, data->data(), sizeof h);
  if (std::memcmp(h.magic, kMagic, sizeof kMagic) != 0 || h.version != kVersion || h.w == 0 ||
      h.h == 0 || h.w > 16384 || h.h > 16384 || h.rawBytes != std::uint64_t{h.w} * h.h * 4 ||
      h.packedBytes != data->size() - sizeof h)
    return std::nullopt;
  PackedPicture p;
  p.w_ = static_cast<int>(h.w);
  p.h_ = static_cast<int>(h.h);
  p.opaque_ = h.opaque != 0;
  // The bands' sizes, then the bands.
  const size_t bands = (h.h + PackedPicture::kRows - 1) / PackedPicture::kRows;
  size_t at = sizeof h + bands * sizeof(std::uint32_t);
  if (data->size() < at) return std::nullopt;
  p.at_.reserve(bands + 1);
  for (size_t i = 0; i < bands; ++i) {
    std::uint32_t n = 0;
    std::memcpy(&n, data->data() + sizeof h + i * sizeof n, sizeof n);
    p.at_.push_back(static_cast<std::uint32_t>(at));
    at += n;
    if (at > data->size()) return std::nullopt;
  }
  if (at != data->size()) return std::nullopt;
  p.at_.push_back(static_cast<std::uint32_t>(at));
  p.file_ = std::move(*data);
  return p;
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
  // Each band on its own, its rows end to end.
  const size_t row = static_cast<size_t>(h.w) * 4;
  std::vector<char> raw(row * PackedPicture::kRows);
  std::vector<std::uint32_t> sizes;
  std::string bands;
  for (int top = 0; top < s->h; top += PackedPicture::kRows) {
    const int rows = std::min(PackedPicture::kRows, s->h - top);
    for (int y = 0; y < rows; ++y)
      std::memcpy(raw.data() + y * row,
                  static_cast<const char*>(s->pixels) + static_cast<size_t>(top + y) * s->pitch,
                  row);
    const int size = static_cast<int>(row) * rows;
    std::vector<char> packed(static_cast<size_t>(LZ4_compressBound(size)));
    int n = LZ4_compress_default(raw.data(), packed.data(), size, static_cast<int>(packed.size()));
    if (n <= 0) return;
    sizes.push_back(static_cast<std::uint32_t>(n));
    bands.append(packed.data(), static_cast<size_t>(n));
  }
  const size_t table = sizes.size() * sizeof(std::uint32_t);
  if (table + bands.size() > INT32_MAX) return;
  h.packedBytes = static_cast<std::uint32_t>(table + bands.size());
  // Written aside and renamed, so a reader never sees half a file.
  fs::path tmp = FileOf(key).string() + ".tmp-" + std::to_string(ThreadNumber());
  {
    std::FILE* out = std::fopen(tmp.c_str(), "wb");
    bool written = out && std::fwrite(&h, sizeof h, 1, out) == 1 &&
                   std::fwrite(sizes.data(), 1, table, out) == table &&
                   std::fwrite(bands.data(), 1, bands.size(), out) == bands.size();
    if (out && std::fclose(out) != 0) written = false;  // the last bytes did not get out
    if (!written) {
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
