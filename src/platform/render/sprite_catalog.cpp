#include "platform/render/sprite_catalog.hpp"

#include <SDL_image.h>
#include <dirent.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <nlohmann/json.hpp>
#include <string_view>
#include <vector>

#include "platform/errors.hpp"
#include "platform/json_file.hpp"
#include "platform/log.hpp"

namespace engine {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// A root size past the ceiling is a mistake in the file (a sprite wider than eighty screens):
// said once, and shrunk to the ceiling keeping its shape, so that it cannot ask for gigabytes.
Vec2 WithinCeiling(const fs::path& file, Vec2 size) {
  float longest = std::max(size.x, size.y);
  if (longest <= kMaxSpriteSizePx) return size;
  Warn(file.string() + ": the <svg> element's size " + std::to_string(std::lround(size.x)) + "x" +
       std::to_string(std::lround(size.y)) + " px is beyond the " +
       std::to_string(static_cast<int>(kMaxSpriteSizePx)) + " px a sprite may have; drawn at that");
  return size * (kMaxSpriteSizePx / longest);
}

// The next number at `at`, read as `std::istream >> float` reads one (with the desktop's C++
// library): white space skipped, then the longest run of sign, digits, one point and an
// exponent; false if that run is not a number, or is one too big for a float. `at` moves past
// the run either way. No hex, "inf" or "nan".
bool StreamFloat(const char*& at, float& out) {
  while (std::isspace(static_cast<unsigned char>(*at))) ++at;
  const char* start = at;
  if (*at == '+' || *at == '-') ++at;
  bool digits = false, point = false, exponent = false;
  for (;; ++at) {
    if (std::isdigit(static_cast<unsigned char>(*at))) {
      digits = true;
    } else if (*at == '.' && !point && !exponent) {
      point = true;
    } else if ((*at == 'e' || *at == 'E') && digits && !exponent) {
      exponent = true;
      if (at[1] == '+' || at[1] == '-') ++at;
    } else {
      break;
    }
  }
  const std::string run(start, at);
  char* end = nullptr;
  float v = std::strtof(run.c_str(), &end);
  if (run.empty() || end != run.c_str() + run.size() || std::isinf(v)) return false;
  out = v;
  return true;
}

// Enough of an SVG's start to hold its root element as the art writes it.
constexpr size_t kSvgHead = 4096;

// The root element's width and height, or its viewBox size.
Vec2 SvgSize(const fs::path& file) {
  // A collection is read at its first use, often before a scene's first frame: the root element
  // is looked for in the file's start, and the rest read only when it runs on past that.
  std::string text = ReadTextHead(file, kSvgHead);
  size_t open = text.find("<svg");
  size_t close = open == std::string::npos ? open : text.find('>', open);
  if (close == std::string::npos && text.size() == kSvgHead) {
    text = ReadTextFile(file);
    open = text.find("<svg");
    close = open == std::string::npos ? open : text.find('>', open);
  }
  if (close == std::string::npos) throw LoadError(file.string() + ": no <svg> element");
  std::string tag = text.substr(open, close - open);
  auto attribute = [&](std::string_view name) -> std::string {
    auto space = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    for (size_t at = tag.find(name); at != std::string::npos; at = tag.find(name, at + 1)) {
      if (at == 0 || !space(tag[at - 1])) continue;
      size_t i = at + name.size();
      while (i < tag.size() && space(tag[i])) ++i;
      if (i >= tag.size() || tag[i] != '=') continue;
      ++i;
      while (i < tag.size() && space(tag[i])) ++i;
      if (i >= tag.size() || (tag[i] != '"' && tag[i] != '\'')) continue;
      size_t end = tag.find(tag[i], i + 1);
      if (end == std::string::npos) return {};
      return tag.substr(i + 1, end - i - 1);
    }
    return {};
  };
  // A plain number of px: "120", "120.5", " 120 px ".
  auto number = [&](const std::string& s, float& out) {
    const char* p = s.c_str();
    char* end = nullptr;
    while (std::isspace(static_cast<unsigned char>(*p))) ++p;
    if (!std::isdigit(static_cast<unsigned char>(*p)) && *p != '.') return false;
    out = std::strtof(p, &end);
    std::string_view rest(end);
    while (!rest.empty() && std::isspace(static_cast<unsigned char>(rest.front())))
      rest.remove_prefix(1);
    if (rest.starts_with("px")) rest.remove_prefix(2);
    for (char c : rest)
      if (!std::isspace(static_cast<unsigned char>(c))) return false;
    return out > 0 && std::isfinite(out);
  };
  Vec2 size;
  if (number(attribute("width"), size.x) && number(attribute("height"), size.y))
    return WithinCeiling(file, size);
  std::string box = attribute("viewBox");
  const char* at = box.c_str();
  float x, y;
  if (StreamFloat(at, x) && StreamFloat(at, y) && StreamFloat(at, size.x) &&
      StreamFloat(at, size.y) && size.x > 0 && size.y > 0 && std::isfinite(size.x) &&
      std::isfinite(size.y))
    return WithinCeiling(file, size);
  throw LoadError(file.string() +
                  ": the <svg> element needs width and height in px (or a viewBox)");
}

Vec2 PngSize(const fs::path& file) {
  SDL_Surface* s = IMG_Load(file.string().c_str());
  if (!s) throw LoadError(file.string() + ": " + IMG_GetError());
  Vec2 size{static_cast<float>(s->w), static_cast<float>(s->h)};
  SDL_FreeSurface(s);
  return size;
}

Vec2 ParsePivot(const json& v, const std::string& where) {
  static const std::map<std::string, Vec2> kNamed = {
      {"center", {0.5f, 0.5f}}, {"left", {0, 0.5f}},     {"right", {1, 0.5f}},
      {"top", {0.5f, 0}},       {"bottom", {0.5f, 1}},   {"top-left", {0, 0}},
      {"top-right", {1, 0}},    {"bottom-left", {0, 1}}, {"bottom-right", {1, 1}}};
  if (v.is_string()) {
    auto it = kNamed.find(v.get<std::string>());
    if (it != kNamed.end()) return it->second;
  } else if (v.is_array() && v.size() == 2 && v[0].is_number() && v[1].is_number()) {
    return {v[0].get<float>(), v[1].get<float>()};
  }
  throw LoadError(where +
                  ": expected center, left, right, top, bottom, top-left, top-right, "
                  "bottom-left, bottom-right or [fx, fy], found " +
                  v.dump());
}

}  // namespace

SpriteCatalog& SpriteCatalog::For(const fs::path& assets) {
  static std::map<fs::path, std::unique_ptr<SpriteCatalog>> catalogs;
  auto& c = catalogs[assets];
  if (!c) c = std::make_unique<SpriteCatalog>(assets);
  return *c;
}

const CollectionInfo& SpriteCatalog::Collection(const std::string& name) {
  auto& slot = collections_[name];
  if (slot) return *slot;
  fs::path dir = assets_ / "art" / name;
  std::error_code ec;
  if (name.empty() || !fs::is_directory(dir, ec)) {
    collections_.erase(name);
    throw LoadError(dir.string() + ": no such sprite collection");
  }
  auto info = std::make_unique<CollectionInfo>();
  info->name = name;
  // Listed with the C library's calls: the same entries as a directory_iterator, in the same
  // order, for less in a browser, where a collection is often read on the way to a first frame.
  std::vector<fs::path> files;
  DIR* listing = ::opendir(dir.c_str());
  if (!listing) throw LoadError(dir.string() + ": cannot be read (" + std::strerror(errno) + ")");
  while (const dirent* e = ::readdir(listing))
    if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0)
      files.push_back(dir / e->d_name);
  ::closedir(listing);
  for (const fs::path& file : files) {
    std::string ext = file.extension().string();
    if (ext != ".svg" && ext != ".png") continue;
    SpriteInfo s;
    s.file = file;
    s.sizePx = ext == ".svg" ? SvgSize(file) : PngSize(file);
    info->sprites[file.stem().string()] = s;
  }
  fs::path manifest = dir / "manifest.json";
  if (fs::exists(manifest, ec)) {
    json m = ReadJsonFile(manifest);
    std::string file = manifest.string();
    if (!m.is_object()) throw LoadError(file + ": expected an object");
    for (auto& [key, v] : m.items())
      if (key != "pivots") throw LoadError(file + ": " + key + ": unknown field");
    if (m.contains("pivots")) {
      if (!m["pivots"].is_object()) throw LoadError(file + ": pivots: expected an object");
      for (auto& [sprite, v] : m["pivots"].items()) {
        std::string where = file + ": pivots." + sprite;
        auto it = info->sprites.find(sprite);
        if (it == info->sprites.end())
          throw LoadError(where + ": no sprite \"" + sprite + "\" in the collection");
        it->second.pivot = ParsePivot(v, where);
      }
    }
  }
  slot = std::move(info);
  return *slot;
}

const SpriteInfo* SpriteCatalog::Find(const std::string& collection, const std::string& sprite) {
  const CollectionInfo& c = Collection(collection);
  auto it = c.sprites.find(sprite);
  return it == c.sprites.end() ? nullptr : &it->second;
}

}  // namespace engine
