/*
 * Keeps the ordered table of the city's build steps and the code that picks, checks and runs them.
 * Steps are tied together by slots: a part names the slots it needs and the slots it fills, and a
 * slot is something in the scene, the hub or the engine that can be looked up. PartsFor cuts the
 * table down to the named parts and their suppliers, UnmetNeeds checks a list by its declared
 * slots alone, and BuildCityParts calls the builders while testing the real city through IsFilled.
 * The frame slots must be in place before the first part runs.
 */
#include "scenes/mainplay/CityParts.h"

#include <algorithm>
#include <set>

#include "core/hub/KorvinController.h"
#include "platform/engine/Rendering.h"

namespace scenes::mainplay {

namespace {

bool Has(const CityBuild& city, const char* path) { return city.scene.FindByPath(path) != nullptr; }

bool Holds(const std::vector<CitySlot>& slots, CitySlot slot) {
  return std::find(slots.begin(), slots.end(), slot) != slots.end();
}

}  // namespace

// The phrases carry their own article because the messages below put them straight after "needs"
// or "did not build".
const char* SlotName(CitySlot slot) {
  switch (slot) {
    case CitySlot::PlayerCamera: return "the on-foot camera";
    case CitySlot::SpawnPoints: return "the player spawn points";
    case CitySlot::Sun: return "the sun";
    case CitySlot::Buildings: return "the buildings";
    case CitySlot::ModeCameras: return "the vehicle mode cameras";
    case CitySlot::MissionTimer: return "the mission timer";
    case CitySlot::PlayerCarPool: return "the player's car pool";
    case CitySlot::CarCamera: return "the car follow camera";
    case CitySlot::TrafficSpawner: return "the traffic spawner";
    case CitySlot::TrafficBuildings: return "the traffic's buildings";
    case CitySlot::JobRegistry: return "the job registry";
    case CitySlot::BigMap: return "the big map";
    case CitySlot::HitEffect: return "the melee hit effect";
    case CitySlot::LookStore: return "the saved look's store";
    case CitySlot::BikeTemplates: return "the motorbikes' templates";
    case CitySlot::HoverControls: return "the hover controls";
    case CitySlot::StoryDealers: return "the story dealers";
    case CitySlot::Planes: return "the plane's template";
    case CitySlot::OilTankerMission: return "the oil-tanker mission";
  }
  return "an unknown slot";
}

// Looks at the live scene, hub and engine, not at what the table declares, so a builder that ran
// without result is noticed. A new slot needs a case here as well as in SlotName: without one it
// counts as unfilled, and BuildCityParts throws for a part that needs or fills it.
bool IsFilled(const CityBuild& city, CitySlot slot) {
  const KorvinController& hub = city.hub;
  switch (slot) {
    case CitySlot::PlayerCamera: return static_cast<bool>(hub.Camera_Player);
    // The empty test comes first because all_of is true for an empty list. A single unset handle
    // among the points leaves the slot unfilled.
    case CitySlot::SpawnPoints:
      return !hub.playerSpawnPoint.empty() &&
             std::all_of(hub.playerSpawnPoint.begin(), hub.playerSpawnPoint.end(),
                         [](const engine::Handle<engine::Transform>& point) { return static_cast<bool>(point); });
    // The name alone is not enough: an object called "Directional Light" without a Light component
    // does not count.
    case CitySlot::Sun: {
      const engine::GameObject* sun = city.scene.FindByPath("Directional Light");
      return sun && sun->GetComponent<engine::Light>();
    }
    case CitySlot::Buildings: return Has(city, "Buildings");
    // Four cameras share this slot, so one missing camera fails every part that needs it, even a
    // part that uses another of the four.
    case CitySlot::ModeCameras:
      return hub.Camera_Car && hub.Camera_Bike && hub.drone_Camera && hub.plane_Camera;
    case CitySlot::MissionTimer: return static_cast<bool>(hub.timer);
    case CitySlot::PlayerCarPool: return static_cast<bool>(hub.playerCarPool);
    case CitySlot::CarCamera: return static_cast<bool>(hub.rccCarCamera);
    case CitySlot::TrafficSpawner: return static_cast<bool>(hub.trafficSpawner);
    case CitySlot::TrafficBuildings: return Has(city, "TrafficBuildings");
    case CitySlot::JobRegistry: return JobRegistryOf(city) != nullptr;
    case CitySlot::BigMap: return BigMapOf(city) != nullptr;
    case CitySlot::HitEffect: return static_cast<bool>(hub.hitEffect);
    case CitySlot::LookStore: return static_cast<bool>(hub.runtimeSaveManager);
    // One template stands for the whole group: only "PizzaBike" is looked up, so a builder that
    // registers it last vouches for more than one that registers it first.
    case CitySlot::BikeTemplates: return city.scene.engine().HasTemplate("PizzaBike");
    case CitySlot::HoverControls: return static_cast<bool>(hub.droneControls);
    case CitySlot::StoryDealers: return static_cast<bool>(hub.dealer);
    case CitySlot::Planes: return city.scene.engine().HasTemplate("Plane");
    case CitySlot::OilTankerMission: return static_cast<bool>(city.oilTankerMission);
  }
  return false;
}

// No part in the table fills these four. PartsFor therefore seeks no supplier for them and
// UnmetNeeds takes them as given, but BuildCityParts still tests them in the real city.
std::vector<CitySlot> FrameSlots() {
  return {CitySlot::PlayerCamera, CitySlot::SpawnPoints, CitySlot::Sun, CitySlot::Buildings};
}

// Table order is build order, and a part must stand after the parts that fill its needs: "Bus"
// needs the registry and the big map, so it comes after "Jobs". An order that no slot states, such
// as "LargeMap" after "Jobs", is kept by position alone, and neither check notices when it is
// broken.
const std::vector<CityPart>& CityParts() {
  using S = CitySlot;
  // Made once, on the first call, so the returned reference stays good for later callers.
  static const std::vector<CityPart> parts = {
      {"HubHooks", BuildHubHooks, {}, {S::ModeCameras}},
      {"SoundsAndDialogs", BuildSoundsAndDialogs, {}, {S::MissionTimer}},
      {"Guidance", BuildGuidance, {S::PlayerCamera, S::Buildings}, {}},
      {"SettingsAndRewards", BuildSettingsAndRewards, {}, {}},
      {"Vehicles", BuildVehicles, {S::ModeCameras}, {S::PlayerCarPool, S::CarCamera}},
      {"Traffic", BuildTraffic, {S::PlayerCarPool, S::SpawnPoints, S::Buildings}, {S::TrafficSpawner, S::TrafficBuildings}},
      // After the traffic: its walkers join the traffic's spawner, and its drivers are the people's.
      {"People", BuildPeople, {S::TrafficSpawner}, {S::HitEffect}},
      {"Bikes", BuildBikes, {S::ModeCameras, S::TrafficSpawner, S::PlayerCarPool}, {S::BikeTemplates}},
      {"Jobs", BuildJobs, {}, {S::JobRegistry, S::BigMap}},
      {"Taxi", BuildTaxiJob, {S::JobRegistry, S::BigMap, S::PlayerCarPool}, {}},
      // Its ambulance rolls on the vehicles' ground and is driven under the car camera.
      {"Ambulance", BuildAmbulanceJob, {S::JobRegistry, S::BigMap, S::CarCamera}, {}},
      {"Crane", BuildCraneJob, {S::JobRegistry, S::BigMap}, {}},
      {"Forklift", BuildForkliftJob, {S::JobRegistry, S::BigMap}, {}},
      {"Bus", BuildBusJob, {S::JobRegistry, S::BigMap}, {}},
      {"Pizza", BuildPizzaJob, {S::JobRegistry, S::BigMap, S::MissionTimer, S::BikeTemplates}, {}},
      {"Environment", BuildEnvironment, {S::Sun, S::Buildings, S::TrafficBuildings}, {}},
      {"SpinWheel", BuildSpinWheelButton, {}, {}},
      {"PlayerLook", BuildPlayerLook, {S::SpawnPoints}, {S::LookStore}},
      {"WeaponLock", BuildWeaponLock, {}, {}},
      {"GameplayCameras", BuildGameplayCameras, {S::PlayerCamera, S::ModeCameras, S::TrafficSpawner}, {}},
      {"LargeMap", BuildLargeMap, {}, {}},  // after the jobs: it takes over their big map when there is one
      {"Overlays", BuildOverlays, {}, {}},
      {"PauseDialogs", BuildPauseDialogs, {S::MissionTimer}, {}},
      {"StreetProps", BuildStreetProps, {}, {}},
      // The ball, the props and the showroom's cars rest on the vehicles' ground.
      {"CityProps", BuildCityProps, {S::PlayerCarPool}, {}},
      {"SceneTriggers", BuildSceneTriggers, {}, {}},
      {"Powers", BuildPowers, {}, {}},
      {"Houses", BuildHouses, {}, {}},
      {"Showroom", BuildShowroom, {S::PlayerCarPool}, {}},
      // Its cars measure the player's car through the car camera and roll on the city's ground.
      {"Police", BuildPolice, {S::CarCamera}, {}},
      {"Airfield", BuildAirfield, {S::ModeCameras, S::PlayerCarPool}, {S::Planes}},
      {"RailLoop", BuildRailLoop, {S::PlayerCamera}, {}},
      {"HoverFlight", BuildHoverFlight, {S::ModeCameras, S::PlayerCarPool}, {S::HoverControls}},
      {"ArmedVehicles", BuildArmedVehicles, {S::CarCamera, S::HoverControls}, {}},
      {"Harbour", BuildHarbour, {S::PlayerCarPool, S::CarCamera}, {}},
      {"TankAndCheats", BuildTankAndCheats, {S::PlayerCarPool, S::CarCamera}, {}},
      {"DerbyDealer", BuildDerbyDealer, {}, {}},
      {"Gangsters", BuildGangsters, {}, {}},
      // The dealers hide and show through the registry; the mission cars are driven with the car camera.
      {"StoryMissions", BuildStoryMissions, {S::JobRegistry, S::CarCamera}, {S::StoryDealers}},
      {"Intro", BuildIntro, {S::StoryDealers, S::CarCamera}, {}},
      {"OfficersMissions", BuildOfficersMissions, {S::StoryDealers}, {}},
      // The plane mission flies the airfield's plane and thins the traffic while it runs.
      {"DockMissions", BuildDockMissions, {S::StoryDealers, S::TrafficSpawner, S::Planes}, {S::OilTankerMission}},
      {"ZeroMissions", BuildZeroMissions, {S::StoryDealers}, {}},
      {"SpeedGates", BuildSpeedGates, {}, {}},
      // Its car is driven with the car camera.
      {"StuntMissions", BuildStuntMissions, {S::StoryDealers, S::CarCamera}, {}},
      // Its missions go to their dealer; its bike and boat are the bikes' and the harbour's templates.
      {"StolenAssets", BuildStolenAssets, {S::StoryDealers, S::CarCamera}, {}},
      {"OilTanker", BuildOilTanker, {S::OilTankerMission}, {}},
  };
  return parts;
}

// Returns copies in table order, whatever the order of the names; repeated names count once and no
// names give an empty list. For "Pizza" the result is HubHooks, SoundsAndDialogs, Vehicles,
// Traffic, Bikes, Jobs, Pizza: Bikes brings in Traffic and Vehicles, and Vehicles brings in
// HubHooks.
std::vector<CityPart> PartsFor(std::span<const std::string> names) {
  const std::vector<CityPart>& table = CityParts();
  std::set<std::string> wanted(names.begin(), names.end());
  // The set is sorted, so with several unknown names the error gives the alphabetically first, not
  // the caller's first.
  for (const std::string& name : wanted) {
    const bool known = std::any_of(table.begin(), table.end(), [&](const CityPart& part) { return part.name == name; });
    if (!known) throw CityPartError("the city has no part \"" + name + "\"");
  }
  // From the back of the table: a wanted part wants the earlier parts that fill its needs.
  const std::vector<CitySlot> frame = FrameSlots();
  // Slots are only added, not struck off once a supplier is found. Repeats do no harm, since only
  // membership is asked.
  std::vector<CitySlot> needed;
  std::vector<bool> taken(table.size(), false);
  // The test comes before the decrement, so the unsigned index runs from the last part down to 0
  // and an empty table is skipped. One pass is enough because suppliers stand earlier in the
  // table.
  for (std::size_t i = table.size(); i-- > 0;) {
    const CityPart& part = table[i];
    const bool fillsANeed = std::any_of(part.fills.begin(), part.fills.end(), [&](CitySlot slot) { return Holds(needed, slot); });
    // The needs of a skipped part must not be counted, or they would pull in suppliers nobody
    // asked for.
    if (!wanted.contains(part.name) && !fillsANeed) continue;
    taken[i] = true;
    for (CitySlot slot : part.needs) {
      if (!Holds(frame, slot)) needed.push_back(slot);
    }
  }
  std::vector<CityPart> chosen;
  for (std::size_t i = 0; i < table.size(); ++i) {
    if (taken[i]) chosen.push_back(table[i]);
  }
  return chosen;
}

// Works without a city, so a list can be checked before anything is built. "Bus" alone gives two
// messages, one for the job registry and one for the big map; an empty result means every declared
// need is met in this order.
std::vector<std::string> UnmetNeeds(std::span<const CityPart> parts) {
  std::vector<CitySlot> built = FrameSlots();
  std::vector<std::string> unmet;
  for (const CityPart& part : parts) {
    for (CitySlot slot : part.needs) {
      if (!Holds(built, slot)) unmet.push_back(std::string(part.name) + " needs " + SlotName(slot));
    }
    // Added after the part's own needs are checked, so a part cannot supply itself. They are added
    // even when a need was unmet, which keeps one gap from being reported again for the parts that
    // follow.
    built.insert(built.end(), part.fills.begin(), part.fills.end());
  }
  return unmet;
}

// Builds in the order given and throws at the first gap; what was built up to then stays in the
// scene.
void BuildCityParts(CityBuild& city, std::span<const CityPart> parts) {
  for (const CityPart& part : parts) {
    // Tested just before this part's turn, since earlier parts in the same run may fill these
    // slots.
    for (CitySlot slot : part.needs) {
      if (!IsFilled(city, slot)) {
        throw CityPartError("the city's part " + std::string(part.name) + " needs " + SlotName(slot) +
                            ", which no part before it built");
      }
    }
    part.build(city);
    // Tested at once, so the error names the part that failed to deliver rather than a later one
    // that misses the slot.
    for (CitySlot slot : part.fills) {
      if (!IsFilled(city, slot)) {
        throw CityPartError("the city's part " + std::string(part.name) + " did not build " + SlotName(slot));
      }
    }
  }
}

}  // namespace scenes::mainplay
