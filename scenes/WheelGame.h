#pragma once

namespace engine {
class Engine;
}

namespace scenes {

// "K3WheelGame": the spin wheel, loaded on top of the running scene.
void RegisterWheelGame(engine::Engine& engine);

}  // namespace scenes
