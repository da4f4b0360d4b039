#pragma once

#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "scenes/mainplay/CityBuild.h"

// The city's parts as one checked table: each says what it needs built before it and what it
// leaves for the parts after it, and the builder checks both as it goes.
namespace scenes::mainplay {

// Something one part builds that a later part relies on.
enum class CitySlot {
  PlayerCamera,      // the hub's on-foot camera (the city's frame)
  SpawnPoints,       // the hub's player spawn points (the city's frame)
  Sun,               // the "Directional Light" (the city's frame)
  Buildings,         // the city's "Buildings" (the city's frame)
  ModeCameras,       // the hub's car, bike, drone and plane cameras
  MissionTimer,      // the hub's mission timer
  PlayerCarPool,     // the hub's pool of the player's cars
  CarCamera,         // the hub's car follow camera
  TrafficSpawner,    // the hub's traffic spawner
  TrafficBuildings,  // the blocks of the traffic's grid, "TrafficBuildings"
  JobRegistry,       // the job registry every dealer goes into
  BigMap,            // the big map every job puts its button on
  HitEffect,         // the hub's melee hit effect, played where a fist lands on the player
  LookStore,         // the hub's runtimeSaveManager, which holds the saved look
  BikeTemplates,     // the motorbikes' templates, the pizza bike's among them
  HoverControls,     // the hub's hover-flight control panel
  StoryDealers,      // the hub's group of story-mission dealers
  Planes,            // the plane's template
  OilTankerMission,  // the dock's oil-tanker mission object
};

const char* SlotName(CitySlot slot);
// Whether the city as built so far holds the slot.
bool IsFilled(const CityBuild& city, CitySlot slot);

struct CityPart {
  const char* name;
  void (*build)(CityBuild& city);
  std::vector<CitySlot> needs;
  std::vector<CitySlot> fills;
};

// A part ran without what it needs, or did not leave what it promised.
class CityPartError : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

// Every part of the city, in the order the city is built.
const std::vector<CityPart>& CityParts();

// The table's parts of those names and every part that fills one of their needs, in table
// order. Throws CityPartError on a name the table does not hold.
std::vector<CityPart> PartsFor(std::span<const std::string> names);

// What running `parts` in their order would leave unmet, given the slots the city's frame
// fills: one line per missing need, naming the part and the slot. Empty when all are met.
std::vector<std::string> UnmetNeeds(std::span<const CityPart> parts);

// Runs `parts` in their order. Before a part runs each of its needs must be in the city, and
// after it each of its fills; else throws CityPartError naming the part and the slot.
void BuildCityParts(CityBuild& city, std::span<const CityPart> parts);

// The slots the city's frame fills before any part runs.
std::vector<CitySlot> FrameSlots();

}  // namespace scenes::mainplay
