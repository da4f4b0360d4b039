#pragma once

#include <string>
#include <vector>

#include "core/hub/HubSlots.h"
#include "platform/engine/Audio.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/Scene.h"
#include "platform/physics/ContactHandler.h"

namespace physics {
class Rigidbody;
}

// What the city's streets are littered with, and how each thing puts itself back: props that
// fall over, broken street lights, trash bins, a soccer goal, water mines and jump ramps.

// A free-standing prop that a car or the player knocks over: it lies where it fell until 7 s
// after the last knock, then stands again where it stood at the start.
class RigidObject : public engine::Component, public physics::ContactHandler {
  KORVIN_COMPONENT(RigidObject, engine::Component)

  static constexpr float kResetWait = 7;

  engine::Handle<physics::Rigidbody> rigid;
  engine::Handle<engine::GameObject> go;  // a hidden marker that keeps the start pose
  bool isRunning = false;  // a reset is waiting

  void Awake() override;
  void OnEnable() override;
  void OnCollisionEnter(const physics::Collision& collision) override;

 private:
  engine::Routine<> ResetLater();
  engine::RoutineId reset_ = 0;
};

// A broken street light from the hub's pool: its parts fall where a car knocked the light, and
// 5 s later they are gathered back, the light goes back under the pool and is switched off.
class StreetLightBreaked : public engine::Component {
  KORVIN_COMPONENT(StreetLightBreaked, engine::Component)

  static constexpr float kResetWait = 5;

  std::vector<engine::Handle<engine::GameObject>> breakedObjs;  // the broken light's parts
  std::vector<engine::Handle<engine::Transform>> resetPositions;  // one marker per part, same order

  void Awake() override;
  void OnEnable() override;

 private:
  engine::Routine<> GatherLater();
};

// The scene's trash bins, one of each colour, which a scene binding puts out at a place.
class MRigidbodies : public engine::Component {
  KORVIN_COMPONENT(MRigidbodies, engine::Component)

  static engine::Handle<MRigidbodies> Instance;

  engine::Handle<engine::GameObject> blueTrashRigidBody;
  engine::Handle<engine::GameObject> greenTrashRigidBody;
  engine::Handle<engine::GameObject> redTrashRigidBody;
  engine::Handle<engine::GameObject> yellowTrashRigidBody;

  void Awake() override;
  // The bin of the colour the tag names ("TrashBlue", "TrashGreen", "TrashRed", "TrashYellow"),
  // shown at pos; any other tag does nothing.
  void ActivateTrash(engine::Transform* pos, const std::string& myTag);
};

// Drops copies of a prop, each gone 5 s later. The hub asks the one of the vehicle entered last.
class PropSpawner : public PropDropper {
  KORVIN_COMPONENT(PropSpawner, PropDropper)
  static void Describe(engine::ClassBuilder<PropSpawner>& c);

  static constexpr float kPropLife = 5;

  engine::TemplateRef Prop;  // the prop to copy, standing where its template puts it
  engine::Handle<engine::GameObject> Sp_Prop;  // the last copy

  // A copy where the template stands.
  void SpawnProp();
  void SpawnPropInFront(float distance) override;

 private:
  void Keep(engine::GameObject* made);
};

// A burnt-out car: it bangs, jumps a little off centre and is gone 10 s later.
class MDestroyedCars : public engine::Component {
  KORVIN_COMPONENT(MDestroyedCars, engine::Component)

  float force = 10;  // the upward push of the bang

  void OnEnable() override;
};

// The soccer ball: it sounds when the player kicks it.
class SoccerBall : public engine::Component, public physics::ContactHandler {
  KORVIN_COMPONENT(SoccerBall, engine::Component)

  engine::Handle<engine::AudioSource> audioSource;

  void OnCollisionEnter(const physics::Collision& collision) override;
};

// The goal's trigger: a ball in counts one goal, and 5 s later the ball is back on its spot.
class SoccerController : public engine::Component, public physics::ContactHandler {
  KORVIN_COMPONENT(SoccerController, engine::Component)
  static void Describe(engine::ClassBuilder<SoccerController>& c);

  static constexpr float kBallBackAfter = 5;

  bool isGoal = false;  // a goal is counted and the ball is not back yet
  engine::Handle<engine::Transform> soccerBallSpawnPoint;
  engine::Handle<engine::Transform> soccerBall;
  engine::Handle<engine::AudioSource> goalSoundEffect;
  // Goals counted since the scene began, for the HUD and tests.
  int goals = 0;

  void OnTriggerEnter(physics::Collider& other) override;
  void ResetSoccerBall();
};

// A water mine: whatever has a health trait and swims into it dies, and the mine is gone.
class BuoyBomb : public engine::Component, public physics::ContactHandler {
  KORVIN_COMPONENT(BuoyBomb, engine::Component)

  void OnTriggerEnter(physics::Collider& other) override;
};

// A ramp's booster: a body that enters is thrown forward along its own heading.
class JumpBooster : public engine::Component, public physics::ContactHandler {
  KORVIN_COMPONENT(JumpBooster, engine::Component)

  static constexpr float kBoost = 1000;  // metres per second squared, whatever the mass

  void OnTriggerEnter(physics::Collider& other) override;
};

// Switches its object off 2 s after each time it is switched on.
class MTRigid : public engine::Component {
  KORVIN_COMPONENT(MTRigid, engine::Component)
  static void Describe(engine::ClassBuilder<MTRigid>& c);

  static constexpr float kLife = 2;

  void OnEnable() override;
  void Deactivate();
};

// Shows the city's patches only near the player, checked every second once started.
class CityPachController : public engine::Component {
  KORVIN_COMPONENT(CityPachController, engine::Component)

  std::vector<engine::Handle<engine::Transform>> patches;
  std::vector<float> distance;  // one per patch: how near the player must be to see it

  // The check's routine; nothing in the city starts it.
  engine::Routine<> CheckPatches();
  // One pass of the check.
  void UpdatePatches();
};
