/*
 * Plays the sounds of buttons and dialogs and handles the exit dialog. ButtonClickSound ties
 * itself to a button's click event while enabled, GeneralAudioManager plays a clip only when its
 * source is idle, and ExitDialog borrows its sounds from MenuController.
 */
#include "core/menu/MenuSounds.h"

#include "core/menu/MenuController.h"
#include "platform/engine/Engine.h"

void ButtonClickSound::Describe(engine::ClassBuilder<ButtonClickSound>& c) {
  c.Method("PlayClickSound", &ButtonClickSound::PlayClickSound);
}

void ButtonClickSound::Awake() {
  button = gameObject().GetComponent<engine::Button>();
  // A source set in the scene wins; the object's own is only the fallback.
  if (!audioSource) audioSource = gameObject().GetComponent<engine::AudioSource>();
}

void ButtonClickSound::OnEnable() {
  engine::Button* own = button.get();
  if (!own) return;
  // The listener holds a handle, not a bare pointer, so a click that comes after the component is
  // gone does nothing.
  engine::Handle<ButtonClickSound> self(this);
  listener_ = own->onClick.AddListener([self] {
    if (ButtonClickSound* sound = self.get()) sound->PlayClickSound();
  });
  // Remembers the button actually listened to. The public button field may change before
  // OnDisable, which must still remove the listener from the right one.
  listened_ = own;
}

void ButtonClickSound::OnDisable() {
  if (engine::Button* own = listened_.get()) own->onClick.RemoveListener(listener_);
  listened_.Reset();
  listener_ = 0;
}

void ButtonClickSound::PlayClickSound() {
  engine::AudioSource* source = audioSource.get();
  if (source && !clickSound.empty()) source->PlayOneShot(clickSound);
}

engine::Handle<GeneralAudioManager> GeneralAudioManager::Instance;

void GeneralAudioManager::Describe(engine::ClassBuilder<GeneralAudioManager>& c) {
  c.Method("PlayDialogOpeningAudio", &GeneralAudioManager::PlayDialogOpeningAudio);
  c.Method("PlayDialogClosingAudio", &GeneralAudioManager::PlayDialogClosingAudio);
  c.Method("PlayPurchaseConfrimAudio", &GeneralAudioManager::PlayPurchaseConfrimAudio);
}

void GeneralAudioManager::Awake() {
  // The first live manager keeps the place; a later one takes it only once the handle is empty.
  if (!Instance) Instance = this;
}

// A request made while a clip is playing is dropped, not queued.
void GeneralAudioManager::PlayUnlessPlaying(const std::string& clip) {
  engine::AudioSource* source = audioSource.get();
  if (!source || source->isPlaying()) return;
  source->SetClip(clip);
  source->Play();
}

void GeneralAudioManager::PlayDialogOpeningAudio() { PlayUnlessPlaying(dialogOpeningAudio); }
void GeneralAudioManager::PlayDialogClosingAudio() { PlayUnlessPlaying(dialogClosingAudio); }
void GeneralAudioManager::PlayPurchaseConfrimAudio() { PlayUnlessPlaying(purchasedConfirmAudio); }

void ExitDialog::Describe(engine::ClassBuilder<ExitDialog>& c) {
  c.Method("NoButton", &ExitDialog::NoButton);
  c.Method("YesButton", &ExitDialog::YesButton);
}

void ExitDialog::OnEnable() {
  if (MenuController* menu = MenuController::Instance.get()) menu->OpenDialogAudio();
}

void ExitDialog::NoButton() {
  if (MenuController* menu = MenuController::Instance.get()) menu->NextButtonAudio();
  gameObject().SetActive(false);
}

void ExitDialog::YesButton() { engine().app().Quit(); }
