#pragma once

#include "platform/engine/Handle.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/physics/Collider.h"

namespace character {

// Fits the character's capsule between two end caps (the feet and the head, say) every physics
// step, so the capsule follows the pose. Without end-cap transforms the capsule's own ends, as
// they were when it was created, are the end caps.
class CapsulePositioner : public engine::Component {
  KORVIN_COMPONENT(CapsulePositioner, engine::Component)
  static void Describe(engine::ClassBuilder<CapsulePositioner>& c);

  engine::Handle<physics::CapsuleCollider> capsule;  // the one on this object when empty
  engine::Handle<engine::Transform> firstEndCap;     // the lower end
  engine::Handle<engine::Transform> secondEndCap;    // the upper end
  engine::Vector3 firstEndCapOffset;                 // in the end cap's own frame
  engine::Vector3 secondEndCapOffset;

  void Awake() override;
  void FixedUpdate() override;

  // Moves the upper end cap's target up (or down, when negative) by a height in world units; the
  // moves add up, and the capsule is fitted again at once.
  void OffsetSecondEndCapTarget(float height);
  float secondEndCapTargetOffset() const { return secondTargetOffset_; }

  // Fits the capsule now.
  void Position();

 private:
  engine::Vector3 FirstEnd() const;
  engine::Vector3 SecondEnd() const;

  float secondTargetOffset_ = 0;
  // The capsule's ends when it was created, in this object's frame, for missing end caps.
  engine::Vector3 restFirst_;
  engine::Vector3 restSecond_;
};

}  // namespace character
