#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/Audio.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Ui.h"

// One voice call of the police radio: its caption and its spoken clip.
struct Clips {
  std::string text;
  std::string clip;
};

// The police radio panel: once the player has been idle long enough the city tick shows it; it
// plays a random call with its caption and offers a job. Unanswered it closes after 13 seconds of
// game time, and every close starts the idle count again.
class PoliceRadio : public engine::Component {
  KORVIN_COMPONENT(PoliceRadio, engine::Component)
  static void Describe(engine::ClassBuilder<PoliceRadio>& c);

  // How long an unanswered call stays open, in scaled seconds.
  static constexpr float kCallSeconds = 13;

  engine::Handle<engine::AudioSource> audioSource;
  engine::Handle<engine::Text> text;
  std::vector<Clips> wirelessClip;
  std::int32_t rand = 0;  // the call being played
  engine::Handle<engine::RectTransform> acceptButton;

  void OnEnable() override;
  void OnDisable() override;

  // The accept button: sends the player to a job other than the one offered last time.
  void AcceptCall();
  // A job number from the registry's dealers, avoiding "RecentJob" where it can; stores it.
  int GetRandomDealerIndex();

 private:
  engine::Routine<> DisableAfterTime();
  engine::RoutineId closing_ = 0;  // the running DisableAfterTime, 0 when none
};
