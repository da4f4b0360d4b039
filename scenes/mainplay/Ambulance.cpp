#include <string>

#include "core/hub/KorvinController.h"
#include "jobs/AmbulanceDealer.h"
#include "jobs/AmbulanceParkingPoint.h"
#include "jobs/AmbulanceStretcher.h"
#include "jobs/IAmbulance.h"
#include "jobs/MDealers.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Engine.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/Navigation.h"
#include "platform/physics/Collider.h"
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

constexpr Color kAmbulanceWhite{0.95f, 0.95f, 0.93f, 1};
constexpr Color kCrossRed{0.85f, 0.1f, 0.1f, 1};
constexpr Color kUniformGreen{0.2f, 0.55f, 0.45f, 1};
constexpr Color kSkin{0.9f, 0.74f, 0.6f, 1};
constexpr Color kHospitalWall{0.88f, 0.9f, 0.92f, 1};

// The job's ambulance waits beside the city's west road just south of the cross street, off the
// pavements of both, facing south along the road; the dealer stands ahead of its driver's door, where
// its button on the big map keeps clear of the others and of the area names.
const Vector3 kAmbulanceHome{-108, 0, -13};
constexpr float kAmbulanceYaw = 180;
const Vector3 kDealerPlace{-104, 0, -18};

// The hospital, beyond the city's last road at the south end of the west road, west of it and
// clear of the hangar: its drop pose on the road's line in front of it, facing south, and its
// door, where the crew walks off to.
const Vector3 kHospitalCentre{-132, 6, -172};
const Vector3 kHospitalSize{16, 12, 14};
const Vector3 kHospitalDrop{-114.5f, 0, -172};
constexpr float kHospitalDropYaw = 180;
const Vector3 kHospitalDoor{-123, 0, -172};

// The patients' points, the crew waiting with the patient on the pavement. The first, straight down
// the ambulance's road, is the farthest from the ambulance's place (137 m) and the others lie
// within 112 m of it, so the first patient of a job begun there is the first point for every draw
// of 112 m or more (and for the draws beyond every point as well). Each leaves the crew room on the
// navigation mesh, clear of the blocks' buildings.
const KerbPoint kPatientPoints[] = {
    {{-114.5f, 0, -150}, 180}, {{-125, 0, 50}, 0},     {{-45.5f, 0, -75}, 0},   {{-34.5f, 0, -40}, 180},
    {{-105, 0, -5}, 270},      {{-34.5f, 0, 50}, 180}, {{-34.5f, 0, -85}, 180}, {{-125, 0, -75}, 0},
    {{-125, 0, -120}, 0},      {{-5, 0, -30}, 0},      {{-45.5f, 0, 45}, 0},
};

// The ambulance on the city's car body: a box behind the cab with red crosses, the back door,
// the place behind it the crew walks to, the obstacle the crew walks round while it waits, and
// its job hooks.
void BuildAmbulance(GameObject& root, AmbulanceDealer& dealer, Transform& home) {
  Scene& scene = root.scene();
  Transform& car = root.transform();
  kit::ChassisBox(root);
  kit::BuildCarBody(root, kAmbulanceWhite);
  kit::Shape(scene, "Box", engine::Shape::Box, {0, 1.75f, -0.7f}, {1.95f, 1.2f, 2.8f}, kAmbulanceWhite, &car);
  kit::Shape(scene, "CrossLeft", engine::Shape::Box, {-0.99f, 1.8f, -0.7f}, {0.02f, 0.8f, 0.25f}, kCrossRed, &car);
  kit::Shape(scene, "CrossLeftBar", engine::Shape::Box, {-0.99f, 1.8f, -0.7f}, {0.02f, 0.25f, 0.8f}, kCrossRed, &car);
  kit::Shape(scene, "CrossRight", engine::Shape::Box, {0.99f, 1.8f, -0.7f}, {0.02f, 0.8f, 0.25f}, kCrossRed, &car);
  kit::Shape(scene, "CrossRightBar", engine::Shape::Box, {0.99f, 1.8f, -0.7f}, {0.02f, 0.25f, 0.8f}, kCrossRed, &car);
  kit::Shape(scene, "LightBar", engine::Shape::Box, {0, 2.4f, 0.6f}, {1.2f, 0.15f, 0.3f}, kCrossRed, &car);
  GameObject& door = kit::Place(scene, "BackDoor", {0, 1.4f, -2.12f}, &car);
  kit::Shape(scene, "BackDoorPanel", engine::Shape::Box, {0, 0, 0}, {1.8f, 1.6f, 0.05f}, kAmbulanceWhite, &door.transform());
  auto& doorAnimator = door.AddComponent<engine::Animator>();
  GameObject& enter = kit::Place(scene, "PassengerEnterPosition", {0, 0, -3.6f}, &car);
  auto& obstacle = root.AddComponent<navigation::NavMeshObstacle>();
  obstacle.radius = 2;
  obstacle.SetEnabled(false);  // only while the crew walks to it or from it
  auto& hook = root.AddComponent<IAmbulance>();
  hook.passengerEnterPosition = enter.transform();
  hook.taxiDoorAnim = doorAnimator;
  hook.ambulanceDealer = dealer;
  hook.fixedPosition = home;
  hook.isFixedJobAmbulance = true;
  auto& source = kit::AddCarSource(root, false);
  source.isJobVehicle = true;
  source.resetPositionEvent = {"GoBackToJobPoint"};
}

// The crew: two paramedics pushing a stretcher with the patient on it, walking on the
// navigation mesh once the ambulance pulls up; hidden until a patient waits.
GameObject& BuildCrew(CityBuild& city, AmbulanceDealer& dealer) {
  Scene& scene = city.scene;
  GameObject& root = scene.CreateObject("AmbulanceCrew");
  Transform& crew = root.transform();
  kit::Shape(scene, "Stretcher", engine::Shape::Box, {0, 0.75f, 0}, {0.7f, 0.12f, 2}, Color::white(), &crew);
  kit::Shape(scene, "Patient", engine::Shape::Capsule, {0, 0.95f, 0}, {0.45f, 0.8f, 0.45f}, {0.4f, 0.5f, 0.85f, 1},
             &crew)
      .transform()
      .SetLocalEulerAngles({90, 0, 0});
  for (const float z : {1.4f, -1.4f}) {
    const std::string side = z > 0 ? "Front" : "Back";
    kit::Shape(scene, "Paramedic" + side, engine::Shape::Capsule, {0, 0.9f, z}, {0.5f, 0.85f, 0.5f}, kUniformGreen, &crew);
    kit::Shape(scene, "Head" + side, engine::Shape::Sphere, {0, 1.62f, z}, {0.32f, 0.32f, 0.32f}, kSkin, &crew);
  }
  auto& agent = root.AddComponent<navigation::NavMeshAgent>();
  agent.speed = 2.5f;
  agent.radius = 0.8f;
  agent.height = 1.8f;
  agent.SetEnabled(false);  // the crew stands where it is put until the ambulance pulls up
  engine::Animator& animator = AnimatedWith(root, {{"Walk", 0.8f, {}, {}}});
  auto& stretcher = root.AddComponent<AmbulanceStretcher>();
  stretcher.agent = agent;
  stretcher.pusher_Anim = animator;
  stretcher.ambulanceDealer = dealer;
  stretcher.blendImage = city.hub.blendImage;
  stretcher.SetEnabled(false);  // switched on when the ambulance pulls up
  root.SetActive(false);
  dealer.activePassenger = root;
  dealer.passenger = stretcher;
  return root;
}

GameObject& BuildDealer(CityBuild& city) {
  Scene& scene = city.scene;
  GameObject& object = kit::Place(scene, "AmbulanceDealer", kDealerPlace);
  auto& dealer = object.AddComponent<AmbulanceDealer>();
  BuildDealerMarks(scene, dealer, {0, 0, 0}, "AmbulanceDealerIcon", kCrossRed);
  city.hub.ambulanceDealer = dealer;
  return object;
}

// The hospital: a solid block nobody walks or drives through, with a red cross over its door.
void BuildHospital(Scene& scene, AmbulanceDealer& dealer) {
  GameObject& hospital = kit::Shape(scene, "Hospital", engine::Shape::Box, kHospitalCentre, kHospitalSize, kHospitalWall);
  hospital.AddComponent<physics::BoxCollider>();
  hospital.AddComponent<navigation::NavMeshSource>().area = navigation::kNotWalkableArea;
  const Vector3 sign = kHospitalCentre + Vector3{kHospitalSize.x / 2 + 0.05f, 2, 0};
  kit::Shape(scene, "HospitalCross", engine::Shape::Box, sign, {0.1f, 2.4f, 0.8f}, kCrossRed);
  kit::Shape(scene, "HospitalCrossBar", engine::Shape::Box, sign, {0.1f, 0.8f, 2.4f}, kCrossRed);
  GameObject& drop = kit::Place(scene, "HospitalParkingPoint", kHospitalDrop);
  drop.transform().SetEulerAngles({0, kHospitalDropYaw, 0});
  dealer.HospitalParkingPoint = drop.transform();
  dealer.moveToAfterDrop = kit::Place(scene, "HospitalDoor", kHospitalDoor).transform();
}

// The patient and hospital trigger: a pad across the kerb lane, seen on the minimap; hidden until
// a patient waits.
void BuildParkingPoint(Scene& scene, AmbulanceDealer& dealer) {
  GameObject& object = BuildTriggerPad(scene, {"AmbulanceParkingPoint", "AmbulancePointIcon", {0, 0, 0}, kKerbPadSize,
                                                AmbulanceParkingPoint::kWaiting, false});
  AddPadTrigger<AmbulanceParkingPoint>(object).ambulanceDealer = dealer;
  dealer.ambulanceParkingPoint = object.transform();
  object.SetActive(false);
}

// The start panel asks whether the player takes the job; the pay panel shows a patient's pay for
// a moment. Both on the HUD.
void BuildPanels(CityBuild& city, AmbulanceDealer& dealer) {
  dealer.startTaxiMissionPanel =
      BuildJobStartPanel(city, dealer,
                         {"AmbulanceStartPanel", "AmbulancePanelBack", {0.08f, 0.08f, 0.1f, 0.9f}, "AMBULANCE DRIVER",
                          kCrossRed, "Pick up patients and bring them to the hospital"});

  BuildJobPayPanel(city, dealer, "AmbulanceRewardPanel");
}

}  // namespace

void BuildAmbulanceJob(CityBuild& city) {
  Scene& scene = city.scene;
  GameObject& object = BuildDealer(city);
  auto& dealer = *object.GetComponent<AmbulanceDealer>();
  BuildHospital(scene, dealer);
  BuildKerbPoints(scene, "PatientPoints", "PatientPoint", kPatientPoints, dealer.passengerSpawnPoints);
  BuildParkingPoint(scene, dealer);
  BuildCrew(city, dealer);
  BuildPanels(city, dealer);

  GameObject& home = kit::Place(scene, "JobAmbulanceHome", kAmbulanceHome);
  home.transform().SetEulerAngles({0, kAmbulanceYaw, 0});
  GameObject& ambulance = kit::Place(scene, "JobAmbulance", kAmbulanceHome);
  ambulance.transform().SetEulerAngles({0, kAmbulanceYaw, 0});
  BuildAmbulance(ambulance, dealer, home.transform());
  dealer.currentAmbulance = ambulance.transform();

  AddDealer(city, MDealers::Ambulance, object);
  AddJobToMap(city, MDealers::Ambulance, *dealer.startingPoint, "Ambulance");
}

}  // namespace scenes::mainplay
