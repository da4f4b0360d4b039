#pragma once

namespace engine {
class Engine;
}

namespace scenes {

// Registers every scene and template of the game with the engine, as an editor's build would
// ship them, and the icon pictures of its sprites.
void RegisterAll(engine::Engine& engine);

}  // namespace scenes
