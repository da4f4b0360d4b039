#include "city/TrafficCarBrake.h"

#include <algorithm>
#include <cmath>

#include "core/hub/MAudioManager.h"
#include "platform/engine/PortableMath.h"
#include "platform/physics/Collider.h"
#include "platform/traffic/SimpleCar.h"

namespace {
// Below this bend (a turn of 10 km across) the path is taken as straight.
constexpr float kStraight = 1e-4f;

// The middle of a collider and how far it reaches round it on the ground, at most: a body on foot
// its radius, a vehicle the half of its box's diagonal.
struct Footprint {
  engine::Vector3 centre;
  float reach = 0.5f;
};

Footprint FootprintOf(const physics::Collider& collider) {
  const engine::Transform& at = collider.transform();
  const engine::Vector3 scale = at.lossyScale();
  const float flat = std::max(std::abs(scale.x), std::abs(scale.z));
  if (const auto* box = dynamic_cast<const physics::BoxCollider*>(&collider)) {
    const engine::Vector3 size = box->size();
    return {at.TransformPoint(box->center()), 0.5f * engine::mathf::Hypot(size.x * scale.x, size.z * scale.z)};
  }
  if (const auto* capsule = dynamic_cast<const physics::CapsuleCollider*>(&collider)) {
    const float along = capsule->direction() == 1 ? capsule->radius() : capsule->height() / 2;
    return {at.TransformPoint(capsule->center()), along * flat};
  }
  if (const auto* sphere = dynamic_cast<const physics::SphereCollider*>(&collider)) {
    return {at.TransformPoint(sphere->center()), sphere->radius() * std::max(flat, std::abs(scale.y))};
  }
  return {at.position()};
}
}  // namespace

bool TrafficCarBrake::OnPath(const engine::Vector3& point, float reach) const {
  const traffic::SimpleCar* car = tsSimpleCar.get();
  if (!car) return false;
  const engine::Transform& body = car->transform();
  const engine::Vector3 local = body.InverseTransformPoint(point);
  const float speed = std::max(0.f, engine::Vector3::Dot(car->velocity(), body.forward()));
  const float stop = pathStart + pathMargin + speed * reactionTime + car->StoppingDistance(speed);
  // Worked out for a path bending to the right; one to the left is its mirror.
  float bend = car->pathCurvature();
  const float side = bend < 0 ? -local.x : local.x;
  bend = std::abs(bend);
  float along = local.z;
  float off = std::abs(side);
  if (bend > kStraight) {
    // The path is an arc round a centre beside the car: how far along it the point lies, and how
    // far off it.
    const float radius = 1 / bend;
    const float across = radius - side;
    off = std::abs(engine::mathf::Hypot(across, local.z) - radius);
    along = engine::mathf::Atan2(local.z, across) * radius;
  }
  return off <= pathHalfWidth + reach && along + reach >= pathStart && along - reach <= stop;
}

void TrafficCarBrake::Judge(const physics::Collider& other) {
  const Footprint footprint = FootprintOf(other);
  Hold(OnPath(footprint.centre, footprint.reach));
}

void TrafficCarBrake::Hold(bool held) {
  traffic::SimpleCar* car = tsSimpleCar.get();
  if (!car || car->addBrake == held) return;
  car->addBrake = held;
  if (!held) return;
  if (MAudioManager* sounds = MAudioManager::Instance.get()) sounds->PlayCarHorn();
}

void TrafficCarBrake::OnTriggerEnter(physics::Collider& other) {
  if (!other.gameObject().CompareTag("Player")) return;
  holder_ = other;
  Judge(other);
}

void TrafficCarBrake::OnTriggerStay(physics::Collider& other) {
  if (!holder_ && other.gameObject().CompareTag("Player")) holder_ = other;
  if (&other != holder_.get()) return;
  Judge(other);
}

void TrafficCarBrake::OnTriggerExit(physics::Collider& other) {
  if (!other.gameObject().CompareTag("Player") && &other != holder_.get()) return;
  holder_.Reset();
  Hold(false);
}
