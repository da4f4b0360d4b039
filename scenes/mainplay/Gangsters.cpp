#include <string>
#include <vector>

#include "core/hub/KorvinController.h"
#include "core/hub/Layers.h"
#include "jobs/EnemyHitBehvaior.h"
#include "jobs/EnemySight.h"
#include "jobs/MEnemyAI.h"
#include "city/WaypointGroup.h"
#include "platform/character/Health.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Audio.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Rendering.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/Navigation.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "scenes/mainplay/CityBuild.h"
#include "scenes/mainplay/PersonPieces.h"
#include "scenes/SceneKit.h"

namespace scenes::mainplay {

namespace {

// ---- The gangsters' data ------------------------------------------------------------------

constexpr float kGangsterHealth = 80;
constexpr float kGangsterSpeed = 4;
// Aim of an armed gangster: a small wobble on each component of the muzzle's forward.
constexpr float kGangsterSpread = 0.03f;
const char* const kReloadClip = "GangsterReload";
const engine::Color kJacket{0.12f, 0.12f, 0.14f, 1};
const engine::Color kYardWall{0.45f, 0.38f, 0.32f, 1};

// Their yard, north of the streets between the last road and the railway, walled all round: a gate
// faces the road, and a screen inside it keeps the gangsters' eyes off the street.
constexpr float kWallHeight = 4;
struct Wall {
  const char* name;
  engine::Vector3 centre;
  engine::Vector3 size;
};
const Wall kYardWalls[] = {
    {"NorthWall", {100, kWallHeight / 2, 185}, {44, kWallHeight, 0.5f}},
    {"WestWall", {78, kWallHeight / 2, 178}, {0.5f, kWallHeight, 14}},
    {"EastWall", {122, kWallHeight / 2, 178}, {0.5f, kWallHeight, 14}},
    {"SouthWallWest", {87, kWallHeight / 2, 171}, {18, kWallHeight, 0.5f}},
    {"SouthWallEast", {113, kWallHeight / 2, 171}, {18, kWallHeight, 0.5f}},
    {"GateScreen", {100, kWallHeight / 2, 174}, {16, kWallHeight, 0.5f}},
};

// Their paths in the yard: one walked back and forth, one walked round. Walking on without watches
// they draw no random number, so the rest of the city rolls as it would without them, and a
// settled city frame still allocates nothing.
struct Patrol {
  const char* name;
  bool closed;
  std::vector<engine::Vector3> waypoints;
};
const Patrol kPatrols[] = {
    {"YardRowPath", false, {{84, 0, 177}, {94, 0, 177}, {106, 0, 177}, {116, 0, 177}}},
    {"YardRoundPath", true, {{84, 0, 182}, {116, 0, 182}, {116, 0, 179}, {84, 0, 179}}},
};
const engine::Color kSkin{0.8f, 0.62f, 0.48f, 1};

// ---- The gangster -------------------------------------------------------------------------

// The scene's wiring of a gangster: a hurt or a death is voiced by his fight, his death is told to
// his patrol brain, which counts it, and once his eyes switched his fight on his patrol stops for
// good, so that only the fight moves him.
class GangsterWiring final : public engine::Component {
  KORVIN_COMPONENT(GangsterWiring, engine::Component)

  void Update() override {
    auto* fight = gameObject().GetComponent<EnemyHitBehvaior>();
    auto* brain = gameObject().GetComponent<MEnemyAI>();
    if (!fight || !brain || !fight->enabled() || !brain->enabled()) return;
    brain->StopAllRoutines();
    brain->CancelInvoke();
    brain->isAttacking = false;
    brain->SetEnabled(false);
  }

  void Awake() override {
    auto* health = gameObject().GetComponent<character::Health>();
    if (!health) return;
    health->onDamage.Add(this, &GangsterWiring::OnDamage);
    health->onDeath.Add(this, &GangsterWiring::OnDeath);
  }

 private:
  void OnDamage(float, engine::Vector3, engine::Vector3, engine::GameObject*) {
    auto* health = gameObject().GetComponent<character::Health>();
    if (health && !health->alive()) return;
    if (auto* fight = gameObject().GetComponent<EnemyHitBehvaior>()) fight->PlayHitAudioSource();
  }
  void OnDeath(engine::Vector3, engine::Vector3, engine::GameObject*) {
    if (auto* fight = gameObject().GetComponent<EnemyHitBehvaior>()) fight->PlayDieAudioSource();
    if (auto* brain = gameObject().GetComponent<MEnemyAI>()) brain->Dead();
  }
};

// Hands each yard gangster his path once the paths have gathered their waypoints.
class YardPatrols final : public engine::Component {
  KORVIN_COMPONENT(YardPatrols, engine::Component)

  std::vector<engine::Handle<MEnemyAI>> gangsters;
  std::vector<engine::Handle<WaypointGroup>> paths;

  void Update() override {
    for (std::size_t i = 0; i < gangsters.size() && i < paths.size(); ++i) {
      if (MEnemyAI* gangster = gangsters[i].get()) gangster->SetMe(paths[i].get());
    }
    SetEnabled(false);
  }
};

engine::GameObject& Limb(engine::Scene& scene, const char* name, engine::Shape shape, engine::Transform& root,
                         const engine::Vector3& at, const engine::Vector3& size, const engine::Color& colour) {
  return kit::Shape(scene, name, shape, at, size, colour, &root);
}

// A gangster of primitives in a dark jacket, with his eyes, his muzzle, his pistol and his
// tracer; his fight waits switched off until his eyes see the player.
void BuildGangster(engine::GameObject& root) {
  engine::Scene& scene = root.scene();
  engine::Transform& body = root.transform();
  root.SetTag("Enemy");
  root.SetLayer(layers::kGangster);
  Limb(scene, "Body", engine::Shape::Capsule, body, {0, 1.15f, 0}, {0.45f, 0.35f, 0.3f}, kJacket);
  Limb(scene, "Head", engine::Shape::Sphere, body, {0, 1.68f, 0}, {0.26f, 0.28f, 0.26f}, kSkin);
  Limb(scene, "LeftLeg", engine::Shape::Capsule, body, {-0.12f, 0.42f, 0}, {0.15f, 0.42f, 0.15f}, kJacket);
  Limb(scene, "RightLeg", engine::Shape::Capsule, body, {0.12f, 0.42f, 0}, {0.15f, 0.42f, 0.15f}, kJacket);
  for (engine::Transform* part : body.children()) part->gameObject().SetLayer(layers::kGangster);

  // Kinematic: the navigation agent carries him, and shots and cars still meet his body.
  root.AddComponent<physics::Rigidbody>().SetIsKinematic(true);
  AddPersonCapsule(root);
  auto& animator = root.AddComponent<engine::Animator>();
  animator.AddLayer("UpperBody");
  animator.AddLayer("Frightened");
  animator.AddLayer("Melee");
  AddPersonHealth(root, kGangsterHealth).deactivateOnDeath = true;
  auto& agent = root.AddComponent<navigation::NavMeshAgent>();
  agent.speed = kGangsterSpeed;
  agent.radius = 0.35f;
  agent.height = 1.8f;

  engine::GameObject& eye = kit::Place(scene, "RayPoint", {0, 1.65f, 0.2f}, &body);
  engine::GameObject& muzzle = kit::Place(scene, "ShootPoint", {0.3f, 1.3f, 0.45f}, &body);
  engine::GameObject& gun = kit::Shape(scene, "Pistol", engine::Shape::Box, {0.3f, 1.25f, 0.3f}, {0.06f, 0.12f, 0.25f},
                                       {0.1f, 0.1f, 0.1f, 1}, &body);
  gun.SetActive(false);
  auto& trail = AddShotTrail(muzzle);

  engine::GameObject& flash = kit::Shape(scene, "MuzzleFlash", engine::Shape::Sphere, {0.3f, 1.3f, 0.6f},
                                         {0.12f, 0.12f, 0.12f}, {1, 0.8f, 0.3f, 1}, &body);
  flash.SetActive(false);
  auto& voice = root.AddComponent<engine::AudioSource>();

  auto& brain = root.AddComponent<MEnemyAI>();
  brain.agent = agent;
  brain.anim = animator;
  brain.shootPoint = muzzle.transform();
  brain.muzzleFlash = flash;
  brain.audioSource = voice;
  brain.reloadClip = kReloadClip;
  brain.spreadFactor = kGangsterSpread;

  auto& fight = root.AddComponent<EnemyHitBehvaior>();
  fight.behaviorType = PersonReaction::Type::Pistol;
  fight.eyePosition = eye.transform();
  fight.shootPoint = muzzle.transform();
  fight.agent = agent;
  fight.anim = animator;
  fight.pistolObj = gun;
  fight.bulletTrail = trail;
  fight.spreadFactor = kGangsterSpread;
  fight.SetEnabled(false);
  auto& sensor = root.AddComponent<MEnemyFOV>();
  // Gangsters stand on a layer of their own, which their eyes look through: a gangster's own body
  // never hides the player behind him.
  sensor.ignoreMask = physics::kAllLayers & ~physics::LayerBit(layers::kGangster);
  sensor.enemyAI = fight;
  sensor.rayPoint = eye.transform();
  fight.mEnemyFOV = sensor;
  root.AddComponent<GangsterWiring>();
}

}  // namespace

void BuildGangsters(CityBuild& city) {
  engine::Scene& scene = city.scene;
  scene.engine().RegisterTemplate("Gangster", BuildGangster);
  engine::AudioClips::Register(kReloadClip, 0.6f);
  // They walk the city's ground, which the guidance part may have marked already.
  if (engine::GameObject* ground = scene.FindByPath("Ground"); ground && !ground->GetComponent<navigation::NavMeshSource>()) {
    ground->AddComponent<navigation::NavMeshSource>();
  }

  engine::GameObject& yard = scene.CreateObject("GangsterYard");
  for (const Wall& wall : kYardWalls) {
    engine::GameObject& built = kit::Shape(scene, wall.name, engine::Shape::Box, wall.centre, wall.size, kYardWall, &yard.transform());
    built.AddComponent<physics::BoxCollider>();
    built.AddComponent<navigation::NavMeshSource>().area = navigation::kNotWalkableArea;
  }
  auto& patrols = yard.AddComponent<YardPatrols>();
  int n = 0;
  for (const Patrol& patrol : kPatrols) {
    engine::GameObject& path = scene.CreateObject(patrol.name);
    path.transform().SetParent(&yard.transform(), false);
    int w = 0;
    for (const engine::Vector3& point : patrol.waypoints) {
      kit::Place(scene, "Waypoint" + std::to_string(w++), point, &path.transform());
    }
    patrols.paths.emplace_back(path.AddComponent<WaypointGroup>());
    engine::GameObject& gangster = scene.CreateObject("Gangster" + std::to_string(n++));
    gangster.transform().SetParent(&yard.transform(), false);
    gangster.transform().SetPosition(patrol.waypoints.front());
    BuildGangster(gangster);
    auto* brain = gangster.GetComponent<MEnemyAI>();
    brain->closePath = patrol.closed;
    patrols.gangsters.emplace_back(*brain);
  }
}

}  // namespace scenes::mainplay
