#pragma once

#include <string_view>

namespace engine {
class Engine;
}

namespace scenes {

// The modular character's content: the "StylizedMale" style with its rigged model template, the
// wearable databases (an item for each of the 17 slots, several for the main ones), the skin,
// eye and brow choices and the default set, as data assets; and a mesh template per wearable.
inline constexpr std::string_view kStylizedMaleStyle = "StylizedMale";
inline constexpr std::string_view kStylizedMaleModel = "StylizedMaleModel";
void RegisterModularCharacter(engine::Engine& engine);

}  // namespace scenes
