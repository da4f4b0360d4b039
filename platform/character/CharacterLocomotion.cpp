/*
 * Runs a character's abilities and moves its body. Update reads the player's input, stops and
 * starts abilities and updates the active ones; Move follows there or in FixedUpdate, as
 * updateLocation says. Move takes its direction from an ability or from the input, applies it as
 * root motion or as a velocity, and then turns the character and sets it upright. abilities_
 * caches the ability components of the object, while active_ holds the running ones in the order
 * they started. Root motion gathers through AddRootMotion between moves, and each Move uses it up
 * or drops it.
 */
#include "platform/character/CharacterLocomotion.h"

#include <algorithm>

#include "platform/character/CapsulePositioner.h"
#include "platform/character/PlayerInput.h"
#include "platform/engine/Engine.h"
#include "platform/physics/Physics.h"

namespace character {

namespace {

using engine::Quaternion;
using engine::Vector2;
using engine::Vector3;

// Copies the live targets out of a list of handles. Loops over active_ walk such a copy because
// starting or stopping an ability inside them changes the list itself. The copy does not follow
// those changes, which is why loops that call into abilities check active_ again.
template <class T>
std::vector<T*> Alive(const std::vector<engine::Handle<T>>& handles) {
  std::vector<T*> alive;
  alive.reserve(handles.size());
  for (const auto& handle : handles) {
    if (T* target = handle.get()) alive.push_back(target);
  }
  return alive;
}

}  // namespace

void CharacterLocomotion::Describe(engine::ClassBuilder<CharacterLocomotion>& c) {
  c.Method("StopAllAbilities", &CharacterLocomotion::StopAllByName);
}

void CharacterLocomotion::Awake() {
  body_ = gameObject().GetComponent<physics::Rigidbody>();
  animator_ = gameObject().GetComponentInChildren<engine::Animator>(true);
  input_ = gameObject().GetComponent<PlayerInput>();
  if (!capsulePositioner) capsulePositioner = gameObject().GetComponent<CapsulePositioner>();
  if (physics::Rigidbody* body = body_.get()) {
    // Turning is the locomotion's: the physics only moves the capsule.
    body->SetFreezeRotation(true);
  }
}

void CharacterLocomotion::Start() {
  // A second look, for a PlayerInput that was added after Awake ran here.
  if (!input_) input_ = gameObject().GetComponent<PlayerInput>();
}

// ---- Input --------------------------------------------------------------------------------

void CharacterLocomotion::SetInputVector(const Vector2& input) {
  // Only long input is shortened: (1, 1) becomes about (0.71, 0.71), while (0, 0.5) keeps its
  // length, which later selects a walking or running speed.
  moveInput_ = input.sqrMagnitude() > 1 ? input.normalized() : input;
}

void CharacterLocomotion::ResetInput() {
  moveInput_ = Vector2::zero();
  rawInput_ = Vector2::zero();
}

// Reads the input relative to the look source, flattened onto the plane across gravity, so looking
// up or down does not slow the character. A look straight along gravity leaves nothing after the
// projection, and world forward stands in.
Vector3 CharacterLocomotion::InputDirection() const {
  const Vector3 up = gravityUp();
  Vector3 forward = Vector3::forward();
  if (const engine::Transform* look = lookSource.get()) {
    const Vector3 flat = Vector3::ProjectOnPlane(look->forward(), up);
    if (flat.sqrMagnitude() > 0) forward = flat.normalized();
  }
  const Vector3 right = Vector3::Cross(up, forward).normalized();
  return right * moveInput_.x + forward * moveInput_.y;
}

// ---- Abilities ----------------------------------------------------------------------------

void CharacterLocomotion::RefreshAbilities() const {
  const std::size_t count = gameObject().components().size();
  if (count == componentCount_) return;
  componentCount_ = count;
  abilities_.clear();
  // Component order matters from here on: HandleAbilityInput tries starts in it, and
  // LeadingAbility searches in it.
  for (Ability* ability : gameObject().GetComponents<Ability>()) abilities_.emplace_back(ability);
}

std::vector<Ability*> CharacterLocomotion::abilities() const {
  RefreshAbilities();
  return Alive(abilities_);
}

std::vector<Ability*> CharacterLocomotion::activeAbilities() const { return Alive(active_); }

// Two abilities can run together when at least one of them is concurrent. A running ability can
// still refuse the newcomer through ShouldBlockAbilityStart, whatever the concurrent flags say.
bool CharacterLocomotion::IsBlocked(const Ability& ability) const {
  for (Ability* running : Alive(active_)) {
    if (running == &ability) continue;
    if (!ability.concurrent && !running->concurrent) return true;
    if (running->ShouldBlockAbilityStart(ability)) return true;
  }
  return false;
}

// True means that the ability was activated or, when the character has to walk to a start location
// first, whatever the walker's Begin answered. CanStartAbility is asked only after the state and
// blocking checks have passed.
bool CharacterLocomotion::TryStartAbility(Ability& ability, bool skipMoveTowards) {
  if (!ability.isActiveAndEnabled() || ability.active_ || !isActiveAndEnabled()) return false;
  if (IsBlocked(ability)) return false;
  if (!ability.CanStartAbility()) return false;
  if (!skipMoveTowards) {
    for (const engine::Handle<StartLocation>& handle : ability.GetMoveTowardsLocations()) {
      StartLocation* location = handle.get();
      if (!location) continue;
      const engine::Transform& self = transform();
      // The first live location decides: standing right there ends the search and the ability
      // starts below; otherwise the walker takes over and the ability is not activated here.
      if (location->IsPositionValid(self.position()) && location->IsRotationValid(self.rotation())) break;
      MoveTowards* walker = gameObject().GetComponent<MoveTowards>();
      if (!walker) walker = &gameObject().AddComponent<MoveTowards>();
      return walker->Begin(*location, ability);
    }
  }
  Activate(ability);
  return true;
}

void CharacterLocomotion::Activate(Ability& ability) {
  // The flags and active_ are set before AbilityStarted, so code called from it already sees the
  // ability as running. The animator parameters come last and pick up values the ability sets
  // while starting.
  ability.active_ = true;
  ability.startable_ = false;
  active_.emplace_back(ability);
  ability.AbilityStarted();
  UpdateAbilityAnimatorParameters();
}

// A forced stop skips both WillTryStopAbility and CanStopAbility, so the ability cannot refuse it.
// False means that it was not running or that it refused.
bool CharacterLocomotion::TryStopAbility(Ability& ability, bool force) {
  if (!ability.active_) return false;
  if (!force) {
    ability.WillTryStopAbility();
    if (!ability.active_) return true;  // the request already ended it
    if (!ability.CanStopAbility()) return false;
  }
  // Cleared before AbilityStopped, so a stop requested again from inside that call returns at once
  // instead of recursing.
  ability.active_ = false;
  std::erase_if(active_, [&](const engine::Handle<Ability>& handle) {
    return !handle || handle.get() == &ability;
  });
  ability.AbilityStopped(force);
  UpdateAbilityAnimatorParameters();
  return true;
}

void CharacterLocomotion::StopAllAbilities(bool force) {
  // A copy, because each stop erases from active_. The latest started goes first, and one that an
  // earlier stop already ended is turned away by the first check in TryStopAbility.
  const std::vector<engine::Handle<Ability>> running = active_;
  for (auto it = running.rbegin(); it != running.rend(); ++it) {
    if (Ability* ability = it->get()) TryStopAbility(*ability, force);
  }
}

// Chooses the ability the animator shows: the first running one that is not concurrent, else the
// first concurrent one. With a concurrent ability of index 5 ahead of an ordinary one of index 3,
// the answer is the one with 3. Index 0 is also what the animator gets when nothing leads, so
// abilities with that index are passed over.
Ability* CharacterLocomotion::LeadingAbility() const {
  Ability* leading = nullptr;
  RefreshAbilities();
  for (const engine::Handle<Ability>& handle : abilities_) {
    Ability* ability = handle.get();
    if (!ability || !ability->active_ || ability->abilityIndexParameter == 0) continue;
    if (!ability->concurrent) return ability;
    if (!leading) leading = ability;
  }
  return leading;
}

void CharacterLocomotion::UpdateAbilityAnimatorParameters() {
  engine::Animator* animator = animator_.get();
  if (!animator) return;
  const Ability* leading = LeadingAbility();
  // Zeros are sent when nothing leads, so the values of an ended ability do not linger in the
  // animator.
  animator->SetInteger("AbilityIndex", leading ? leading->abilityIndexParameter : 0);
  animator->SetInteger("AbilityIntData", leading ? leading->AbilityIntData() : 0);
  animator->SetFloat("AbilityFloatData", leading ? leading->AbilityFloatData() : 0.f);
}

// Stops are handled before starts, so an ability that ends in this frame no longer blocks one that
// wants to begin. Without an enabled PlayerInput the button types do nothing, while the automatic
// ones are still tried.
void CharacterLocomotion::HandleAbilityInput() {
  PlayerInput* input = input_.get();
  if (input && !input->isActiveAndEnabled()) input = nullptr;
  // One press starts or stops one ability, never both in the same frame.
  std::vector<std::string> used;
  const auto unused = [&](const std::string& name) { return std::find(used.begin(), used.end(), name) == used.end(); };

  for (Ability* ability : Alive(active_)) {
    if (!ability->active_) continue;
    switch (ability->stopType) {
      case Ability::StopType::ButtonToggle:
        if (input && unused(ability->inputName) && input->GetButtonDown(ability->inputName)) {
          // The press is spent even if the ability then refuses to stop, so it cannot start
          // another one on the same button. A refused start further down does not spend it, and
          // the next ability with that button may try.
          used.push_back(ability->inputName);
          TryStopAbility(*ability);
        }
        break;
      case Ability::StopType::ButtonUp:
        if (input && input->GetButtonUp(ability->inputName)) TryStopAbility(*ability);
        break;
      case Ability::StopType::Automatic:
        // Asked again in each frame; WillTryStopAbility and CanStopAbility decide when it really
        // ends.
        TryStopAbility(*ability);
        break;
      case Ability::StopType::Manual:
        break;
    }
  }

  // By index: a start may add the walker and refresh the list.
  RefreshAbilities();
  // While the start checks run, equal Nearby calls made in a row share one physics query.
  const SharedNearbyQueries shared(*this);
  for (std::size_t i = 0; i < abilities_.size(); ++i) {
    Ability* ability = abilities_[i].get();
    if (!ability || ability->active_ || !ability->isActiveAndEnabled()) continue;
    switch (ability->startType) {
      case Ability::StartType::Manual:
        break;
      case Ability::StartType::Automatic:
        TryStartAbility(*ability);
        break;
      case Ability::StartType::ButtonDown: {
        // Only the player's abilities are evaluated each frame (a prompt may show that they can).
        if (!input || IsBlocked(*ability)) {
          ability->startable_ = false;
          break;
        }
        if (unused(ability->inputName) && input->GetButtonDown(ability->inputName)) {
          if (TryStartAbility(*ability)) used.push_back(ability->inputName);
        } else {
          // Evaluated without a press only to keep startable_ current; nothing starts here.
          ability->startable_ = ability->CanStartAbility();
        }
        break;
      }
    }
  }
}

// ---- Frames -------------------------------------------------------------------------------

void CharacterLocomotion::Update() {
  // With the input missing or disabled, moveInput_ keeps its last value, so other code can steer
  // through SetInputVector; ResetInput clears it.
  if (PlayerInput* input = input_.get(); input && input->isActiveAndEnabled()) {
    SetInputVector(input->MoveInput());
    rawInput_ = input->RawMoveInput();
  }
  HandleAbilityInput();
  const float dt = engine().time().deltaTime * timeScale;
  for (Ability* ability : Alive(active_)) {
    // An ability updated earlier in this loop may have stopped or disabled this one.
    if (ability->active_ && ability->isActiveAndEnabled()) ability->UpdateAbility(dt);
  }
  if (engine::Animator* animator = animator_.get()) {
    const Ability* leading = active_.empty() ? nullptr : LeadingAbility();
    // The float can change while an ability runs, so it is sent on each Update; the two integers
    // go out only with UpdateAbilityAnimatorParameters.
    animator->SetFloat("AbilityFloatData", leading ? leading->AbilityFloatData() : 0.f);
  }
  if (updateLocation == UpdateLocation::Update) Move(dt);
}

void CharacterLocomotion::FixedUpdate() {
  const float dt = engine().time().fixedDeltaTime * timeScale;
  if (updateLocation == UpdateLocation::FixedUpdate) Move(dt);
}

bool CharacterLocomotion::usesRootMotionPosition() const {
  bool use = allowRootMotionPosition || forceRootMotionPosition;
  for (const Ability* ability : Alive(active_)) use = use || ability->allowRootMotionPosition || ability->forceRootMotionPosition;
  return use;
}

bool CharacterLocomotion::usesRootMotionRotation() const {
  bool use = allowRootMotionRotation || forceRootMotionRotation;
  for (const Ability* ability : Alive(active_)) use = use || ability->allowRootMotionRotation || ability->forceRootMotionRotation;
  return use;
}

void CharacterLocomotion::AddRootMotion(const Vector3& deltaPosition, const Quaternion& deltaRotation) {
  rootMotionPosition_ += deltaPosition;
  // The new turn goes on the left and so applies after those already gathered. Several of them can
  // add up before a Move in FixedUpdate.
  rootMotionRotation_ = deltaRotation * rootMotionRotation_;
}

void CharacterLocomotion::Move(float deltaTime) {
  engine::Transform& self = transform();
  const Vector3 up = gravityUp();
  // onPlatform_ outlasts the platform's handle. That difference reveals a destroyed platform, and
  // ending the ride gives the body its former kinematic state back.
  if (onPlatform_ && !platform_) SetMovingPlatform(nullptr);  // the platform is gone

  // What moves the character: an ability, or the player's input.
  const Ability* mover = nullptr;
  // The first in start order that overrides movement wins, and the player's input then has no say.
  for (const Ability* ability : Alive(active_)) {
    if (ability->OverridesMovement()) {
      mover = ability;
      break;
    }
  }
  Vector3 wanted = mover ? mover->abilityMotion() : InputDirection();
  wanted = Vector3::ProjectOnPlane(wanted, up);
  const float strength = std::min(1.f, wanted.magnitude());
  const Vector3 direction = strength > 0 ? wanted / strength : Vector3::zero();

  bool forcedPosition = forceRootMotionPosition;
  bool forcedRotation = forceRootMotionRotation;
  for (const Ability* ability : Alive(active_)) {
    forcedPosition = forcedPosition || ability->forceRootMotionPosition;
    forcedRotation = forcedRotation || ability->forceRootMotionRotation;
  }

  if (!onPlatform_ && deltaTime > 0) {
    Vector3 velocity;
    // Allowed root motion is used only when some has gathered; otherwise the walking speed
    // applies. Forced root motion rules out the walking speed even when the animation did not
    // move. On this path velocity stays zero, so the body does not add a movement of its own.
    if (usesRootMotionPosition() && (forcedPosition || rootMotionPosition_.sqrMagnitude() > 0)) {
      // The animation's own steps, taken as they come; the physics pushes the capsule out of
      // anything it stepped into.
      self.SetPosition(self.position() + Vector3::ProjectOnPlane(rootMotionPosition_, up));
    } else if (!forcedPosition) {
      float speed = 0;
      if (strength > 0) {
        // The small floors keep a limit at or near 0 or 1 from dividing by almost nothing.
        const float limit = std::max(walkInputLimit, 1e-3f);
        // Two straight pieces that meet at the limit. With a limit of 0.5, walking at 2 and
        // running at 6, a strength of 0.25 gives 1, 0.5 gives 2 and 0.75 gives 4.
        speed = strength <= limit ? walkSpeed * strength / limit
                                  : walkSpeed + (runSpeed - walkSpeed) * (strength - limit) / std::max(1 - limit, 1e-3f);
      }
      velocity = direction * speed;
    }
    physics::Rigidbody* body = body_.get();
    if (body && !body->isKinematic()) {
      // Left alone when it already moves so, so that a character standing still can sleep.
      const Vector3 current = body->velocity();
      // The speed along gravity, as in a fall, belongs to the physics and is handed back
      // unchanged; only the part across it is compared and replaced. The threshold is a squared
      // length, so differences up to 0.0001 pass.
      const Vector3 along = up * Vector3::Dot(current, up);
      if ((current - along - velocity).sqrMagnitude() > 1e-8f) body->SetVelocity(velocity + along);
    } else {
      // A kinematic or missing body takes no velocity, so the transform is stepped directly.
      self.SetPosition(self.position() + velocity * deltaTime);
    }
  }
  // Dropped even when unused, as on a platform; otherwise the steps would pile up and come out
  // later as one jump.
  rootMotionPosition_ = Vector3::zero();

  // Turning: a running ability may do it; else root motion, else towards the way it moves.
  bool turned = false;
  // Asked on a platform too, where the other ways of turning below are switched off.
  for (Ability* ability : Alive(active_)) {
    if (ability->active_ && ability->UpdateRotation(deltaTime)) {
      turned = true;
      break;
    }
  }
  if (!turned && !onPlatform_) {
    // The same rule as for position: forced root motion keeps the character from turning towards
    // its movement even when the animation brings no turn.
    if (usesRootMotionRotation() && (forcedRotation || !(rootMotionRotation_ == Quaternion::identity()))) {
      self.SetRotation(rootMotionRotation_ * self.rotation());
    } else if (!forcedRotation && strength > 0) {
      const Quaternion goal = Quaternion::LookRotation(direction, up);
      // turnSpeed is a rate: at 360, a step of 0.02 turns by at most 7.2 and does not pass the
      // goal.
      self.SetRotation(Quaternion::RotateTowards(self.rotation(), goal, turnSpeed * deltaTime));
    }
  }
  rootMotionRotation_ = Quaternion::identity();

  // Upright against gravity, unless it rides a platform's tilt.
  if (!onPlatform_ || alignToGravity) {
    const Vector3 currentUp = self.up();
    // Rounding alone can leave the product a hair under 1; the margin keeps that from rewriting
    // the rotation on each move.
    if (Vector3::Dot(currentUp, up) < 1 - 1e-7f) {
      const Quaternion tilt = Quaternion::FromToRotation(currentUp, up);
      // The tilt is put on top of the current rotation, so the character is righted without being
      // given a new heading.
      const Quaternion goal = tilt * self.rotation();
      self.SetRotation(Quaternion::RotateTowards(self.rotation(), goal, alignToGravitySpeed * deltaTime));
    }
  }

  if (engine::Animator* animator = animator_.get()) {
    // Taken after the turning above, in the character's new frame. While it is still turning
    // towards its direction, part of the movement shows up as sideways.
    const Vector3 local = strength > 0 ? self.InverseTransformDirection(direction * strength) : Vector3::zero();
    animator->SetFloat("HorizontalMovement", local.x);
    animator->SetFloat("ForwardMovement", local.z);
    animator->SetBool("Moving", strength > 0 && !onPlatform_);
  }
}

// ---- Moving platform ----------------------------------------------------------------------

void CharacterLocomotion::SetMovingPlatform(engine::Transform* platform) {
  physics::Rigidbody* body = body_.get();
  if (platform) {
    // The kinematic state is saved only when a ride begins. Going straight from one platform to
    // another would otherwise save the true that was set here, and the body would stay kinematic
    // after leaving.
    if (!onPlatform_ && body) {
      wasKinematic_ = body->isKinematic();
      body->SetVelocity(Vector3::zero());
      body->SetIsKinematic(true);
    }
    platform_ = platform;
    onPlatform_ = true;
    return;
  }
  if (onPlatform_ && body) {
    body->SetIsKinematic(wasKinematic_);
    // Set after the body is dynamic again, so the character leaves the platform at rest.
    if (!wasKinematic_) body->SetVelocity(Vector3::zero());
  }
  platform_.Reset();
  onPlatform_ = false;
}

// ---- Pose ---------------------------------------------------------------------------------

Vector3 CharacterLocomotion::gravityUp() const {
  const Vector3 up = -physics::Physics::gravity().normalized();
  // Without gravity there is no direction to take, and world up gives the projections in
  // InputDirection and Move an axis to work with.
  return up.sqrMagnitude() > 0 ? up : Vector3::up();
}

// Clears the movement parameters that Move writes; the next Move fills them in again.
void CharacterLocomotion::SnapAnimator() {
  engine::Animator* animator = animator_.get();
  if (!animator) return;
  animator->SetFloat("HorizontalMovement", 0);
  animator->SetFloat("ForwardMovement", 0);
  animator->SetBool("Moving", false);
  // Straight into the states it is in: no blend carries the old pose over.
  for (int layer = 0; layer < animator->layerCount(); ++layer) {
    animator->Play(animator->GetCurrentState(layer), layer);
  }
}

void CharacterLocomotion::SetPosition(const Vector3& position, bool snapAnimator) {
  SetPositionAndRotation(position, transform().rotation(), snapAnimator, false);
}

void CharacterLocomotion::SetRotation(const Quaternion& rotation, bool snapAnimator) {
  SetPositionAndRotation(transform().position(), rotation, snapAnimator, false);
}

// SetPosition and SetRotation come through here as well, so they also drop velocity and gathered
// root motion, which would carry the old movement on at the new place. Abilities are stopped
// before the pose is written, so whatever their AbilityStopped does to the transform is
// overwritten.
void CharacterLocomotion::SetPositionAndRotation(const Vector3& position, const Quaternion& rotation,
                                                 bool snapAnimator, bool stopAllAbilities) {
  if (stopAllAbilities) StopAllAbilities(true);
  transform().SetPositionAndRotation(position, rotation);
  if (physics::Rigidbody* body = body_.get(); body && !body->isKinematic()) body->SetVelocity(Vector3::zero());
  rootMotionPosition_ = Vector3::zero();
  rootMotionRotation_ = Quaternion::identity();
  if (snapAnimator) SnapAnimator();
}

// ---- Physics ------------------------------------------------------------------------------

void CharacterLocomotion::SetUseGravity(bool use) {
  if (physics::Rigidbody* body = body_.get()) body->SetUseGravity(use);
}

bool CharacterLocomotion::useGravity() const {
  const physics::Rigidbody* body = body_.get();
  return body && body->useGravity();
}

std::vector<physics::Collider*> CharacterLocomotion::colliders() const {
  return gameObject().GetComponentsInChildren<physics::Collider>(true);
}

// Null and already listed colliders are skipped. Entries are not counted: a collider added twice
// is gone after one removal.
void CharacterLocomotion::AddIgnoredColliders(const std::vector<physics::Collider*>& others) {
  for (physics::Collider* other : others) {
    if (other && !IsIgnored(*other)) ignored_.emplace_back(other);
  }
}

void CharacterLocomotion::RemoveIgnoredColliders(const std::vector<physics::Collider*>& others) {
  // Handles of destroyed colliders are swept out along with the requested ones.
  std::erase_if(ignored_, [&](const engine::Handle<physics::Collider>& handle) {
    physics::Collider* collider = handle.get();
    return !collider || std::find(others.begin(), others.end(), collider) != others.end();
  });
}

bool CharacterLocomotion::IsIgnored(const physics::Collider& collider) const {
  return std::any_of(ignored_.begin(), ignored_.end(),
                     [&](const engine::Handle<physics::Collider>& handle) { return handle.get() == &collider; });
}

// Inside a SharedNearbyQueries scope, a call with the same centre, radius and layers as the one
// before gets that answer again; outside, each call asks the physics. Only the last query is
// remembered, and the returned list is refilled by the next differing call, so a caller must not
// hold on to it across one.
const std::vector<engine::Handle<physics::Collider>>& CharacterLocomotion::Nearby(const Vector3& centre, float radius,
                                                                                 physics::LayerMask layers) {
  const bool same = nearby_.shared && nearby_.valid && nearby_.centre == centre && nearby_.radius == radius &&
                    nearby_.layers == layers;
  if (!same) {
    nearby_.valid = true;
    nearby_.centre = centre;
    nearby_.radius = radius;
    nearby_.layers = layers;
    nearby_.found.clear();
    std::vector<physics::Collider*>& buffer = nearby_.buffer;
    if (buffer.empty()) buffer.resize(32);
    int count = 0;
    for (;;) {
      count = physics::Physics::OverlapSphereNonAlloc(centre, radius, buffer, layers,
                                                      physics::QueryTriggerInteraction::Collide);
      // A full buffer may have cut the answer short, so it doubles until a slot stays free: 40
      // colliders fill 32 and then fit into 64. The larger size is kept for later calls.
      if (count < static_cast<int>(buffer.size())) break;
      buffer.resize(buffer.size() * 2);  // full: there may be more
    }
    // Stored as handles because a collider may be destroyed while the answer is still being
    // shared.
    for (int i = 0; i < count; ++i) nearby_.found.emplace_back(buffer[static_cast<std::size_t>(i)]);
  }
  return nearby_.found;
}

CharacterLocomotion::SharedNearbyQueries::SharedNearbyQueries(CharacterLocomotion& locomotion)
    : locomotion_(&locomotion), wasShared_(locomotion.nearby_.shared) {
  if (wasShared_) return;  // inside another scope: its answers stay good
  locomotion.nearby_.shared = true;
  // An answer from before the scope may be out of date, so the first query inside it runs afresh.
  locomotion.nearby_.valid = false;
}

CharacterLocomotion::SharedNearbyQueries::~SharedNearbyQueries() {
  // Only the outermost scope ends the sharing. The handle covers a locomotion that was destroyed
  // while the scope was open.
  if (CharacterLocomotion* locomotion = locomotion_.get(); locomotion && !wasShared_) locomotion->nearby_.shared = false;
}

// Entries of destroyed colliders stay in the list until the next removal, so only live ones are
// counted.
std::size_t CharacterLocomotion::ignoredColliderCount() const {
  return static_cast<std::size_t>(std::count_if(ignored_.begin(), ignored_.end(),
                                                [](const engine::Handle<physics::Collider>& h) { return bool(h); }));
}

}  // namespace character
