/*
 * Orbits a camera around a point on a character. LateUpdate takes the look input, Rotate adds it
 * to the yaw and pitch through SetAngles, and Move then places the camera with the rotation just
 * written to the transform, so turning has to come before moving. The two angles carry over from
 * frame to frame, while the position is worked out again from the anchor.
 */
#include "platform/character/CameraController.h"

#include <algorithm>

#include "platform/character/CharacterLocomotion.h"
#include "platform/character/PlayerInput.h"
#include "platform/engine/Engine.h"
#include "platform/physics/Physics.h"

namespace character {

using engine::Quaternion;
using engine::Vector3;

void CameraController::SetCharacter(CharacterLocomotion* locomotion) {
  // The old character lets go of this camera only if it still looks through it; a look source set
  // since then stays.
  if (CharacterLocomotion* old = character_.get(); old && old->lookSource == &transform()) old->lookSource.Reset();
  character_ = locomotion;
  if (!locomotion) return;
  locomotion->lookSource = transform();
  // Start behind the character.
  SetAngles(locomotion->transform().eulerAngles().y, pitch_);
}

ViewType* CameraController::activeViewType() {
  if (viewTypes.empty()) return nullptr;
  if (activeViewTypeIndex < 0 || static_cast<std::size_t>(activeViewTypeIndex) >= viewTypes.size()) {
    return &viewTypes.front();
  }
  return &viewTypes[static_cast<std::size_t>(activeViewTypeIndex)];
}

void CameraController::SetAngles(float yaw, float pitch) {
  // Yaw wraps around, so -30 is kept as 330, while pitch stops at its limits: 80 becomes 75 under
  // the default view type.
  yaw_ = engine::mathf::Repeat(yaw, 360);
  pitch_ = pitch;
  // std::clamp needs minPitch to be no greater than maxPitch.
  if (const ViewType* view = activeViewType()) pitch_ = std::clamp(pitch_, view->minPitch, view->maxPitch);
  transform().SetRotation(ViewRotation());
}

Vector3 CameraController::AnchorPosition() const {
  const engine::Transform* at = anchor.get();
  if (!at) {
    const CharacterLocomotion* body = character_.get();
    if (!body) return transform().position();
    at = &body->transform();
  }
  return at->TransformPoint(anchorOffset);
}

void CameraController::Start() {
  if (character_) return;
  for (CharacterLocomotion* body : engine().FindObjectsOfType<CharacterLocomotion>()) {
    if (body->playerInput()) {
      SetCharacter(body);
      return;
    }
  }
}

void CameraController::LateUpdate() {
  CharacterLocomotion* body = character_.get();
  if (!body) return;
  engine::Vector2 look{};
  if (const PlayerInput* input = body->playerInput(); input && input->isActiveAndEnabled()) look = input->LookInput();
  Rotate(look.x, look.y);
  Move();
}

void CameraController::Rotate(float horizontal, float vertical) {
  SetAngles(yaw_ + horizontal, pitch_ - vertical);
}

Quaternion CameraController::ViewRotation() const { return Quaternion::Euler(pitch_, yaw_, 0); }

void CameraController::Move() {
  const ViewType* view = activeViewType();
  if (!view) return;
  const Vector3 anchorPosition = AnchorPosition();
  const Vector3 wanted = anchorPosition + transform().rotation() * view->lookOffset;
  Vector3 placed = wanted;
  if (collisionEnabled) {
    const Vector3 from = anchorPosition + view->collisionAnchorOffset;
    const Vector3 towards = wanted - from;
    const float length = towards.magnitude();
    physics::RaycastHit hit;
    // The length check comes first because the direction is divided by it.
    if (length > 0 && physics::Physics::SphereCast(from, view->collisionRadius, towards / length, hit, length,
                                                   collisionLayers, physics::QueryTriggerInteraction::Ignore)) {
      const engine::Transform* hitBody = hit.transform();
      const CharacterLocomotion* body = character_.get();
      const bool own = hitBody && body && hitBody->IsChildOf(body->transform());
      // A hit 1.2 along a cast of length 3 puts the camera 1.2 from the start, on the same line.
      if (!own) placed = from + towards / length * hit.distance;
    }
  }
  transform().SetPosition(placed);
}

}  // namespace character
