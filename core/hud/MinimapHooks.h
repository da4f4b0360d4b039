#pragma once

#include "platform/engine/Engine.h"

// The game's additions to the minimap: a map without a target follows the hub's player, and a
// marker flagged to pulse gets the scale animation on its icon. Installed once per run
// by the scenes that show a map; installing again changes nothing.
void InstallMinimapHooks(engine::Engine& engine);
