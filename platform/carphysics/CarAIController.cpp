#include "platform/carphysics/CarAIController.h"

#include <algorithm>
#include <cmath>

#include "platform/carphysics/CarController.h"
#include "platform/engine/Engine.h"
#include "platform/engine/PortableMath.h"
#include "platform/navigation/Navigation.h"
#include "platform/physics/Physics.h"

namespace carphysics {

namespace {

// Below this speed (km/h) with the gas down the car counts as standing.
constexpr float kStuckSpeed = 2.f;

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
  const engine::Transform* hitTransform = hit.transform();
  if (!hitTransform || hitTransform->IsChildOf(self.root())) return;
  if (engine::Transform* chased = target.get(); chased && hitTransform->IsChildOf(chased->root())) return;
  obstacleAhead_ = true;
  obstacleHitDistance_ = hit.distance;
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
    if (stuckFor_ >= stuckSeconds) reverseLeft_ = reverseSeconds;
  } else {
    stuckFor_ = 0;
  }
}

}  // namespace carphysics
