#include "platform/carphysics/CarAIController.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/carphysics/CarController.h"
#include "platform/engine/Engine.h"
#include "platform/engine/PortableMath.h"
#include "platform/navigation/Navigation.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"

namespace carphysics {

namespace {

// Below this speed (km/h) with the gas down the car counts as standing.
constexpr float kStuckSpeed = 2.f;
// A held car looks this far either side of its heading, this far out, for the side to pass on.
constexpr float kPassProbeDegrees = 35.f;
constexpr float kPassProbeDistance = 10.f;
// The way past leads this far beyond the obstacle's near face, clear of a car standing across.
constexpr float kPassDepth = 3.f;
constexpr float kPressedHeight = 0.9f;
const engine::Vector3 kPressedHalfSize{0.9f, 0.4f, 0.6f};

float FlatDistance(const engine::Vector3& a, const engine::Vector3& b) {
  const float dx = a.x - b.x;
  const float dz = a.z - b.z;
  return std::sqrt(dx * dx + dz * dz);
}

}  // namespace

void CarAIController::Describe(engine::ClassBuilder<CarAIController>& c) {
  c.Method("Stop", &CarAIController::Stop);
}

void CarAIController::Awake() { car_ = gameObject().GetComponent<CarController>(); }

CarController* CarAIController::car() const { return car_.get(); }

void CarAIController::OnEnable() {
  path_.ClearCorners();
  corner_ = 0;
  repathLeft_ = 0;
  stuckFor_ = 0;
  reverseLeft_ = 0;
  heldFor_ = 0;
  passLeft_ = 0;
}

void CarAIController::OnDisable() {
  obstacleAhead_ = false;
  if (CarController* controlled = car()) controlled->reverseInput = false;
}

void CarAIController::Stop() {
  CarController* controlled = car();
  if (!controlled) return;
  controlled->steerInput = 0;
  controlled->gasInput = 0;
  controlled->brakeInput = 1;
  controlled->reverseInput = false;
}

void CarAIController::BackOut(float seconds) {
  reverseLeft_ = std::max(reverseLeft_, seconds);
  stuckFor_ = 0;
}

void CarAIController::FixedUpdate() {
  if (!car()) return;
  const float dt = engine().time().fixedDeltaTime;
  if (!target) {
    Stop();
    return;
  }
  Navigate(dt);
  if (useObstacleCasts) {
    CastForObstacles();
  } else {
    obstacleAhead_ = false;
  }
  FeedInputs(dt);
}

void CarAIController::Navigate(float dt) {
  const engine::Vector3 here = transform().position();
  const engine::Vector3 goal = target->position();
  if (!useNavMesh) {
    path_.ClearCorners();
    waypoint_ = goal;
    return;
  }
  repathLeft_ -= dt;
  if (repathLeft_ <= 0) {
    repathLeft_ = repathSeconds;
    if (!navigation::CalculatePath(here, goal, navigation::kAllAreas, path_)) path_.ClearCorners();
    corner_ = 1;  // the first corner is where the car stands
  }
  while (corner_ + 1 < path_.corners.size() && FlatDistance(here, Corner(corner_)) < waypointReach) ++corner_;
  // Off the mesh, or the path's end short of the target: head straight at what is left.
  waypoint_ = corner_ < path_.corners.size() && corner_ + 1 < path_.corners.size() ? Corner(corner_) : goal;
  if (passLeft_ > 0) {
    passLeft_ -= dt;
    // Past once the point lies beside or behind the car.
    if (passLeft_ <= 0 || transform().InverseTransformPoint(passPoint_).z < 0) {
      passLeft_ = 0;
    } else {
      waypoint_ = passPoint_;
    }
  }
}

engine::Vector3 CarAIController::Corner(std::size_t i) const {
  const engine::Vector3& at = path_.corners[i];
  if (cornerClearance <= 0 || i == 0 || i + 1 >= path_.corners.size()) return at;
  // The mesh's corners hug what the path turns round, closer than a car's half width: swing
  // wide of it, away from the inside of the turn.
  engine::Vector3 back = path_.corners[i - 1] - at;
  engine::Vector3 on = path_.corners[i + 1] - at;
  back.y = 0;
  on.y = 0;
  if (back.magnitude() < 0.01f || on.magnitude() < 0.01f) return at;
  const engine::Vector3 inside = back.normalized() + on.normalized();
  if (inside.magnitude() < 0.01f) return at;  // no turn
  return at - inside.normalized() * cornerClearance;
}

void CarAIController::CastForObstacles() {
  engine::Transform& self = transform();
  const engine::Vector3 forward = self.forward();
  const engine::Vector3 origin = self.position() + forward * castOrigin + engine::Vector3{0, 0.5f, 0};
  physics::RaycastHit hit;
  obstacleAhead_ = false;
  if (!physics::Physics::SphereCast(origin, obstacleRadius, forward, hit, obstacleDistance, obstacleLayers,
                                    physics::QueryTriggerInteraction::Ignore)) {
    return;
  }
  // The car itself and what it chases are no obstacles: it rams its target.
  if (OwnOrTarget(hit.transform())) return;
  // Nor is what it is on its way round.
  if (passLeft_ > 0 && passedObstacle_ && hit.collider.get() == passedObstacle_.get()) return;
  obstacleAhead_ = true;
  obstacleHitDistance_ = hit.distance;
  obstacleHitPoint_ = hit.point;
  obstacleCollider_ = hit.collider;
}

bool CarAIController::OwnOrTarget(const engine::Transform* hit) {
  if (!hit || hit->IsChildOf(transform().root())) return true;
  engine::Transform* chased = target.get();
  return chased && hit->IsChildOf(chased->root());
}

physics::Collider* CarAIController::PressedAgainst() {
  engine::Transform& self = transform();
  // A slab across the front at the height of a car's body, clear of the ground it drives on.
  const engine::Vector3 front = self.position() + self.forward() * castOrigin + self.up() * kPressedHeight;
  std::array<physics::Collider*, 4> touching{};
  const int count = physics::Physics::OverlapBoxNonAlloc(front, kPressedHalfSize, touching, self.rotation(),
                                                         obstacleLayers, physics::QueryTriggerInteraction::Ignore);
  for (int i = 0; i < count; ++i) {
    physics::Collider* collider = touching[static_cast<std::size_t>(i)];
    const physics::Rigidbody* body = collider->attachedRigidbody();
    if (!OwnOrTarget(body ? &body->transform() : &collider->transform())) return collider;
  }
  return nullptr;
}

bool CarAIController::ClearTowards(float degrees) {
  engine::Transform& self = transform();
  const engine::Vector3 forward = self.forward();
  const engine::Vector3 direction = engine::Quaternion::AngleAxis(degrees, engine::Vector3::up()) * forward;
  const engine::Vector3 origin = self.position() + forward * castOrigin + engine::Vector3{0, 0.5f, 0};
  physics::RaycastHit hit;
  if (!physics::Physics::SphereCast(origin, obstacleRadius, direction, hit, kPassProbeDistance, obstacleLayers,
                                    physics::QueryTriggerInteraction::Ignore)) {
    return true;
  }
  return OwnOrTarget(hit.transform());
}

void CarAIController::StartPassing(const engine::Vector3& obstacleFace, physics::Collider* obstacle) {
  heldFor_ = 0;
  stuckFor_ = 0;
  engine::Transform& self = transform();
  const bool rightClear = ClearTowards(kPassProbeDegrees);
  const bool leftClear = ClearTowards(-kPassProbeDegrees);
  // Both sides alike: the side the target lies on.
  float side = self.InverseTransformPoint(target->position()).x >= 0 ? 1.f : -1.f;
  if (rightClear != leftClear) side = rightClear ? 1.f : -1.f;
  passPoint_ = obstacleFace + self.forward() * kPassDepth + self.right() * (side * passSideOffset);
  passPoint_.y = self.position().y;
  passLeft_ = passSeconds;
  passedObstacle_ = obstacle;
  // Backing out with the wheels turned swings the nose towards the way past.
  BackOut(reverseSeconds);
}

void CarAIController::FeedInputs(float dt) {
  CarController& controlled = *car();
  const engine::Transform& self = transform();
  const engine::Vector3 local = self.InverseTransformPoint(waypoint_);
  const float angle = engine::mathf::Atan2(local.x, local.z) * engine::mathf::Rad2Deg;
  float steer = engine::mathf::Clamp(angle / std::max(controlled.steerAngle, 1.f), -1, 1);
  const float kmh = controlled.speed();

  if (reverseLeft_ > 0) {
    // Backing out: the wheels turned the other way swing the nose towards the waypoint.
    reverseLeft_ -= dt;
    controlled.reverseInput = reverseLeft_ > 0;
    controlled.steerInput = -steer;
    controlled.gasInput = reverseLeft_ > 0 ? 1.f : 0.f;
    controlled.brakeInput = 0;
    if (reverseLeft_ <= 0) stuckFor_ = 0;
    return;
  }
  controlled.reverseInput = false;

  const float top = limitSpeed ? std::min(maxSpeed, controlled.maxSpeed) : controlled.maxSpeed;
  float wanted = engine::mathf::Lerp(top, std::min(cornerSpeed, top), std::abs(angle) / 90.f);
  if (obstacleAhead_) {
    wanted = std::min(wanted, top * engine::mathf::Clamp01((obstacleHitDistance_ - 2.f) / obstacleDistance));
  }
  // Close in slowly enough to turn onto the target rather than circle it.
  const float toTarget = FlatDistance(self.position(), target->position());
  // and no faster than it can brake to a stand at the stop distance.
  const float brakingKmh = std::sqrt(2 * approachDeceleration * std::max(toTarget - stopDistance, 0.f)) * 3.6f;
  if (!rams) {
    wanted = toTarget < stopDistance ? 0.f : std::min({wanted, 10.f + (toTarget - stopDistance) * 3.f, brakingKmh});
  }

  // Standing behind an obstacle that does not clear away: a queue across its way, which a car
  // that waits would wait behind for good.
  if (passesStandingObstacles && !rams && obstacleAhead_ && kmh < kStuckSpeed && toTarget >= stopDistance) {
    heldFor_ += dt;
    if (heldFor_ >= stuckSeconds) {
      StartPassing(obstacleHitPoint_, obstacleCollider_.get());
      return;
    }
  } else {
    heldFor_ = 0;
  }

  float gas = 0;
  float brake = 0;
  if (wanted <= 0.1f) {
    brake = 1;
    steer = 0;
  } else if (kmh > wanted + 5.f) {
    brake = engine::mathf::Clamp01((kmh - wanted) / 20.f);
  } else {
    gas = engine::mathf::Clamp01((wanted - kmh) / 10.f + 0.3f);
  }
  controlled.steerInput = steer;
  controlled.gasInput = gas;
  controlled.brakeInput = brake;

  if (gas > 0.5f && kmh < kStuckSpeed && controlled.engineRunning()) {
    stuckFor_ += dt;
    if (stuckFor_ >= stuckSeconds) {
      // Pressed against what the cast ahead cannot see, right at the car's front.
      if (passesStandingObstacles && !rams) {
        StartPassing(self.position() + self.forward() * castOrigin, PressedAgainst());
      } else {
        reverseLeft_ = reverseSeconds;
      }
    }
  } else {
    stuckFor_ = 0;
  }
}

}  // namespace carphysics
