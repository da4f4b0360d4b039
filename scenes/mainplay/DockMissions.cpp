#include <cstddef>
#include <string>
#include <vector>

#include "core/hub/KorvinController.h"
#include "jobs/DockMission.h"
#include "jobs/StoryMission.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Rendering.h"
#include "platform/minimap/Minimap.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsTypes.h"
#include "scenes/SceneKit.h"
#include "scenes/mainplay/CityBuild.h"

namespace scenes::mainplay {

namespace {

constexpr const char* kMissionsName = "DockMissions";
const Color kDealerColour{1, 0.55f, 0.1f, 0.7f};

// The dealer stands on the open quay east of the crane's rail, north of the bay: away from the
// crane's walk-in, the pizza customers' point and every street.
const Vector3 kDealerSpot{150, 0, -150};
constexpr float kDealerHeading = 180;

struct Mission {
  const char* name;
  std::vector<std::string> lines;
  std::string objective;
};

const Mission kOilTanker{"OilTanker",
                         {"Control: an oil tanker was left behind at the depot.",
                          "Hook its trailer to the truck and bring it to the port."},
                         "BRING THE OIL TANKER TO THE PORT"};

Transform& PlaceAt(Scene& scene, const std::string& name, const Vector3& at, float heading, Transform& parent) {
  GameObject& object = kit::Place(scene, name, at, &parent);
  object.transform().SetEulerAngles({0, heading, 0});
  return object.transform();
}

// The dealer's walk-in spot: its trigger, a ring on the ground and the minimap marker.
void BuildDealerSpot(Scene& scene, DockDealer& dealer) {
  GameObject& object = dealer.gameObject();
  object.transform().SetPosition(kDealerSpot);
  object.SetLayer(physics::kIgnoreRaycastLayer);
  auto& trigger = object.AddComponent<physics::BoxCollider>();
  trigger.SetCenter({0, 1.5f, 0});
  trigger.SetSize({4, 3, 4});
  trigger.SetIsTrigger(true);
  GameObject& visual = kit::Shape(scene, "Visual", engine::Shape::Cylinder, {0, 0.03f, 0}, {3.5f, 0.03f, 3.5f},
                                  kDealerColour, &object.transform());
  GameObject& marker = kit::Place(scene, "MapMarker", {0, 0, 0}, &object.transform());
  auto& icon = marker.AddComponent<minimap::MinimapMarker>();
  icon.icon = "DockDealerIcon";
  icon.iconColor = kDealerColour;
  auto& spot = object.AddComponent<DockDealerSpot>();
  spot.dealer = dealer;
  spot.boxCollider = trigger;
  spot.visual = visual;
  spot.marker = icon;
}

// A mission's object with its body, inactive until the dealer shows it.
template <class Body>
Body& BuildMission(Scene& scene, const char* name, Transform& group, DockDealer& dealer) {
  GameObject& mission = scene.CreateObject(name, &group);
  auto& body = mission.AddComponent<Body>();
  body.playerPosition = PlaceAt(scene, "PlayerPosition", kDealerSpot, kDealerHeading, mission.transform());
  mission.SetActive(false);
  dealer.missions.emplace_back(mission);
  return body;
}

}  // namespace

void BuildDockMissions(CityBuild& city) {
  Scene& scene = city.scene;
  // The story's dealers made the dock dealer; its spot and missions are the port's.
  Transform* dealerObject = city.hub.dealer ? city.hub.dealer->transform().Find("DockDealer") : nullptr;
  DockDealer* dealer = dealerObject ? dealerObject->gameObject().GetComponent<DockDealer>() : nullptr;
  if (!dealer) {
    GameObject& made = scene.CreateObject("DockDealer", city.hub.dealer ? &city.hub.dealer->transform() : nullptr);
    dealer = &made.AddComponent<DockDealer>();
  }
  BuildDealerSpot(scene, *dealer);

  GameObject& group = scene.CreateObject(kMissionsName);
  BuildMission<DockBody>(scene, "HostageRescue", group.transform(), *dealer);
  auto& oil = BuildMission<OilTankerRecover>(scene, kOilTanker.name, group.transform(), *dealer);
  oil.missionStatment = kOilTanker.lines;
  oil.objective = kOilTanker.objective;
  city.oilTankerMission = oil.gameObject();
  BuildMission<DockBody>(scene, "HistoricalPlane", group.transform(), *dealer);
}

}  // namespace scenes::mainplay
