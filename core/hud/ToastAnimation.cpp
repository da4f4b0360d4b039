/*
 * Plays a toast's open and close on animator triggers and counts down the close itself.
 */
#include "core/hud/ToastAnimation.h"

#include "platform/engine/Engine.h"

void ToastAnimation::Update() {
  engine::Animator* anim = animator.get();
  if (!anim || !anim->isActiveAndEnabled()) return;
  if (closing_) {
    closeLeft_ -= engine().time().deltaTime;
    if (closeLeft_ <= 0) {
      closing_ = false;
      anim->FireEvent("CloseAnimator");
      // A handler of the event may have switched the toast off; its triggers then stay unread.
      if (!anim->isActiveAndEnabled()) return;
    }
  }
  if (anim->ConsumeTrigger("Close")) {
    anim->Play("Close");
    closing_ = true;
    closeLeft_ = closeLength;
  }
  if (anim->ConsumeTrigger("Open")) {
    anim->Play("Open");
    closing_ = false;
  }
}
