#include <string>

#include "city/TrafficCarBrake.h"
#include "core/hub/KorvinController.h"
#include "core/hub/Layers.h"
#include "core/hub/MPooler.h"
#include "platform/bikephysics/BikeCamera.h"
#include "platform/bikephysics/BikeControl.h"
#include "platform/carphysics/CarWheel.h"
#include "platform/engine/Audio.h"
#include "platform/engine/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/physics/WheelCollider.h"
#include "platform/traffic/SimpleCar.h"
#include "platform/traffic/TrafficAI.h"
#include "platform/traffic/TrafficSpawner.h"
#include "scenes/BikeKit.h"
#include "scenes/mainplay/CityBuild.h"
#include "scenes/MenuKit.h"
#include "scenes/SceneKit.h"
#include "vehicles/RMCDriveSource.h"

namespace scenes::mainplay {

namespace {

// ---- The bikes' data ----------------------------------------------------------------------------

// Of every five agents the traffic adds, one is a bike.
constexpr int kCarsPerBike = 4;
constexpr int kPlayerBikesInPool = 3;
const Color kTrafficBikeColour{0.15f, 0.55f, 0.3f, 1};
const Color kPlayerBikeColour{0.85f, 0.15f, 0.1f, 1};
const Color kPoliceBikeColour{0.95f, 0.95f, 0.97f, 1};
const Color kPizzaBikeColour{0.95f, 0.55f, 0.1f, 1};
// The boost button, over the bottom right corner, shown while the player drives something
// with nitro.
const Vector2 kBoostAnchor{1, 0};
const Vector2 kBoostOffset{-130, 190};
// Where the city's rideable test bike is parked: at the west kerb of the main street, north of
// the police-station yard, so a new player sees it as he starts.
const Vector3 kTestBikePosition{-4.5f, 0.05f, -24};
// The traffic rider sits lower than the player's rider model: his standing figure straddles the frame.
const Vector3 kTrafficRiderSeat{0, 0.32f, -0.2f};

// A bike of the traffic: driven by its AI on the simple physics with its rider pinned on. Its
// wheels and bike physics wait for somebody to take it.
void BuildTrafficBike(GameObject& root) {
  Scene& scene = root.scene();
  root.SetTag("TrafficCar");
  root.SetLayer(layers::kTraffic);
  kit::BuildBikeBody(root, kTrafficBikeColour);
  // Taken from each wheel's object: a bike finds its wheels only once it has woken, after the build.
  for (carphysics::CarWheel* wheel : root.GetComponentsInChildren<carphysics::CarWheel>(true)) {
    wheel->SetEnabled(false);
    if (auto* collider = wheel->gameObject().GetComponent<physics::WheelCollider>()) collider->SetEnabled(false);
  }
  auto& ai = root.AddComponent<traffic::TrafficAI>();
  ai.length = 2;
  ai.width = 0.8f;
  auto& simple = root.AddComponent<traffic::SimpleCar>();
  simple.wheelBase = 1.44f;
  GameObject& seat = kit::Place(scene, "TrafficRiderSeat", kTrafficRiderSeat, &root.transform());
  RMCDriveSource& source = kit::AddBikeSource(root, true);
  source.trafficDriverLocation = seat.transform();
  // What the traffic senses the bike by; the frame's own box stays on for whoever rides it. Its
  // floor a hand above the road, as a car's brake zone's is: the physics would otherwise test it
  // against the ground the bike rides on every step, for nothing.
  GameObject& sensor = kit::Place(scene, "TrafficSensor", {0, 0.75f, 0}, &root.transform());
  auto& sensorBox = sensor.AddComponent<physics::BoxCollider>();
  sensorBox.SetSize({0.8f, 1.3f, 2.1f});
  sensorBox.SetIsTrigger(true);
  source.m_SensorBoxCollider = sensorBox;
  // A brake zone ahead as a car has, for the player on foot or in his vehicle, on the bike's
  // narrower path from just past its front wheel. It is of the traffic's parts of the bike, hidden
  // while somebody rides it or it lies knocked over.
  auto& brake = AddBrakeZone(root, 1.2f);
  brake.tsSimpleCar = simple;
  brake.pathHalfWidth = 0.65f;
  source.trafficCarObject = brake.gameObject();
}

// A bike of the player's pool: parked frozen until ridden, handed back to its pool when left.
void BuildPlayerBike(GameObject& root, const Color& colour) {
  kit::BuildBikeBody(root, colour);
  root.AddComponent<MPooler>().poolName = MPooler::PoolName::PlayerCarPool;
  kit::AddBikeSource(root, false);
}

// A police bike: an officer from the police's pool rides it until the player takes it.
void BuildPoliceBike(GameObject& root) {
  kit::BuildBikeBody(root, kPoliceBikeColour);
  RMCDriveSource& source = kit::AddBikeSource(root, false);
  source.isPoliceCar = true;
}

// The pizza bike: a job's bike, put back by its job when left.
void BuildPizzaBike(GameObject& root) {
  kit::BuildBikeBody(root, kPizzaBikeColour);
  RMCDriveSource& source = kit::AddBikeSource(root, false);
  source.isJobVehicle = true;
  source.onEnterEvent = {"OnPizzaBikeEntered"};
  source.onExitEvent = {"OnPizzaBikeLeft"};
  source.resetPositionEvent = {"ResetPizzaBike"};
}

}  // namespace

void BuildBikes(CityBuild& city) {
  Scene& scene = city.scene;
  KorvinController& hub = city.hub;
  engine::Engine& engine = scene.engine();

  // The bike camera rides on the bike mode's camera, switched off with it until a bike is ridden.
  hub.bikeMSKCamera = hub.Camera_Bike->gameObject().AddComponent<bikephysics::BikeCamera>();

  touchinput::VirtualButton& boost = menukit::HoldButton(scene, "BoostButton", city.hud, "BOOST", kBoostAnchor, kBoostOffset);
  boost.key = "Boost";
  boost.gameObject().SetActive(false);
  hub.boostButton = boost.gameObject();

  engine::AudioClips::Register("BikeLowCrash", 0.4f);
  engine.RegisterTemplate("TrafficBike", BuildTrafficBike);
  engine.RegisterTemplate("PlayerBike", [](GameObject& root) { BuildPlayerBike(root, kPlayerBikeColour); });
  engine.RegisterTemplate("PoliceBike", BuildPoliceBike);
  engine.RegisterTemplate("PizzaBike", BuildPizzaBike);

  if (!hub.bikeTrafficDriverPool) hub.bikeTrafficDriverPool = scene.CreateObject("BikeTrafficDriverPool").transform();
  if (traffic::TrafficSpawner* spawner = hub.trafficSpawner.get()) {
    std::vector<engine::TemplateRef> agents;
    for (int i = 0; i < kCarsPerBike; ++i) agents.push_back({"TrafficCar"});
    agents.push_back({"TrafficBike"});
    spawner->agentTemplates = agents;
  }

  GameObject& testBike = scene.CreateObject("TestBike");
  testBike.transform().SetPosition(kTestBikePosition);
  BuildPlayerBike(testBike, kPlayerBikeColour);

  // The player's bikes wait under the pool of his cars, for the same spawn markers.
  Transform& pool = *hub.playerCarPool;
  for (int i = 0; i < kPlayerBikesInPool; ++i) {
    GameObject* bike = engine.Instantiate("PlayerBike", &pool);
    if (bike) bike->SetActive(false);
  }
}

}  // namespace scenes::mainplay
