#include "core/hud/PauseDialogs.h"

#include <string>

#include "core/hub/KorvinController.h"
#include "core/hub/MAudioManager.h"
#include "core/hub/MGameManager.h"
#include "core/hud/ReviveSeat.h"
#include "platform/character/CharacterLocomotion.h"
#include "platform/engine/Audio.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Network.h"
#include "platform/loading/LoadingScreen.h"
#include "platform/physics/Rigidbody.h"

engine::StaticEvent<> MDeadDialog::OnMissionFailed;
engine::StaticEvent<> MOutOfTimeDialog::OnMissionFailed;
engine::StaticEvent<> MPauseDialog::OnMissionRestart;

namespace {

void Pause(engine::Engine& game, bool muteListener) {
  game.time().timeScale = 0;
  if (muteListener) engine::AudioListener::SetVolume(0);
}

// Every way out of a pausing dialog: the game runs and is heard at the player's volume again.
void Unpause(engine::Engine& game) {
  game.time().timeScale = 1;
  engine::AudioListener::SetVolume(MGameManager::Instance().volume);
}

void HideHubDialogCanvas() {
  KorvinController* hub = KorvinController::manager.get();
  if (!hub) return;
  if (engine::GameObject* canvas = hub->dialogCanvas.get()) canvas->SetActive(false);
}

void Reload(engine::Engine& game) {
  Unpause(game);
  MGameManager::Instance().ResetAllValues();
  game.Service<loading::LoadingScreen>().ReloadActive();
}

void LoadHome(engine::Engine& game, const std::string& scene) {
  Unpause(game);
  MGameManager::Instance().ResetAllValues();
  game.Service<loading::LoadingScreen>().LoadScene(scene);
}

// Seats the driver again in each revive seat of the boat.
void ReseatBoatDrivers(engine::GameObject& boat) {
  // By index: a seat that adds a component refills the list.
  for (std::size_t i = 0; i < boat.ComponentsWith<ReviveSeat>().size(); ++i) {
    const auto& [component, seat] = boat.ComponentsWith<ReviveSeat>()[i];
    if (component->IsAlive()) static_cast<ReviveSeat*>(seat)->SetFakePlayer();
  }
}

// The player lives again in the boat or aircraft he died in, where it stands.
void ReviveInRide(KorvinController& hub, engine::GameObject& ride, character::Health* health) {
  if (hub.isPlayerInBoat) {
    ReseatBoatDrivers(ride);
  } else {
    // A helicopter that crashed with him lives again with him.
    ride.SendMessage("ResetDeadDelayed");
    if (FollowCamera* camera = hub.heliCamera.get()) camera->ResetTransform();
  }
  ride.SetActive(true);
  if (auto* body = ride.GetComponent<physics::Rigidbody>()) body->SetIsKinematic(false);
  // No respawn, but the player lives again: left dead in his seat the game could not go on.
  if (health) health->ResetMe();
  hub.isPlayerAlive = true;
}

}  // namespace

// ---- MDeadDialog --------------------------------------------------------------------------

void MDeadDialog::Describe(engine::ClassBuilder<MDeadDialog>& c) {
  c.Method("PauseGame", &MDeadDialog::PauseGame);
  c.Method("ResumeGame", &MDeadDialog::ResumeGame);
  c.Method("DeActivateMe", &MDeadDialog::DeActivateMe);
  c.Method("OnRewardedAdCompleted", &MDeadDialog::OnRewardedAdCompleted);
  c.Method("CloseDialog", &MDeadDialog::CloseDialog);
  c.Method("Restart", &MDeadDialog::Restart);
  c.Method("GoHome", &MDeadDialog::GoHome);
}

void MDeadDialog::OnEnable() {
  closing_ = false;
  PauseGame();
}

void MDeadDialog::PauseGame() { Pause(engine(), true); }

void MDeadDialog::ResumeGame() {
  Unpause(engine());
  DeActivateMe();
}

void MDeadDialog::DeActivateMe() {
  closing_ = true;
  StartRoutine(HideLater());
}

engine::Routine<> MDeadDialog::HideLater() {
  co_await engine::WaitForSecondsRealtime(hideAfter);
  closing_ = false;
  gameObject().SetActive(false);
}

void MDeadDialog::OnRewardedAdCompleted() {
  ResumeGame();
  Revive();
}

void MDeadDialog::Revive() {
  KorvinController* hub = KorvinController::manager.get();
  engine::Transform* player = hub ? hub->player.get() : nullptr;
  if (!player) return;
  // A boat or an aircraft goes on from where it was; a player without one revives on foot.
  engine::Transform* vehicle = player->parent();
  auto* health = player->gameObject().GetComponent<character::Health>();
  if ((hub->isPlayerInBoat || hub->isPlayerFlying) && vehicle) {
    ReviveInRide(*hub, vehicle->gameObject(), health);
    return;
  }
  if (health) health->ResetMe();
  // Died seated in a ride that does not go on, a plane that crashed: he gets out of it before he
  // is placed, or he would stand at the spawn point still its pilot, under its camera.
  if (vehicle) {
    if (auto* body = player->gameObject().GetComponent<character::CharacterLocomotion>()) body->StopAllAbilities(true);
  }
  hub->Respawn();
  player->gameObject().SetActive(true);
  hub->isPlayerAlive = true;
}

void MDeadDialog::CloseDialog() {
  Unpause(engine());
  MGameManager::Instance().ResetAllValues();
  DeActivateMe();
  OnMissionFailed.RaiseIfAny();
  // The mission is given up, not the game: left dead, he could neither move nor die again, so no
  // dialog would ever come back.
  Revive();
}

void MDeadDialog::Restart() { Reload(engine()); }

void MDeadDialog::GoHome() { LoadHome(engine(), "MainMenu"); }

// ---- DeadDialogAlternate ------------------------------------------------------------------

void DeadDialogAlternate::Describe(engine::ClassBuilder<DeadDialogAlternate>& c) {
  c.Method("ActiveDeadDialog", &DeadDialogAlternate::ActiveDeadDialog);
}

namespace {

bool Closing(const engine::GameObject& dialog) {
  const auto* dead = dialog.GetComponent<MDeadDialog>();
  return dead && dead->closing();
}

}  // namespace

void DeadDialogAlternate::ActiveDeadDialog() {
  engine::GameObject* dialog = deadDialog.get();
  if (pending_ || (dialog && dialog->activeInHierarchy() && !Closing(*dialog))) return;
  pending_ = true;
  StartRoutine(ActivateDialouge());
}

engine::Routine<> DeadDialogAlternate::ActivateDialouge() {
  co_await engine::WaitForSecondsRealtime(delay);
  pending_ = false;
  if (engine::GameObject* canvas = dialogCanvas.get()) canvas->SetActive(true);
  if (engine::GameObject* dialog = deadDialog.get()) {
    // Still closing after the last death: it opens anew, pausing the city again.
    if (dialog->activeSelf() && Closing(*dialog)) dialog->SetActive(false);
    dialog->SetActive(true);
  }
}

// ---- MOutOfTimeDialog ---------------------------------------------------------------------

void MOutOfTimeDialog::Describe(engine::ClassBuilder<MOutOfTimeDialog>& c) {
  c.Method("ResumeGame", &MOutOfTimeDialog::ResumeGame);
  c.Method("OnRewardedAdCompleted", &MOutOfTimeDialog::OnRewardedAdCompleted);
  c.Method("Restart", &MOutOfTimeDialog::Restart);
  c.Method("GoHome", &MOutOfTimeDialog::GoHome);
}

void MOutOfTimeDialog::OnEnable() { Pause(engine(), true); }

void MOutOfTimeDialog::ResumeGame() {
  Unpause(engine());
  HideHubDialogCanvas();
  gameObject().SetActive(false);
}

void MOutOfTimeDialog::OnRewardedAdCompleted() {
  if (KorvinController* hub = KorvinController::manager.get()) hub->GiveExtraTime();
  ResumeGame();
}

void MOutOfTimeDialog::Restart() { Reload(engine()); }

void MOutOfTimeDialog::GoHome() { LoadHome(engine(), "MainMenu"); }

// ---- MPauseDialog -------------------------------------------------------------------------

void MPauseDialog::Describe(engine::ClassBuilder<MPauseDialog>& c) {
  c.Method("ResumeGam", &MPauseDialog::ResumeGam);
  c.Method("Restart", &MPauseDialog::Restart);
  c.Method("GoHome", &MPauseDialog::GoHome);
}

void MPauseDialog::OnEnable() { Pause(engine(), true); }

void MPauseDialog::OnDisable() { HideHubDialogCanvas(); }

void MPauseDialog::ResumeGam() {
  Unpause(engine());
  gameObject().SetActive(false);
  HideHubDialogCanvas();
}

void MPauseDialog::Restart() { Reload(engine()); }

void MPauseDialog::GoHome() { LoadHome(engine(), homeScene); }

// ---- RefillHealthDialog -------------------------------------------------------------------

void RefillHealthDialog::Describe(engine::ClassBuilder<RefillHealthDialog>& c) {
  c.Method("NoButton", &RefillHealthDialog::NoButton);
  c.Method("OnRewardedAdDone", &RefillHealthDialog::OnRewardedAdDone);
}

void RefillHealthDialog::OnEnable() { Pause(engine(), false); }

void RefillHealthDialog::NoButton() {
  engine().time().timeScale = 1;
  gameObject().SetActive(false);
}

void RefillHealthDialog::OnRewardedAdDone() {
  if (HealthBarMonitor* bar = attributor.get()) bar->showHealthFillDialog = true;
  engine().time().timeScale = 1;
  KorvinController* hub = KorvinController::manager.get();
  engine::Transform* player = hub ? hub->player.get() : nullptr;
  if (auto* health = player ? player->gameObject().GetComponent<character::Health>() : nullptr) health->ResetMe();
  if (MAudioManager* sounds = MAudioManager::Instance.get()) sounds->RewardAudio();
  gameObject().SetActive(false);
}

// ---- HealthBarMonitor ---------------------------------------------------------------------

void HealthBarMonitor::Update() {
  if (!attributes) {
    KorvinController* hub = KorvinController::manager.get();
    engine::Transform* player = hub ? hub->player.get() : nullptr;
    if (player) attributes = player->gameObject().GetComponent<character::AttributeManager>();
  }
  character::AttributeManager* owner = attributes.get();
  character::Attribute* attribute = owner ? owner->GetAttribute(attributeName) : nullptr;
  if (owner != watchedOwner_.get() || attribute != watched_) Watch(attribute);
}

void HealthBarMonitor::OnDestroy() { Watch(nullptr); }

void HealthBarMonitor::Watch(character::Attribute* attribute) {
  if (watched_ && watchedOwner_) watched_->onValueChanged.Remove(this, &HealthBarMonitor::OnValueChanged);
  watched_ = attribute;
  watchedOwner_ = attribute ? attributes : engine::Handle<character::AttributeManager>();
  if (!attribute) return;
  attribute->onValueChanged.Add(this, &HealthBarMonitor::OnValueChanged);
  OnValueChanged(attribute->value());
}

void HealthBarMonitor::OnValueChanged(float value) {
  if (!watched_ || !watchedOwner_) return;
  const float range = watched_->maxValue - watched_->minValue;
  // A bar whose limits meet is full rather than a division by zero.
  const float filled = range > 0 ? (value - watched_->minValue) / range : 1.f;
  if (engine::Image* image = fill.get()) image->SetFillAmount(filled);
  // The killing hit opens the death dialog, never this offer under it.
  const bool dead = value <= watched_->minValue;
  if (filled < 0.2f && !dead && showHealthFillDialog) {
    engine::GameObject* dialog = healthFillDialog.get();
    if (!dialog) return;
    showHealthFillDialog = false;
    dialog->SetActive(true);
  }
}

// ---- MAdDialog ----------------------------------------------------------------------------

void MAdDialog::OnEnable() {
  t = 5;
  ShowSeconds();
  StartRoutine(CountDown());
}

void MAdDialog::ShowSeconds() {
  if (engine::Text* text = adText.get()) text->SetText("AD SHOWING IN <color=red>" + std::to_string(t) + "</color>");
}

engine::Routine<> MAdDialog::CountDown() {
  while (t > 0) {
    co_await engine::WaitForSeconds(1);
    --t;
    ShowSeconds();
  }
  // The ad's loading panel only where an ad can come.
  if (engine::GameObject* loading = adsloading.get()) {
    if (engine().Service<engine::NetworkReachability>().IsReachable()) loading->SetActive(true);
  }
  engine().time().timeScale = 1;
  gameObject().SetActive(false);
}

// ---- PauseOpener --------------------------------------------------------------------------

void PauseOpener::Describe(engine::ClassBuilder<PauseOpener>& c) { c.Method("OpenPause", &PauseOpener::OpenPause); }

void PauseOpener::Update() {
  if (engine().input().GetKeyDown("Escape")) OpenPause();
}

bool PlayerLiesDead() {
  KorvinController* hub = KorvinController::manager.get();
  engine::Transform* player = hub ? hub->player.get() : nullptr;
  const auto* health = player ? player->gameObject().GetComponent<character::Health>() : nullptr;
  return health && !health->alive();
}

void PauseOpener::OpenPause() {
  engine::GameObject* dialog = pauseDialog.get();
  // Between the player's death and his death dialog the game still runs. A pause opened then
  // stood beside the death dialog, and resuming it hid the dialogs' canvas with the death dialog
  // on it: the player lay dead with nothing left to answer.
  if (!dialog || dialog->activeSelf() || engine().time().timeScale == 0 || PlayerLiesDead()) return;
  if (KorvinController* hub = KorvinController::manager.get()) {
    if (engine::GameObject* canvas = hub->dialogCanvas.get()) canvas->SetActive(true);
  }
  dialog->SetActive(true);
}
