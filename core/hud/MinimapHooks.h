#pragma once

#include "platform/engine/Engine.h"

// The game's addition to the minimap: a map without a target follows the hub's player (a
// marker's pulse comes with the city's scale animation). Installed once per run
// by the scenes that show a map; installing again changes nothing.
void InstallMinimapHooks(engine::Engine& engine);
