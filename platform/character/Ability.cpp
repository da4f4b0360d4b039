/*
 * Checks where a character stands and faces, finds objects near it, and walks it to a place where
 * another ability can start. Starts and stops are requests to the CharacterLocomotion on the same
 * object, and they return false without one. In a walk, UpdateAbility steers until the position is
 * valid, UpdateRotation then turns the character, and once both checks pass the pending ability is
 * started.
 */
#include "platform/character/Ability.h"

#include <algorithm>
#include <limits>

#include "platform/character/CharacterLocomotion.h"
#include "platform/engine/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"

namespace character {

// ---- StartLocation ------------------------------------------------------------------------

engine::Vector3 StartLocation::TargetPosition() const { return transform().TransformPoint(offset); }

// The yaw is multiplied on the right, so it turns about the marker's own up, even when the marker
// is tilted.
engine::Quaternion StartLocation::TargetRotation() const {
  return transform().rotation() * engine::Quaternion::AngleAxis(yawOffset, engine::Vector3::up());
}

// Height along the marker's up is dropped: with distance 0.25, a character 1 unit above the target
// passes, while one 0.3 to the side does not.
bool StartLocation::IsPositionValid(const engine::Vector3& position) const {
  engine::Vector3 apart = TargetPosition() - position;
  apart = engine::Vector3::ProjectOnPlane(apart, transform().up());
  return apart.magnitude() <= distance;
}

// Both facings are flattened onto the marker's plane, so only heading counts; an angle of 15
// allows that much to either side.
bool StartLocation::IsRotationValid(const engine::Quaternion& rotation) const {
  const engine::Vector3 up = transform().up();
  const engine::Vector3 facing = engine::Vector3::ProjectOnPlane(rotation * engine::Vector3::forward(), up);
  const engine::Vector3 wanted = engine::Vector3::ProjectOnPlane(TargetRotation() * engine::Vector3::forward(), up);
  return engine::Vector3::Angle(facing, wanted) <= angle;
}

// ---- Ability ------------------------------------------------------------------------------

void Ability::Describe(engine::ClassBuilder<Ability>& c) {
  c.Method("StartAbility", &Ability::StartByName);
  c.Method("StopAbility", &Ability::StopByName);
}

// Looked up on first use and kept in a mutable handle; the search is repeated whenever that handle
// is empty.
CharacterLocomotion* Ability::locomotion() const {
  if (!locomotion_) locomotion_ = gameObject().GetComponent<CharacterLocomotion>();
  return locomotion_.get();
}

bool Ability::StartAbility() {
  CharacterLocomotion* body = locomotion();
  return body && body->TryStartAbility(*this);
}

bool Ability::StopAbility(bool force) {
  CharacterLocomotion* body = locomotion();
  return body && body->TryStopAbility(*this, force);
}

void Ability::UpdateAbilityAnimatorParameters() {
  if (CharacterLocomotion* body = locomotion()) body->UpdateAbilityAnimatorParameters();
}

// ---- DetectObjectAbility ------------------------------------------------------------------

bool DetectObjectAbility::CanStartAbility() { return DetectObject(); }

// Climbs from the collider's object to the root, so an identifier on a parent covers the colliders
// below it. A negative objectID skips the search.
bool DetectObjectAbility::PassesIdentifier(const engine::GameObject& candidate) const {
  if (objectID < 0) return true;
  for (const engine::Transform* at = &candidate.transform(); at; at = at->parent()) {
    for (ObjectIdentifier* identifier : at->gameObject().GetComponents<ObjectIdentifier>()) {
      if (identifier->ID == objectID) return true;
    }
  }
  return false;
}

// Takes the first collider that passes in the order Nearby gives them, without comparing
// distances. The old result is cleared up front, so a failed search leaves no object detected.
bool DetectObjectAbility::DetectObject() {
  detected_.Reset();
  const engine::Transform& self = transform();
  const engine::Vector3 centre = self.TransformPoint(detectionOffset);
  CharacterLocomotion* body = locomotion();
  if (!body) return false;
  for (const engine::Handle<physics::Collider>& handle : body->Nearby(centre, detectionRadius, detectLayers)) {
    physics::Collider* collider = handle.get();
    if (!collider) continue;
    engine::GameObject& candidate = collider->gameObject();
    if (candidate.transform().IsChildOf(self)) continue;  // the character's own colliders
    if (!PassesIdentifier(candidate) || !IsValidObject(candidate)) continue;
    detected_ = candidate;
    return true;
  }
  return false;
}

// ---- MoveTowards --------------------------------------------------------------------------

namespace {

// A walk counts as getting somewhere while it gains this much ground within the time below.
constexpr float kWalkProgress = 0.05f;
constexpr float kWalkGiveUpSeconds = 1.5f;

}  // namespace

MoveTowards::MoveTowards() { abilityIndexParameter = 1; }

bool MoveTowards::Begin(StartLocation& location, Ability& then) {
  // Both handles are set before the start request because CanStartAbility refuses without them.
  target_ = location;
  pending_ = then;
  // Infinity makes the first distance measured count as progress, however far away the target is.
  nearest_ = std::numeric_limits<float>::infinity();
  sinceNearer_ = 0;
  CharacterLocomotion* body = locomotion();
  if (body && body->TryStartAbility(*this, true)) return true;
  // After a refused start, handles left behind would let CanStartAbility pass for a walk nobody
  // began.
  target_.Reset();
  pending_.Reset();
  return false;
}

bool MoveTowards::CanStartAbility() { return target_ && pending_; }

void MoveTowards::UpdateAbility(float deltaTime) {
  StartLocation* location = target_.get();
  Ability* then = pending_.get();
  CharacterLocomotion* body = locomotion();
  if (!location || !then || !body) {
    StopAbility(true);
    return;
  }
  const engine::Vector3 position = transform().position();
  if (!location->IsPositionValid(position)) {
    engine::Vector3 towards = engine::Vector3::ProjectOnPlane(location->TargetPosition() - position, body->gravityUp());
    const float apart = towards.magnitude();
    // nearest_ moves only on a real gain, so slow progress adds up: from 2.00, a distance of 1.97
    // changes nothing, but 1.94 is stored and restarts the clock. More than 1.5 seconds without
    // such a gain ends the walk.
    if (apart < nearest_ - kWalkProgress) {
      nearest_ = apart;
      sinceNearer_ = 0;
    } else if ((sinceNearer_ += deltaTime) > kWalkGiveUpSeconds) {
      StopAbility(true);  // blocked: the pending ability is dropped and the player walks freely
      return;
    }
    SetAbilityMotion(towards.normalized() * std::clamp(then->MoveTowardsInputMagnitude(), 0.f, 1.f));
    return;
  }
  // Without this the last walking direction would keep pushing the character while it turns in
  // place.
  ResetAbilityMotion();
  if (!location->IsRotationValid(transform().rotation())) return;  // UpdateRotation turns it in place

  // There: hand over to the ability, which checks once more that it may start.
  engine::Handle<Ability> next = pending_;
  // Stopping comes first so that the walk is no longer running when the next ability asks to
  // start. AbilityStopped empties pending_, which is why the handle was copied beforehand.
  StopAbility(true);
  if (Ability* ability = next.get()) body->TryStartAbility(*ability, true);
}

bool MoveTowards::UpdateRotation(float deltaTime) {
  StartLocation* location = target_.get();
  CharacterLocomotion* body = locomotion();
  // False while still walking says that this ability has not turned the character; it takes over
  // the turn only at the target.
  if (!location || !body || !location->IsPositionValid(transform().position())) return false;
  const engine::Vector3 up = body->gravityUp();
  const engine::Vector3 wanted =
      engine::Vector3::ProjectOnPlane(location->TargetRotation() * engine::Vector3::forward(), up);
  // A target facing straight along up has no heading to turn to; returning true still keeps the
  // turn with this ability.
  if (wanted.sqrMagnitude() <= 0) return true;
  const engine::Quaternion goal = engine::Quaternion::LookRotation(wanted, up);
  // The turn is capped per update: at a turnSpeed of 300 and a step of 0.02 seconds it covers at
  // most 6 degrees.
  transform().SetRotation(engine::Quaternion::RotateTowards(transform().rotation(), goal, body->turnSpeed * deltaTime));
  return true;
}

void MoveTowards::AbilityStopped(bool force) {
  Super::AbilityStopped(force);
  ResetAbilityMotion();
  target_.Reset();
  pending_.Reset();
}

}  // namespace character
