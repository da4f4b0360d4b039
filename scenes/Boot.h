#pragma once

namespace engine {
class Engine;
}

namespace scenes {

void RegisterBoot(engine::Engine& engine);

}  // namespace scenes
