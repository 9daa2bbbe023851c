/*
 * Asks SDL what a renderer can do, and flushes a desktop GL driver through a function looked up at
 * run time.
 */
#include "platform/render/gl_renderer.hpp"

#include <string>

namespace engine {

bool DrawsThroughGl(SDL_Renderer* renderer, Uint32 needs) {
  SDL_RendererInfo info{};
  return SDL_GetRendererInfo(renderer, &info) == 0 && !(info.flags & SDL_RENDERER_SOFTWARE) &&
         (info.flags & needs) == needs;
}

void FlushToDriver(SDL_Renderer* renderer) {
  // SDL's own queue goes first: glFlush can only start commands the driver already has.
  SDL_RenderFlush(renderer);
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(renderer, &info) == 0 && info.name &&
      std::string(info.name).rfind("opengl", 0) == 0)
    if (auto glFlush = reinterpret_cast<void (*)()>(SDL_GL_GetProcAddress("glFlush"))) glFlush();
}

}  // namespace engine
