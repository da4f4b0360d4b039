#pragma once

#include "platform/engine/Animator.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Object.h"

// The toast's open and close animations: the close ends with the "CloseAnimator" event, as an
// editor's animation clip would. An "Open" during the close cuts it short, so its event never
// comes.
class ToastAnimation : public engine::Component {
  KORVIN_COMPONENT(ToastAnimation, engine::Component)

  engine::Handle<engine::Animator> animator;
  float closeLength = 0.5f;  // seconds of game time

  void Update() override;

 private:
  bool closing_ = false;
  float closeLeft_ = 0;
};
