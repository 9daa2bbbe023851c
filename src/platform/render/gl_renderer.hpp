#pragma once
// What the engine asks of the renderer it draws with about GL. SDL's software renderer rounds and
// blends its own way and waits for nothing but its own fills, so what is done for a GL driver's
// sake (textured fills, pictures flattened ahead) is done only on a renderer that draws through
// GL; and a desktop GL driver starts on what it was sent only once it is flushed.
#include <SDL.h>

namespace engine {

// Whether `renderer` draws through GL (any but SDL's software renderer) with every one of the
// renderer flags `needs`.
bool DrawsThroughGl(SDL_Renderer* renderer, Uint32 needs = 0);

// Sends what SDL queued to the driver, and has a desktop GL driver start on it now: it then draws
// it beside the frames that follow, not in the next one that presents.
void FlushToDriver(SDL_Renderer* renderer);

}  // namespace engine
