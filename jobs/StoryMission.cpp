/*
 * Carries a story mission from the walk-in at a dealer's spot to its end. A StoryDealer picks the
 * mission at its saved count, claims the hub's current-mission key, starts the fade and, after a
 * delay, switches the player off and shows the mission object. Showing it runs
 * StoryBody::OnEnable, which sets reward and countdown and plays the intro lines until they run
 * out or are skipped; EndIntro then hides the dealers and hands over to play. Dialog events end
 * the mission by hiding the object, and OnDisable undoes what is still held. DockDealer shows its
 * mission directly, with none of the dealer's steps.
 */
#include "jobs/StoryMission.h"

#include <cstddef>

#include "core/hub/JobBoard.h"
#include "core/hub/KorvinController.h"
#include "core/hub/MGameManager.h"
#include "core/hub/MTimer.h"
#include "core/hub/SavedKeys.h"
#include "core/hud/MessageDialog.h"
#include "core/hud/MissionDialogs.h"
#include "core/hud/PauseDialogs.h"
#include "jobs/JobKit.h"
#include "jobs/MDealers.h"
#include "platform/character/CharacterLocomotion.h"
#include "platform/engine/Engine.h"
#include "platform/minimap/Minimap.h"

namespace {

constexpr float kObjectiveSeconds = 3;
// The same for every dealer, whatever fade its kind asks for. Until it has passed, a death given
// up can still call the start off.
constexpr float kPlayerSwitchDelay = 2;

KorvinController* Hub() { return KorvinController::manager.get(); }

void StopPlayerAbilities() {
  KorvinController* hub = Hub();
  engine::Transform* player = hub ? hub->player.get() : nullptr;
  if (!player) return;
  if (auto* body = player->gameObject().GetComponent<character::CharacterLocomotion>()) body->StopAllAbilities();
}

}  // namespace

// ---- StoryBody ----------------------------------------------------------------------------

void StoryBody::Describe(engine::ClassBuilder<StoryBody>& c) {
  // OnEnable and EndIntro name ActivateSkipButton by string, so a rename has to change those
  // strings as well.
  c.Method("SkipIntro", &StoryBody::SkipIntro);
  c.Method("ActivateSkipButton", &StoryBody::ActivateSkipButton);
  c.Method("OnDisableMe", &StoryBody::OnDisableMe);
}

// The same object can be shown again after a loss, so the intro state is reset here and not only
// at construction. The dialog events are subscribed last, once the hooks of the derived body have
// run.
void StoryBody::OnEnable() {
  introEnded_ = false;
  index = 0;
  MGameManager& game = MGameManager::Instance();
  if (setsInMission_) game.isInMission = true;
  KorvinController* hub = Hub();
  if (hub && hidesPoliceCall_) SetActive(hub->policeCallObj, false);
  BeforeIntro();
  // Read after BeforeIntro, so a reward or countdown that a body sets there is the one used.
  game.reward = reward;
  hub = Hub();
  if (hub) hub->SetTime(minutes, seconds);

  // The statement panel with its first line, the skip button a little later.
  hub = Hub();
  engine::Text* text = hub ? hub->dialogText.get() : nullptr;
  if (text) {
    // The text's parent is the panel that carries it; EndIntro hides this same parent when the
    // intro runs to its end.
    if (engine::Transform* parent = text->transform().parent()) parent->gameObject().SetActive(true);
    text->SetText("");
  }
  if (engine::Button* skip = hub ? hub->cutSceneSkipButton.get() : nullptr) {
    skipButton_ = skip;
    // The listener keeps a handle and not this, so a press that finds the body gone does nothing.
    engine::Handle<StoryBody> self(this);
    skipListener_ = skip->onClick.AddListener([self] {
      if (StoryBody* body = self.get()) body->SkipIntro();
    });
  }
  Invoke("ActivateSkipButton", skipDelay);
  if (text && !missionStatment.empty()) text->SetText(missionStatment[0]);
  index = 1;
  introRoutine_ = StartRoutine(IntroLines());
  AfterIntroBegan();
  Subscribe();
}

void StoryBody::OnDisable() {
  // Left by any path (won, failed, out of time, restarted, the scene unloaded): his keys are
  // his again.
  playerHold_.Release();
  StopAllRoutines();
  // A skip button still due would otherwise appear after the mission was hidden.
  CancelInvoke();
  DetachSkip();
  Unsubscribe();
}

void StoryBody::DetachSkip() {
  // The skip button outlives the intro: a press after it would end an intro that is over.
  if (engine::Button* skip = skipButton_.get()) skip->onClick.RemoveListener(skipListener_);
  // EndIntro and OnDisable both come through here; with the handle emptied, the second call finds
  // no button and removes nothing.
  skipListener_ = 0;
  skipButton_.Reset();
}

// Running out of time, passing and restarting only hide the mission. A given-up death and a
// failure go through handlers of their own, which first clean up the hub's state.
void StoryBody::Subscribe() {
  MOutOfTimeDialog::OnMissionFailed.Add(this, &StoryBody::OnDisableMe);
  MMissionPassed::MissionPassedEvent.Add(this, &StoryBody::OnDisableMe);
  MDeadDialog::OnMissionFailed.Add(this, &StoryBody::GivenUp);
  MPauseDialog::OnMissionRestart.Add(this, &StoryBody::OnDisableMe);
  // A failure is cleared too: the mission is hidden and the controls are the player's again,
  // so its dealer can offer it afresh.
  MissionFailedDialog::OnMissionFailed.Add(this, &StoryBody::Failed);
}

// Has to mirror Subscribe pair by pair: an entry left out would still call the hidden body, and
// the next start would add it again.
void StoryBody::Unsubscribe() {
  MOutOfTimeDialog::OnMissionFailed.Remove(this, &StoryBody::OnDisableMe);
  MMissionPassed::MissionPassedEvent.Remove(this, &StoryBody::OnDisableMe);
  MDeadDialog::OnMissionFailed.Remove(this, &StoryBody::GivenUp);
  MPauseDialog::OnMissionRestart.Remove(this, &StoryBody::OnDisableMe);
  MissionFailedDialog::OnMissionFailed.Remove(this, &StoryBody::Failed);
}

engine::Routine<> StoryBody::IntroLines() {
  // With three lines, a delay of 3 and no laterDelay, the lines show at 0, 3 and 6 s and the intro
  // ends at 9. With a laterDelay of 5 they show at 0, 3 and 8 s and it ends at 13.
  float wait = delay;
  for (;;) {
    co_await engine::WaitForSeconds(wait);
    // Tested after the wait, so the last line stays up for its full time. An empty list still
    // waits one delay before the intro ends.
    if (index >= static_cast<std::int32_t>(missionStatment.size())) break;
    KorvinController* hub = Hub();
    if (engine::Text* text = hub ? hub->dialogText.get() : nullptr) {
      text->SetText("");
      text->SetText(missionStatment[static_cast<std::size_t>(index)]);
    }
    ++index;
    if (laterDelay > 0) wait = laterDelay;
  }
  introRoutine_ = 0;
  EndIntro(endsAsSkip_);
}

void StoryBody::SkipIntro() {
  if (introEnded_) return;
  // Left running, the routine would go on writing lines after the panel was hidden.
  if (introRoutine_ != 0) StopRoutine(introRoutine_);
  introRoutine_ = 0;
  EndIntro(true);
}

// Both ways out of the intro meet here, and the first one wins. Without a hub the dealers are
// still hidden, but neither AtIntroEnd nor the objective follows.
void StoryBody::EndIntro(bool skipped) {
  if (introEnded_) return;
  introEnded_ = true;
  // An intro shorter than skipDelay, say one line with a delay of 1 against the default 2, would
  // otherwise bring up the button a second after its end.
  CancelInvoke("ActivateSkipButton");
  DetachSkip();
  if (MDealers* registry = MDealers::Instance.get()) registry->DeActivateDealers();
  KorvinController* hub = Hub();
  if (!hub) return;
  if (skipped) {
    SetActive(hub->dialogPanel, false);
  } else if (engine::Text* text = hub->dialogText.get()) {
    if (engine::Transform* parent = text->transform().parent()) parent->gameObject().SetActive(false);
  }
  if (engine::Button* skip = hub->cutSceneSkipButton.get()) skip->gameObject().SetActive(false);
  // A body that clears this flag keeps the player switched off past the intro; his input hold then
  // lasts until OnDisable.
  if (givesPlayerBack_) {
    hub->DisableOrEnablePlayer(true);
    playerHold_.Release();
  }
  // Runs before the objective is read, so a body may still set or empty the objective here.
  AtIntroEnd();
  if (!objective.empty()) {
    if (MessageDialog* toast = MessageDialog::Instance.get()) toast->ShowMessage(objective, kObjectiveSeconds);
  }
}

void StoryBody::ActivateSkipButton() {
  KorvinController* hub = Hub();
  if (engine::Button* skip = hub ? hub->cutSceneSkipButton.get() : nullptr) skip->gameObject().SetActive(true);
}

// Hiding the object leads to OnDisable, which stops the routines and drops the listeners. GivenUp
// and Failed therefore call this last.
void StoryBody::OnDisableMe() { gameObject().SetActive(false); }

void StoryBody::GivenUp() {
  // Nothing else ends the mission after a death give-up: left running under its key with the
  // dealers hidden, it would keep every dealer from offering another.
  if (KorvinController* hub = Hub()) {
    hub->currentActiveMisson.clear();
    if (MTimer* countdown = hub->timer.get()) countdown->gameObject().SetActive(false);
    // Its arrows too: one on a target hidden with the mission would point there for good.
    hub->DestroyIndicators();
  }
  if (JobBoard* registry = JobBoard::Current()) registry->ShowDealers();
  // Shot down while the intro holds his controls, he would be left without them.
  if (KorvinController* hub = Hub(); hub && !introEnded_) {
    ClearIntro(*hub);
    if (givesPlayerBack_) hub->DisableOrEnablePlayer(true);
  }
  OnDisableMe();
}

void StoryBody::ClearIntro(KorvinController& hub) {
  // An end during the intro leaves the statement up and the player switched off otherwise.
  SetActive(hub.dialogPanel, false);
  if (engine::Button* skip = hub.cutSceneSkipButton.get()) skip->gameObject().SetActive(false);
  SetActive(hub.objectCamera, false);
}

void StoryBody::Failed() {
  KorvinController* hub = Hub();
  if (hub && !introEnded_) ClearIntro(*hub);
  // Given back whatever givesPlayerBack_ says and however far the intro got, since a failure can
  // come while a body still keeps him switched off.
  if (hub) hub->DisableOrEnablePlayer(true);
  // Called while the mission object is still shown, before OnDisable takes the rest down.
  OnFailed();
  OnDisableMe();
}

// ---- StoryDealer --------------------------------------------------------------------------

void StoryDealer::Describe(engine::ClassBuilder<StoryDealer>& c) {
  // DeActivatePlayer and SwitchPlayer are also invoked and cancelled by these strings, so name and
  // string change together.
  c.Method("OnDealersActiveDone", &StoryDealer::OnDealersActiveDone);
  c.Method("OnDealersDeActiveDone", &StoryDealer::OnDealersDeActiveDone);
  c.Method("TriggerMission", &StoryDealer::TriggerMission);
  c.Method("DeActivatePlayer", &StoryDealer::DeActivatePlayer);
  c.Method("ActivateMission", &StoryDealer::ActivateMission);
  c.Method("UpdateMissionProgress", &StoryDealer::UpdateMissionProgress);
  c.Method("SwitchPlayer", &StoryDealer::SwitchPlayer);
}

// Serves a dealer that does not override it. Its key is empty, so its saved entries would be named
// by the suffixes alone.
const StoryDealer::Kind& StoryDealer::kind() const {
  static const Kind none{"", 2, 2, false, true, false, 0, false};
  return none;
}

std::string StoryDealer::ProgressKey() const { return std::string(kind().key) + saved_keys::kMissionSuffix; }
std::string StoryDealer::TotalKey() const { return std::string(kind().key) + saved_keys::kTotalSuffix; }

// Read from the saved entry on each call and not cached, so a changed count takes effect at the
// next question. This class only reads it.
std::int32_t StoryDealer::Progress() const { return engine().prefs().GetInt(ProgressKey(), 0); }

// Guards the indexing in TriggerMission and ActivateMission. With three missions, counts 0 to 2
// leave one to offer and 3 is exhausted; a negative count or an empty list is exhausted too.
bool StoryDealer::Exhausted() const {
  const std::int32_t progress = Progress();
  return progress < 0 || static_cast<std::size_t>(progress) >= missions.size();
}

void StoryDealer::Start() { engine().prefs().SetInt(TotalKey(), static_cast<std::int32_t>(missions.size())); }

void StoryDealer::OnEnable() {
  marker = gameObject().GetComponentInChildren<minimap::MinimapMarker>(true);
  MDealers::onDelearsActivate.Add(this, &StoryDealer::OnDealersActiveDone);
  MDealers::onDelearsDeActivate.Add(this, &StoryDealer::OnDealersDeActiveDone);
  // Only hides: a dealer with missions left keeps its spot as it was until the next dealers'
  // event.
  if (Exhausted()) Hide();
}

void StoryDealer::OnDisable() {
  MDealers::onDelearsActivate.Remove(this, &StoryDealer::OnDealersActiveDone);
  MDealers::onDelearsDeActivate.Remove(this, &StoryDealer::OnDealersDeActiveDone);
}

void StoryDealer::Show() { ShowSpot(true); }

void StoryDealer::Hide() { ShowSpot(false); }

// Marker, trigger and visual change together, while the dealer's own object stays active and so
// goes on hearing the dealers' events.
void StoryDealer::ShowSpot(bool shown) {
  jobs::ShowMarker(marker.get(), shown);
  if (physics::Collider* trigger = boxCollider.get()) trigger->SetEnabled(shown);
  SetActive(visual, shown);
}

void StoryDealer::OnDealersActiveDone() {
  if (!Exhausted()) Show();
}

void StoryDealer::OnDealersDeActiveDone() {
  Hide();
  // DeActivatePlayer turned this camera on for the fly-over.
  if (KorvinController* hub = Hub()) SetActive(hub->objectCamera, false);
}

void StoryDealer::OnTriggerEnter(physics::Collider& other) {
  if (!enabled() || !other.gameObject().CompareTag("Player")) return;
  physics::Collider* trigger = boxCollider.get();
  if (trigger && !trigger->enabled()) return;
  // The player's body and his vehicle may both touch the spot, and the dealers hide only when
  // the intro ends: a walk-in during another mission's fade or intro, or a job, starts nothing.
  KorvinController* hub = Hub();
  const bool missionUnderWay = hub && !hub->currentActiveMisson.empty();
  // The flag covers this dealer's own fade, so a second collider entering right after the first
  // starts nothing. The hub's key covers another dealer's start from its walk-in on, before any
  // body has set isInMission.
  if (starting_ || missionUnderWay || MGameManager::Instance().isInMission || Exhausted()) return;
  TriggerMission();
}

void StoryDealer::TriggerMission() {
  if (Exhausted()) return;
  engine::GameObject* mission = missions[static_cast<std::size_t>(Progress())].get();
  // Checked before any state is touched, so an empty entry leaves no key, flag or subscription
  // behind.
  if (!mission) return;
  starting_ = true;
  // The body hears a give-up only once it is shown; until then its dealer does.
  MDeadDialog::OnMissionFailed.Add(this, &StoryDealer::GivenUpBeforeStart);
  KorvinController* hub = Hub();
  // Claimed at the walk-in, not when the mission is shown, so the other dealers refuse during the
  // fade.
  if (hub) hub->currentActiveMisson = kind().key;
  currentMission = mission->GetComponent<StoryBody>();
  if (hub) hub->MissionBlendAnimation(kind().fadeSpeed, kind().fadeDelay);
  Invoke("DeActivatePlayer", kPlayerSwitchDelay);
}

void StoryDealer::SwitchPlayer() {
  KorvinController* hub = Hub();
  if (!hub) return;
  StoryBody* body = currentMission.get();
  hub->DisableOrEnablePlayer(false, kind().movesPlayer && body ? body->playerSpawnPosition.get() : nullptr);
  // The hold lives in the body, so its OnDisable frees the player's input even when the mission
  // ends in mid-intro.
  if (body) body->HoldPlayer();
  if (kind().hidesPlayer) {
    if (engine::Transform* player = hub->player.get()) player->gameObject().SetActive(false);
  }
}

// Runs 2 s after the walk-in. Without a switch delay the player is switched off before the mission
// is shown; with the Zero dealer's 1 s the mission appears at 2 s and the switch follows at 3 s,
// so its OnEnable still finds him on.
void StoryDealer::DeActivatePlayer() {
  if (kind().stopsAbilities) StopPlayerAbilities();
  if (kind().switchDelay > 0) {
    Invoke("SwitchPlayer", kind().switchDelay);
  } else {
    SwitchPlayer();
  }
  SetActive(GunControls, true);
  KorvinController* hub = Hub();
  StoryBody* body = currentMission.get();
  if (kind().flyOver && hub && body) {
    if (engine::GameObject* camera = hub->objectCamera.get()) {
      auto* mover = camera->GetComponent<spline::SplineMover>();
      // Set before the move starts; a mission without a path leaves the mover on the one it had.
      if (mover && body->cameraPath) mover->SetPath(body->cameraPath.get());
      camera->SetActive(true);
      if (mover) mover->StartMove();
    }
  }
  ActivateMission();
}

// Matters for a kind with a switch delay: its pending switch would otherwise take the controls,
// and for the Zero dealer the player's object, after the mission was over.
void StoryDealer::CancelPlayerSwitch() { CancelInvoke("SwitchPlayer"); }

void StoryDealer::StopStarting() {
  starting_ = false;
  MDeadDialog::OnMissionFailed.Remove(this, &StoryDealer::GivenUpBeforeStart);
}

void StoryDealer::GivenUpBeforeStart() {
  if (!starting_) return;
  StopStarting();
  CancelInvoke("DeActivatePlayer");
  KorvinController* hub = Hub();
  // Cleared only while it is still this dealer's key, so another mission's claim stays.
  if (hub && hub->currentActiveMisson == kind().key) hub->currentActiveMisson.clear();
}

void StoryDealer::ActivateMission() {
  // Comes before the check for missions left, or a dealer that shows nothing would keep starting_
  // set and refuse later walk-ins. From here the body hears a given-up death itself.
  StopStarting();
  if (Exhausted()) return;
  SetActive(missions[static_cast<std::size_t>(Progress())], true);
}

// ---- The six dealers ----------------------------------------------------------------------

#define KORVIN_STORY_DEALER_BODY(Name)                                      \
  engine::Handle<Name> Name::Instance;                                      \
  void Name::Awake() {                                                      \
    Instance = this;                                                        \
  }                                                                         \
  void Name::OnDestroy() {                                                  \
    if (Instance.get() == this) Instance.Reset();                           \
  }

// Instance is reset only while it still points at the object being destroyed, so a newer dealer
// that has taken the place keeps it.
KORVIN_STORY_DEALER_BODY(CheckPointDealer)
KORVIN_STORY_DEALER_BODY(KorvinBustingComplains)
KORVIN_STORY_DEALER_BODY(MCarStollenDealer)
KORVIN_STORY_DEALER_BODY(MCarStuntsDealer)
KORVIN_STORY_DEALER_BODY(MOfficersDealer)
KORVIN_STORY_DEALER_BODY(ZeroDealer)

#undef KORVIN_STORY_DEALER_BODY

// key, fade speed and delay, stops abilities, moves the player, fly-over, switch delay, hides
// the player.
const StoryDealer::Kind CheckPointDealer::kKind{"CheckPointDealer", 2, 2, true, true, false, 0, false};
// The key differs from the class name. It names the saved entries, so changing it would orphan the
// progress already saved.
const StoryDealer::Kind KorvinBustingComplains::kKind{"BustedDealer", 0.1f, 5, false, true, false, 0, false};
const StoryDealer::Kind MCarStollenDealer::kKind{"MCarStollenDealer", 2, 2, false, true, true, 0, false};
// The one row that leaves the player where he stands.
const StoryDealer::Kind MCarStuntsDealer::kKind{"MCarStuntsDealer", 2, 2, false, false, true, 0, false};
const StoryDealer::Kind MOfficersDealer::kKind{"MOfficersDealer", 2, 2, false, true, true, 0, false};
const StoryDealer::Kind ZeroDealer::kKind{"ZeroDealer", 2, 2, true, true, false, 1, true};

// The bodies of the checkpoint and complaint missions answer through these; the other kinds'
// bodies come with their own missions.
void MCarStuntsDealer::UpdateMissionProgress() {}
void MOfficersDealer::UpdateMissionProgress() {}
void ZeroDealer::UpdateMissionProgress() {}

// ---- DockDealer ---------------------------------------------------------------------------

void DockDealer::Describe(engine::ClassBuilder<DockDealer>& c) { c.Method("TriggerMission", &DockDealer::TriggerMission); }

// The same pair of saved entries as a StoryDealer's, kept under the dock's own key.
void DockDealer::Start() {
  engine().prefs().SetInt(std::string(kKey) + saved_keys::kTotalSuffix, static_cast<std::int32_t>(missions.size()));
}

// Counts as the other dealers do: a saved count of 1 shows the second mission.
void DockDealer::TriggerMission() {
  if (KorvinController* hub = Hub()) hub->currentActiveMisson = kKey;
  const std::int32_t progress = engine().prefs().GetInt(std::string(kKey) + saved_keys::kMissionSuffix, 0);
  // Past the end there is nothing to show.
  if (progress < 0 || static_cast<std::size_t>(progress) >= missions.size()) return;
  SetActive(missions[static_cast<std::size_t>(progress)], true);
}
