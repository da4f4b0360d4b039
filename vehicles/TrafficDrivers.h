#pragma once

#include <vector>

#include "platform/engine/Animator.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/Scene.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "vehicles/VehicleHooks.h"

// The walkable point nearest to `from` moved `radius` metres against `right`, searched within
// `radius`; the world origin when there is none.
engine::Vector3 RunOffPoint(const engine::Vector3& from, const engine::Vector3& right, float radius);

// A car driver thrown out by the scene: he leaves the car, runs off a little later and is parked
// in the hub's pool of idle drivers 10 seconds after his run began.
class MTrafficDriver : public engine::Component {
  KORVIN_COMPONENT(MTrafficDriver, engine::Component)
  static void Describe(engine::ClassBuilder<MTrafficDriver>& c);

  engine::Handle<navigation::NavMeshAgent> agent;
  engine::Vector3 dest;
  // Added when the run starts, destroyed when the driver is parked.
  engine::Handle<physics::Rigidbody> rigid;
  // The body's colliders, off while he is seated.
  std::vector<engine::Handle<physics::Collider>> colliders;
  bool isMaleGender = true;

  void OnEnable() override;
  // The run, started by name when the exit animation has played.
  void ActivateMe();
  void DisableMe();
  engine::Vector3 RandomNavmeshLocation(float radius) const;

 private:
  engine::Routine<> Run();
  engine::RoutineId run_ = 0;
};

// A bike rider thrown off his bike: he lands beside it, runs off at once and is parked in the
// hub's pool of idle riders 10 seconds later. A rider template carries it in place of the
// reaction that makes a thrown-out person flee or fight.
class MBikeTrafficDriver : public engine::Component, public SeatedPersonHook {
  KORVIN_COMPONENT(MBikeTrafficDriver, engine::Component)
  static void Describe(engine::ClassBuilder<MBikeTrafficDriver>& c);

  engine::Handle<navigation::NavMeshAgent> agent;
  engine::Vector3 dest;
  engine::Handle<physics::Rigidbody> rigid;
  engine::Handle<engine::Animator> anim;

  void Awake() override;
  void OnEnable() override;
  void OnThrownOut() override { SetEnabled(true); }
  void ActivateMe();
  void DisableMe();
  engine::Vector3 RandomNavmeshLocation(float radius) const;

 private:
  engine::Routine<> Run();
  engine::RoutineId run_ = 0;
};
