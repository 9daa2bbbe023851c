/*
 * Turns a cell's share of a texture into whole texels and a map back to where they are drawn.
 */
#include "platform/render/cell_source.hpp"

#include <cmath>
#include <vector>

namespace engine {

bool CellSource(const SDL_Rect& src, const SpriteCell& cell, SDL_Rect& out, Affine& toLocal) {
  // Both edges are rounded, not the width, so cells sharing an edge neither overlap nor leave a
  // gap: at width 10, cells split at 0.25 take texels 0 to 3 and 3 to 10.
  int u0 = static_cast<int>(std::lround(cell.uvMin.x * src.w));
  int u1 = static_cast<int>(std::lround(cell.uvMax.x * src.w));
  int v0 = static_cast<int>(std::lround(cell.uvMin.y * src.h));
  int v1 = static_cast<int>(std::lround(cell.uvMax.y * src.h));
  out = {src.x + u0, src.y + v0, u1 - u0, v1 - v0};
  if (out.w <= 0 || out.h <= 0) return false;
  // Texture rows run downwards and local y upwards, so texel (0, 0) of the cut lands on the cell's
  // top left corner.
  toLocal = {(cell.max.x - cell.min.x) / out.w,  0,          0,
             -(cell.max.y - cell.min.y) / out.h, cell.min.x, cell.max.y};
  return true;
}

bool WholeCell(const SpriteRenderer& s, const SpriteLibrary::Image& image, const Affine& toScreen,
               SDL_Rect& src, Affine& m) {
  if (s.drawMode != SpriteRenderer::DrawMode::Simple || s.material->textureOffset.x != 0 ||
      s.material->textureOffset.y != 0)
    return false;
  std::vector<SpriteCell> cells = SpriteCells(s.drawMode, image.info->SizeUnits(),
                                              image.info->pivot, s.size, s.material->textureOffset);
  Affine toLocal;
  if (cells.size() != 1 || !CellSource(image.src, cells[0], src, toLocal)) return false;
  m = toScreen * toLocal;
  return true;
}

}  // namespace engine
