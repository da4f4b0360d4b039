#pragma once

#include <cstdint>
#include <string>

#include "platform/character/Health.h"
#include "platform/engine/Events.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Ui.h"

// The dialogs that stop the game while the player decides. Showing one sets the time scale to 0
// (and, except for the refill offer, the listener volume to 0); every way out sets the time scale
// back to 1 and the listener to the volume the player chose.

// The death dialog: revive after a rewarded ad, give up, restart or go home.
class MDeadDialog : public engine::Component {
  KORVIN_COMPONENT(MDeadDialog, engine::Component)
  static void Describe(engine::ClassBuilder<MDeadDialog>& c);

  // Raised by giving up; the running missions and the gangsters react to it.
  static engine::StaticEvent<> OnMissionFailed;

  // Half a second of real time lets the closing show before the panel goes.
  float hideAfter = 0.5f;

  void OnEnable() override;

  void PauseGame();
  void ResumeGame();
  void DeActivateMe();
  // The rewarded-ad button's reward: the player lives again.
  void OnRewardedAdCompleted();
  // Give up: the mission fails and the player lives again, as after a revive.
  void CloseDialog();
  void Restart();
  void GoHome();
  // Shown, but on its way out after a revive or a give-up.
  bool closing() const { return closing_; }

 private:
  engine::Routine<> HideLater();
  void Revive();
  bool closing_ = false;
};

// Opens the death dialog a moment after the player fell, so that his fall is seen first.
class DeadDialogAlternate : public engine::Component {
  KORVIN_COMPONENT(DeadDialogAlternate, engine::Component)
  static void Describe(engine::ClassBuilder<DeadDialogAlternate>& c);

  engine::Handle<engine::GameObject> deadDialog;
  engine::Handle<engine::GameObject> dialogCanvas;
  float delay = 2.5f;  // seconds of real time

  // Asked by the player's health trait on his death, maybe more than once for one death: a
  // dialog already on its way or showing is not opened again. One still closing after the last
  // death is: the new death needs it.
  void ActiveDeadDialog();

 private:
  engine::Routine<> ActivateDialouge();
  bool pending_ = false;
};

// Shown when the mission countdown reaches 0:00: extra time after a rewarded ad, restart, home.
class MOutOfTimeDialog : public engine::Component {
  KORVIN_COMPONENT(MOutOfTimeDialog, engine::Component)
  static void Describe(engine::ClassBuilder<MOutOfTimeDialog>& c);

  static engine::StaticEvent<> OnMissionFailed;

  void OnEnable() override;

  void ResumeGame();
  void OnRewardedAdCompleted();
  void Restart();
  void GoHome();
};

// The pause menu: resume, restart, home.
class MPauseDialog : public engine::Component {
  KORVIN_COMPONENT(MPauseDialog, engine::Component)
  static void Describe(engine::ClassBuilder<MPauseDialog>& c);

  static engine::StaticEvent<> OnMissionRestart;

  std::string homeScene = "MainMenu";

  void OnEnable() override;
  void OnDisable() override;

  void ResumeGam();
  void Restart();
  void GoHome();
};

class HealthBarMonitor;

// Offers a full health for a rewarded ad when the player's health runs low.
class RefillHealthDialog : public engine::Component {
  KORVIN_COMPONENT(RefillHealthDialog, engine::Component)
  static void Describe(engine::ClassBuilder<RefillHealthDialog>& c);

  engine::Handle<HealthBarMonitor> attributor;

  void OnEnable() override;

  // The offer is not made again in this scene.
  void NoButton();
  void OnRewardedAdDone();
};

// The health bar: shows the player's health as a fill and opens the refill offer once it falls
// below a fifth.
class HealthBarMonitor : public engine::Component {
  KORVIN_COMPONENT(HealthBarMonitor, engine::Component)

  std::string attributeName = "Health";
  engine::Handle<character::AttributeManager> attributes;
  engine::Handle<engine::Image> fill;
  bool showHealthFillDialog = true;
  engine::Handle<engine::GameObject> healthFillDialog;

  // Follows the player's attributes, which the hub places after the bar is built.
  void Update() override;
  void OnDestroy() override;

  void OnValueChanged(float value);

 private:
  void Watch(character::Attribute* attribute);
  engine::Handle<character::AttributeManager> watchedOwner_;
  character::Attribute* watched_ = nullptr;  // owned by watchedOwner_, read only while it lives
};

// The countdown before an ad: "AD SHOWING IN 5" down to 1, a second of game time each.
class MAdDialog : public engine::Component {
  KORVIN_COMPONENT(MAdDialog, engine::Component)

  engine::Handle<engine::Text> adText;
  engine::Handle<engine::GameObject> adsloading;
  std::int32_t t = 5;

  void OnEnable() override;

 private:
  engine::Routine<> CountDown();
  void ShowSeconds();
};

// True from the player's death until he lives again: his death dialog is on its way or shown.
bool PlayerLiesDead();

// Opens the pause dialog from the HUD's pause button and, in the window, the Escape key; never
// over another dialog that already stopped the game, nor while the player lies dead.
class PauseOpener : public engine::Component {
  KORVIN_COMPONENT(PauseOpener, engine::Component)
  static void Describe(engine::ClassBuilder<PauseOpener>& c);

  engine::Handle<engine::GameObject> pauseDialog;

  void Update() override;
  void OpenPause();
};
