#include "platform/render/atlas_pack.hpp"

#include <algorithm>
#include <numeric>

namespace engine {

PackResult PackShelves(const std::vector<PackSize>& sizes, int maxSide, int gutter) {
  PackResult out;
  out.places.resize(sizes.size());
  std::vector<size_t> order(sizes.size());
  std::iota(order.begin(), order.end(), size_t{0});
  std::stable_sort(order.begin(), order.end(),
                   [&](size_t a, size_t b) { return sizes[a].h > sizes[b].h; });

  int page = -1, x = 0, y = 0, shelf = 0;
  auto newPage = [&] {
    out.pages.push_back({0, 0});
    page = static_cast<int>(out.pages.size()) - 1;
    x = y = shelf = 0;
  };
  for (size_t i : order) {
    int w = sizes[i].w + 2 * gutter, h = sizes[i].h + 2 * gutter;
    if (w > maxSide || h > maxSide) {
      // Too big to share a page.
      out.pages.push_back({w, h});
      out.places[i] = {static_cast<int>(out.pages.size()) - 1, gutter, gutter};
      page = -1;
      continue;
    }
    if (page < 0) newPage();
    if (x + w > maxSide) {  // next shelf
      y += shelf;
      x = shelf = 0;
    }
    if (y + h > maxSide) newPage();
    out.places[i] = {page, x + gutter, y + gutter};
    x += w;
    shelf = std::max(shelf, h);
    PackSize& p = out.pages[static_cast<size_t>(page)];
    p.w = std::max(p.w, x);
    p.h = std::max(p.h, y + shelf);
  }
  return out;
}

}  // namespace engine
