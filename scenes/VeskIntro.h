#pragma once

namespace engine {
class Engine;
}

namespace scenes {

// The first-run intro: a short shot of the city at dawn with the hero's first words, ending in
// the city itself.
void RegisterVeskIntro(engine::Engine& engine);

}  // namespace scenes
