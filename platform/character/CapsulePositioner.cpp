/*
 * Refits a capsule collider between two points on each physics step. Awake records the capsule's
 * own ends, FirstEnd and SecondEnd choose between those and the end cap transforms, and Position
 * turns the two world points into a centre and height in the collider's frame. The offset of the
 * second end is kept between calls, so later fits include it too.
 */
#include "platform/character/CapsulePositioner.h"

#include <algorithm>

namespace character {

using engine::Vector3;

void CapsulePositioner::Describe(engine::ClassBuilder<CapsulePositioner>& c) {
  c.Method("OffsetSecondEndCapTarget", &CapsulePositioner::OffsetSecondEndCapTarget);
}

void CapsulePositioner::Awake() {
  if (!capsule) capsule = gameObject().GetComponent<physics::CapsuleCollider>();
  if (const physics::CapsuleCollider* shape = capsule.get()) {
    // Along the capsule's axis: the centres of its two end spheres.
    Vector3 axis = Vector3::up();
    if (shape->direction() == 0) axis = Vector3::right();
    if (shape->direction() == 2) axis = Vector3::forward();
    // Height 2 and radius 0.4 put each end 0.6 from the centre; a capsule no longer than its
    // diameter gives 0.
    const float reach = std::max(0.f, shape->height() / 2 - shape->radius());
    const Vector3 centre = shape->transform().TransformPoint(shape->center());
    const Vector3 worldAxis = shape->transform().TransformDirection(axis);
    restFirst_ = transform().InverseTransformPoint(centre - worldAxis * reach);
    restSecond_ = transform().InverseTransformPoint(centre + worldAxis * reach);
  }
}

void CapsulePositioner::FixedUpdate() { Position(); }

void CapsulePositioner::OffsetSecondEndCapTarget(float height) {
  secondTargetOffset_ += height;
  Position();
}

Vector3 CapsulePositioner::FirstEnd() const {
  if (const engine::Transform* cap = firstEndCap.get()) return cap->TransformPoint(firstEndCapOffset);
  return transform().TransformPoint(restFirst_);
}

Vector3 CapsulePositioner::SecondEnd() const {
  Vector3 end = transform().TransformPoint(restSecond_);
  if (const engine::Transform* cap = secondEndCap.get()) end = cap->TransformPoint(secondEndCapOffset);
  // The offset runs along this object's up, even when the end cap itself is tilted.
  return end + transform().up() * secondTargetOffset_;
}

void CapsulePositioner::Position() {
  physics::CapsuleCollider* shape = capsule.get();
  if (!shape) return;
  const engine::Transform& frame = shape->transform();
  const Vector3 first = frame.InverseTransformPoint(FirstEnd());
  Vector3 second = frame.InverseTransformPoint(SecondEnd());
  // The upper end never sinks below the lower one: the capsule becomes a sphere there.
  if (second.y < first.y) second = first;
  const Vector3 centre = (first + second) * 0.5f;
  // The reverse of the reach in Awake: ends 1.2 apart with radius 0.4 give height 2.
  const float height = Vector3::Distance(first, second) + 2 * shape->radius();
  // Written only on a change, so a still pose leaves the collider untouched.
  if (!(shape->center() == centre)) shape->SetCenter(centre);
  if (shape->height() != height) shape->SetHeight(height);
}

}  // namespace character
