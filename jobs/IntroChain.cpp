/*
 * Runs the first visit to the city as a chain in which each step switches on the next. The opening
 * cut-scene enables EndCutScene, which shows the intro mission to a new player or the dealers to
 * one who has the saved intro key. The waypoint then has StarterMission guide him to the
 * destination, whose trigger shows the end cut-scene; that one calls back DisableCharacter, and
 * ResetPlayer follows on a timer. ResetPlayer writes the saved key, so the next run takes the
 * short way. Both cut-scene steps keep a PlayerHold that is released at their end or on their
 * removal.
 */
#include "jobs/IntroChain.h"

#include "core/hub/KorvinController.h"
#include "core/hub/MGameManager.h"
#include "core/hub/MPooler.h"
#include "core/hub/SavedKeys.h"
#include "core/hud/MessageDialog.h"
#include "core/hud/PathGuider.h"
#include "platform/character/CharacterLocomotion.h"
#include "platform/engine/Engine.h"
#include "platform/loading/LoadingScreen.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace {

constexpr const char* kIntroType = "IntroMission";
constexpr const char* kOpeningDone = "KorvinIntro";
constexpr const char* kRedVehicleMessage = "Your friend has sent a red vehicle. Get in!";
constexpr float kRedVehicleMessageSeconds = 3.5f;
constexpr const char* kDestinationMessage = "Go To The Destination";
constexpr float kDestinationMessageSeconds = 5;
constexpr float kStatementDelay = 1;

KorvinController* Hub() { return KorvinController::manager.get(); }

void Indicate(engine::Transform* target) {
  KorvinController* hub = Hub();
  if (hub && target) hub->InitScreenIndicator(target, hub->generalIndicator);
}

void DestroyObject(const engine::Handle<engine::GameObject>& object) {
  if (engine::GameObject* alive = object.get()) alive->engine().Destroy(*alive);
}

// The object a collider belongs to as a whole: its body's, when it moves with one.
engine::GameObject& Owner(physics::Collider& collider) {
  // A collider on a part of a car gives the car's object, so removing the owner removes the whole
  // car and not just the part touched.
  physics::Rigidbody* body = collider.attachedRigidbody();
  return body ? body->gameObject() : collider.gameObject();
}

}  // namespace

// ---- OpeningCutScene ----------------------------------------------------------------------

void OpeningCutScene::Describe(engine::ClassBuilder<OpeningCutScene>& c) {
  c.Method("EndScene", &OpeningCutScene::EndScene);
}

void OpeningCutScene::Start() {
  if (engine().prefs().HasKey(saved_keys::kIntroMission)) {
    // A returning player was never disabled or held, so EndScene runs at once and does little more
    // than hand over.
    EndScene();
    return;
  }
  if (KorvinController* hub = Hub()) hub->DisableOrEnablePlayer(false);
  playerHold_.Hold();
  SetActive(cutSceneCamera, true);
  Invoke("EndScene", seconds);
}

// Removed before its end: his keys are his again all the same.
void OpeningCutScene::OnDestroy() { playerHold_.Release(); }

void OpeningCutScene::EndScene() {
  // EndScene can also be called by name before its time is up; without the cancel the pending call
  // would run it a second time.
  CancelInvoke("EndScene");
  SetActive(cutSceneCamera, false);
  // The same test as in Start: only a player without the saved key was disabled there, so only he
  // is enabled again.
  if (!engine().prefs().HasKey(saved_keys::kIntroMission)) {
    if (KorvinController* hub = Hub()) hub->DisableOrEnablePlayer(true);
  }
  playerHold_.Release();
  if (EndCutScene* end = endCutScene.get()) end->SetEnabled(true);
}

// ---- EndCutScene --------------------------------------------------------------------------

void EndCutScene::Describe(engine::ClassBuilder<EndCutScene>& c) {
  c.Method("ActiveObjects", &EndCutScene::ActiveObjects);
}

void EndCutScene::Start() { ActiveObjects(); }

void EndCutScene::ActiveObjects() {
  // Start calls this and it can be called by name too; the flag makes a second call do nothing.
  if (ran_) return;
  ran_ = true;
  engine::PreferenceStore& prefs = engine().prefs();
  prefs.SetInt(kOpeningDone, 1);
  for (const engine::Handle<engine::GameObject>& object : objectActiveAfterCutScene) SetActive(object, true);
  // A new player stops here: the dealers are not shown yet, and the intro's objects stay for the
  // mission.
  if (!prefs.HasKey(saved_keys::kIntroMission)) {
    SetActive(firstMission, true);
    return;
  }
  SetActive(missionDealers, true);
  // The intro is behind this player, so its mission and end cut-scene go, and this step's own
  // object last.
  DestroyObject(firstMission);
  DestroyObject(entroEndCutScene);
  engine().Destroy(gameObject());
}

// ---- StarterMission -----------------------------------------------------------------------

void StarterMission::Describe(engine::ClassBuilder<StarterMission>& c) {
  c.Method("ActiveStatement", &StarterMission::ActiveStatement);
  c.Method("GoToDestination", &StarterMission::GoToDestination);
  c.Method("CompleteMission", &StarterMission::CompleteMission);
}

void StarterMission::OnEnable() {
  MGameManager& game = MGameManager::Instance();
  game.MissionType = kIntroType;
  game.isInMission = true;
  Invoke("ActiveStatement", kStatementDelay);
  // The indicator shows at once while the message waits for its second, so the player has a
  // direction before he is told what to look for.
  Indicate(targetPoint.get());
}

void StarterMission::ActiveStatement() {
  if (MessageDialog* toast = MessageDialog::Instance.get()) {
    toast->ShowMessage(kRedVehicleMessage, kRedVehicleMessageSeconds, MsgVoiceOver);
  }
}

void StarterMission::GoToDestination() {
  if (MessageDialog* toast = MessageDialog::Instance.get()) {
    toast->ShowMessage(kDestinationMessage, kDestinationMessageSeconds);
  }
  // Without a marker only the message shows. With a marker but no destination point, the marker
  // stays where the scene put it, and the indicator and the path lead there.
  engine::GameObject* marker = enteranceParticle.get();
  if (!marker) return;
  if (engine::Transform* destination = policeStationPoint.get()) marker->transform().SetPosition(destination->position());
  Indicate(&marker->transform());
  KorvinController* hub = Hub();
  if (PathGuider* guider = hub ? hub->pathGuider.get() : nullptr) guider->SetPath(marker->transform().position());
}

void StarterMission::CompleteMission() {
  if (KorvinController* hub = Hub()) hub->MissionComplete();
  // The hub is looked up again, since it may be gone once MissionComplete has run.
  if (KorvinController* hub = Hub()) hub->EnableDealer();
  engine().Destroy(gameObject());
}

// ---- DestroyIndicator ---------------------------------------------------------------------

void DestroyIndicator::OnTriggerEnter(physics::Collider& other) {
  if (!other.gameObject().CompareTag("Player")) return;
  // The old indicators go before GoToDestination puts up the new one; in the other order the new
  // one would be removed as well.
  if (KorvinController* hub = Hub()) hub->DestroyIndicators();
  if (StarterMission* mission = startMission.get()) mission->GoToDestination();
}

// ---- MissionCompleteTrigger ---------------------------------------------------------------

void MissionCompleteTrigger::Describe(engine::ClassBuilder<MissionCompleteTrigger>& c) {
  c.Method("LoadPoliceStation", &MissionCompleteTrigger::LoadPoliceStation);
  c.Method("DisableCharacter", &MissionCompleteTrigger::DisableCharacter);
  c.Method("ResetPlayer", &MissionCompleteTrigger::ResetPlayer);
}

void MissionCompleteTrigger::OnTriggerEnter(physics::Collider& other) {
  // Only the player, on foot or in his vehicle (tagged as he is), ends the intro, and only once:
  // a traffic car or a second touch would pay again.
  if (entered || !other.gameObject().CompareTag("Player")) return;
  KorvinController* hub = Hub();
  // Leaving before entered is set keeps the trigger usable: without a hub nothing has changed, and
  // a later touch can still end the intro.
  if (!hub) return;
  MGameManager::Instance().isInMission = false;
  entered = true;

  engine::Transform* player = hub->player.get();
  // Stopping his abilities takes him out of the vehicle he drives in.
  if (auto* body = player ? player->gameObject().GetComponent<character::CharacterLocomotion>() : nullptr) {
    body->StopAllAbilities(true);
  }
  SetActive(hub->playerCamera, false);
  SetActive(mainCanvas, false);
  playerHold_.Hold();
  // He is placed only after his abilities were stopped, so he is out of the vehicle before he is
  // moved to the waiting point.
  if (player) {
    if (engine::Transform* at = playerPoint.get()) player->SetPositionAndRotation(at->position(), at->rotation());
  }
  // Showing the cut-scene runs IntroEndCutScene::OnEnable, which calls DisableCharacter and so
  // starts the countdown to ResetPlayer.
  SetActive(introEndCutScene, true);
  hub->DestroyIndicators();

  // The vehicle he came in is cleared away. On foot the owner is the player himself, who must
  // stay. An object with an MPooler is handed to it instead of being destroyed.
  engine::GameObject& entering = Owner(other);
  if (player && &entering == &player->gameObject()) return;
  if (auto* pooled = entering.GetComponent<MPooler>()) {
    pooled->Pooler();
    return;
  }
  engine().Destroy(entering);
}

// Removed before free play began: his keys are his again all the same.
void MissionCompleteTrigger::OnDestroy() { playerHold_.Release(); }

void MissionCompleteTrigger::LoadPoliceStation() {
  engine().Service<loading::LoadingScreen>().LoadScene("PoliceStation");
}

void MissionCompleteTrigger::DisableCharacter() {
  if (KorvinController* hub = Hub()) SetActive(hub->playerCamera, false);
  Invoke("ResetPlayer", kEndCutSceneSeconds);
}

void MissionCompleteTrigger::ResetPlayer() {
  // Saved before the steps below, so the intro counts as done even if the game ends during them.
  engine().prefs().SetInt(saved_keys::kIntroMission, 1);
  KorvinController* hub = Hub();
  if (hub) hub->MissionComplete();
  // Each hub call may end with the hub gone, so it is fetched anew before every further use.
  hub = Hub();
  if (hub) hub->EnableDealer();
  DestroyObject(introEndCutScene);
  SetActive(mainCanvas, true);
  hub = Hub();
  if (hub) {
    engine::Transform* player = hub->player.get();
    engine::Transform* at = newStartPoint.get();
    // He is moved before the camera comes back, so the first view is already of the new start.
    if (player && at) player->SetPositionAndRotation(at->position(), at->rotation());
    SetActive(hub->playerCamera, true);
  }
  playerHold_.Release();
  DestroyObject(Initialization);
  DestroyObject(introMission);
  hub = Hub();
  if (hub) hub->ActivePoliceRadio();
  MGameManager::Instance().LogEvent("First_missionComplete");
}

// ---- IntroEndCutScene ---------------------------------------------------------------------

void IntroEndCutScene::OnEnable() {
  // Without a destination no countdown starts from here.
  if (MissionCompleteTrigger* trigger = destination.get()) trigger->DisableCharacter();
}
