#pragma once

#include <string>

namespace engine {
class Engine;
}

namespace scenes {

// The player character templates: each selectable character and its "CarDriver" twin, the
// figure the car and boat drive sources seat.
void RegisterCharacters(engine::Engine& engine);

}  // namespace scenes
