/*
 * Declares the entry point that registers the main menu with an engine.
 */
#pragma once

namespace engine {
class Engine;
}

namespace scenes {

void RegisterMainMenu(engine::Engine& engine);

}  // namespace scenes
