#include <string>

#include "city/Powers.h"
#include "city/SceneTriggers.h"
#include "core/hub/KorvinController.h"
#include "core/hub/Layers.h"
#include "platform/character/Health.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Audio.h"
#include "platform/engine/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "scenes/mainplay/ParkPieces.h"
#include "scenes/mainplay/CityBuild.h"
#include "scenes/SceneKit.h"

namespace scenes::mainplay {

namespace {

// The yard on the open ground south of the city's last road, out of every chase's way: a gate
// that lifts for the player on foot, a double door in a shed that opens for anything, and a
// guard who salutes him at the gate.
const Vector3 kGatePlace{-60, 0, -176};
const Vector3 kShedPlace{-60, 0, -188};

// The practice range west of the yard: a pad to stand on for each power, and the dummies the
// powers are cast at.
const Vector3 kFirePad{-100, 0, -186};
const Vector3 kFireMuzzle{-93, 1.2f, -186};  // the ball bursts 1.2 m on, in reach of two dummies
const Vector3 kSpiritPad{-100, 0, -178};
const Vector3 kSpiritMuzzle{-98, 1.2f, -178};  // the bomb flies on through the third
const Vector3 kDummyPlaces[] = {{-90, 0, -188}, {-90, 0, -184}, {-88, 0, -178}};

constexpr Color kFence{0.5f, 0.5f, 0.5f, 1};

AnimatedLeaves& Leaves(GameObject& holder, engine::Animator& animator, const char* open, const char* close) {
  auto& swing = holder.AddComponent<AnimatedLeaves>();
  swing.animator = animator;
  swing.openTrigger = open;
  swing.closeTrigger = close;
  return swing;
}

physics::BoxCollider& Zone(GameObject& object, const Vector3& size) {
  auto& zone = object.AddComponent<physics::BoxCollider>();
  zone.SetSize(size);
  zone.SetIsTrigger(true);
  return zone;
}

void BuildGate(Scene& scene) {
  GameObject& gate = kit::Place(scene, "Gate", kGatePlace);
  kit::Shape(scene, "Post", engine::Shape::Box, {0, 0.6f, -3}, {0.4f, 1.2f, 0.4f}, kFence, &gate.transform());
  GameObject& pivot = kit::Place(scene, "Arm", {0, 1.1f, -3}, &gate.transform());
  kit::Shape(scene, "Bar", engine::Shape::Box, {0, 0, 3}, {0.15f, 0.15f, 6}, {0.9f, 0.15f, 0.1f, 1}, &pivot.transform());
  auto& animator = gate.AddComponent<engine::Animator>();
  Leaves(gate, animator, "Open", "Close").Add(pivot.transform(), pivot.transform().localPosition(), {-80, 0, 0});
  Zone(gate, {6, 2.5f, 6}).SetCenter({0, 1.25f, 0});
  gate.AddComponent<Barrier>().anim = animator;

  GameObject& guard = kit::Shape(scene, "Guard", engine::Shape::Capsule, kGatePlace + Vector3{1.5f, 0.9f, -4},
                                 {0.5f, 0.9f, 0.5f}, {0.1f, 0.15f, 0.35f, 1});
  auto& salute = guard.AddComponent<engine::Animator>();
  GameObject& post = kit::Place(scene, "GuardPost", kGatePlace + Vector3{0, 0, -4});
  Zone(post, {5, 2.5f, 4}).SetCenter({0, 1.25f, 0});
  post.AddComponent<SeluteAnimPlay>().SeluteAnim = salute;
}

void BuildShed(Scene& scene) {
  GameObject& shed = kit::Place(scene, "Shed", kShedPlace);
  kit::Shape(scene, "Roof", engine::Shape::Box, {0, 3.1f, 0}, {8, 0.2f, 6}, kFence, &shed.transform());
  kit::Shape(scene, "Back", engine::Shape::Box, {0, 1.5f, -3}, {8, 3, 0.2f}, kFence, &shed.transform())
      .AddComponent<physics::BoxCollider>();
  auto& animator = shed.AddComponent<engine::Animator>();
  AnimatedLeaves& swing = Leaves(shed, animator, "OpenTwo", "CloseTwo");
  const struct {
    const char* name;
    float x;
    float open;
  } leaves[] = {{"LeftDoor", -1, -2.9f}, {"RightDoor", 1, 2.9f}};
  for (const auto& leaf : leaves) {
    GameObject& door = kit::Shape(scene, leaf.name, engine::Shape::Box, {leaf.x, 1.3f, 3}, {2, 2.6f, 0.15f},
                                  {0.35f, 0.25f, 0.15f, 1}, &shed.transform());
    swing.Add(door.transform(), {leaf.open, 1.3f, 3}, {0, 0, 0});
  }
  GameObject& way = kit::Place(scene, "DoorWay", {0, 0, 3}, &shed.transform());
  Zone(way, {4, 3, 6}).SetCenter({0, 1.5f, 0});
  auto& sound = way.AddComponent<engine::AudioSource>();
  sound.playOnAwake = false;
  auto& doors = way.AddComponent<TwoDoorOpenTwoTrigger>();
  doors.anim = animator;
  doors.doorOpenClip = "DoorOpen";
  doors.doorCloseClip = "DoorClose";
  doors.audioSource = sound;
}

// The powers' templates: a fire ball and a spirit bomb, both flying along their forward axis.
void RegisterPowers(engine::Engine& game) {
  game.RegisterTemplate("FireBallBurst", [](GameObject& root) {
    auto& burst = root.AddComponent<engine::ParticleSystem>();
    burst.startColor = {1, 0.5f, 0.1f, 1};
    burst.startSize = 2;
  });
  game.RegisterTemplate("FireBall", [](GameObject& root) {
    kit::Shape(root.scene(), "Flame", engine::Shape::Sphere, {0, 0, 0}, {0.8f, 0.8f, 0.8f}, {1, 0.4f, 0.05f, 1},
               &root.transform());
    root.AddComponent<physics::SphereCollider>().SetRadius(0.4f);
    // A body of its own, so that it hears its collisions with what stands still; it moves by its
    // own flight only.
    auto& body = root.AddComponent<physics::Rigidbody>();
    body.SetUseGravity(false);
    body.SetConstraints(physics::RigidbodyConstraints::FreezeAll);
    auto& ball = root.AddComponent<FireBallHandler>();
    ball.zSpeed = 8;
    ball.radius = 4;
    // What the powers react to and kill: the range's dummies, on a layer of their own.
    ball.Explodelayer = physics::LayerBit(layers::kDummy);
    ball.ExplosionTriggerLayers = physics::LayerBit(layers::kDummy);
    ball.Explosion = {"FireBallBurst"};
  });
  game.RegisterTemplate("SpiritBomb", [](GameObject& root) {
    kit::Shape(root.scene(), "Glow", engine::Shape::Sphere, {0, 0, 0}, {1, 1, 1}, {0.5f, 0.8f, 1, 1}, &root.transform());
    auto& zone = root.AddComponent<physics::SphereCollider>();
    zone.SetRadius(0.5f);
    zone.SetIsTrigger(true);
    auto& body = root.AddComponent<physics::Rigidbody>();
    body.SetUseGravity(false);
    body.SetIsKinematic(true);
    auto& bomb = root.AddComponent<SpiritBombHandler>();
    bomb.zSpeed = 8;
    bomb.radius = 3;
    bomb.Explodelayer = physics::LayerBit(layers::kDummy);
    bomb.ExplosionTriggerLayers = physics::LayerBit(layers::kDummy);
  });
}

void BuildDummies(Scene& scene) {
  GameObject& holder = scene.CreateObject("PowerDummies");
  int i = 0;
  for (const Vector3& at : kDummyPlaces) {
    GameObject& dummy = kit::Shape(scene, "Dummy" + std::to_string(i++), engine::Shape::Capsule, at + Vector3{0, 0.9f, 0},
                                   {0.5f, 0.9f, 0.5f}, {0.8f, 0.75f, 0.6f, 1}, &holder.transform());
    dummy.SetLayer(layers::kDummy);
    dummy.AddComponent<physics::CapsuleCollider>();
    dummy.AddComponent<character::AttributeManager>();
    auto& health = dummy.AddComponent<character::Health>();
    health.deactivateOnDeath = true;
    health.deactivateOnDeathDelay = 1;
  }
}

// A pad that casts its power at the dummies when the player steps on it.
void BuildPad(Scene& scene, const char* name, const Vector3& at, const Vector3& from, const char* power,
              const Color& colour) {
  GameObject& pad = kit::Shape(scene, name, engine::Shape::Box, at + Vector3{0, 0.02f, 0}, {2, 0.04f, 2}, colour);
  GameObject& zone = kit::Place(scene, "Zone", {0, 0, 0}, &pad.transform());
  Zone(zone, {1, 60, 1}).SetCenter({0, 30, 0});  // the pad is scaled flat: the zone stands tall in its frame
  GameObject& muzzle = kit::Place(scene, std::string(name) + "Muzzle", from);
  muzzle.transform().SetEulerAngles({0, 90, 0});  // east, at the dummies
  auto& caster = muzzle.AddComponent<PowerCaster>();
  caster.power = {power};
  auto& trigger = zone.AddComponent<GeneralTriggerOrCollision>();
  trigger.targetTags = {"Player"};
  trigger.OnEnter.AddPersistentListener(engine::Handle<engine::Component>(&caster), "Cast");
}

}  // namespace

void BuildSceneTriggers(CityBuild& city) {
  BuildGate(city.scene);
  BuildShed(city.scene);
}

void BuildPowers(CityBuild& city) {
  Scene& scene = city.scene;
  RegisterPowers(scene.engine());
  BuildDummies(scene);
  BuildPad(scene, "FireBallPad", kFirePad, kFireMuzzle, "FireBall", {1, 0.4f, 0.05f, 1});
  BuildPad(scene, "SpiritBombPad", kSpiritPad, kSpiritMuzzle, "SpiritBomb", {0.5f, 0.8f, 1, 1});
}

}  // namespace scenes::mainplay
