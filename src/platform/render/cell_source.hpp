#pragma once
// Where a sprite's cells (render/sprite_cells.hpp) lie in its texture, and how those pixels map
// to the screen: the frame draws sprites by them, and what an opaque sprite hides and what a
// flattened picture holds are found by them, so that all three place a texel alike.
#include <SDL.h>

#include "platform/math.hpp"
#include "platform/render/sprite_cells.hpp"
#include "platform/render/sprite_library.hpp"
#include "platform/sprite.hpp"

namespace engine {

// Texture pixels of a sprite cut to a cell, and the map from them to the cell's local rectangle.
bool CellSource(const SDL_Rect& src, const SpriteCell& cell, SDL_Rect& out, Affine& toLocal);

// The texture pixels of a simple sprite drawn as one cell, and the map from them to the screen.
bool WholeCell(const SpriteRenderer& s, const SpriteLibrary::Image& image, const Affine& toScreen,
               SDL_Rect& src, Affine& m);

}  // namespace engine
