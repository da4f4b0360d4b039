/*
 * Swings gate and door leaves between two poses, spawns a power on request, and switches off a
 * lamp post's parts when it is disabled. The leaves share one progress value, which Update moves
 * by frame time towards the pose last asked for.
 */
#include "scenes/mainplay/ParkPieces.h"

#include <algorithm>

#include "platform/engine/Animator.h"
#include "platform/engine/Engine.h"

namespace scenes::mainplay {

void AnimatedLeaves::Add(engine::Transform& leaf, const engine::Vector3& openPosition, const engine::Vector3& openAngles) {
  leaves.push_back({leaf, openPosition, openAngles, leaf.localPosition(), leaf.localRotation()});
}

void AnimatedLeaves::Update() {
  if (engine::Animator* clips = animator.get()) {
    if (clips->ConsumeTrigger(openTrigger)) open_ = true;
    // Tested after the open trigger, so when both are set in one frame the leaves close.
    if (clips->ConsumeTrigger(closeTrigger)) open_ = false;
  }
  const float target = open_ ? 1.f : 0.f;
  if (progress_ == target) return;
  // A share of the whole swing: with 0.6 seconds, a 0.06 second frame moves 0.1. A zero or
  // negative duration finishes in one frame.
  const float step = seconds > 0 ? engine().time().deltaTime / seconds : 1.f;
  progress_ = open_ ? std::min(1.f, progress_ + step) : std::max(0.f, progress_ - step);
  for (const Leaf& leaf : leaves) {
    engine::Transform* moved = leaf.leaf.get();
    if (!moved) continue;
    moved->SetLocalPosition(engine::Vector3::Lerp(leaf.closedPosition, leaf.openPosition, progress_));
    moved->SetLocalRotation(
        engine::Quaternion::Slerp(leaf.closedRotation, engine::Quaternion::Euler(leaf.openAngles), progress_));
  }
}

void PowerCaster::Describe(engine::ClassBuilder<PowerCaster>& c) { c.Method("Cast", &PowerCaster::Cast); }

void PowerCaster::Cast() {
  if (!power.empty()) engine().Instantiate(power.name, transform().position(), transform().rotation());
}

void LampPostLights::OnDisable() {
  for (const engine::Handle<engine::GameObject>& part : parts) engine::SetActive(part, false);
}

}  // namespace scenes::mainplay
