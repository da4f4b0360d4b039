#pragma once

#include <string>

#include "platform/engine/Animator.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Object.h"

// Starts an animator's clip each time its object is shown, as an editor's default state does.
class ClipOnShow : public engine::Component {
  KORVIN_COMPONENT(ClipOnShow, engine::Component)

  engine::Handle<engine::Animator> animator;
  std::string trigger;

  void OnEnable() override {
    if (engine::Animator* anim = animator.get()) anim->SetTrigger(trigger);
  }
};
