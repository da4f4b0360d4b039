#pragma once

// Whether a window can be opened here: a video display SDL can reach.
namespace window {

bool DisplayAvailable();

}  // namespace window
