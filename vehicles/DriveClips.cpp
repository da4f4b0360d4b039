/*
 * Moves the character into and out of the vehicle by interpolation and then raises the event that
 * lets the drive ability go on. Update visits one Clip per ability, and Play restarts that clip
 * whenever the ability's state differs from the one it last saw. The event leads back to the
 * ability's handlers, whose state change ends the clip.
 */
#include "vehicles/DriveClips.h"

#include <algorithm>

#include "platform/character/Ability.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Engine.h"

using engine::Quaternion;
using engine::Vector3;

void DriveClips::Start() {
  for (DriveAbility* ability : gameObject().GetComponents<DriveAbility>()) clips_.emplace_back().ability = *ability;
}

void DriveClips::Update() {
  std::erase_if(clips_, [](const Clip& clip) { return !clip.ability; });
  for (Clip& clip : clips_) {
    if (DriveAbility* ability = clip.ability.get()) Play(*ability, clip);
  }
}

void DriveClips::Play(DriveAbility& ability, Clip& clip) {
  const DriveVariant& variant = ability.variant();
  // Teleport mode and variants without events have nothing to play.
  const bool playing = ability.IsActive() && !ability.m_TeleportEnterExit && variant.enteredEvent &&
                       (ability.m_DriveState == DriveAbility::DriveState::Enter ||
                        ability.m_DriveState == DriveAbility::DriveState::Exit);
  engine::Transform& self = transform();
  engine::Transform* vehicle = self.parent();
  if (!playing || !vehicle) {
    // Reset to a state that is never played, so the next Enter or Exit counts as new.
    clip.state = DriveAbility::DriveState::ExitComplete;
    return;
  }
  if (clip.state != ability.m_DriveState) {
    clip.state = ability.m_DriveState;
    clip.elapsed = 0;
    clip.fromPosition = self.localPosition();
    clip.fromRotation = self.localRotation();
  }
  const bool entering = clip.state == DriveAbility::DriveState::Enter;
  const engine::Transform* goal = nullptr;
  if (entering) {
    goal = ability.Seat();
  } else if (const character::StartLocation* out = ability.PeekStartLocation()) {
    goal = &out->transform();
  }
  clip.elapsed += engine().time().deltaTime;
  // Two seconds of clip at 0.5 s elapsed give t = 0.25; a length of zero or less finishes at once.
  const float t = clipLength > 0 ? std::min(1.f, clip.elapsed / clipLength) : 1.f;
  if (goal) {
    // The goal is recomputed each frame in the vehicle's frame, so the path holds while the
    // vehicle moves.
    const Vector3 toPosition = vehicle->InverseTransformPoint(goal->position());
    const Quaternion toRotation = Quaternion::Inverse(vehicle->rotation()) * goal->rotation();
    self.SetLocalPosition(Vector3::Lerp(clip.fromPosition, toPosition, t));
    self.SetLocalRotation(Quaternion::Slerp(clip.fromRotation, toRotation, t));
  }
  // Without a goal he stays put, but the event still comes on time and the ability is not left
  // waiting.
  if (t < 1) return;
  if (engine::Animator* animator = gameObject().GetComponent<engine::Animator>()) {
    animator->FireEvent(entering ? variant.enteredEvent : variant.exitedEvent);
  }
}
