#pragma once

#include <string>
#include <vector>

#include "core/hub/HubSlots.h"
#include "platform/engine/Audio.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/Ui.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/physics/Rigidbody.h"

class JetPackDriveSource;

// The hover flight of the helicopters and the jet-pack: a body steered by the sticks, held upright
// by a torque, its local velocities blended towards the sticks' targets each frame instead of
// simulated aerodynamics. Its drive source enables it while somebody flies it.
class PA_DroneController : public HeldControls {
  KORVIN_COMPONENT(PA_DroneController, HeldControls)
  static void Describe(engine::ClassBuilder<PA_DroneController>& c);

  // Target speeds per unit of stick.
  float forwardSpeed = 7;
  float backwardSpeed = 5;
  float leftSpeed = 5;
  float rightSpeed = 5;
  float riseSpeed = 5;
  float lowerSpeed = 5;
  // How fast the velocities blend towards a pushed stick, and back when it is released.
  float acceleration = 0.5f;
  float deceleration = 0.2f;
  // Spin damping and the strength that keeps it upright.
  float stability = 0.1f;
  // Yaw rate per unit of the turn stick.
  float turnSensitivty = 2;
  // The layers the jet-pack's ground ray hits.
  physics::LayerMask ignoreMask = 0;
  // The motor: forces act only while it runs.
  bool motorOn = true;
  // The rotors a helicopter spins, and how fast they run down once the motor stops.
  std::vector<engine::Handle<engine::Transform>> propellers;
  float propStopSpeed = 1;
  // Where the dive and the strafe tilt push.
  engine::Handle<engine::Transform> frontTilt;
  engine::Handle<engine::Transform> rightTilt;
  engine::Handle<engine::Transform> leftTilt;
  // The rotor or engine sound; taken from the first child when the flight starts.
  engine::Handle<engine::AudioSource> flyingSound;
  // Height above the ground; only the jet-pack measures it.
  float groundDistance = engine::mathf::Infinity;
  // Left in place for the UI's toggles; nothing reads them.
  bool fallAfterCollision = false;
  bool useGlowMaterial = false;
  std::string sparkPrefab;

  // The rotor's full speed in degrees a frame, and its speed now.
  float propSpinSpeed = 50;
  float calPropSpeed = 0;
  // This frame's sticks, scaled by the speeds.
  float driveInput = 0;
  float strafeInput = 0;
  float liftInput = 0;
  // The blended velocities of the last frame.
  float turnForce = 0;
  float driveForce = 0;
  float strafeForce = 0;
  float liftForce = 0;
  // How far from upright it leans: 1 minus its up vector's height.
  float uprightAngleDistance = 0;
  engine::Vector3 startPosition;
  engine::Quaternion startRotation = engine::Quaternion::identity();
  engine::Handle<physics::Rigidbody> rigidBody;
  engine::Handle<JetPackDriveSource> jetPackDriverSource;
  // A copy of the drive source's jet-pack flag.
  bool isIMJet = false;
  // The HUD's dive slider.
  engine::Handle<engine::Slider> diveValue;
  engine::Handle<engine::Transform> droneBody;

  // The ground ray's reach, and the heights at which the dive acts and the jet-pack stops sinking.
  static constexpr float kGroundRay = 5;
  static constexpr float kDiveAbove = 6.2f;
  static constexpr float kJetPackFloor = 1.5f;

  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  void ToggleMotor() { motorOn = !motorOn; }
  void DriveInput(float v);
  void StrafeInput(float v);
  void LiftInput(float v);
  void TurnInput(float v);
  void ResetDronePosition();
  void SpawnSparkPrefab(const engine::Vector3& position);
  void AdjustLift(float v) { riseSpeed = lowerSpeed = v; }
  void AdjustSpeed(float v) { forwardSpeed = backwardSpeed = v; }
  void AdjustStrafe(float v) { leftSpeed = rightSpeed = v; }
  void AdjustTurn(float v) { turnSensitivty = v; }
  void AdjustAccel(float v) { acceleration = v; }
  void AdjustDecel(float v) { deceleration = v; }
  void AdjustStable(float v) { stability = v; }
  void AdjustColl(bool b) { fallAfterCollision = b; }
  void UseGlow(bool b) { useGlowMaterial = b; }

 private:
  void ReadSticks();
  void TurnNozzles();
  void Fly(physics::Rigidbody& body);
};
