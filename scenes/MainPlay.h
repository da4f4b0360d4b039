#pragma once

#include <span>
#include <string>

namespace engine {
class Engine;
}

namespace scenes {

// The city scene "MainPlay" and the character templates it spawns.
void RegisterMainPlay(engine::Engine& engine);
// "MainPlay" with only the named parts of the city's table and the parts they need, for a test
// of one subsystem. Throws on a name the table does not hold.
void RegisterMainPlayWith(engine::Engine& engine, std::span<const std::string> parts);

}  // namespace scenes
