#pragma once

// Whether a window a player can see can be opened here: a video display SDL can reach. SDL's
// offscreen and dummy drivers do not count (they still give hidden OpenGL contexts for tests).
namespace window {

bool DisplayAvailable();

}  // namespace window
