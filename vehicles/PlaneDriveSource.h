#pragma once

#include <cstdint>
#include <vector>

#include "platform/engine/Handle.h"
#include "platform/engine/Object.h"
#include "platform/engine/Scene.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "vehicles/DriveSources.h"
#include "vehicles/HeldMarkers.h"
#include "vehicles/Plane.h"
#include "vehicles/SpawnReservation.h"

namespace character {
class Health;
}

// The drive source of a plane: it switches the plane's control panel and camera, arms its gun
// through the hub's fire point, shares the plane's health with the pilot and, once he has walked
// away, hands a left plane back to its pool.
class PlaneDriveSource : public engine::Component, public DriveSourceOf<IPlaneDriveSource, PlaneDriveSource>, public SpawnReservation {
  KORVIN_COMPONENT(PlaneDriveSource, engine::Component)
  static void Describe(engine::ClassBuilder<PlaneDriveSource>& c);

  using Object = engine::Handle<engine::GameObject>;
  using TransformRef = engine::Handle<engine::Transform>;

  // Beyond this a left plane goes back to its pool, once the player does not see it.
  static constexpr float kReturnDistance = 50;

  TransformRef m_DriverLocation;
  std::int32_t m_AnimatorID = 0;
  bool m_UseCarCameraController = true;
  float m_EnteringDelay = 0;
  Object m_GameObject;
  TransformRef m_Transform;
  std::vector<engine::Handle<physics::Collider>> m_IgnoreColliders;
  Object m_Character;
  bool m_AutoFocus = true;
  // The ground and air switch of this plane.
  engine::Handle<ControlSwitch> m_ControlSwitch;
  // The hub's plane camera, taken on entry.
  engine::Handle<JetCamera> m_Camera;
  engine::Handle<physics::Rigidbody> rigid;
  // The plane's health, which the pilot shares while he flies.
  engine::Handle<character::Health> health;
  // The hit threshold handed to the hub on entry.
  float threshold = 1;
  // Seconds between two looks of the distance check.
  float midWait = 2;
  // Wheel collider groups shown on entry.
  Object groundWheelColliders;
  Object extraWheelColliders;
  // The spawn marker the plane spawner reserved for it.
  TransformRef reservedPos;
  // The muzzle handed to the hub's fire point.
  TransformRef firePoint;
  // Hidden while flown.
  Object mapIcon;
  Object myparticles;
  // Shown while flown.
  Object fanBlade;
  // Rides started.
  std::int32_t mycounter = 0;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  void EnterVehicle(engine::GameObject& character) override;
  void EnteredVehicle(engine::GameObject& character) override;
  void ExitVehicle(engine::GameObject& character) override;
  void ExitedVehicle(engine::GameObject& character) override;

  void ReservePoint(engine::Transform* point) override;
  void DeReservedPos() override;

  // A distance check is waiting for its next look.
  bool distanceCheckRunning() const { return distanceCheck_ != 0; }

 private:
  void EnableDisableVehicle(bool on);
  void StopDistanceCheck();
  engine::Routine<> DistanceCheck();
  void ReleaseHeldMarker();
  void FollowOnMinimap(engine::Transform* target);

  engine::RoutineId distanceCheck_ = 0;
  // Markers held when the plane was switched off, each freed after a delay in turn.
  HeldMarkers heldMarkers_;
};
