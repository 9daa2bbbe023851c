#pragma once
// Rasterised sprites kept on disk between runs, so that a second start, and a scene visited
// before, need not rasterise again: decompressing a full-screen picture takes a few
// milliseconds, rasterising it tens.
//
// One file per sprite and pixel size, named by a hash of the sprite file's bytes and the size,
// so an edited sprite simply gets a new file. A file that is damaged, or not one of ours, is a
// miss (and is written again). The folder is kept under a size limit, the least recently used
// files going first. Load and Store may be called from several threads, for different sprites.
//
// A cache may also read from a shipped folder: the same files, made when the game was built for
// the common window sizes and installed with it, read-only, looked in first.
#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// A picture as the cache keeps it: RGBA32 rows, compressed in bands of kRows rows.
class PackedPicture {
 public:
  static constexpr int kRows = 32;

  int w() const { return w_; }
  int h() const { return h_; }
  bool opaque() const { return opaque_; }
  // The outermost ring of pixels is all opaque too.
  bool ringOpaque() const { return ringOpaque_; }
  int bands() const { return static_cast<int>(at_.size()) - 1; }
  // Rows of band `i`: kRows, fewer in the last.
  int RowsOf(int band) const { return std::min(kRows, h_ - band * kRows); }
  // Decodes band `i` into `into`: RowsOf(i) rows of w() * 4 bytes, end to end.
  bool Decode(int band, char* into) const;

 private:
  friend class SpriteCache;
  std::string file_;
  std::vector<std::uint32_t> at_;  // where each band's bytes start in file_, then the end
  int w_ = 0, h_ = 0;
  bool opaque_ = false, ringOpaque_ = false;
};

class SpriteCache {
 public:
  struct Pixels {
    SDL_Surface* surface = nullptr;  // RGBA32, owned by the caller
    bool opaque = false;
  };

  static constexpr std::uintmax_t kDefaultLimit = std::uintmax_t{128} << 20;

  // Trims the folder to the limit (0: never trimmed); creates it when needed.
  explicit SpriteCache(std::filesystem::path dir, std::uintmax_t limitBytes = kDefaultLimit);
  // Reads from `shipped` too, before `dir`; writes only to `dir`.
  void AlsoRead(std::filesystem::path shipped) { shipped_ = std::move(shipped); }

  // The key of a sprite file's pixels at one size.
  static std::string KeyOf(const std::filesystem::path& spriteFile, int w, int h);

  std::optional<Pixels> Load(const std::string& key) const;
  // The same, still packed: checked band by band (a damaged file is a miss) but not kept whole.
  // `look` sees each band's decoded rows on the way (from band 0 again when a shipped file
  // turns out damaged and the player's is read instead).
  using Look = std::function<void(const PackedPicture&, int band, const char* rows)>;
  std::optional<PackedPicture> LoadPacked(const std::string& key, const Look& look = {}) const;
  // Whether pixels are kept for the key, without reading them.
  bool Has(const std::string& key) const;
  // The bytes of the packed picture kept for the key (the larger file, where both folders keep
  // one: the shipped one may turn out damaged); nullopt where neither does.
  std::optional<std::uintmax_t> PackedBytes(const std::string& key) const;
  // Failures (a full disk, a read-only folder) only mean the next run rasterises again.
  void Store(const std::string& key, const Pixels& pixels) const;

  const std::filesystem::path& dir() const { return dir_; }

 private:
  std::filesystem::path FileOf(const std::string& key) const;
  // The file's header and bands, not yet decoded.
  std::optional<PackedPicture> Open(const std::filesystem::path& file) const;
  // The shipped file, else the player's, that `finish` takes (a damaged one it does not).
  template <class T, class F>
  std::optional<T> Find(const std::string& key, F&& finish) const;
  void Trim() const;

  std::filesystem::path dir_;
  std::filesystem::path shipped_;  // empty: none
  std::uintmax_t limit_;
};

// Where the game keeps its caches: $XDG_CACHE_HOME/foodtruck, else ~/.cache/foodtruck; nullopt
// without either.
std::optional<std::filesystem::path> UserCacheDir();

}  // namespace engine
