/*
 * Runs an endless yoyo scale tween while enabled; disabling kills it before restoring the scale it
 * would overwrite.
 */
#include "core/hud/ScaleAnimation.h"

#include "platform/tween/Tween.h"

void ScaleAnimation::OnEnable() {
  tween::Scale(transform(), engine::Vector3::one() * scaleUp, animTime).SetLoops(tween::kInfinite, tween::LoopType::Yoyo);
}

void ScaleAnimation::OnDisable() {
  tween::KillAll(gameObject());
  transform().SetLocalScale(engine::Vector3::one());
}
