/*
 * Flies a hovering vehicle by setting its rigidbody's velocity and spin from the sticks. Each
 * Update measures tilt and ground distance, sets blades and sound, reads the sticks into
 * speed-scaled inputs and, with the motor on and the body not kinematic, lets Fly blend the motion
 * towards them. Enabling and disabling the component swaps the hub between flight controls and
 * player controller. The jet-pack and the helicopter share all this and part ways on isIMJet.
 */
#include "vehicles/PA_DroneController.h"

#include <cmath>

#include "core/hub/KorvinController.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Input.h"
#include "platform/engine/Rendering.h"
#include "platform/physics/Physics.h"
#include "vehicles/JetPackDriveSource.h"

using engine::Quaternion;
using engine::Vector3;
namespace mathf = engine::mathf;

namespace {

// A stick a script or a control set to NaN or infinity reads as released: one bad value would
// otherwise stay in the blended lift for good.
float Finite(float value) { return std::isfinite(value) ? value : 0.f; }

// The blend rate: towards a pushed stick, or back from a released one.
float Rate(float input, float pushed, float released) { return mathf::Clamp01(input != 0 ? pushed : released); }

// Velocities this small count as still.
constexpr float kDeadZone = 0.01f;

}  // namespace

void PA_DroneController::Describe(engine::ClassBuilder<PA_DroneController>& c) {
  c.Method("ToggleMotor", &PA_DroneController::ToggleMotor);
  c.Method("DriveInput", &PA_DroneController::DriveInput);
  c.Method("StrafeInput", &PA_DroneController::StrafeInput);
  c.Method("LiftInput", &PA_DroneController::LiftInput);
  c.Method("TurnInput", &PA_DroneController::TurnInput);
  c.Method("ResetDronePosition", &PA_DroneController::ResetDronePosition);
  c.Method("AdjustLift", &PA_DroneController::AdjustLift);
  c.Method("AdjustSpeed", &PA_DroneController::AdjustSpeed);
  c.Method("AdjustStrafe", &PA_DroneController::AdjustStrafe);
  c.Method("AdjustTurn", &PA_DroneController::AdjustTurn);
  c.Method("AdjustAccel", &PA_DroneController::AdjustAccel);
  c.Method("AdjustDecel", &PA_DroneController::AdjustDecel);
  c.Method("AdjustStable", &PA_DroneController::AdjustStable);
  c.Method("AdjustColl", &PA_DroneController::AdjustColl);
  c.Method("UseGlow", &PA_DroneController::UseGlow);
}

void PA_DroneController::Awake() {
  rigidBody = gameObject().GetComponent<physics::Rigidbody>();
  jetPackDriverSource = gameObject().GetComponent<JetPackDriveSource>();
  // Copied once; a later change of isJetPack does not reach the flight model.
  if (JetPackDriveSource* source = jetPackDriverSource.get()) isIMJet = source->isJetPack;
}

void PA_DroneController::Start() {
  // The order of the children matters: the first is the model, and the model's second child is the
  // body.
  if (engine::Transform* model = transform().GetChild(0)) {
    droneBody = model->GetChild(1);
    if (!flyingSound) flyingSound = model->gameObject().GetComponent<engine::AudioSource>();
  }
  // The pose ResetDronePosition returns to, recorded once.
  startPosition = transform().position();
  startRotation = transform().rotation();
  KorvinController* hub = KorvinController::manager.get();
  if (engine::GameObject* slider = hub ? hub->sliderDrone.get() : nullptr) {
    diveValue = slider->GetComponent<engine::Slider>();
  }
}

void PA_DroneController::OnEnable() {
  if (physics::Rigidbody* body = rigidBody.get()) {
    body->SetUseGravity(!motorOn);
    // Update hands the body to Fly only while it is not kinematic.
    body->SetIsKinematic(false);
  }
  if (KorvinController* hub = KorvinController::manager.get()) {
    SetActive(hub->droneControls, true);
    SetActive(hub->playerController, false);
  }
  if (JetPackDriveSource* source = jetPackDriverSource.get()) {
    if (isIMJet) {
      SetActive(source->leftNitro, true);
      SetActive(source->rightNitro, true);
    }
    if (physics::Collider* collider = source->bodyCollider.get()) collider->SetEnabled(false);
    SetActive(source->heliIcon, false);
  }
}

// Mirrors OnEnable: what is switched there has to be switched back here. Gravity returns whatever
// the motor's state, so a vehicle left in the air comes down.
void PA_DroneController::OnDisable() {
  if (physics::Rigidbody* body = rigidBody.get()) body->SetUseGravity(true);
  if (KorvinController* hub = KorvinController::manager.get()) {
    SetActive(hub->droneControls, false);
    SetActive(hub->playerController, true);
  }
  if (JetPackDriveSource* source = jetPackDriverSource.get()) {
    if (physics::Collider* collider = source->bodyCollider.get()) collider->SetEnabled(true);
    if (isIMJet) {
      SetActive(source->leftNitro, false);
      SetActive(source->rightNitro, false);
    }
    SetActive(source->heliIcon, true);
  }
}

void PA_DroneController::DriveInput(float v) {
  v = Finite(v);
  // Each direction has its own top speed: with backwardSpeed 8 a stick at -0.5 gives -4.
  driveInput = v > 0 ? v * forwardSpeed : v < 0 ? v * backwardSpeed : 0;
}

void PA_DroneController::StrafeInput(float v) {
  v = Finite(v);
  strafeInput = v > 0 ? v * rightSpeed : v < 0 ? v * leftSpeed : 0;
}

void PA_DroneController::LiftInput(float v) {
  v = Finite(v);
  if (v > 0) {
    // Pushing up also starts the motor; releasing the stick or pushing down leaves it running.
    motorOn = true;
    liftInput = v * riseSpeed;
  } else {
    liftInput = v < 0 ? v * lowerSpeed : 0;
  }
}

void PA_DroneController::TurnInput(float v) { turnForce = Finite(v) * turnSensitivty; }

void PA_DroneController::ReadSticks() {
  // Held, every stick reads as released: the flight hovers where the scene found it.
  const engine::Input& input = engine().input();
  const bool held = playerInputHeld();
  DriveInput(held ? 0.f : input.GetAxis("Vertical"));
  StrafeInput(held ? 0.f : input.GetAxis("Horizontal"));
  TurnInput(held ? 0.f : input.GetAxis("Mouse X"));
  LiftInput(held ? 0.f : input.GetAxis("Mouse Y"));
}

void PA_DroneController::ResetDronePosition() {
  transform().SetPositionAndRotation(startPosition, startRotation);
  if (physics::Rigidbody* body = rigidBody.get()) {
    // The body gets the pose as well as the transform, and its speeds are cleared so that it does
    // not drift off again.
    body->SetPosition(startPosition);
    body->SetRotation(startRotation);
    body->SetVelocity(Vector3::zero());
    body->SetAngularVelocity(Vector3::zero());
  }
}

void PA_DroneController::SpawnSparkPrefab(const Vector3& position) {
  if (sparkPrefab.empty()) return;
  engine::GameObject* spark = engine().Instantiate(sparkPrefab, position, Quaternion::identity());
  if (!spark) return;
  float life = 0;
  // A particle emitted at the very end still lives out its time: duration 1 and lifetime 0.5 keep
  // the spark for 1.5 seconds. Without a particle system the delay stays 0.
  if (const auto* effect = spark->GetComponent<engine::ParticleSystem>()) life = effect->duration + effect->startLifetime;
  engine().Destroy(*spark, life);
}

void PA_DroneController::Update() {
  // 0 when upright, 1 when lying on its side, 2 when upside down; Fly scales the righting torque
  // with it.
  uprightAngleDistance = 1 - transform().up().y;

  if (isIMJet) {
    physics::RaycastHit hit;
    // A miss reads as the full ray length, so open air below counts as high up.
    groundDistance = physics::Physics::Raycast(transform().position(), Vector3::down(), hit, kGroundRay, ignoreMask)
                         ? hit.distance
                         : kGroundRay;
  }

  // Full speed at once with the motor on. With it off the speed shrinks by a share each Update: a
  // propStopSpeed of 0.1 leaves 95%.
  calPropSpeed = motorOn ? propSpinSpeed : calPropSpeed * (1 - 0.5f * propStopSpeed);
  if (!isIMJet) {
    for (const auto& handle : propellers) {
      if (engine::Transform* propeller = handle.get()) propeller->Rotate({0, 0, calPropSpeed});
    }
  }
  if (engine::AudioSource* sound = flyingSound.get()) {
    // The volume follows the blades, so the sound fades as they run down; the test avoids dividing
    // by zero.
    sound->SetVolume(propSpinSpeed != 0 ? calPropSpeed / propSpinSpeed : 0);
    // Uses the forces of the previous Fly: a lift of 5 gives pitch 1.1, and when not rising the
    // drive speed counts instead.
    sound->pitch = 1 + 0.02f * (liftForce > 0 ? liftForce : driveForce);
  }

  // Read before the motor test, since LiftInput may start the motor and the flight then begins in
  // this same Update.
  ReadSticks();
  if (isIMJet) TurnNozzles();
  if (!motorOn) return;
  if (physics::Rigidbody* body = rigidBody.get(); body && !body->isKinematic()) Fly(*body);
}

void PA_DroneController::TurnNozzles() {
  JetPackDriveSource* source = jetPackDriverSource.get();
  if (!source) return;
  struct Nozzle {
    engine::Transform* ball;
    engine::Transform* reference;
    float lowestX;
  };
  const Nozzle nozzles[] = {
      {source->leftNitorBall.get(), source->leftNitroBallRotation.get(), -30},
      {source->rightNitorBall.get(), source->rightNitroBallRotation.get(), -35},
  };
  for (const Nozzle& nozzle : nozzles) {
    if (!nozzle.ball || !nozzle.reference) continue;
    const Vector3 r = nozzle.reference->eulerAngles();
    // The inputs scale the reference angles before the clamp: with r.x at 10, a drive input of 4
    // gives 40 degrees, while -5 gives -50, held at -30 on the left and -35 on the right.
    nozzle.ball->SetEulerAngles({mathf::Clamp(r.x * driveInput, nozzle.lowestX, 60), r.y,
                                 mathf::Clamp(r.z * -strafeInput, -35, 35)});
  }
}

void PA_DroneController::Fly(physics::Rigidbody& body) {
  const float mass = body.mass();
  const float size = mass + transform().lossyScale().x;

  if (groundDistance > kDiveAbove) {
    const float dive = diveValue ? Finite(diveValue->value()) : 0.f;
    if (engine::Transform* front = frontTilt.get()) {
      body.AddForceAtPosition(Vector3::down() * std::abs(dive * 5 * (mass * 0.1f)), front->position());
    }
    // The stick chooses the side pushed down; the strength comes from the sideways speed blended
    // in the previous Fly.
    engine::Transform* side = strafeInput > 0 ? rightTilt.get() : strafeInput < 0 ? leftTilt.get() : nullptr;
    if (side) body.AddForceAtPosition(Vector3::down() * std::abs(strafeForce * (mass * 0.1f)), side->position());
  }

  const Vector3 local = transform().InverseTransformDirection(body.velocity());
  const float tz = Rate(driveInput, acceleration * 0.3f, deceleration * 0.2f);
  // Closes a share of the gap each Update: with acceleration 1 the share is 0.3, so from rest
  // towards 10 the speed becomes 3. Rate keeps the share within 0 and 1, so the blend cannot
  // overshoot.
  const float z = local.z + (driveInput - local.z) * tz;
  // The dead zone affects driveForce alone; the velocity still gets the exact z.
  driveForce = std::abs(z) > kDeadZone ? z : 0;
  const float tx = Rate(strafeInput, acceleration * 0.3f, deceleration * 0.2f);
  const float x = local.x + (strafeInput - local.x) * tx;
  strafeForce = std::abs(x) > kDeadZone ? x : 0;
  Vector3 velocity = transform().TransformDirection({x, local.y, z});

  const float ty = Rate(liftInput, acceleration * 0.2f, deceleration * 0.3f);
  // Blended from its own last value, not from the body's measured speed as the other two axes are,
  // so it persists between Updates.
  liftForce += (liftInput - liftForce) * ty;
  if (std::abs(liftForce) <= kDeadZone) liftForce = 0;
  // Near the ground the jet-pack stops sinking but may still rise.
  if (isIMJet && groundDistance < kJetPackFloor && liftForce < 0) liftForce = 0;
  // Set after the turn to world axes, so neither tilt nor gravity changes the climb rate.
  velocity.y = liftForce;
  body.SetVelocity(velocity);

  // Damps the tumbling: stability 0.5 and size 2 keep 65% of the spin.
  Vector3 spin = body.angularVelocity() * (1 - 1.4f * stability / size);
  const Quaternion q = Quaternion::FromToRotation(transform().up(), Vector3::up());
  const float floor = size * 0.714f;
  // Near upright the tilt measure is almost 0, so the floor keeps small tilts being corrected.
  // Once level, q.x and q.z are 0 and no torque is left.
  const float k = std::max(uprightAngleDistance * (stability + size * 14.28f), floor);
  body.AddTorque({q.x * k, 0, q.z * k});
  // Set after the damping, so the yaw rate follows the stick directly.
  spin.y = turnForce;
  body.SetAngularVelocity(spin);
}
