#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "scenes/MainPlay.h"
#include "scenes/Scenes.h"
#include "scenes/mainplay/CityParts.h"

namespace testsupport {

// Every part of the city but its story: the story dealers with their walk-in spots, and every
// part that stands on them or on what such a part leaves — the intro that a fresh data folder's
// first run plays (it holds the player in a cut-scene and sets a mission running) and the
// missions' own content. Runs and fixtures of other subsystems start from fresh data folders and
// keep to what they test with this.
inline std::vector<std::string> CityPartsWithoutStory() {
  using scenes::mainplay::CitySlot;
  std::vector<std::string> names;
  std::vector<CitySlot> storySlots = {CitySlot::StoryDealers};
  const auto ofStory = [&](CitySlot slot) {
    return std::find(storySlots.begin(), storySlots.end(), slot) != storySlots.end();
  };
  for (const scenes::mainplay::CityPart& part : scenes::mainplay::CityParts()) {
    const bool story = std::string(part.name) == "StoryMissions" || std::any_of(part.needs.begin(), part.needs.end(), ofStory);
    if (story) {
      storySlots.insert(storySlots.end(), part.fills.begin(), part.fills.end());
    } else {
      names.push_back(part.name);
    }
  }
  return names;
}

// The game's scenes with that city in place of the whole one.
inline void RegisterWithoutStory(engine::Engine& engine) {
  scenes::RegisterAll(engine);
  const std::vector<std::string> parts = CityPartsWithoutStory();
  scenes::RegisterMainPlayWith(engine, parts);
}

}  // namespace testsupport
