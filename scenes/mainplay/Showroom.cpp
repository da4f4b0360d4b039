#include <string>

#include "city/Houses.h"
#include "core/hub/KorvinController.h"
#include "core/hub/MPooler.h"
#include "platform/character/Ability.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Rendering.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "scenes/mainplay/CityBuild.h"
#include "scenes/MenuKit.h"
#include "scenes/SceneKit.h"
#include "services/RewardedAdButton.h"
#include "vehicles/BodyColors.h"
#include "vehicles/CarDriveSource.h"

namespace scenes::mainplay {

namespace {

// The showroom, in front of the mansion's block west of the centre: three luxury cars on their
// stands facing south to the cross street, each in a glass cage that keeps it locked, with a
// trigger in front of it.
const Vector3 kFloorCentre{-80, 0, 14};
struct ShowroomCar {
  const char* name;  // the car's object name, which is also its unlock key
  const char* shown;  // the name the unlock dialog gives it
  float x;
  Color colour;
};
const ShowroomCar kCars[] = {{"LuxuryRoadster", "Roadster", -88, {0.85f, 0.75f, 0.1f, 1}},
                             {"LuxuryCoupe", "Coupe", -80, {0.6f, 0.55f, 0.9f, 1}},
                             {"LuxurySaloon", "Saloon", -72, {0.45f, 0.3f, 0.5f, 1}}};
constexpr float kStandZ = 16;
// The cars stand this high on their springs where they are parked.
constexpr float kRestHeight = 0.16f;

constexpr Color kGlass{0.6f, 0.8f, 0.9f, 0.35f};

// The cage round a stand: four glass walls standing on the floor, clear of the car itself. The
// cage's own pose is the car's home pose, at its height on its springs: a car back from its pool
// is put there, and at the floor's height it stood sunk to its axles.
GameObject& BuildCage(Scene& scene, const std::string& name, const Vector3& stand, Transform& parent) {
  GameObject& cage = kit::Place(scene, name, stand + Vector3{0, kRestHeight, 0}, &parent);
  cage.transform().SetEulerAngles({0, 180, 0});
  constexpr float kMiddle = 1 - kRestHeight;  // of a 2 m wall on the floor
  const struct {
    const char* name;
    Vector3 centre;
    Vector3 size;
  } walls[] = {{"Front", {0, kMiddle, 2.8f}, {2.8f, 2, 0.1f}},
               {"Back", {0, kMiddle, -2.8f}, {2.8f, 2, 0.1f}},
               {"Left", {-1.4f, kMiddle, 0}, {0.1f, 2, 5.6f}},
               {"Right", {1.4f, kMiddle, 0}, {0.1f, 2, 5.6f}}};
  for (const auto& wall : walls) {
    kit::Shape(scene, wall.name, engine::Shape::Box, wall.centre, wall.size, kGlass, &cage.transform())
        .AddComponent<physics::BoxCollider>();
  }
  return cage;
}

void BuildUnlockDialog(CityBuild& city, DealerCarUnlock& showroom) {
  Scene& scene = city.scene;
  // Low on the screen, so the car on offer stays in sight above it.
  GameObject& panel = menukit::DialogBox(scene, "UnlockCarDialog", city.hud, {640, 220});
  panel.GetComponent<engine::RectTransform>()->anchoredPosition = {0, -220};
  showroom.headerText = kit::Label(scene, "HeaderText", panel.transform(), "", {0.5f, 1}, {0, -35}, 36);
  kit::Label(scene, "Info", panel.transform(), "Yours for good after one ad", {0.5f, 0.5f}, {0, 22}, 24);
  engine::Button& watch = menukit::TextButton(scene, "WatchAdButton", panel.transform(), "UNLOCK (AD)", {0.5f, 0}, {0, 45});
  auto& ad = watch.gameObject().AddComponent<RewardedAdButton>();
  ad.watchAdButton = watch;
  ad.onRewardedAdCompleted.AddPersistentListener(engine::Handle<engine::Component>(&showroom), "OnRewardedAdDone");
  panel.SetActive(false);
  showroom.unlockDialog = panel;
}

}  // namespace

void BuildShowroom(CityBuild& city) {
  Scene& scene = city.scene;
  engine::Engine& game = scene.engine();
  GameObject& room = kit::Place(scene, "CarShowroom", {0, 0, 0});
  kit::Shape(scene, "Floor", engine::Shape::Box, kFloorCentre + Vector3{0, 0.01f, 0}, {28, 0.02f, 12}, {0.85f, 0.85f, 0.88f, 1},
             &room.transform());
  auto& showroom = room.AddComponent<DealerCarUnlock>();

  for (std::size_t i = 0; i < std::size(kCars); ++i) {
    const ShowroomCar& offer = kCars[i];
    const Vector3 stand{offer.x, 0, kStandZ};
    GameObject* car = game.Instantiate("TestCar", stand + Vector3{0, kRestHeight, 0}, engine::Quaternion::Euler({0, 180, 0}));
    if (!car) continue;
    car->SetName(offer.name);
    // Each in its own paint, not a draw of the city's random numbers: the showroom takes no draw
    // from what the traffic and the spawners see.
    if (auto* paint = car->GetComponent<CarColor>()) {
      for (const engine::Handle<engine::Renderer>& body : paint->carRenderer) {
        if (engine::Renderer* shown = body.get()) shown->material()->color = offer.colour;
      }
      game.Destroy(*paint);
    }
    if (auto* pooler = car->GetComponent<MPooler>()) {
      pooler->poolName = MPooler::PoolName::LuxuryCarPool;
      pooler->index = static_cast<std::int32_t>(i);
    }
    car->AddComponent<character::ObjectIdentifier>().ID = 0;
    // On show, it stands frozen on its stand until somebody drives it. Locked: the drive ability
    // takes no car whose drive source is off.
    if (auto* body = car->GetComponent<physics::Rigidbody>()) body->SetIsKinematic(true);
    if (auto* source = car->GetComponent<CarDriveSource>()) {
      source->freezeWhenParked = true;
      source->SetEnabled(false);
    }
    showroom.cars.emplace_back(car);
    showroom.carColliders.emplace_back(BuildCage(scene, std::string(offer.name) + "Stand", stand, room.transform()));

    GameObject& front = kit::Place(scene, std::string(offer.name) + "Trigger", stand + Vector3{0, 0, -4.5f}, &room.transform());
    auto& zone = front.AddComponent<physics::BoxCollider>();
    zone.SetSize({3, 2.5f, 2.5f});
    zone.SetCenter({0, 1.25f, 0});
    zone.SetIsTrigger(true);
    auto& trigger = front.AddComponent<DealerCarTrigger>();
    trigger.index = static_cast<std::int32_t>(i);
    trigger.car_name = offer.shown;
    trigger.car_UnlockDealer = showroom;
  }
  BuildUnlockDialog(city, showroom);
}

}  // namespace scenes::mainplay
