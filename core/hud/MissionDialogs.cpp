/*
 * Handles the end of a job or story mission: leaving, failing and passing. The two mission panels
 * do their work in OnEnable, so activating the object is what triggers the outcome, which is
 * announced through a static event. The registered methods then hide the panels, bring the dealers
 * back or load a scene. The hub, the sounds and the job registry are looked up at each use and
 * skipped when absent.
 */
#include "core/hud/MissionDialogs.h"

#include <string>

#include "core/hub/JobBoard.h"
#include "core/hub/KorvinController.h"
#include "core/hub/MAudioManager.h"
#include "core/hub/MGameManager.h"
#include "core/hud/MessageDialog.h"
#include "platform/engine/Engine.h"
#include "platform/loading/LoadingScreen.h"
#include "platform/tween/Tween.h"

engine::StaticEvent<> LeaveJobDialog::OnJobLeaveEvent;
engine::StaticEvent<> MissionFailedDialog::OnMissionFailed;
engine::StaticEvent<> MMissionPassed::MissionPassedEvent;

namespace {

// A city without the job registry has no dealers to show and no leave-job button to hide.
void ActivateDealers() {
  if (JobBoard* registry = JobBoard::Current()) registry->ShowDealers();
}
void HideLeaveJobButton() {
  if (JobBoard* registry = JobBoard::Current()) registry->HideLeaveJobButton();
}

void HideHubCanvasDialog() {
  KorvinController* hub = KorvinController::manager.get();
  if (!hub) return;
  if (engine::GameObject* canvas = hub->canvasDialog.get()) canvas->SetActive(false);
}

}  // namespace

// ---- LeaveJobDialog -----------------------------------------------------------------------

void LeaveJobDialog::Describe(engine::ClassBuilder<LeaveJobDialog>& c) {
  c.Method("Yes", &LeaveJobDialog::Yes);
  c.Method("No", &LeaveJobDialog::No);
}

void LeaveJobDialog::Yes() {
  // The event goes out while the dialog is still active; only then are the panel and the leave
  // button hidden.
  OnJobLeaveEvent.RaiseIfAny();
  gameObject().SetActive(false);
  HideLeaveJobButton();
}

void LeaveJobDialog::No() {
  gameObject().SetActive(false);
  // A general message, so the mission text kept for the help button survives this reminder.
  if (MessageDialog* toast = MessageDialog::Instance.get()) toast->ShowGeneralMessage("Go Back To Objective", 5);
}

// Raises the event alone and hides neither a panel nor the button.
void LeaveJobDialog::LeaveJob() { OnJobLeaveEvent.RaiseIfAny(); }

// ---- MissionFailedDialog ------------------------------------------------------------------

void MissionFailedDialog::Describe(engine::ClassBuilder<MissionFailedDialog>& c) {
  c.Method("DisableMe", &MissionFailedDialog::DisableMe);
}

void MissionFailedDialog::OnEnable() {
  MGameManager& game = MGameManager::Instance();
  // Cleared before the event, so subscribers already see no mission running, while ResetAllValues
  // waits until they have returned.
  game.isInMission = false;
  OnMissionFailed.RaiseIfAny();
  game.ResetAllValues();
  if (engine::GameObject* story = korvinStory.get()) story->SetActive(true);
  ActivateDealers();
  if (engine::GameObject* countdown = timer.get()) countdown->SetActive(false);
}

void MissionFailedDialog::DisableMe() {
  HideHubCanvasDialog();
  gameObject().SetActive(false);
}

// ---- MMissionPassed -----------------------------------------------------------------------

void MMissionPassed::Describe(engine::ClassBuilder<MMissionPassed>& c) {
  c.Method("DeActivateMe", &MMissionPassed::DeActivateMe);
  c.Method("restartfun", &MMissionPassed::restartfun);
  c.Method("homefun", &MMissionPassed::homefun);
}

void MMissionPassed::OnEnable() {
  // Read once, so the sum on screen and the sum paid into the score are the same number.
  const std::int32_t reward = MGameManager::Instance().reward;
  if (engine::Text* line = rewardText.get()) line->SetText("$" + std::to_string(reward));
  KorvinController* hub = KorvinController::manager.get();
  if (hub) hub->UpdateScore(reward);
  // Fades to 1 over two seconds; on a repeat showing this is visible because OnDisable put the
  // alpha back to 0.
  if (engine::CanvasGroup* caption = missionPassedText.get()) tween::Alpha(*caption, 1, 2);
  if (MAudioManager* sounds = MAudioManager::Instance.get()) sounds->PlayMissionCompleteAudio();
  if (engine::Text* line = rewardText.get()) tween::Scale(line->transform(), engine::Vector3::one() * 1.5f, 2);
  Invoke("DeActivateMe", 5);
  MissionPassedEvent.RaiseIfAny();
  hub = KorvinController::manager.get();  // a subscriber may have ended the scene's hub
  if (hub) hub->UpdateCopBar(0.15f);
}

void MMissionPassed::OnDisable() {
  // Ready for the next time: a fade or a growth hidden midway (a pause's resume hides the whole
  // canvas) stops here, or it would end hidden and the next showing would start from its end.
  if (engine::CanvasGroup* caption = missionPassedText.get()) {
    // Tweens are killed before the value is set, or a running one would overwrite it.
    tween::KillAll(caption->gameObject());
    caption->SetAlpha(0);
  }
  if (engine::Text* line = rewardText.get()) {
    tween::KillAll(line->gameObject());
    line->transform().SetLocalScale(engine::Vector3::one());
  }
}

void MMissionPassed::DeActivateMe() {
  ActivateDealers();
  if (engine::GameObject* panel = completepanel.get()) panel->SetActive(false);
  HideHubCanvasDialog();
}

void MMissionPassed::restartfun() {
  engine::PreferenceStore& prefs = engine().prefs();
  // The lowered level is stored before the reload, so it is in place when the scene loads again: a
  // saved 4 becomes 3.
  prefs.SetInt("level", engine::SaturatingSub(prefs.GetInt("level", 0), 1));
  engine().Service<loading::LoadingScreen>().ReloadActive();
}

void MMissionPassed::homefun() { engine().Service<loading::LoadingScreen>().LoadScene("MainMenu"); }
