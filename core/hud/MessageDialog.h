#pragma once

#include <string>

#include "platform/engine/Animator.h"
#include "platform/engine/Audio.h"
#include "platform/engine/Object.h"
#include "platform/engine/Ui.h"

// The city's single on-screen message box: it animates open with a line, stays for a given time
// and animates closed. While a job or mission runs, the HUD's objective-help button hides while
// a message shows; pressing it shows the last mission message again.
class MessageDialog : public engine::Component {
  KORVIN_COMPONENT(MessageDialog, engine::Component)
  static void Describe(engine::ClassBuilder<MessageDialog>& c);

  // The scene's toast, set when it is created.
  static engine::Handle<MessageDialog> Instance;

  engine::Handle<engine::Animator> anim;
  engine::Handle<engine::Text> message;
  engine::Handle<engine::AudioSource> audioSource;
  std::string openClip;
  std::string closeClip;
  std::string MsgVoiceOver;
  engine::Handle<engine::GameObject> bg;
  engine::Handle<engine::GameObject> objectiveHelpButton;
  // The last mission message, repeated by the help button.
  std::string genMsg;

  void Awake() override;

  void ShowMessage(const std::string& msg, float time);
  // The same, with a spoken line in place of the opening sound.
  void ShowMessage(const std::string& msg, float time, const std::string& msgvoice);
  // A job hint: it leaves the mission message the help button repeats alone.
  void ShowGeneralMessage(const std::string& msg, float time);
  // Cancels every close still pending and closes the toast.
  void CloseDialog();
  void ShowMessageAgain();
  // The end of the close animation.
  void CloseAnimator();

 private:
  void Open(const std::string& msg, float time, const std::string& sound, bool remember);
};
