#pragma once
// Packs sprite rectangles onto as few texture pages as it can: rows ("shelves") of sprites sorted
// by height, each sprite with a gutter around it so that filtering never reads a neighbour.
#include <vector>

namespace engine {

struct PackSize {
  int w = 0, h = 0;
};

struct PackResult {
  struct Place {
    int page = 0, x = 0, y = 0;  // top-left of the sprite itself (inside its gutter)
  };
  std::vector<Place> places;    // in the order of the sizes given
  std::vector<PackSize> pages;  // each page's size
};

// `maxSide` bounds a page; a sprite wider or taller than that gets a page of its own.
PackResult PackShelves(const std::vector<PackSize>& sizes, int maxSide, int gutter);

}  // namespace engine
