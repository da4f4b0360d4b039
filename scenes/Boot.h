#pragma once

namespace engine {
class Engine;
}

namespace scenes {

// The boot scene "Boot", where the app starts: the starter that hands over to "MainMenu", and,
// once per run, the ad manager with the analytics and attribution start-up, which all outlive it.
void RegisterBoot(engine::Engine& engine);

}  // namespace scenes
