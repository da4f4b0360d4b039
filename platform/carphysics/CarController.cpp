#include "platform/carphysics/CarController.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/Math.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"

namespace carphysics {

namespace {

constexpr float kMetresPerSecondToKmh = 3.6f;
// Below this forward speed (m/s) the brake backs the car up, and the gas takes it forward again.
constexpr float kStandstill = 1.f;

}  // namespace

void CarController::Describe(engine::ClassBuilder<CarController>& c) {
  c.Method("StartEngine", &CarController::StartEngine);
  c.Method("KillEngine", &CarController::KillEngine);
}

void CarController::Awake() {
  rigid_ = gameObject().GetComponent<physics::Rigidbody>();
  wheels_.clear();
  for (CarWheel* wheel : gameObject().GetComponentsInChildren<CarWheel>(true)) wheels_.emplace_back(wheel);
}

void CarController::StandOnBrakes() {
  ReleaseInputs();
  brakeInput = 1;
  reversing_ = false;
}

void CarController::StartEngine() {
  engineRunning_ = true;
  engineRPM_ = minEngineRPM;
  if (!engineSound_ && !engineClip.empty()) {
    engineSound_ = engine::AddLoopingSpeaker(gameObject(), "EngineSound", engineClip, engineVolume);
  }
  UpdateEngineSound();
  if (engine::AudioSource* sound = engineSound_.get(); sound && !sound->isPlaying()) sound->Play();
}

void CarController::UpdateEngineSound() {
  engine::AudioSource* sound = engineSound_.get();
  if (!sound) return;
  const float span = maxEngineRPM - minEngineRPM;
  const float share = span > 0 ? engine::mathf::Clamp01((engineRPM_ - minEngineRPM) / span) : 0.f;
  sound->pitch = idlePitch + (topPitch - idlePitch) * share;
}

void CarController::KillEngine() {
  engineRunning_ = false;
  if (engine::AudioSource* sound = engineSound_.get()) sound->Stop();
  engineRPM_ = 0;
  ReleaseInputs();
  boosting_ = false;
  ShowFlame(false);
}

float CarController::speed() const {
  const physics::Rigidbody* body = rigid_.get();
  return body ? body->velocity().magnitude() * kMetresPerSecondToKmh : 0.f;
}

void CarController::ReleaseInputs() {
  reverseInput = false;
  gasInput = 0;
  brakeInput = 0;
  steerInput = 0;
  handbrakeInput = 0;
  boostInput = 0;
}

void CarController::ReadPlayerInput() {
  const engine::Input& input = engine().input();
  const float throttle = engine::mathf::Clamp(input.GetAxis(throttleAxis), -1, 1);
  gasInput = std::max(throttle, 0.f);
  brakeInput = std::max(-throttle, 0.f);
  steerInput = engine::mathf::Clamp(input.GetAxis(steerAxis), -1, 1);
  handbrakeInput = input.GetButton(handbrakeButton) ? 1.f : 0.f;
  boostInput = input.GetButton(boostButton) ? 1.f : 0.f;
}

float CarController::GearRatio() const {
  if (reversing_) return reverseRatio;
  if (gearRatios.empty()) return 1;
  return gearRatios[static_cast<std::size_t>(std::clamp(gear_, 0, static_cast<int>(gearRatios.size()) - 1))];
}

void CarController::UpdateEngine(float forwardSpeed, float throttle) {
  if (!engineRunning_) {
    engineRPM_ = 0;
    return;
  }
  // The engine turns with the driven wheels through the gearbox; a free-revving engine is held
  // up by the throttle.
  float wheelRPM = 0;
  int powered = 0;
  for (const engine::Handle<CarWheel>& handle : wheels_) {
    const CarWheel* wheel = handle.get();
    if (!wheel || !wheel->canPower || !wheel->isActiveAndEnabled()) continue;
    if (const physics::WheelCollider* collider = wheel->wheelCollider()) {
      wheelRPM += std::fabs(collider->rpm());
      ++powered;
    }
  }
  if (powered > 0) wheelRPM /= static_cast<float>(powered);
  const float geared = wheelRPM * GearRatio() * finalRatio;
  const float revving = minEngineRPM + throttle * (maxEngineRPM - minEngineRPM) * 0.25f;
  engineRPM_ = engine::mathf::Clamp(std::max(geared, revving), minEngineRPM, maxEngineRPM);

  if (reversing_ || gearRatios.empty()) return;
  const int topGear = static_cast<int>(gearRatios.size()) - 1;
  gear_ = std::clamp(gear_, 0, topGear);
  if (engineRPM_ >= shiftUpRPM && gear_ < topGear && forwardSpeed > kStandstill) {
    ++gear_;
  } else if (engineRPM_ <= shiftDownRPM && gear_ > 0) {
    --gear_;
  }
}

void CarController::UpdateNitro(float throttle) {
  const float step = engine().time().fixedDeltaTime;
  boosting_ = useNOS && engineRunning_ && !reversing_ && boostInput > 0.5f && throttle > 0 && NoS > 0;
  // The tank fills again only once the button is let go, so an empty tank does not stutter.
  if (boosting_) {
    NoS = std::max(0.f, NoS - nosConsumption * step);
  } else if (boostInput <= 0.5f) {
    NoS = std::min(100.f, NoS + nosRegeneration * step);
  }
  ShowFlame(boosting_);
}

void CarController::ShowFlame(bool on) {
  engine::ParticleSystem* flame = nosFlame.get();
  if (!flame) return;
  if (on && !flame->isPlaying()) flame->Play();
  if (!on && flame->isPlaying()) flame->Stop();
}

void CarController::FixedUpdate() {
  physics::Rigidbody* body = rigid_.get();
  // Held keys drop what they last asked for and drive nothing until they are given back.
  const bool driven = canControl && !(playerInputHeld && !externalController);
  if (!driven) {
    ReleaseInputs();
    reversing_ = false;
  } else if (!externalController) {
    ReadPlayerInput();
  }

  const float forwardSpeed = body ? engine::Vector3::Dot(body->velocity(), transform().forward()) : 0.f;
  const float kmh = speed();
  // The player's brake backs up a car that stands; the gas takes it forward again.
  if (driven && !externalController) {
    if (!reversing_ && brakeInput > 0.1f && forwardSpeed < kStandstill) reversing_ = true;
    if (reversing_ && gasInput > 0.1f && forwardSpeed > -kStandstill) reversing_ = false;
  } else if (externalController) {
    reversing_ = reverseInput;
  }
  // The player's reverse runs on the brake pedal; an external driver's on the gas.
  const bool pedalsSwapped = reversing_ && !externalController;
  const float throttle = engine::mathf::Clamp01(pedalsSwapped ? brakeInput : gasInput);
  // A car nobody may drive stands on its brakes instead of rolling on for good.
  const float brake = driven ? engine::mathf::Clamp01(pedalsSwapped ? gasInput : brakeInput) : 1.f;
  const float handbrake = engine::mathf::Clamp01(handbrakeInput);

  UpdateNitro(throttle);
  UpdateEngine(forwardSpeed, throttle);
  if (engineRunning_) UpdateEngineSound();

  float drive = 0;
  const float limit = reversing_ ? maxReverseSpeed : maxSpeed;
  if (engineRunning_ && throttle > 0 && kmh < limit) {
    const float rpmShare = engineRPM_ / std::max(maxEngineRPM, 1.f);
    const float curve = 1 - 0.5f * rpmShare * rpmShare;
    drive = throttle * engineTorque * curve * GearRatio() * finalRatio * (boosting_ ? nosTorqueMultiplier : 1.f);
    if (reversing_) drive = -drive;
  }
  int powered = 0;
  for (const engine::Handle<CarWheel>& handle : wheels_) {
    const CarWheel* wheel = handle.get();
    if (wheel && wheel->canPower && wheel->isActiveAndEnabled()) ++powered;
  }
  const float perWheel = powered > 0 ? drive / static_cast<float>(powered) : 0.f;
  const float turn = steerInput * engine::mathf::Lerp(steerAngle, highSpeedSteerAngle,
                                                      kmh / std::max(highSpeedSteerAngleAtSpeed, 1.f));
  for (const engine::Handle<CarWheel>& handle : wheels_) {
    CarWheel* wheel = handle.get();
    if (!wheel || !wheel->isActiveAndEnabled()) continue;
    wheel->Apply(perWheel, brake * brakeTorque, turn, handbrake, handbrakeTorque);
  }

  OnEngineStep();
}

void CarController::OnDisable() {
  // A car left to itself stands on its brakes: a free wheel loses nothing, so it would roll on for good.
  for (const engine::Handle<CarWheel>& handle : wheels_) {
    if (CarWheel* wheel = handle.get(); wheel && wheel->isActiveAndEnabled()) wheel->Apply(0, brakeTorque, 0, 0, 0);
  }
  // Switched on again (taken out of its pool, handed to a new driver), what its last driver asked
  // would drive it on before its new driver writes a command of his own.
  StandOnBrakes();
  boosting_ = false;
  ShowFlame(false);
}

void CarController::OnCollisionEnter(const physics::Collision& collision) {
  // The physics reaches disabled components too; a switched-off car reacts to nothing.
  if (enabled()) OnCarCollision(collision);
}

}  // namespace carphysics
