#include "platform/physics/WheelCollider.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/PortableMath.h"
#include "platform/physics/PhysicsInternal.h"

namespace physics {

using detail::BodyEntry;
using detail::ColliderEntry;
using detail::FromBt;
using detail::IsFinite;
using detail::ToBt;

// ---- Settings -----------------------------------------------------------------------------

bool WheelCollider::CheckNonNegative(float value, const char* what) const {
  if (IsFinite(value) && value >= 0) return true;
  detail::LogRefused(*this, what, "a negative or non-finite value");
  return false;
}

bool WheelCollider::CheckPositive(float value, const char* what) const {
  if (IsFinite(value) && value > 0) return true;
  detail::LogRefused(*this, what, "a value that is not positive and finite");
  return false;
}

bool WheelCollider::CheckCurve(const WheelFrictionCurve& curve, const char* what) const {
  const bool usable = IsFinite(curve.extremumSlip) && IsFinite(curve.extremumValue) && IsFinite(curve.asymptoteSlip) &&
                      IsFinite(curve.asymptoteValue) && IsFinite(curve.stiffness) && curve.extremumSlip > 0 &&
                      curve.asymptoteSlip > curve.extremumSlip && curve.extremumValue >= 0 &&
                      curve.asymptoteValue >= 0 && curve.stiffness >= 0;
  if (!usable) detail::LogRefused(*this, what, "a friction curve that does not rise and then settle");
  return usable;
}

void WheelCollider::SetCenter(const engine::Vector3& center) {
  if (CheckFinite(center, "WheelCollider.SetCenter")) center_ = center;
}
void WheelCollider::SetRadius(float radius) {
  if (CheckPositive(radius, "WheelCollider.SetRadius")) radius_ = radius;
}
void WheelCollider::SetSuspensionDistance(float distance) {
  if (CheckNonNegative(distance, "WheelCollider.SetSuspensionDistance")) suspensionDistance_ = distance;
}
void WheelCollider::SetSuspensionSpring(const SuspensionSpring& spring) {
  if (!CheckNonNegative(spring.spring, "WheelCollider.SetSuspensionSpring") ||
      !CheckNonNegative(spring.damper, "WheelCollider.SetSuspensionSpring") ||
      !CheckFinite(spring.targetPosition, "WheelCollider.SetSuspensionSpring")) {
    return;
  }
  spring_ = spring;
  spring_.targetPosition = std::clamp(spring.targetPosition, 0.f, 1.f);
}
void WheelCollider::SetMass(float mass) {
  if (CheckPositive(mass, "WheelCollider.SetMass")) mass_ = mass;
}
void WheelCollider::SetMotorTorque(float torque) {
  if (CheckFinite(torque, "WheelCollider.SetMotorTorque")) motorTorque_ = torque;
}
void WheelCollider::SetBrakeTorque(float torque) {
  if (CheckNonNegative(torque, "WheelCollider.SetBrakeTorque")) brakeTorque_ = torque;
}
void WheelCollider::SetSteerAngle(float degrees) {
  if (CheckFinite(degrees, "WheelCollider.SetSteerAngle")) steerAngle_ = degrees;
}
void WheelCollider::SetForwardFriction(const WheelFrictionCurve& curve) {
  if (CheckCurve(curve, "WheelCollider.SetForwardFriction")) forwardFriction_ = curve;
}
void WheelCollider::SetSidewaysFriction(const WheelFrictionCurve& curve) {
  if (CheckCurve(curve, "WheelCollider.SetSidewaysFriction")) sidewaysFriction_ = curve;
}

detail::ShapeParams WheelCollider::shapeParams() const {
  detail::ShapeParams params;
  params.kind = detail::ShapeParams::Kind::Wheel;
  params.center = center_;
  return params;
}

// ---- Read-outs ----------------------------------------------------------------------------

float WheelCollider::rpm() const { return angularVelocity_ * 60.f / (2.f * engine::mathf::Pi); }

bool WheelCollider::GetGroundHit(WheelHit& hit) const {
  if (!grounded_) return false;
  hit = hit_;
  return true;
}

void WheelCollider::GetWorldPose(engine::Vector3& position, engine::Quaternion& rotation) const {
  const engine::Transform& t = transform();
  const float travel = extension_ < 0 ? suspensionDistance_ : extension_;
  position = t.TransformPoint(center_) - t.up() * travel;
  rotation = t.rotation() * engine::Quaternion::AngleAxis(steerAngle_, engine::Vector3::up()) *
             engine::Quaternion::AngleAxis(spinDegrees_, engine::Vector3::right());
}

// ---- The step -----------------------------------------------------------------------------
//
// Per wheel and step: a ray finds the ground; the spring and damper give the load N; the tyre's
// grip is its friction curve at the current slip times N. Along the rolling direction the force
// is what would bring the tyre's slip to zero this step, capped by the grip; across it, what
// would stop the sideways sliding, capped likewise. Solving for "zero this step" keeps a parked
// car still and a fast one stable without tiny steps. A held brake locks the wheel, so the
// car stops at the ground rather than the wheel.

namespace {

using WheelStep = detail::WheelStep;

constexpr float kMaxSpin = 600.f;  // radians per second; a free wheel under torque stops gaining here

btVector3 GroundVelocity(const ColliderEntry* ground, const btVector3& point) {
  const BodyEntry* body = ground ? ground->owner : nullptr;
  if (!body || !body->inWorld) return btVector3(0, 0, 0);
  return body->rb->getVelocityInLocalPoint(point - body->rb->getCenterOfMassPosition());
}

btRigidBody* PushableGround(const ColliderEntry* ground) {
  BodyEntry* body = ground ? ground->owner : nullptr;
  if (!body || !body->inWorld || body->kinematic) return nullptr;
  return body->rb.get();
}

// The turn of the steering angle about the wheel's up axis, as Quaternion::AngleAxis gives it;
// the trigonometry is kept from the last step while the angle stays.
engine::Quaternion SteeringTurn(ColliderEntry& entry, const WheelCollider& wheel, const engine::Vector3& axis) {
  const float degrees = wheel.steerAngle();
  if (!entry.steerKnown || !(entry.steerDegrees == degrees)) {
    const float half = degrees * engine::mathf::Deg2Rad * 0.5f;
    entry.steerSin = engine::mathf::Sin(half);
    entry.steerCos = engine::mathf::Cos(half);
    entry.steerDegrees = degrees;
    entry.steerKnown = true;
  }
  const engine::Vector3 unit = axis.normalized();
  if (unit == engine::Vector3::zero()) return engine::Quaternion::identity();
  const float s = entry.steerSin;
  return {unit.x * s, unit.y * s, unit.z * s, entry.steerCos};
}

}  // namespace

float WheelFrictionCurve::Evaluate(float slip) const {
  const float s = std::fabs(slip);
  float value;
  if (s <= extremumSlip) {
    // Rises from zero and flattens into the extremum.
    const float t = extremumSlip > 0 ? s / extremumSlip : 1.f;
    value = extremumValue * (1.f - (1.f - t) * (1.f - t));
  } else if (s < asymptoteSlip) {
    const float t = (s - extremumSlip) / (asymptoteSlip - extremumSlip);
    const float smooth = t * t * (3.f - 2.f * t);
    value = extremumValue + (asymptoteValue - extremumValue) * smooth;
  } else {
    value = asymptoteValue;
  }
  return value * stiffness;
}

void PhysicsSystem::State::StepWheels(float dt) {
  std::vector<WheelStep>& steps = wheelSteps;
  // Nothing destroyed since the sync: every registered wheel lives, no handle needs reading.
  const bool allLive = AllRegisteredLive();
  auto wheelOf = [allLive](const ColliderEntry& entry) {
    return static_cast<WheelCollider*>(allLive ? entry.collider.unchecked() : entry.collider.get());
  };
  for (auto& [id, bodyEntry] : bodies) {
    BodyEntry& body = *bodyEntry;
    if (!body.inWorld) continue;
    // Before the step, for impact velocities and continuous detection; the wheels' forces below
    // change neither the pose nor the velocities.
    body.preStep = body.rb->getWorldTransform();
    body.preLinear = body.rb->getLinearVelocity();
    body.preAngular = body.rb->getAngularVelocity();
    if (!body.kinematic) detail::SkipGyroscopicWhileStill(*body.rb);
    if (body.wheels.empty() || body.kinematic) continue;
    btRigidBody& rb = *body.rb;
    if (!rb.isActive()) {
      bool driven = false;
      for (ColliderEntry* entry : body.wheels) {
        const WheelCollider* wheel = wheelOf(*entry);
        if (wheel && wheel->motorTorque() != 0) driven = true;
      }
      if (!driven) continue;  // asleep, and nothing asks it to move
      rb.activate(true);
    }

    // The ground under every wheel first, so the load can be shared among those that touch.
    steps.clear();
    int touching = 0;
    for (ColliderEntry* entry : body.wheels) {
      // Registered wheels are enabled on active objects; a destroyed one reads as missing.
      WheelCollider* wheel = wheelOf(*entry);
      if (!wheel) continue;
      const engine::Transform& t = *entry->transform;
      // Made in its place: the ray's hit is written where the second pass reads it.
      WheelStep& step = steps.emplace_back();
      step.entry = entry;
      step.wheel = wheel;
      step.turn = t.rotation();
      step.top = ToBt(t.TransformPoint(wheel->center()));
      step.up = ToBt(step.turn * engine::Vector3::up());
      step.reach = wheel->suspensionDistance() + wheel->radius();
      if (!IsFinite(step.top) || !IsFinite(step.up)) {
        steps.pop_back();
        continue;
      }
      detail::QueryFilter filter;
      filter.hitTriggers = false;
      filter.excludeBody = &body;
      filter.asCollider = entry;
      step.grounded = CastRayIn(*body.world, step.top, step.top - step.up * step.reach, filter, step.hit);
      if (step.grounded) ++touching;
    }
    const float share = static_cast<float>(std::max(touching, 1));
    const btVector3 centreOfMass = rb.getCenterOfMassPosition();

    for (WheelStep& step : steps) {
      WheelCollider& wheel = *step.wheel;
      const float radius = wheel.radius();
      const float travel = wheel.suspensionDistance();
      const float inertia = 0.5f * wheel.mass() * radius * radius;
      float& spin = detail::Access::WheelSpin(wheel);
      spin += wheel.motorTorque() / inertia * dt;

      // The brake first: what it does not need to stop the wheel it keeps to hold it.
      float brakeLeft = wheel.brakeTorque() * dt;  // newton-metre-seconds
      const float brakeNeeded = std::fabs(spin) * inertia;
      if (brakeLeft >= brakeNeeded) {
        spin = 0;
        brakeLeft -= brakeNeeded;
      } else {
        spin -= std::copysign(brakeLeft / inertia, spin);
        brakeLeft = 0;
      }
      const bool held = spin == 0 && brakeLeft > 0;

      float extension = travel;
      WheelHit& hit = detail::Access::WheelGroundHit(wheel);
      if (step.grounded) {
        const btVector3 point = step.hit.point;
        const btVector3 normal = step.hit.normal.length2() > 0 ? step.hit.normal.normalized() : step.up;
        // Pressed beyond its travel the spring keeps pushing harder rather than give way.
        const float reached = std::min(step.hit.fraction * step.reach - radius, travel);
        extension = std::max(reached, 0.f);
        const btVector3 centre = step.top - step.up * extension;
        const btVector3 relative = rb.getVelocityInLocalPoint(point - centreOfMass) - GroundVelocity(step.hit.entry, point);

        const SuspensionSpring& spring = wheel.suspensionSpring();
        const float rest = travel * (1.f - spring.targetPosition);
        const float closing = -relative.dot(step.up);
        const float load = std::max(0.f, spring.spring * (rest - reached) + spring.damper * closing);

        const engine::Vector3 ahead = step.turn * engine::Vector3::forward();
        btVector3 forward = ToBt(wheel.steerAngle() == 0 ? ahead : SteeringTurn(*step.entry, wheel, FromBt(step.up)) * ahead);
        forward -= normal * forward.dot(normal);
        btVector3 sideways(0, 0, 0);
        float longitudinal = 0;
        float lateral = 0;
        float forwardSlip = 0;
        float sidewaysSlip = 0;
        if (forward.length2() > 1e-8f) {
          forward.normalize();
          sideways = normal.cross(forward);  // up x forward is right
          const float rolling = relative.dot(forward);
          const float sliding = relative.dot(sideways);
          const float groundSpeed = std::max(std::fabs(rolling), 1.f);
          btRigidBody* pushed = PushableGround(step.hit.entry);
          const float giveAlong = rb.computeImpulseDenominator(point, forward) +
                                  (pushed ? pushed->computeImpulseDenominator(point, forward) : 0.f);
          const float giveAcross = rb.computeImpulseDenominator(point, sideways) +
                                   (pushed ? pushed->computeImpulseDenominator(point, sideways) : 0.f);

          const float slipSpeed = spin * radius - rolling;
          forwardSlip = slipSpeed / groundSpeed;
          const float grip = wheel.forwardFriction().Evaluate(forwardSlip) * load;
          if (held) {
            // Locked: the wheel stays put while the brake can hold it, so the ground alone stops.
            longitudinal = std::clamp(-rolling / (dt * giveAlong * share), -grip, grip);
            const float twist = std::fabs(longitudinal) * radius * dt;
            if (twist > brakeLeft) spin -= std::copysign((twist - brakeLeft) / inertia, longitudinal);
          } else {
            const float toZero = slipSpeed / (dt * (radius * radius / inertia + giveAlong * share));
            longitudinal = std::clamp(toZero, -grip, grip);
            spin -= longitudinal * radius / inertia * dt;
          }

          sidewaysSlip = sliding / groundSpeed;
          const float hold = wheel.sidewaysFriction().Evaluate(sidewaysSlip) * load;
          lateral = std::clamp(-sliding / (dt * giveAcross * share), -hold, hold);
        }
        // Everything acts at the wheel's centre, which keeps hard turns from rolling the body.
        const btVector3 force = step.up * load + forward * longitudinal + sideways * lateral;
        rb.applyForce(force, centre - centreOfMass);
        if (btRigidBody* pushed = PushableGround(step.hit.entry)) {
          pushed->applyForce(-force, point - pushed->getCenterOfMassPosition());
          pushed->activate(true);
        }

        hit.point = FromBt(point);
        hit.normal = FromBt(normal);
        hit.forwardDir = FromBt(forward);
        hit.sidewaysDir = FromBt(sideways);
        hit.force = load;
        hit.forwardSlip = forwardSlip;
        hit.sidewaysSlip = sidewaysSlip;
        // Mostly the same ground as the last step.
        detail::PointAt(hit.collider, step.hit.entry ? step.hit.entry->collider.get() : nullptr);
      } else {
        hit = WheelHit{};
      }
      spin = std::clamp(spin, -kMaxSpin, kMaxSpin);
      float& roll = detail::Access::WheelRoll(wheel);
      roll += spin * dt * engine::mathf::Rad2Deg;
      // Within a turn fmod gives the angle back as it is: the call is only paid past one.
      if (!(std::fabs(roll) < 360.f)) roll = std::fmod(roll, 360.f);
      if (roll < 0) roll += 360.f;
      detail::Access::WheelExtension(wheel) = extension;
      detail::Access::WheelGrounded(wheel) = step.grounded;
    }
  }
}

}  // namespace physics
