#pragma once

namespace engine {
class Engine;
}

namespace scenes {

// The demolition-derby arena "K3Derby", its wreck, rocket and rocket-hit templates.
void RegisterK3Derby(engine::Engine& engine);

}  // namespace scenes
