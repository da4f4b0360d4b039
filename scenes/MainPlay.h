#pragma once

namespace engine {
class Engine;
}

namespace scenes {

// The city scene "MainPlay" and the character templates it spawns.
void RegisterMainPlay(engine::Engine& engine);

}  // namespace scenes
