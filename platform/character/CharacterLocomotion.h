#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/character/Ability.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace character {

class CapsulePositioner;
class PlayerInput;

// When the character's movement is worked out.
enum class UpdateLocation { Update, FixedUpdate };

// The character's body: a capsule on a rigid body of the physics layer (both on the root object)
// that walks, runs and turns from its movement input and runs its abilities. With a look source
// (the camera) the input is read relative to where it looks; without one, relative to the world.
class CharacterLocomotion : public engine::Component {
  KORVIN_COMPONENT(CharacterLocomotion, engine::Component)
  static void Describe(engine::ClassBuilder<CharacterLocomotion>& c);

  // ---- Tuning ----
  float walkSpeed = 2;  // metres per second at the walk input limit
  float runSpeed = 5;   // at full input
  float walkInputLimit = 0.5f;
  float turnSpeed = 540;            // degrees per second towards the way it moves
  float alignToGravitySpeed = 360;  // degrees per second towards upright
  float timeScale = 1;              // the character's own clock, 0 freezes it
  UpdateLocation updateLocation = UpdateLocation::Update;
  // On a moving platform: keep upright against gravity instead of riding the platform's tilt.
  // Off a platform the character always stands upright.
  bool alignToGravity = false;
  bool allowRootMotionPosition = false;
  bool allowRootMotionRotation = false;
  bool forceRootMotionPosition = false;
  bool forceRootMotionRotation = false;
  engine::Handle<engine::Transform> lookSource;
  engine::Handle<CapsulePositioner> capsulePositioner;

  void Awake() override;
  void Start() override;
  void Update() override;
  void FixedUpdate() override;

  // ---- Input ----
  // Horizontal in x, vertical in y; clamped to length 1.
  void SetInputVector(const engine::Vector2& input);
  engine::Vector2 inputVector() const { return moveInput_; }
  void SetRawInputVector(const engine::Vector2& input) { rawInput_ = input; }
  engine::Vector2 rawInputVector() const { return rawInput_; }
  void ResetInput();
  // The world direction the input asks for, its length the input strength.
  engine::Vector3 InputDirection() const;
  PlayerInput* playerInput() const { return input_.get(); }

  // ---- Abilities ----
  // In component order, which is their priority.
  std::vector<Ability*> abilities() const;
  template <class T>
  T* GetAbility() const {
    for (Ability* ability : abilities()) {
      if (auto* match = dynamic_cast<T*>(ability)) return match;
    }
    return nullptr;
  }
  std::vector<Ability*> activeAbilities() const;
  // Starts the ability unless a running one blocks it or it cannot start; an ability with a
  // start location walks there first (and counts as started).
  bool TryStartAbility(Ability& ability, bool skipMoveTowards = false);
  // A request asks the ability (WillTryStopAbility, CanStopAbility); a forced stop does not.
  bool TryStopAbility(Ability& ability, bool force = false);
  void StopAllAbilities(bool force = true);
  // Whether a running ability stands in the way of starting this one.
  bool IsBlocked(const Ability& ability) const;
  // Writes the leading ability's index and data to the animator.
  void UpdateAbilityAnimatorParameters();

  // ---- Moving platform ----
  // The character rides the platform: its body turns kinematic and follows its transform, which
  // the parenting carries along.
  void SetMovingPlatform(engine::Transform* platform);
  engine::Transform* movingPlatform() const { return platform_.get(); }

  // ---- Pose ----
  // Teleports; snapping puts the animator straight into its current states with no movement.
  void SetPosition(const engine::Vector3& position, bool snapAnimator = true);
  void SetRotation(const engine::Quaternion& rotation, bool snapAnimator = true);
  void SetPositionAndRotation(const engine::Vector3& position, const engine::Quaternion& rotation,
                              bool snapAnimator = true, bool stopAllAbilities = true);
  // Up against gravity, unit length.
  engine::Vector3 gravityUp() const;
  // Root motion the animation moved the character by, used while it is allowed or forced.
  void AddRootMotion(const engine::Vector3& deltaPosition, const engine::Quaternion& deltaRotation);
  bool usesRootMotionPosition() const;
  bool usesRootMotionRotation() const;

  // ---- Physics ----
  physics::Rigidbody* body() const { return body_.get(); }
  void SetUseGravity(bool use);
  bool useGravity() const;
  // Every collider of the character.
  std::vector<physics::Collider*> colliders() const;
  // Colliders the character no longer meets (a vehicle it sits in, say).
  void AddIgnoredColliders(const std::vector<physics::Collider*>& others);
  void RemoveIgnoredColliders(const std::vector<physics::Collider*>& others);
  bool IsIgnored(const physics::Collider& collider) const;
  std::size_t ignoredColliderCount() const;

  engine::Animator* animator() const { return animator_.get(); }

  // The colliders overlapping a sphere, triggers included. While the frame's abilities are
  // evaluated, those that look at the same sphere share one query. Entries read as missing once
  // their collider is destroyed; the list holds until the next call.
  const std::vector<engine::Handle<physics::Collider>>& Nearby(const engine::Vector3& centre, float radius,
                                                               physics::LayerMask layers);

  // While one lives, repeats of the same Nearby sphere share one query, as in the evaluation of
  // the abilities; for callers that ask several abilities in a row with nothing moving between.
  class SharedNearbyQueries {
   public:
    explicit SharedNearbyQueries(CharacterLocomotion& locomotion);
    ~SharedNearbyQueries();
    SharedNearbyQueries(const SharedNearbyQueries&) = delete;
    SharedNearbyQueries& operator=(const SharedNearbyQueries&) = delete;

   private:
    engine::Handle<CharacterLocomotion> locomotion_;
    bool wasShared_;
  };

 private:
  void StopAllByName() { StopAllAbilities(true); }
  void RefreshAbilities() const;
  void HandleAbilityInput();
  void Move(float deltaTime);
  void Activate(Ability& ability);
  void SnapAnimator();
  Ability* LeadingAbility() const;

  engine::Handle<physics::Rigidbody> body_;
  engine::Handle<engine::Animator> animator_;
  engine::Handle<PlayerInput> input_;
  engine::Handle<engine::Transform> platform_;
  bool onPlatform_ = false;
  bool wasKinematic_ = false;
  engine::Vector2 moveInput_{};
  engine::Vector2 rawInput_{};
  engine::Vector3 rootMotionPosition_;
  engine::Quaternion rootMotionRotation_ = engine::Quaternion::identity();
  std::vector<engine::Handle<physics::Collider>> ignored_;

  struct NearbyQuery {
    bool shared = false;  // inside the evaluation, where a repeat of the query is answered from here
    bool valid = false;
    engine::Vector3 centre;
    float radius = -1;
    physics::LayerMask layers = 0;
    std::vector<engine::Handle<physics::Collider>> found;
    std::vector<physics::Collider*> buffer;  // the query's own, grown when it comes back full
  };
  NearbyQuery nearby_;

  mutable std::vector<engine::Handle<Ability>> abilities_;
  mutable std::size_t componentCount_ = 0;
  std::vector<engine::Handle<Ability>> active_;
};

}  // namespace character
