/*
 * Drives one message panel through an Animator and named timers. Showing a message fills the text,
 * fires the Open trigger, plays a sound and schedules CloseDialog; that fires the Close trigger,
 * and CloseAnimator later switches the animator and the panel off. Awake must have run before
 * other code can reach the box through Instance.
 */
#include "core/hud/MessageDialog.h"

#include "core/hub/MGameManager.h"

engine::Handle<MessageDialog> MessageDialog::Instance;

void MessageDialog::Describe(engine::ClassBuilder<MessageDialog>& c) {
  c.Method("CloseDialog", &MessageDialog::CloseDialog);
  c.Method("ShowMessageAgain", &MessageDialog::ShowMessageAgain);
  c.Method("CloseAnimator", &MessageDialog::CloseAnimator);
}

void MessageDialog::Awake() { Instance = this; }

void MessageDialog::Open(const std::string& msg, float time, const std::string& sound, bool remember) {
  if (MGameManager::Instance().isInMission) {
    if (engine::GameObject* help = objectiveHelpButton.get()) help->SetActive(false);
  }
  if (engine::GameObject* panel = bg.get()) panel->SetActive(true);
  // ShowGeneralMessage passes false here, so a hint is displayed without replacing the text
  // ShowMessageAgain repeats.
  if (remember) genMsg = msg;
  if (engine::Text* line = message.get()) line->SetText(msg);
  if (engine::Animator* animator = anim.get()) {
    // CloseAnimator leaves the animator disabled, so it is switched on before the trigger is set.
    animator->SetEnabled(true);
    animator->SetTrigger("Open");
  }
  if (engine::AudioSource* source = audioSource.get()) source->PlayOneShot(sound);
  // Earlier closes stay scheduled: the first one due closes whatever shows then.
  Invoke("CloseDialog", time);
}

void MessageDialog::ShowMessage(const std::string& msg, float time) { Open(msg, time, openClip, true); }

void MessageDialog::ShowMessage(const std::string& msg, float time, const std::string& msgvoice) {
  Open(msg, time, msgvoice, true);
}

void MessageDialog::ShowGeneralMessage(const std::string& msg, float time) { Open(msg, time, openClip, false); }

void MessageDialog::CloseDialog() {
  // Closing drops the timers of newer messages too: with one shown at 0 s and another at 3 s, both
  // for 5 s, the box closes at 5 s and the close due at 8 s never runs.
  CancelInvoke("CloseDialog");
  if (engine::Animator* animator = anim.get()) animator->SetTrigger("Close");
  if (MGameManager::Instance().isInMission) {
    if (engine::GameObject* help = objectiveHelpButton.get()) help->SetActive(true);
  }
}

void MessageDialog::ShowMessageAgain() {
  if (engine::GameObject* panel = bg.get()) panel->SetActive(true);
  // With no mission message yet the line keeps whatever it showed last.
  if (!genMsg.empty()) {
    if (engine::Text* line = message.get()) line->SetText(genMsg);
  }
  if (engine::Animator* animator = anim.get()) {
    animator->SetEnabled(true);
    animator->SetTrigger("Open");
  }
  if (engine::AudioSource* source = audioSource.get()) source->PlayOneShot(openClip);
  Invoke("CloseDialog", 5);
}

void MessageDialog::CloseAnimator() {
  if (engine::Animator* animator = anim.get()) animator->SetEnabled(false);
  if (engine::AudioSource* source = audioSource.get()) source->PlayOneShot(closeClip);
  if (engine::GameObject* panel = bg.get()) panel->SetActive(false);
}
