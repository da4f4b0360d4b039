#include <string>

#include "core/hub/KorvinController.h"
#include "platform/character/Ability.h"
#include "platform/character/CameraController.h"
#include "platform/engine/Audio.h"
#include "platform/engine/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/spline/Spline.h"
#include "scenes/MenuKit.h"
#include "scenes/SceneKit.h"
#include "scenes/mainplay/CityBuild.h"
#include "vehicles/Train.h"
#include "vehicles/TrainDriveSource.h"

namespace scenes::mainplay {

namespace {

// The track runs round the city just inside its walls, its corners cut; the train runs it
// north up the west side, east along the north side, and so on round.
const Vector3 kTrackPoints[] = {
    {-190, 0, -170}, {-190, 0, 170}, {-170, 0, 190}, {170, 0, 190},
    {190, 0, 170},   {190, 0, -170}, {170, 0, -190}, {-170, 0, -190},
};
// A station on the west side, by the airfield, and one along the north side; each has its
// platform on the city's side of the track and its stopper on the track.
struct Station {
  const char* name;
  Vector3 stopper;
  Vector3 platformCentre;
  Vector3 platformSize;
};
const Station kStations[] = {
    {"AirfieldStation", {-190, 0, 88}, {-185, 0.5f, 88}, {5, 1, 40}},
    {"NorthStation", {-150, 0, 190}, {-150, 0.5f, 185}, {40, 1, 5}},
};

// Two coaches and the locomotive in front, one bogie each, 12 m apart.
constexpr int kCars = 3;
constexpr float kCarSpacing = 12;
const Vector3 kCarSize{3, 3.2f, 11};
// The locomotive starts 50 m short of the airfield's station, running in at the route's speed: it
// brakes to a halt at the stopper and waits there before setting off round the loop.
constexpr float kStartPosition = 186;
constexpr float kStartSpeed = 10;

void BuildCar(Scene& scene, Transform& train, K3Train& k3, int index, bool locomotive) {
  GameObject& bogie = scene.CreateObject((locomotive ? std::string("Locomotive") : "Coach" + std::to_string(index)),
                                         &train);
  auto& body = bogie.AddComponent<physics::Rigidbody>();
  body.SetIsKinematic(true);
  auto& box = bogie.AddComponent<physics::BoxCollider>();
  box.SetSize(kCarSize);
  box.SetCenter({0, kCarSize.y / 2 + 0.3f, 0});
  const Color colour = locomotive ? Color{0.75f, 0.15f, 0.1f, 1} : Color{0.2f, 0.35f, 0.6f, 1};
  kit::Shape(scene, "Body", engine::Shape::Box, {0, kCarSize.y / 2 + 0.3f, 0}, kCarSize, colour, &bogie.transform());
  for (const float z : {-3.5f, 3.5f}) {
    GameObject& wheel = kit::Shape(scene, "Wheel" + std::to_string(static_cast<int>(z)), engine::Shape::Cylinder,
                                   {1.6f, 0.4f, z}, {0.8f, 0.1f, 0.8f}, {0.1f, 0.1f, 0.1f, 1}, &bogie.transform());
    wheel.transform().SetLocalEulerAngles({0, 0, 90});
    k3.tyres.emplace_back(wheel.transform());
  }
  auto& contacts = bogie.AddComponent<TrainBogieContacts>();
  contacts.train = k3;
  contacts.meetsStations = locomotive;
  k3.boggies.emplace_back(bogie.transform());
}

void BuildTrainControls(CityBuild& city) {
  GameObject& panel = menukit::FullScreen(city.scene, "TrainControls", city.hud);
  touchinput::VirtualButton& forward =
      menukit::HoldButton(city.scene, "Forward", panel.transform(), "FORWARD  W", {1, 0}, {-130, 80});
  forward.axis = "Vertical";
  forward.axisValue = 1;
  panel.SetActive(false);
  city.hub.trainController = panel;
}

}  // namespace

void BuildRailLoop(CityBuild& city) {
  Scene& scene = city.scene;

  GameObject& rails = scene.CreateObject("RailLoop");
  GameObject& track = scene.CreateObject("Track", &rails.transform());
  int i = 0;
  for (const Vector3& point : kTrackPoints) kit::Place(scene, "Point" + std::to_string(i++), point, &track.transform());
  auto& path = track.AddComponent<spline::SplinePath>();
  path.curved = false;
  path.closed = true;
  // The rail bed, drawn span by span.
  const std::size_t count = std::size(kTrackPoints);
  for (std::size_t s = 0; s < count; ++s) {
    const Vector3 from = kTrackPoints[s];
    const Vector3 to = kTrackPoints[(s + 1) % count];
    const Vector3 along = to - from;
    GameObject& bed = kit::Shape(scene, "Bed" + std::to_string(s), engine::Shape::Box, (from + to) * 0.5f + Vector3{0, 0.03f, 0},
                                 {3.2f, 0.06f, along.magnitude() + 3}, {0.35f, 0.28f, 0.22f, 1}, &rails.transform());
    bed.transform().SetRotation(engine::Quaternion::LookRotation(along));
  }

  for (const Station& station : kStations) {
    kit::Shape(scene, station.name, engine::Shape::Box, station.platformCentre, station.platformSize,
               {0.6f, 0.6f, 0.55f, 1}, &rails.transform());
    GameObject& stopper = kit::Place(scene, std::string(station.name) + "Stopper", station.stopper + Vector3{0, 2, 0},
                                     &rails.transform());
    stopper.SetTag("TrainStopper");
    auto& trigger = stopper.AddComponent<physics::BoxCollider>();
    trigger.SetSize({4, 4, 2});
    trigger.SetIsTrigger(true);
  }

  GameObject& trainObject = scene.CreateObject("Train", &rails.transform());
  auto& train = trainObject.AddComponent<K3Train>();
  train.m_Path = path;
  train.m_Position = kStartPosition;
  train.m_Speed = kStartSpeed;
  train.dist = kCarSpacing;
  for (int car = 0; car < kCars; ++car) BuildCar(scene, trainObject.transform(), train, car, car == kCars - 1);
  auto& horn = trainObject.AddComponent<engine::AudioSource>();
  horn.SetClip("TrainHorn");
  horn.playOnAwake = false;
  train.trainHorn = horn;
  GameObject& runningObject = scene.CreateObject("RunningSound", &trainObject.transform());
  auto& running = runningObject.AddComponent<engine::AudioSource>();
  running.SetClip("TrainRunning");
  running.SetLoop(true);
  running.playOnAwake = false;
  running.pitch = 0.7f;
  train.trainMovingAudio = running;

  // The player boards the locomotive by its cab door. A character walks to the first one: the
  // door on the city's side (the right, as it runs north up the west of the city).
  Transform& locomotive = *train.boggies.back();
  auto& source = locomotive.gameObject().AddComponent<TrainDriveSource>();
  source.k3Train = train;
  source.m_DriverLocation = kit::Place(scene, "DriverLocation", {0, 1.3f, 3}, &locomotive).transform();
  if (GameObject* camera = city.hub.playerCamera.get()) {
    source.playerCameraController = camera->GetComponent<character::CameraController>();
  }
  GameObject& starts = scene.CreateObject("StartLocations", &locomotive);
  kit::DoorSpot(scene, "RightSide", {2.2f, 0, 3}, -90, starts.transform());
  kit::DoorSpot(scene, "LeftSide", {-2.2f, 0, 3}, 90, starts.transform());

  BuildTrainControls(city);
}

}  // namespace scenes::mainplay
