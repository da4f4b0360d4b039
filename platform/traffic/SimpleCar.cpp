#include "platform/traffic/SimpleCar.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/PortableMath.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/traffic/TrafficAI.h"

namespace traffic {

using engine::Vector3;

namespace {
// How hard the car rights itself towards the ground's normal, per unit of tilt, and how fast a
// roll or pitch dies out.
constexpr float kUprightStrength = 60;
constexpr float kUprightDamping = 14;
}  // namespace

void SimpleCar::SetInput(float steer, float brakeInput, float throttleInput) {
  steering = std::clamp(steer, -1.f, 1.f);
  brake = std::clamp(brakeInput, 0.f, 1.f);
  throttle = std::clamp(throttleInput, -1.f, 1.f);
}

engine::Vector3 SimpleCar::velocity() const {
  const physics::Rigidbody* body = body_.get();
  return body ? body->velocity() : Vector3::zero();
}

float SimpleCar::pathCurvature() const {
  return engine::mathf::Tan(steering * maxSteerAngle * engine::mathf::Deg2Rad) / std::max(wheelBase, 0.1f);
}

float SimpleCar::StoppingDistance(float speed) const {
  return speed * speed / (2 * std::max(brakeDeceleration, 0.1f));
}

void SimpleCar::Awake() {
  body_ = gameObject().GetComponent<physics::Rigidbody>();
  TrafficAI* ai = gameObject().GetComponent<TrafficAI>();
  if (!ai) return;
  engine::Handle<SimpleCar> self(this);
  if (!ai->OnUpdateAI) {
    ai->OnUpdateAI = [self](float steer, float brakeInput, float throttleInput, bool) {
      if (SimpleCar* car = self.get()) car->SetInput(steer, brakeInput, throttleInput);
    };
  }
  if (!ai->UpdateCarSpeed) {
    ai->UpdateCarSpeed = [self]() {
      SimpleCar* car = self.get();
      physics::Rigidbody* body = car ? car->body_.get() : nullptr;
      return body ? car->transform().InverseTransformDirection(body->velocity()) : Vector3::zero();
    };
  }
}

void SimpleCar::OnEnable() {
  crashed = false;
  addBrake = false;
}

void SimpleCar::OnDisable() {
  if (engine::AudioSource* sound = engineSound_.get()) sound->Stop();
  // Handed back to the traffic later, or put back on the road, it would drive on with the pedals
  // it had when it was taken: it stands on its brakes until the traffic drives it again.
  SetInput(0, 1, 0);
}

void SimpleCar::UpdateEngineSound(float speed) {
  if (!engineSound_ && !engineClip.empty()) {
    engineSound_ = engine::AddLoopingSpeaker(gameObject(), "EngineSound", engineClip, engineVolume);
  }
  engine::AudioSource* sound = engineSound_.get();
  if (!sound) return;
  const float share = maxSpeed > 0 ? std::clamp(speed / maxSpeed, 0.f, 1.f) : 0.f;
  sound->pitch = idlePitch + (topPitch - idlePitch) * share;
  if (!sound->isPlaying()) sound->Play();
}

void SimpleCar::OnCollisionEnter(const physics::Collision& collision) {
  if (!enabled()) return;
  if (collision.relativeVelocity.magnitude() >= crashSpeed) crashed = true;
}

void SimpleCar::FixedUpdate() {
  physics::Rigidbody* body = body_.get();
  if (!body || body->isKinematic() || !body->isSimulated()) return;
  const Vector3 velocity = body->velocity();
  UpdateEngineSound(velocity.magnitude());
  const float dt = engine().time().fixedDeltaTime;
  engine::Transform& t = transform();
  const Vector3 up = t.up();
  isUpSideDown = up.y < 0;

  // The ground under the middle of the car, skipping the car's own colliders.
  const Vector3 origin = t.position() + Vector3::up() * probeHeight;
  physics::RaycastHit ground;
  const bool found = physics::Physics::RaycastPast(engine::Ray{origin, Vector3::down()}, *body, ground,
                                                   probeHeight + suspensionReach, groundMask,
                                                   physics::QueryTriggerInteraction::Ignore);
  grounded_ = found && !isUpSideDown;
  if (!grounded_) return;

  const Vector3 normal = ground.normal.normalized();
  const Vector3 spin = body->angularVelocity();

  // Spring and damper hold the root on the ground; the spring also carries the car's weight.
  const float height = ground.distance - probeHeight;
  const float lift = spring * -height - damper * velocity.y - physics::Physics::gravity().y;
  body->AddForce(Vector3{0, lift * dt, 0}, physics::ForceMode::VelocityChange);
  const Vector3 tilt = Vector3::Cross(up, normal);
  const Vector3 rollPitch = spin - up * Vector3::Dot(spin, up);
  body->AddTorque((tilt * kUprightStrength - rollPitch * kUprightDamping) * dt, physics::ForceMode::VelocityChange);

  const Vector3 forward = Vector3::ProjectOnPlane(t.forward(), normal).normalized();
  const Vector3 right = Vector3::Cross(normal, forward);
  const float along = Vector3::Dot(velocity, forward);
  const float sideways = Vector3::Dot(velocity, right);
  const float yaw = Vector3::Dot(spin, normal);

  const bool drive = !crashed && useSimplePhysics && !isUpSideDown;
  if (!drive) {
    const Vector3 flat = forward * along + right * sideways;
    const float speed = flat.magnitude();
    if (speed > 0) body->AddForce(flat * (-std::min(speed, rollingFriction * dt) / speed), physics::ForceMode::VelocityChange);
    body->AddTorque(normal * (-yaw * std::min(1.f, 5 * dt)), physics::ForceMode::VelocityChange);
    return;
  }

  // Held, it brakes in full and its engine is off; it still grips and steers, so it stops where
  // its path took it: without them a car held in a turn slid on straight, off its lane.
  const float pedal = addBrake ? 0.f : throttle;
  const float braking = addBrake ? 1.f : brake;
  float pushed = along - drag * along * dt;
  if (std::abs(along) < maxSpeed || along * pedal < 0) pushed += pedal * maxAcceleration * dt;
  if (braking > 0) pushed = engine::mathf::MoveTowards(pushed, 0, braking * brakeDeceleration * dt);
  const float slid = sideways * std::max(0.f, 1 - grip * dt);
  body->AddForce(forward * (pushed - along) + right * (slid - sideways), physics::ForceMode::VelocityChange);

  // The body turns as a car on its wheels would at this speed and wheel angle.
  const float wheel = steering * maxSteerAngle * engine::mathf::Deg2Rad;
  const float yawRate = pushed * engine::mathf::Tan(wheel) / std::max(wheelBase, 0.1f);
  body->AddTorque(normal * (yawRate - yaw), physics::ForceMode::VelocityChange);
}

}  // namespace traffic
