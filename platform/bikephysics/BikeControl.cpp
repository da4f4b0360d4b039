/*
 * Adds a rider, self-balancing and a boost wheelie to the car controller. OnEnable spawns a rider
 * if there is none and hands him the bike's grip and peg points, which his BikeRiderAnimation
 * turns into hand and foot goals. FixedUpdate prepares the inputs before the base step, and
 * OnEngineStep steers the roll towards a lean taken from steerInput and counts boost time for the
 * stunt. activeControl links them: OnEnable raises it, KillEngine lowers it, and FixedUpdate
 * copies it into canControl.
 */
#include "platform/bikephysics/BikeControl.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/Math.h"
#include "platform/engine/PortableMath.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"

namespace bikephysics {

namespace {

using engine::Vector3;

constexpr float kDegrees = 57.2957795f;

void Enable(engine::Component* component, bool on) {
  if (component) component->SetEnabled(on);
}

// A missing target sets both weights to 0, which leaves the limb to the animation clip.
void Goal(engine::Animator& animator, engine::AvatarIKGoal goal, const engine::Transform* target) {
  const float weight = target ? 1.f : 0.f;
  animator.SetIKPositionWeight(goal, weight);
  animator.SetIKRotationWeight(goal, weight);
  if (!target) return;
  animator.SetIKPosition(goal, target->position());
  animator.SetIKRotation(goal, target->rotation());
}

}  // namespace

void BikeRiderAnimation::Awake() { animator_ = gameObject().GetComponent<engine::Animator>(); }

void BikeRiderAnimation::OnAnimatorIK(int) {
  engine::Animator* animator = animator_.get();
  if (!animator) return;
  Goal(*animator, engine::AvatarIKGoal::RightHand, rightHand.get());
  Goal(*animator, engine::AvatarIKGoal::LeftHand, leftHand.get());
  // Feet fall back to their resting points; hands have no such fallback.
  Goal(*animator, engine::AvatarIKGoal::RightFoot, rightFoot.get() ? rightFoot.get() : defaultRightFoot.get());
  Goal(*animator, engine::AvatarIKGoal::LeftFoot, leftFoot.get() ? leftFoot.get() : defaultLeftFoot.get());
}

void BikeControl::Describe(engine::ClassBuilder<BikeControl>& c) {
  c.Method("KillEngine", &BikeControl::KillEngine);
  c.Method("EnableDriverScript", &BikeControl::EnableDriverScript);
}

void BikeControl::OnEnable() {
  // A rider that still exists is kept, so enabling again does not add a second one.
  if (!player) SpawnRider();
  for (const auto& particles : boostParticles) {
    if (engine::GameObject* object = particles.get()) object->SetActive(true);
  }
  for (const auto& sound : engineSounds) Enable(sound.get(), true);
  activeControl = true;
}

void BikeControl::SpawnRider() {
  // A missing template leaves the bike without a visible rider.
  if (riderTemplate.empty() || !engine().HasTemplate(riderTemplate)) return;
  engine::Transform* seat = enterLocation.get();
  if (!seat) seat = &transform();
  engine::GameObject* rider = engine().Instantiate(riderTemplate, seat->position(), seat->rotation(), &transform());
  if (!rider) return;
  player = *rider;
  if (auto* animator = rider->GetComponent<engine::Animator>()) animator->SetTrigger("GetOnBike");
  if (auto* animation = rider->GetComponent<BikeRiderAnimation>()) {
    riderAnimation_ = animation;
    animation->rightHand = rightHandIKPoint;
    animation->leftHand = leftHandIKPoint;
    animation->rightFoot = rightFootIKPoint;
    animation->leftFoot = leftFootIKPoint;
    animation->spine = spinIKPoint;
    animation->defaultRightFoot = _defaultRightFootIKPoint;
    animation->defaultLeftFoot = _defaultLeftFootIKPoint;
    animation->eventPoint = eventPoint;
    animation->crashSound = crashSound;
  }
  rider->SetActive(true);
  for (const auto& handle : wheels()) {
    if (carphysics::CarWheel* wheel = handle.get()) {
      wheel->SetEnabled(true);
      Enable(wheel->wheelCollider(), true);
    }
  }
}

void BikeControl::KillEngine() {
  if (engine::GameObject* rider = player.get()) rider->SetActive(false);
  activeControl = false;
  CarController::KillEngine();
}

void BikeControl::EnableDriverScript() { Enable(riderAnimation_.get(), true); }

// Signed angle in degrees between the bike's up and the world's, positive to the right. Rolled 30
// degrees right on level ground, the dot products are 0.5 and 0.87, and Atan2 gives 30.
float BikeControl::lean() const {
  const Vector3 forward = transform().forward();
  Vector3 flatRight = Vector3::Cross(Vector3::up(), forward);
  // Pointing almost straight up or down, the bike has no level right side to measure against.
  if (flatRight.sqrMagnitude() < 1e-6f) return 0;
  flatRight = flatRight.normalized();
  // Past 90 degrees too: a bike on its back leans 180.
  const Vector3 up = transform().up();
  return engine::mathf::Atan2(Vector3::Dot(up, flatRight), Vector3::Dot(up, Vector3::up())) * kDegrees;
}

bool BikeControl::boostRuns() const {
  // The gear is shifted by one: with wheelieGear 3, a currentGear() of 2 is enough.
  return useNOS && engineRunning() && boostInput > 0.5f && currentGear() + 1 >= wheelieGear && speed() > wheelieSpeed &&
         NoS > 0;
}

void BikeControl::FixedUpdate() {
  canControl = activeControl;
  if (activeControl && !externalController && !playerInputHeld && controlMode == ControlMode::simple) {
    // The bike rolls on by itself; pulling back brakes it.
    externalController = true;
    const engine::Input& input = engine().input();
    const float throttle = engine::mathf::Clamp(input.GetAxis(throttleAxis), -1, 1);
    // An axis of -0.4 gives no gas and brake 0.4; 0 or 0.7 gives full gas and no brake.
    gasInput = throttle < 0 ? 0.f : 1.f;
    brakeInput = std::max(-throttle, 0.f);
    steerInput = engine::mathf::Clamp(input.GetAxis(steerAxis), -1, 1);
    boostInput = input.GetButton(boostButton) ? 1.f : 0.f;
    reverseInput = false;
    CarController::FixedUpdate();
    // Lowered again so the next step passes the test above and reads the input afresh.
    externalController = false;
    return;
  }
  CarController::FixedUpdate();
}

void BikeControl::OnEngineStep() {
  if (uprightHold) HoldUpright();
  CountWheelie();
}

void BikeControl::HoldUpright() {
  physics::Rigidbody* body = rigid();
  if (!body || body->isKinematic()) return;
  // Below fullLeanSpeed the lean shrinks in proportion: full steer, maxLean 40 and half that speed
  // want 20 degrees. The floor of 1 rules out a division by zero.
  const float share = engine::mathf::Clamp01(speed() / std::max(fullLeanSpeed, 1.f));
  const float wanted = steerInput * maxLean * share;
  // A positive turn about the forward axis tips the bike to its left.
  const float error = (wanted - lean()) / kDegrees;
  const Vector3 forward = transform().forward();
  Vector3 spin = body->angularVelocity();
  // Taking away the present spin about forward while adding the wanted one replaces the roll and
  // leaves the other axes alone. With an error of 0.2 rad, leanResponse 5 and a roll of 0.3, it
  // adds -1.3 and ends at -1.
  spin += forward * (-error * leanResponse - Vector3::Dot(spin, forward));
  body->SetAngularVelocity(spin);
}

void BikeControl::CountWheelie() {
  if (!boostRuns()) {
    // A gap in the boost restarts the count from zero.
    wheeliTime = 0;
    if (isWheeling) EndWheelie();
    return;
  }
  const float step = engine().time().fixedDeltaTime;
  for (const auto& handle : wheels()) {
    const carphysics::CarWheel* wheel = handle.get();
    // Time is added once per enabled wheel: with two wheels and a 0.02 s step the count grows by
    // 0.04, so a wheelieAfter of 1 takes about half a second.
    if (wheel && wheel->isActiveAndEnabled()) wheeliTime += step;
  }
  if (wheeliTime > wheelieAfter && !isWheeling) {
    if (BikeRiderAnimation* animation = riderAnimation_.get()) animation->stunt = true;
    isWheeling = true;
    Enable(wheeliStuntControls.get(), true);
  }
}

void BikeControl::EndWheelie() {
  Enable(wheeliStuntControls.get(), false);
  // The stunt moved the rider and his pegs; he sits back on his seat with his feet at rest.
  const auto restore = [](engine::Transform* moved, const engine::Transform* rest) {
    // Copies the world pose; if either point is missing, nothing moves.
    if (moved && rest) moved->SetPositionAndRotation(rest->position(), rest->rotation());
  };
  if (engine::GameObject* rider = player.get()) restore(&rider->transform(), enterLocation.get());
  restore(rightFootIKPoint.get(), _defaultRightFootIKPoint.get());
  restore(leftFootIKPoint.get(), _defaultLeftFootIKPoint.get());
  if (BikeRiderAnimation* animation = riderAnimation_.get()) {
    animation->stunt = false;
    animation->stuntPose = false;
  }
  isWheeling = false;
}

}  // namespace bikephysics
