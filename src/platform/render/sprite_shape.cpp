#include "platform/render/sprite_shape.hpp"

#include <algorithm>
#include <array>

namespace engine {

namespace {

// Side of the square cells the rectangles are made of: fine enough to follow a window cut into
// a wall, coarse enough that finding them costs little beside decoding the pixels.
constexpr int kCell = 8;  // two bytes of classes a row
constexpr size_t kMostRects = 8;
constexpr int kLeastRectPixels = 32 * 32;
constexpr int kOpaque = 3, kClear = 0;

// The biggest rectangle of cells set in `cells` (w x h, row by row), by the histogram of set
// cells above each row.
SDL_Rect BiggestRectangle(const std::vector<char>& cells, int w, int h) {
  std::vector<int> height(w + 1, 0);  // the last stays 0: it empties the stack
  std::vector<int> stack;
  SDL_Rect best{};
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x)
      height[x] = cells[static_cast<size_t>(y) * w + x] ? height[x] + 1 : 0;
    stack.clear();
    for (int x = 0; x <= w; ++x) {
      while (!stack.empty() && height[stack.back()] >= height[x]) {
        const int top = height[stack.back()];
        stack.pop_back();
        const int left = stack.empty() ? 0 : stack.back() + 1;
        if (top * (x - left) > best.w * best.h) best = {left, y - top + 1, x - left, top};
      }
      stack.push_back(x);
    }
  }
  return best;
}

// Two bits of each alpha value: 0 transparent, 3 opaque, 1 between.
constexpr std::array<std::uint8_t, 256> kClassOf = [] {
  std::array<std::uint8_t, 256> t{};
  for (int a = 0; a < 256; ++a) t[a] = a == 0 ? 0 : a == 255 ? 3 : 1;
  return t;
}();

}  // namespace

ShapeFinder::ShapeFinder(int w, int h)
    : w_(std::max(w, 0)), h_(std::max(h, 0)), stride_((w_ + 3) / 4),
      classes_(static_cast<size_t>(stride_) * h_) {}

int ShapeFinder::Class(int x, int y) const {
  return classes_[static_cast<size_t>(y) * stride_ + x / 4] >> (x % 4 * 2) & 3;
}

void ShapeFinder::Rows(const void* pixels, int pitch, int y, int count) {
  for (int r = 0; r < count && y + r < h_; ++r) {
    const auto* row = static_cast<const std::uint8_t*>(pixels) + static_cast<size_t>(r) * pitch;
    std::uint8_t* out = classes_.data() + static_cast<size_t>(y + r) * stride_;
    // RGBA32 is R, G, B, A in memory: the alpha is every fourth byte.
    for (int x = 0; x < w_; x += 4) {
      std::uint8_t packed = 0;
      for (int k = 0; k < 4 && x + k < w_; ++k) packed |= kClassOf[row[(x + k) * 4 + 3]] << (k * 2);
      out[x / 4] = packed;
    }
  }
}

SpriteShape ShapeFinder::Finish() const {
  SpriteShape shape;
  if (w_ == 0 || h_ == 0) return shape;
  // The content: the rows and columns with a pixel that is not transparent.
  int top = h_, bottom = -1, left = w_, right = -1;
  std::vector<std::uint8_t> columns(stride_);
  for (int y = 0; y < h_; ++y) {
    const std::uint8_t* row = classes_.data() + static_cast<size_t>(y) * stride_;
    bool any = false;
    for (int i = 0; i < stride_; ++i) {
      any |= row[i] != 0;
      columns[i] |= row[i];
    }
    if (any) top = std::min(top, y), bottom = y;
  }
  for (int x = 0; x < w_; ++x)
    if (columns[x / 4] >> (x % 4 * 2) & 3) left = std::min(left, x), right = x;
  if (bottom < 0) return shape;
  shape.content = {left, top, right - left + 1, bottom - top + 1};
  // Cells wholly of one class.
  const int cw = (w_ + kCell - 1) / kCell, ch = (h_ + kCell - 1) / kCell;
  std::vector<char> opaque(static_cast<size_t>(cw) * ch), clear(opaque.size());
  for (int cy = 0; cy < ch; ++cy)
    for (int cx = 0; cx < cw; ++cx) {
      bool allOpaque = true, allClear = true;
      for (int y = cy * kCell; y < std::min(h_, (cy + 1) * kCell); ++y) {
        if ((cx + 1) * kCell <= w_) {  // a whole cell's row: two bytes
          const std::uint8_t* b =
              classes_.data() + static_cast<size_t>(y) * stride_ + cx * kCell / 4;
          allOpaque = allOpaque && b[0] == 0xff && b[1] == 0xff;
          allClear = allClear && b[0] == 0 && b[1] == 0;
          continue;
        }
        for (int x = cx * kCell; x < w_; ++x) {
          const int c = Class(x, y);
          allOpaque = allOpaque && c == kOpaque;
          allClear = allClear && c == kClear;
        }
      }
      opaque[static_cast<size_t>(cy) * cw + cx] = allOpaque;
      // The margins are left out already.
      clear[static_cast<size_t>(cy) * cw + cx] =
          allClear && (cx + 1) * kCell > left && cx * kCell <= right && (cy + 1) * kCell > top &&
          cy * kCell <= bottom;
    }
  // The biggest rectangles of such cells, one after another from the cells left over, each grown
  // to the pixels of its class around it (a cell not taken whole may hold a few more rows or
  // columns of them).
  auto rectangles = [&](std::vector<char> cells, int cls) {
    std::vector<SDL_Rect> rects;
    auto column = [&](int x, int y0, int y1) {
      for (int y = y0; y < y1; ++y)
        if (Class(x, y) != cls) return false;
      return true;
    };
    auto row = [&](int y, int x0, int x1) {
      for (int x = x0; x < x1; ++x)
        if (Class(x, y) != cls) return false;
      return true;
    };
    while (rects.size() < kMostRects) {
      const SDL_Rect r = BiggestRectangle(cells, cw, ch);
      int x0 = r.x * kCell, y0 = r.y * kCell;
      int x1 = std::min(w_, (r.x + r.w) * kCell), y1 = std::min(h_, (r.y + r.h) * kCell);
      if (r.w == 0 || (x1 - x0) * (y1 - y0) < kLeastRectPixels) break;
      for (int y = r.y; y < r.y + r.h; ++y)
        std::fill_n(cells.begin() + static_cast<size_t>(y) * cw + r.x, r.w, char{0});
      for (int i = 1; i < kCell && x0 > 0 && column(x0 - 1, y0, y1); ++i) --x0;
      for (int i = 1; i < kCell && x1 < w_ && column(x1, y0, y1); ++i) ++x1;
      for (int i = 1; i < kCell && y0 > 0 && row(y0 - 1, x0, x1); ++i) --y0;
      for (int i = 1; i < kCell && y1 < h_ && row(y1, x0, x1); ++i) ++y1;
      rects.push_back({x0, y0, x1 - x0, y1 - y0});
    }
    return rects;
  };
  shape.opaque = rectangles(std::move(opaque), kOpaque);
  shape.clear = rectangles(std::move(clear), kClear);
  return shape;
}

SpriteShape ShapeOf(SDL_Surface& s) {
  if (s.format->format != SDL_PIXELFORMAT_RGBA32) {
    SpriteShape all;
    all.content = {0, 0, s.w, s.h};
    return all;
  }
  ShapeFinder finder(s.w, s.h);
  SDL_LockSurface(&s);
  finder.Rows(s.pixels, s.pitch, 0, s.h);
  SDL_UnlockSurface(&s);
  return finder.Finish();
}

}  // namespace engine
