#pragma once

#include "platform/engine/Handle.h"
#include "platform/engine/Object.h"

// The HUD's "get in" prompt: shown while the player is on foot with a vehicle in reach that one
// of his drive abilities can take, hidden otherwise. The touch layout's action button, where the
// hub has one, follows it on foot.
class EnterPrompt : public engine::Component {
  KORVIN_COMPONENT(EnterPrompt, engine::Component)

  // The prompt's object on the HUD, with the key in its text.
  engine::Handle<engine::GameObject> prompt;

  void Update() override;
  void OnDisable() override;

  bool shown() const { return shown_; }

 private:
  void Show(bool on);
  bool shown_ = false;
  bool riding_ = false;  // one of his drive abilities runs
};
