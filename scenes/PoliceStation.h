/*
 * Declares the call that registers the police station scene with the engine.
 */
#pragma once

namespace engine {
class Engine;
}

namespace scenes {

void RegisterPoliceStation(engine::Engine& engine);

}  // namespace scenes
