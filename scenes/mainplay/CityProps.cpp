#include <string>

#include "city/SmallEffects.h"
#include "city/StreetProps.h"
#include "core/hub/KorvinController.h"
#include "platform/character/Health.h"
#include "platform/engine/Audio.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Rendering.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "scenes/mainplay/CityBuild.h"
#include "scenes/SceneKit.h"

namespace scenes::mainplay {

namespace {

// The park in the block south-east of the centre, between the traffic's roads: a soccer pitch,
// two ramps and a pond with water mines, away from where a new player starts. Places are offsets
// from the park's corner.
const Vector3 kPark{80, 0, -40};
const Vector3 kPitchCentre = kPark + Vector3{-10, 0, 10};
const Vector3 kGoalPlace = kPark + Vector3{-10, 0, 20};
const Vector3 kBallSpot = kPark + Vector3{-10, 0.35f, 10};
const Vector3 kRampPlaces[] = {kPark + Vector3{-22, 0, -22}, kPark + Vector3{18, 0, -22}};
const Vector3 kPondCentre = kPark + Vector3{-2, 0, -18};
const Vector3 kMinePlaces[] = {kPark + Vector3{-6, 0, -18}, kPark + Vector3{-2, 0, -16}, kPark + Vector3{2, 0, -19}};
// Benches and cones along the park's paths that fall when knocked and stand again.
const Vector3 kBenchPlaces[] = {kPark + Vector3{-20, 0, 0}, kPark + Vector3{0, 0, 0}};
const Vector3 kConePlaces[] = {kPark + Vector3{10, 0, 14}, kPark + Vector3{10, 0, 10}, kPark + Vector3{10, 0, 6}};
// The four bins a scene binding puts out, waiting out of sight by the park.
const Vector3 kBinsPlace = kPark + Vector3{-26, 0, 24};
const char* const kBinColours[] = {"Blue", "Green", "Red", "Yellow"};
// Where the prop spawner drops its cones: at the end of the park, looking north.
const Vector3 kSpawnerPlace = kPark + Vector3{15, 0, -26};

constexpr Color kGrass{0.25f, 0.55f, 0.25f, 1};
constexpr Color kWater{0.15f, 0.35f, 0.7f, 1};

// The burst where a water mine went off; it goes out by itself.
void BuildMineBlast(CityBuild& city) {
  GameObject& blast = kit::Place(city.scene, "BuoyDestroyed", {0, 0, 0});
  auto& burst = blast.AddComponent<engine::ParticleSystem>();
  burst.startColor = {1, 0.6f, 0.2f, 1};
  burst.startSize = 1.5f;
  blast.AddComponent<MTRigid>();
  blast.SetActive(false);
  city.hub.buoyDestroyed = blast;
}

void BuildPitch(Scene& scene, Transform& park) {
  kit::Shape(scene, "Pitch", engine::Shape::Box, kPitchCentre + Vector3{0, 0.015f, 0}, {20, 0.03f, 28}, kGrass, &park);

  GameObject& ball = kit::Shape(scene, "SoccerBall", engine::Shape::Sphere, kBallSpot, {0.7f, 0.7f, 0.7f},
                                {0.95f, 0.95f, 0.95f, 1}, &park);
  ball.SetTag("Soccer");
  ball.AddComponent<physics::SphereCollider>();
  auto& body = ball.AddComponent<physics::Rigidbody>();
  body.SetMass(0.45f);
  body.SetDrag(0.3f);
  body.SetIsKinematic(true);  // still on its spot until it is first touched
  auto& kick = ball.AddComponent<engine::AudioSource>();
  kick.clip = "BallKick";
  kick.playOnAwake = false;
  ball.AddComponent<SoccerBall>().audioSource = kick;
  GameObject& spot = kit::Place(scene, "SoccerBallSpawnPoint", kBallSpot, &park);

  // The goal: two posts and a bar, with the trigger behind the line.
  GameObject& goal = kit::Place(scene, "SoccerGoal", kGoalPlace, &park);
  const Color white{0.95f, 0.95f, 0.95f, 1};
  kit::Shape(scene, "LeftPost", engine::Shape::Box, {-3, 1.2f, 0}, {0.15f, 2.4f, 0.15f}, white, &goal.transform())
      .AddComponent<physics::BoxCollider>();
  kit::Shape(scene, "RightPost", engine::Shape::Box, {3, 1.2f, 0}, {0.15f, 2.4f, 0.15f}, white, &goal.transform())
      .AddComponent<physics::BoxCollider>();
  kit::Shape(scene, "Bar", engine::Shape::Box, {0, 2.4f, 0}, {6.15f, 0.15f, 0.15f}, white, &goal.transform());
  GameObject& net = kit::Place(scene, "GoalTrigger", {0, 1.2f, 1}, &goal.transform());
  auto& zone = net.AddComponent<physics::BoxCollider>();
  zone.SetSize({5.8f, 2.3f, 1.6f});
  zone.SetIsTrigger(true);
  auto& cheer = net.AddComponent<engine::AudioSource>();
  cheer.clip = "GoalCheer";
  cheer.playOnAwake = false;
  auto& controller = net.AddComponent<SoccerController>();
  controller.soccerBall = ball.transform();
  controller.soccerBallSpawnPoint = spot.transform();
  controller.goalSoundEffect = cheer;
}

// A wedge to drive up, with a booster on its top edge that throws a car on.
void BuildRamps(Scene& scene, Transform& park) {
  int i = 0;
  for (const Vector3& at : kRampPlaces) {
    GameObject& ramp = kit::Place(scene, "Ramp" + std::to_string(i++), at, &park);
    GameObject& slope = kit::Shape(scene, "Slope", engine::Shape::Box, {0, 0.6f, 0}, {4, 0.3f, 8},
                                   {0.8f, 0.55f, 0.1f, 1}, &ramp.transform());
    slope.transform().SetLocalEulerAngles({-10, 0, 0});
    slope.AddComponent<physics::BoxCollider>();
    GameObject& booster = kit::Place(scene, "Booster", {0, 1.8f, 3.5f}, &ramp.transform());
    auto& trigger = booster.AddComponent<physics::BoxCollider>();
    trigger.SetSize({4, 2, 1});
    trigger.SetIsTrigger(true);
    booster.AddComponent<JumpBooster>();
  }
}

void BuildPond(Scene& scene, Transform& park) {
  kit::Shape(scene, "Pond", engine::Shape::Box, kPondCentre + Vector3{0, 0.02f, 0}, {14, 0.04f, 8}, kWater, &park);
  int i = 0;
  for (const Vector3& at : kMinePlaces) {
    GameObject& mine = kit::Shape(scene, "WaterMine" + std::to_string(i++), engine::Shape::Sphere,
                                  at + Vector3{0, 0.4f, 0}, {0.8f, 0.8f, 0.8f}, {0.15f, 0.15f, 0.15f, 1}, &park);
    auto& trigger = mine.AddComponent<physics::SphereCollider>();
    trigger.SetIsTrigger(true);
    mine.AddComponent<BuoyBomb>();
  }
}

// Free-standing props with bodies of their own: knocked over, they stand again 7 s later.
void BuildKnockables(Scene& scene, Transform& park) {
  struct Kind {
    const char* name;
    const Vector3* places;
    std::size_t count;
    Vector3 size;
    Color colour;
    float mass;
  };
  const Kind kinds[] = {
      {"Bench", kBenchPlaces, std::size(kBenchPlaces), {2, 0.8f, 0.6f}, {0.45f, 0.3f, 0.15f, 1}, 40},
      {"Cone", kConePlaces, std::size(kConePlaces), {0.4f, 0.7f, 0.4f}, {1, 0.45f, 0.05f, 1}, 3},
  };
  for (const Kind& kind : kinds) {
    for (std::size_t i = 0; i < kind.count; ++i) {
      GameObject& prop = kit::Shape(scene, kind.name + std::to_string(i), engine::Shape::Box,
                                    kind.places[i] + Vector3{0, kind.size.y / 2, 0}, kind.size, kind.colour, &park);
      prop.AddComponent<physics::BoxCollider>();
      auto& body = prop.AddComponent<physics::Rigidbody>();
      body.SetMass(kind.mass);
      body.SetIsKinematic(true);  // it stands still until the first knock
      prop.AddComponent<RigidObject>();
    }
  }
}

void BuildTrashBins(Scene& scene, Transform& park) {
  GameObject& holder = scene.CreateObject("MRigidbodies", &park);
  auto& bins = holder.AddComponent<MRigidbodies>();
  engine::Handle<GameObject> MRigidbodies::*slots[] = {&MRigidbodies::blueTrashRigidBody, &MRigidbodies::greenTrashRigidBody,
                                                       &MRigidbodies::redTrashRigidBody,
                                                       &MRigidbodies::yellowTrashRigidBody};
  const Color colours[] = {{0.1f, 0.3f, 0.8f, 1}, {0.1f, 0.6f, 0.2f, 1}, {0.8f, 0.1f, 0.1f, 1}, {0.9f, 0.8f, 0.1f, 1}};
  for (std::size_t i = 0; i < std::size(kBinColours); ++i) {
    GameObject& bin = kit::Shape(scene, std::string("Trash") + kBinColours[i], engine::Shape::Cylinder,
                                 kBinsPlace + Vector3{1.2f * static_cast<float>(i), 0.5f, 0}, {0.7f, 1, 0.7f}, colours[i], &holder.transform());
    bin.AddComponent<physics::BoxCollider>();
    bin.AddComponent<physics::Rigidbody>().SetMass(15);
    bin.SetActive(false);
    bins.*slots[i] = bin;
  }
}

// A cone dropper, which the hub asks when a scene binding calls its SpawnProp.
void BuildPropSpawner(CityBuild& city, Transform& park) {
  Scene& scene = city.scene;
  scene.engine().RegisterTemplate("TrafficCone", [](GameObject& root) {
    GameObject& cone = kit::Shape(root.scene(), "Cone", engine::Shape::Box, {0, 0.35f, 0}, {0.4f, 0.7f, 0.4f},
                                  {1, 0.45f, 0.05f, 1}, &root.transform());
    cone.AddComponent<physics::BoxCollider>();
  });
  GameObject& dropper = kit::Place(scene, "PropSpawner", kSpawnerPlace, &park);
  auto& spawner = dropper.AddComponent<PropSpawner>();
  spawner.Prop = {"TrafficCone"};
  city.hub.PropSpawner = spawner;
}

}  // namespace

void BuildCityProps(CityBuild& city) {
  Scene& scene = city.scene;
  BuildMineBlast(city);
  GameObject& park = scene.CreateObject("Park");
  BuildPitch(scene, park.transform());
  BuildRamps(scene, park.transform());
  BuildPond(scene, park.transform());
  BuildKnockables(scene, park.transform());
  BuildTrashBins(scene, park.transform());
  BuildPropSpawner(city, park.transform());
}

}  // namespace scenes::mainplay
