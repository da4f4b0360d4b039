#pragma once

#include <string>

#include "platform/engine/Audio.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Object.h"
#include "platform/engine/Ui.h"

// A click sound on a button, heard while the component is enabled.
class ButtonClickSound : public engine::Component {
  KORVIN_COMPONENT(ButtonClickSound, engine::Component)
  static void Describe(engine::ClassBuilder<ButtonClickSound>& c);

  engine::Handle<engine::AudioSource> audioSource;  // its own when not set
  std::string clickSound;
  engine::Handle<engine::Button> button;  // its own

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  void PlayClickSound();

 private:
  engine::Handle<engine::Button> listened_;
  engine::ListenerId listener_ = 0;
};

// Dialog and purchase sounds that never cut into one another.
class GeneralAudioManager : public engine::Component {
  KORVIN_COMPONENT(GeneralAudioManager, engine::Component)
  static void Describe(engine::ClassBuilder<GeneralAudioManager>& c);

  // The first one created while none is alive.
  static engine::Handle<GeneralAudioManager> Instance;

  engine::Handle<engine::AudioSource> audioSource;
  std::string dialogOpeningAudio;
  std::string dialogClosingAudio;
  std::string purchasedConfirmAudio;

  void Awake() override;

  void PlayDialogOpeningAudio();
  void PlayDialogClosingAudio();
  void PlayPurchaseConfrimAudio();

 private:
  void PlayUnlessPlaying(const std::string& clip);
};

// Asks whether the player wants to leave the game.
class ExitDialog : public engine::Component {
  KORVIN_COMPONENT(ExitDialog, engine::Component)
  static void Describe(engine::ClassBuilder<ExitDialog>& c);

  void OnEnable() override;

  void NoButton();
  void YesButton();
};
