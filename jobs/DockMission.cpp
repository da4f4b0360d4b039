#include "jobs/DockMission.h"

#include <cstddef>

#include "core/hub/KorvinController.h"
#include "core/hub/MGameManager.h"
#include "core/hub/SavedKeys.h"
#include "core/hud/MessageDialog.h"
#include "core/hud/MissionDialogs.h"
#include "core/hud/PauseDialogs.h"
#include "jobs/JobKit.h"
#include "jobs/MDealers.h"
#include "jobs/StoryMission.h"
#include "platform/engine/Engine.h"
#include "platform/minimap/Minimap.h"

namespace {

constexpr float kObjectiveSeconds = 3;

KorvinController* Hub() { return KorvinController::manager.get(); }

void ShowRegistry(bool shown) {
  if (MDealers* registry = MDealers::Instance.get()) registry->EnableOrDisableDealer(shown);
}

// The story dealers' spots stand apart from the registry's object: hidden with it, or their rings
// and map markers would offer a mission that a walk-in cannot start while this one runs.
void HideStoryDealers() {
  if (MDealers* registry = MDealers::Instance.get()) registry->DeActivateDealers();
}
void ShowStoryDealers() {
  if (MDealers* registry = MDealers::Instance.get()) registry->ActivateDealers();
}

}  // namespace

// ---- DockBody -----------------------------------------------------------------------------

void DockBody::Describe(engine::ClassBuilder<DockBody>& c) {
  c.Method("PreSetup", &DockBody::PreSetup);
  c.Method("SkipIntro", &DockBody::SkipIntro);
  c.Method("ActivateSkipButton", &DockBody::ActivateSkipButton);
}

void DockBody::OnEnable() {
  PreSetup();
  engine::GameObject& holder = gameObject().scene().CreateObject("ObjectHolder", &transform());
  objectHolder = holder;
  BeginRun();
}

void DockBody::PreSetup() {
  running_ = true;
  introEnded_ = false;
  index = 0;
  MGameManager& game = MGameManager::Instance();
  KorvinController* hub = Hub();
  if (hub) hub->currentActiveMisson = DockDealer::kKey;
  game.isInMission = true;
  if (engine::Button* skip = hub ? hub->cutSceneSkipButton.get() : nullptr) {
    skipButton_ = skip;
    engine::Handle<DockBody> self(this);
    skipListener_ = skip->onClick.AddListener([self] {
      if (DockBody* body = self.get()) body->SkipIntro();
    });
  }
  game.MissionType = DockDealer::kKey;
  SwitchPlayerOff();
  playerHold_.Hold();
  ShowRegistry(false);
  won_ = false;
  HideStoryDealers();

  // The statement panel, empty until the first line.
  hub = Hub();
  if (hub) SetActive(hub->dialogPanel, true);
  if (engine::Text* text = hub ? hub->dialogText.get() : nullptr) {
    if (engine::Transform* parent = text->transform().parent()) parent->gameObject().SetActive(true);
    text->SetText("");
  }
  introRoutine_ = StartRoutine(UpdateMissionStatment());
  Invoke("ActivateSkipButton", kSkipButtonDelay);
  Subscribe();
}

engine::Routine<> DockBody::UpdateMissionStatment() {
  float wait = delay;
  while (index < static_cast<std::int32_t>(missionStatment.size())) {
    co_await engine::WaitForSeconds(wait);
    KorvinController* hub = Hub();
    if (engine::Text* text = hub ? hub->dialogText.get() : nullptr) {
      text->SetText(missionStatment[static_cast<std::size_t>(index)]);
    }
    ++index;
    wait = kLineSeconds;
  }
  co_await engine::WaitForSeconds(kLineSeconds);
  introRoutine_ = 0;
  SkipIntro();
}

void DockBody::SkipIntro() {
  if (!running_ || introEnded_) return;
  introEnded_ = true;
  if (introRoutine_ != 0) StopRoutine(introRoutine_);
  introRoutine_ = 0;
  CancelInvoke("ActivateSkipButton");
  DetachSkip();
  KorvinController* hub = Hub();
  if (engine::Button* skip = hub ? hub->cutSceneSkipButton.get() : nullptr) skip->gameObject().SetActive(false);
  HandOver();
  playerHold_.Release();
  if (MessageDialog* toast = MessageDialog::Instance.get()) toast->ShowMessage(objective, kObjectiveSeconds);
}

void DockBody::SwitchPlayerOff() {
  if (KorvinController* hub = Hub()) hub->DisableOrEnablePlayer(false, playerPosition.get());
}

void DockBody::HandOver() {
  if (engine::GameObject* scene = cutScene.get()) engine().Destroy(*scene);
  KorvinController* hub = Hub();
  if (!hub) return;
  hub->DisableOrEnablePlayer(true);
  SetActive(hub->dialogPanel, false);
}

void DockBody::ActivateSkipButton() {
  KorvinController* hub = Hub();
  if (engine::Button* skip = hub ? hub->cutSceneSkipButton.get() : nullptr) skip->gameObject().SetActive(true);
}

void DockBody::DetachSkip() {
  if (engine::Button* skip = skipButton_.get()) skip->onClick.RemoveListener(skipListener_);
  skipListener_ = 0;
  skipButton_.Reset();
}

// A dock mission has no countdown of its own, but it ends through every dialog that ends a
// mission: a death give-up or a failure would otherwise leave it shown, the registry hidden and
// the player switched off.
void DockBody::Subscribe() {
  MMissionPassed::MissionPassedEvent.Add(this, &DockBody::OnMissionWon);
  MissionFailedDialog::OnMissionFailed.Add(this, &DockBody::OnMissionEnded);
  MDeadDialog::OnMissionFailed.Add(this, &DockBody::OnMissionEnded);
  MOutOfTimeDialog::OnMissionFailed.Add(this, &DockBody::OnMissionEnded);
  MPauseDialog::OnMissionRestart.Add(this, &DockBody::OnMissionEnded);
}

void DockBody::Unsubscribe() {
  MMissionPassed::MissionPassedEvent.Remove(this, &DockBody::OnMissionWon);
  MissionFailedDialog::OnMissionFailed.Remove(this, &DockBody::OnMissionEnded);
  MDeadDialog::OnMissionFailed.Remove(this, &DockBody::OnMissionEnded);
  MOutOfTimeDialog::OnMissionFailed.Remove(this, &DockBody::OnMissionEnded);
  MPauseDialog::OnMissionRestart.Remove(this, &DockBody::OnMissionEnded);
}

void DockBody::OnMissionEnded() { gameObject().SetActive(false); }

void DockBody::OnMissionWon() {
  won_ = true;
  OnMissionEnded();
}

// Every end comes here: the body hidden or destroyed.
void DockBody::OnDisable() {
  if (!running_) return;
  running_ = false;
  StopAllRoutines();
  introRoutine_ = 0;
  CancelInvoke();
  DetachSkip();
  Unsubscribe();
  KorvinController* hub = Hub();
  if (hub && !introEnded_) {
    // Ended during its intro: the statement and the skip button go, the player is his own again.
    if (engine::Button* skip = hub->cutSceneSkipButton.get()) skip->gameObject().SetActive(false);
    HandOver();
  }
  // Left by any path: his keys are his again.
  playerHold_.Release();
  introEnded_ = true;
  if (engine::GameObject* holder = objectHolder.get()) engine().Destroy(*holder);
  objectHolder.Reset();
  // A give-up or a restart leaves the markers of what the run placed on the screen otherwise.
  if (hub) hub->DestroyIndicators();
  // Shown again whether the mission was won, failed or given up.
  ShowRegistry(true);
  // A win's panel gives the story dealers back when it closes, as after any story mission.
  if (!won_) ShowStoryDealers();
  MGameManager& game = MGameManager::Instance();
  if (game.MissionType == DockDealer::kKey) game.ResetAllValues();
  hub = Hub();
  if (hub && hub->currentActiveMisson == DockDealer::kKey) hub->currentActiveMisson.clear();
  EndRun();
}

// ---- DockDealerSpot -----------------------------------------------------------------------

bool DockDealerSpot::Offers() const {
  const DockDealer* dock = dealer.get();
  if (!dock) return false;
  // Read every frame: the key is made once.
  static const std::string progressKey = std::string(DockDealer::kKey) + saved_keys::kMissionSuffix;
  const std::int32_t progress = engine().prefs().GetInt(progressKey, 0);
  if (progress < 0 || static_cast<std::size_t>(progress) >= dock->missions.size()) return false;
  KorvinController* hub = Hub();
  const MGameManager& game = MGameManager::Instance();
  const bool underWay = (hub && !hub->currentActiveMisson.empty()) || game.isInMission || game.isGoingToJob;
  return !underWay;
}

void DockDealerSpot::OnEnable() {
  MDealers::onDelearsActivate.Add(this, &DockDealerSpot::OnDealersShown);
  MDealers::onDelearsDeActivate.Add(this, &DockDealerSpot::OnDealersHidden);
  // A win's panel gives the dealers back when it closes: until then the spot, which stands
  // among the rescue's hostages, would start the next mission under it.
  MMissionPassed::MissionPassedEvent.Add(this, &DockDealerSpot::OnDealersHidden);
  Show(dealersShown_ && Offers());
}

void DockDealerSpot::OnDisable() {
  MDealers::onDelearsActivate.Remove(this, &DockDealerSpot::OnDealersShown);
  MDealers::onDelearsDeActivate.Remove(this, &DockDealerSpot::OnDealersHidden);
  MMissionPassed::MissionPassedEvent.Remove(this, &DockDealerSpot::OnDealersHidden);
}

void DockDealerSpot::Update() {
  const bool shown = dealersShown_ && Offers();
  if (shown != shown_) Show(shown);
}

void DockDealerSpot::Show(bool shown) {
  shown_ = shown;
  jobs::ShowMarker(marker.get(), shown);
  SetActive(visual, shown);
}

void DockDealerSpot::OnTriggerEnter(physics::Collider& other) {
  if (!isActiveAndEnabled() || !shown_ || !other.gameObject().CompareTag("Player")) return;
  KorvinController* hub = Hub();
  if (!hub) return;
  // The dock's missions begin on foot: the player is switched off where he stands.
  if (hub->isPlayerInCar || hub->isPlayerInBoat || hub->isPlayerOnBike || hub->isPlayerFlying ||
      hub->isPlayerFlyingInPlane) {
    return;
  }
  if (!Offers()) return;
  if (DockDealer* dock = dealer.get()) dock->TriggerMission();
}
