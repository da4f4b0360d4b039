#include "core/hub/KorvinController.h"
#include "core/hub/MPooler.h"
#include "jobs/ITaxi.h"
#include "jobs/MDealers.h"
#include "jobs/TaxiCalling.h"
#include "jobs/TaxiDealer.h"
#include "jobs/TaxiParkingPoint.h"
#include "jobs/Taxi_Passenger.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Audio.h"
#include "platform/engine/Engine.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "scenes/CarKit.h"
#include "scenes/mainplay/CityBuild.h"
#include "scenes/mainplay/JobPanels.h"
#include "scenes/mainplay/JobSites.h"
#include "scenes/MenuKit.h"
#include "scenes/SceneKit.h"
#include "vehicles/CarDriveSource.h"

namespace scenes::mainplay {

namespace {

using menukit::AnimatedWith;

constexpr int kPooledTaxis = 3;
constexpr const char* kPooledTaxiTemplate = "PlayerTaxi";
constexpr Color kTaxiYellow{0.95f, 0.78f, 0.1f, 1};

// The job's own taxi waits in a bay behind the pavement of the road east of the station yard,
// facing north: at the road's edge it stood on the pavement. The dealer stands by its driver's door.
const Vector3 kJobTaxiHome{29.5f, 0, -40};
const Vector3 kDealerPlace{27.5f, 0, -40};

// The fares' points, the fare waiting on the pavement and walking off there after the ride. Far
// enough apart that drops beyond 200, 300 and 400 m are found along the first fares, from the
// corners of the city.
const KerbPoint kFarePoints[] = {
    {{35, 0, 66}, 0},       {{35, 0, 170}, 0},     {{-35, 0, 50}, 180},   {{-35, 0, -45}, 180},
    {{-100, 0, 85}, 90},    {{125, 0, -40}, 180},  {{125, 0, 120}, 180},  {{0, 0, -85}, 270},
    {{80, 0, -85}, 270},    {{-125, 0, -140}, 0},  {{80, 0, 5}, 90},      {{-80, 0, -75}, 90},
    {{165, 0, 165}, 90},    {{0, 0, 85}, 90},      {{35, 0, -120}, 0},    {{125, 0, -110}, 180},
};

struct FareLook {
  const char* name;
  Color body;
  Color head;
};
const FareLook kFares[] = {
    {"TaxiPassenger1", {0.85f, 0.3f, 0.2f, 1}, {0.95f, 0.8f, 0.65f, 1}},
    {"TaxiPassenger2", {0.2f, 0.6f, 0.35f, 1}, {0.55f, 0.4f, 0.3f, 1}},
    {"TaxiPassenger3", {0.6f, 0.4f, 0.75f, 1}, {0.9f, 0.72f, 0.58f, 1}},
};

// A taxi on the city's car body: its rear door on the left, the kerb side at the fares' points
// when the taxi comes along the road facing the way the point does, the place beside it where a
// fare gets in, the obstacle the fares walk round while it waits, and its job hooks.
void BuildTaxi(GameObject& root) {
  Scene& scene = root.scene();
  Transform& car = root.transform();
  kit::ChassisBox(root);
  kit::BuildCarBody(root, kTaxiYellow);
  kit::Shape(scene, "TaxiSign", engine::Shape::Box, {0, 1.55f, 0}, {0.8f, 0.3f, 0.3f}, {1, 1, 0.9f, 1}, &car);
  GameObject& door = kit::Place(scene, "RearDoor", {-0.95f, 0.85f, -0.6f}, &car);
  engine::Animator& doorAnimator = AnimatedWith(door, {{"DoorOpen", 1.f, {}, {}}});
  GameObject& enter = kit::Place(scene, "PassengerEnterPosition", {-2.3f, 0, -0.6f}, &car);
  enter.transform().SetLocalEulerAngles({0, 90, 0});  // facing the door
  auto& obstacle = root.AddComponent<navigation::NavMeshObstacle>();
  obstacle.radius = 1.5f;
  obstacle.SetEnabled(false);  // only while a fare walks to it or from it
  auto& hook = root.AddComponent<ITaxi>();
  hook.passengerEnterPosition = enter.transform();
  hook.taxiDoorAnim = doorAnimator;
  kit::AddCarSource(root, false).isTaxi = true;
}

// A taxi of the player's car pool: it goes back there when left.
void BuildPooledTaxi(GameObject& root) {
  BuildTaxi(root);
  root.AddComponent<MPooler>().poolName = MPooler::PoolName::PlayerCarPool;
}

// A fare: a figure that waits, kinematic and calling out, until the taxi pulls up; then it walks
// on the navigation mesh.
void BuildFare(GameObject& root, const FareLook& look) {
  Scene& scene = root.scene();
  kit::Shape(scene, "Body", engine::Shape::Capsule, {0, 0.9f, 0}, {0.5f, 0.85f, 0.5f}, look.body, &root.transform());
  kit::Shape(scene, "Head", engine::Shape::Sphere, {0, 1.62f, 0}, {0.32f, 0.32f, 0.32f}, look.head, &root.transform());
  auto& capsule = root.AddComponent<physics::CapsuleCollider>();
  capsule.SetCenter({0, 0.9f, 0});
  capsule.SetRadius(0.3f);
  capsule.SetHeight(1.8f);
  auto& body = root.AddComponent<physics::Rigidbody>();
  body.SetIsKinematic(true);
  auto& agent = root.AddComponent<navigation::NavMeshAgent>();
  agent.speed = 3;
  agent.radius = 0.4f;
  agent.height = 1.8f;
  engine::Animator& animator = AnimatedWith(root, {{"Walk", 0.8f, {}, {}}, {"Enter", 1.f, {}, {}}, {"Exit", 1.5f, {}, {}}});
  auto& voice = root.AddComponent<engine::AudioSource>();
  voice.playOnAwake = false;
  voice.SetClip("TaxiCall");
  voice.SetSpatialBlend(1);
  auto& fare = root.AddComponent<Taxi_Passenger>();
  fare.agent = agent;
  fare.anim = animator;
  fare.cc = capsule;
  fare.rigid = body;
  fare.audioSource = voice;
  fare.thanksClip = "PassengerThanks";
  fare.SetEnabled(false);  // switched on when the taxi pulls up
  root.AddComponent<TaxiCalling>().audioSource = voice;
}

GameObject& BuildDealer(CityBuild& city) {
  Scene& scene = city.scene;
  GameObject& object = kit::Place(scene, "TaxiDealer", kDealerPlace);
  auto& dealer = object.AddComponent<TaxiDealer>();
  BuildDealerMarks(scene, dealer, {0, 0, 0}, "TaxiDealerIcon", kTaxiYellow);
  auto& door = scene.CreateObject("TaxiDoorSound", &object.transform()).AddComponent<engine::AudioSource>();
  door.playOnAwake = false;
  door.SetClip("TaxiDoorOpen");
  dealer.doorOpenSource = door;
  for (const FareLook& look : kFares) dealer.taxiPassenger.push_back({look.name});
  city.hub.taxiDealer = dealer;
  return object;
}

void BuildFarePoints(Scene& scene, TaxiDealer& dealer) {
  BuildKerbPoints(scene, "TaxiPassengerPoints", "PassengerPoint", kFarePoints, dealer.passengerSpawnPoints);
  dealer.moveToAfterDrop = scene.CreateObject("TaxiWalkAway").transform();
}

// The pickup and drop trigger: a pad across the kerb lane, seen on the minimap; hidden until a
// fare waits.
void BuildParkingPoint(Scene& scene, TaxiDealer& dealer) {
  GameObject& object = BuildTriggerPad(scene, {"TaxiParkingPoint", "TaxiPointIcon", {0, 0, 0}, kKerbPadSize,
                                                TaxiParkingPoint::kWaiting, false});
  AddPadTrigger<TaxiParkingPoint>(object).taxiDealer = dealer;
  dealer.taxiParkingPoint = object.transform();
  object.SetActive(false);
}

// The start panel asks whether the player takes the job; the pay panel shows a fare's pay for a
// moment. Both on the HUD, which the result dialogs leave alone.
void BuildPanels(CityBuild& city, TaxiDealer& dealer) {
  dealer.startTaxiMissionPanel =
      BuildJobStartPanel(city, dealer,
                         {"TaxiStartPanel", "TaxiPanelBack", {0.08f, 0.08f, 0.1f, 0.9f}, "TAXI DRIVER", kTaxiYellow,
                          "Pick up passengers and drive them where they ask"});

  BuildJobPayPanel(city, dealer, "TaxiRewardPanel");
}

// The job's own taxi at the dealer, and a few taxis among the player's pooled cars.
void BuildTaxis(CityBuild& city, TaxiDealer& dealer) {
  Scene& scene = city.scene;
  engine::Engine& engine = scene.engine();
  GameObject& home = kit::Place(scene, "JobTaxiHome", kJobTaxiHome);
  GameObject& taxi = kit::Place(scene, "JobTaxi", kJobTaxiHome);
  BuildTaxi(taxi);
  auto& hook = *taxi.GetComponent<ITaxi>();
  hook.isFixedJobTaxi = true;
  hook.fixedPosition = home.transform();
  hook.taxiDealer = dealer;
  auto& source = *taxi.GetComponent<CarDriveSource>();
  source.isJobVehicle = true;
  source.resetPositionEvent = {"GoBackToJobPoint"};

  engine.RegisterTemplate(kPooledTaxiTemplate, BuildPooledTaxi);
  Transform& pool = *city.hub.playerCarPool;
  for (int i = 0; i < kPooledTaxis; ++i) {
    if (GameObject* pooled = engine.Instantiate(kPooledTaxiTemplate, &pool)) pooled->SetActive(false);
  }
}

}  // namespace

void BuildTaxiJob(CityBuild& city) {
  Scene& scene = city.scene;
  engine::AudioClips::Register("TaxiDoorOpen", 1.2f);
  engine::AudioClips::Register("TaxiCall", 2);
  engine::AudioClips::Register("PassengerThanks", 1.5f);
  for (const FareLook& look : kFares) {
    scene.engine().RegisterTemplate(look.name, [look](GameObject& root) { BuildFare(root, look); });
  }

  GameObject& object = BuildDealer(city);
  auto& dealer = *object.GetComponent<TaxiDealer>();
  BuildFarePoints(scene, dealer);
  BuildParkingPoint(scene, dealer);
  BuildPanels(city, dealer);
  BuildTaxis(city, dealer);

  AddDealer(city, MDealers::Taxi, object);
  AddJobToMap(city, MDealers::Taxi, *dealer.startingPoint, "Taxi");
}

}  // namespace scenes::mainplay
