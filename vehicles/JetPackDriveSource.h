#pragma once

#include <cstdint>
#include <vector>

#include "platform/character/Health.h"
#include "platform/engine/Audio.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Object.h"
#include "platform/engine/Scene.h"
#include "platform/physics/Collider.h"
#include "platform/physics/ContactHandler.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/physics/Rigidbody.h"
#include "vehicles/DriveSources.h"
#include "vehicles/HeldMarkers.h"
#include "vehicles/SpawnReservation.h"

class PA_DroneController;
class PA_DroneCamera;

// The drive source of the jet-pack and of every helicopter, both flown on the hover flight model.
// The jet-pack seats a pilot model of the player's character and flies back to its home pose once
// left far behind; a helicopter spins its blades, shares its health with the player aboard,
// crashes when it hits something too fast and goes back to its pool once left far behind.
class JetPackDriveSource : public engine::Component,
                           public DriveSourceOf<IJetDriveSource, JetPackDriveSource>,
                           public SpawnReservation,
                           public physics::ContactHandler {
  KORVIN_COMPONENT(JetPackDriveSource, engine::Component)
  static void Describe(engine::ClassBuilder<JetPackDriveSource>& c);

  using Object = engine::Handle<engine::GameObject>;
  using TransformRef = engine::Handle<engine::Transform>;

  TransformRef m_DriverLocation;
  std::int32_t m_AnimatorID = 0;
  bool m_UseCarCameraController = true;
  float m_EnteringDelay = 0;
  bool m_AutoFocus = true;
  Object m_GameObject;
  TransformRef m_Transform;
  std::vector<engine::Handle<physics::Collider>> m_IgnoreColliders;
  // The flight model, enabled only while somebody flies.
  engine::Handle<PA_DroneController> m_DroneController;
  // The hub's hover camera, taken when the flight starts.
  engine::Handle<PA_DroneCamera> m_Camera;
  // Who flies it.
  Object m_Character;
  // The jet-pack variant; a helicopter otherwise.
  bool isJetPack = false;
  // What the hover camera is given: how far behind, how high and at what pitch it follows.
  float cameraDistance = 0;
  float cameraHeight = 0;
  float cameraAngle = 0;
  // Mass 1 while flown, 300 once left.
  engine::Handle<physics::Rigidbody> rigid;
  // The helicopter's health; while the player is aboard its death is his.
  engine::Handle<character::Health> health;
  // The layers the jet-pack's ground ray hits.
  physics::LayerMask ignoreMask = 0;
  float groundDistance = 5;
  // The hit threshold of the vehicle weapons, handed to the hub.
  float threshold = 1;
  // How often a left vehicle looks for the player.
  float midWait = 2;
  // The jet-pack's pilot model, made on the first ride.
  Object player;
  // The jet-pack's flames, its nozzles and their reference angles, the collider switched off in
  // flight and the map icon hidden then: read by the flight model.
  Object leftNitro;
  Object rightNitro;
  TransformRef leftNitorBall;
  TransformRef rightNitorBall;
  TransformRef leftNitroBallRotation;
  TransformRef rightNitroBallRotation;
  engine::Handle<physics::Collider> bodyCollider;
  Object heliIcon;
  // The flight sound, on while flown.
  engine::Handle<engine::AudioSource> flyingAudioSource;
  // The spawn marker a spawner reserved through this source.
  TransformRef reservedPos;
  // The jet-pack's home pose.
  Object jetPackInitPosition;
  // The muzzle of the vehicle weapons, handed to the hub.
  TransformRef firePoint;
  // The helicopter's blades, shown while flown.
  Object heliBlade;
  // Idle particles, hidden while flown.
  Object myparticles;
  // Rides started.
  std::int32_t mycounter = 0;
  // The motor runs: set on entry, cleared a second after leaving.
  bool isMotorOn = false;
  // The crash has happened; cleared when the vehicle is placed again.
  bool deadDelayed = false;

  // Beyond this the left vehicle goes home or back to its pool, once the player does not see it.
  static constexpr float kReturnDistance = 50;
  // Crash speeds with the player aboard, and of an empty helicopter whose motor still runs.
  static constexpr float kCrashSpeedAboard = 6;
  static constexpr float kCrashSpeedEmpty = 4;
  static constexpr float kMotorRunOn = 1;
  static constexpr float kDrivenMass = 1;
  static constexpr float kParkedMass = 300;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  void EnterVehicle(engine::GameObject& character) override;
  void EnteredVehicle(engine::GameObject& character) override;
  void ExitVehicle(engine::GameObject& character) override;
  void ExitedVehicle(engine::GameObject& character) override;
  void GoingForVehicle(engine::GameObject& character) override;

  void ReservePoint(engine::Transform* point) override;
  void DeReservedPos() override;
  void TurnOffEngine() { isMotorOn = false; }
  void ResetDeadDelayed();
  void ResetDelayed() { deadDelayed = false; }

  void OnCollisionEnter(const physics::Collision& collision) override;

  // A distance check is waiting for its next look.
  bool distanceCheckRunning() const { return distanceCheck_ != 0; }

 private:
  void EnableDisableVehicle(bool on);
  void Crash();
  void BeginDistanceCheck();
  void StopDistanceCheck();
  engine::Routine<> DistanceCheck();
  // Whether it may appear at its home pose now: room for it there, out of his sight; always for a
  // helicopter.
  bool MayAppearAtHome() const;
  engine::Routine<> ApproachEnds();
  void EndApproach();
  void ReleaseHeldMarker();

  engine::RoutineId distanceCheck_ = 0;
  engine::RoutineId approach_ = 0;
  // Markers held when the vehicle was switched off, each freed after a delay in turn.
  HeldMarkers heldMarkers_;
};
