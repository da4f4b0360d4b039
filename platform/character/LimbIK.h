#pragma once

#include <array>

#include "platform/engine/Animator.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"

namespace character {

// Where a two-bone limb (shoulder, elbow, hand or hip, knee, foot) puts its joints to reach a
// target: the end on the target when the limb is long enough, else the limb stretched straight
// toward it. The elbow bends toward `pole`; a pole on the line to the target bends it the way
// the limb bent before, or any way when it was straight.
struct TwoBonePose {
  engine::Vector3 mid;
  engine::Vector3 end;
};
TwoBonePose SolveTwoBone(const engine::Vector3& root, const engine::Vector3& mid, const engine::Vector3& end,
                         const engine::Vector3& target, const engine::Vector3& pole);

// Turns the limb's upper and lower bones (upper parents lower, lower parents end) so that the
// end reaches `target`; `weight` blends from the pose the limb had (0) to the full reach (1).
// A limb with a bone of no length, or a target that is not a number, is left as it is.
void ReachTwoBone(engine::Transform& upper, engine::Transform& lower, engine::Transform& end,
                  const engine::Vector3& target, const engine::Vector3& pole, float weight);

// A component that sets the animator's hand and foot goals during the inverse-kinematics pass
// of the character it sits on (a rider's hands on the handlebar, feet on the pegs).
class AnimatorIKHandler {
 public:
  virtual ~AnimatorIKHandler() = default;
  virtual void OnAnimatorIK(int layerIndex) = 0;
};

// The inverse-kinematics pass of an animated character: after the frame's animation it asks every
// enabled AnimatorIKHandler on the object for the animator's goals, then moves each limb it has
// bones for to its goal by the goal's weights. Nothing runs while the animator is off.
class HumanoidIK : public engine::Component {
  KORVIN_COMPONENT(HumanoidIK, engine::Component)

  struct Limb {
    engine::Handle<engine::Transform> upper;
    engine::Handle<engine::Transform> lower;
    engine::Handle<engine::Transform> end;
    // Where the middle joint bends, in the character's frame (elbows back, knees forward).
    engine::Vector3 bendToward;
  };
  // By engine::AvatarIKGoal: left foot, right foot, left hand, right hand.
  std::array<Limb, engine::Animator::kIKGoalCount> limbs{};

  // Passes run so far.
  int passes() const { return passes_; }

  void Awake() override;
  void LateUpdate() override;

 private:
  engine::Handle<engine::Animator> animator_;
  int passes_ = 0;
};

// The character's own inverse kinematics: while on, it sets each foot's goal on the ground
// right under the foot, so the feet stand on slopes and steps. Whoever poses the limbs himself
// (a rider on a bike) switches it off.
class CharacterIK : public engine::Component, public AnimatorIKHandler {
  KORVIN_COMPONENT(CharacterIK, engine::Component)

  // How far above and below the foot the ground is looked for.
  float footReach = 0.4f;

  void Awake() override;
  void OnAnimatorIK(int layerIndex) override;

 private:
  engine::Handle<engine::Animator> animator_;
  engine::Handle<HumanoidIK> rig_;
};

}  // namespace character
