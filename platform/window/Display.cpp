#include "platform/window/Display.h"

#include <SDL.h>

namespace window {

bool DisplayAvailable() {
  // Asking SDL is the only sure answer; the video part is shut again at once.
  if (SDL_WasInit(SDL_INIT_VIDEO) != 0) return true;
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  return true;
}

}  // namespace window
