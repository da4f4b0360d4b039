#pragma once

#include <string>

// Whether a window a player can see can be opened here: a video display SDL can reach. SDL's
// offscreen and dummy drivers do not count (they still give hidden OpenGL contexts for tests).
namespace window {

bool DisplayAvailable();

// Why DisplayAvailable() said no, for the player: "no display" where none is named, or the
// display named that cannot be reached.
std::string NoDisplayReason();

// Before SDL's video starts: where no Wayland display is named, SDL is pointed at X11 instead of
// trying Wayland first, whose library prints an error line of its own. SDL_VIDEODRIVER still wins.
void PreferNamedDisplayDriver();

}  // namespace window
