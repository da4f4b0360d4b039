#pragma once

#include <string>

namespace engine {
class Engine;
}

namespace scenes {

// The player character templates: each selectable character, its "CarDriver" twin, the figure
// the car and boat drive sources seat, and its "DriverN" rider model, the one a bike seats.
void RegisterCharacters(engine::Engine& engine);

}  // namespace scenes
