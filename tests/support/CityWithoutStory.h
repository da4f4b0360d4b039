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
// part that stands on them — the intro that a fresh data folder's first run plays (it holds the
// player in a cut-scene and sets a mission running) and the missions' own content. Runs and
// fixtures of other subsystems start from fresh data folders and keep to what they test with this.
inline bool IsStoryPart(const scenes::mainplay::CityPart& part) {
  const auto& needs = part.needs;
  return std::string(part.name) == "StoryMissions" ||
         std::find(needs.begin(), needs.end(), scenes::mainplay::CitySlot::StoryDealers) != needs.end();
}

inline std::vector<std::string> CityPartsWithoutStory() {
  std::vector<std::string> names;
  for (const scenes::mainplay::CityPart& part : scenes::mainplay::CityParts())
    if (!IsStoryPart(part)) names.push_back(part.name);
  return names;
}

// The game's scenes with that city in place of the whole one.
inline void RegisterWithoutStory(engine::Engine& engine) {
  scenes::RegisterAll(engine);
  const std::vector<std::string> parts = CityPartsWithoutStory();
  scenes::RegisterMainPlayWith(engine, parts);
}

}  // namespace testsupport
