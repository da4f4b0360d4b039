/*
 * Runs the crane job from the question at the cabin to the moment the player leaves it.
 * StartMission swaps the walking player's camera, controls and minimap target for the crane's, and
 * OnJobLeftDone, called through the leave event, hands them back; running_ keeps the two paired.
 * In between, a container and a drop zone are drawn at random, and PickContainer, DropContainer
 * and SpawnNextContainer switch the arrow, the drop button and the zone for each round. What
 * StartMission changes has to be undone in OnJobLeftDone.
 */
#include "jobs/CraneDealer.h"

#include <cstddef>
#include <string>

#include "core/hub/Hub.h"
#include "core/hub/KorvinController.h"
#include "core/hub/MGameManager.h"
#include "core/hud/MissionDialogs.h"
#include "jobs/CraneController.h"
#include "jobs/JobKit.h"
#include "jobs/MDealers.h"
#include "jobs/PortContainer.h"
#include "platform/character/CharacterLocomotion.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Random.h"
#include "platform/engine/Rendering.h"
#include "platform/minimap/Minimap.h"
#include "platform/physics/FixedJoint.h"

namespace {

constexpr const char* kTitle = "Crane Driver";
constexpr const char* kInfo = "Move Container from Ship and Drop them at required Point";
constexpr const char* kPickMessage = "Pick Pointed Container";
constexpr const char* kNextMessage = "Good Job! Now Pick Next Container";
constexpr const char* kLeftMessage = "You Left the JOB";
constexpr float kMessageTime = 5;
constexpr float kTriggerMarkDelay = 2;
constexpr float kPhysicsStep = 0.02f;

bool IsPlayer(const physics::Collider& other) { return other.gameObject().tag() == "Player"; }

// The cabin is climbed into on foot: a car the player drives (tagged "Player" too) asks nothing.
bool IsPlayerOnFoot(const physics::Collider& other) {
  if (!IsPlayer(other)) return false;
  KorvinController* hub = KorvinController::manager.get();
  engine::Transform* player = hub ? hub->player.get() : nullptr;
  return player && &other.gameObject() == &player->gameObject();
}

}  // namespace

void CraneDealer::Describe(engine::ClassBuilder<CraneDealer>& c) {
  c.Method("AskForPermission", &CraneDealer::AskForPermission);
  c.Method("StartMission", &CraneDealer::StartMission);
  c.Method("CloseDialog", &CraneDealer::CloseDialog);
  c.Method("OnJobLeftDone", &CraneDealer::OnJobLeftDone);
  c.Method("PickContainer", &CraneDealer::PickContainer);
  c.Method("DropContainer", &CraneDealer::DropContainer);
  c.Method("SpawnNextContainer", &CraneDealer::SpawnNextContainer);
  c.Method("PlaceContainer", &CraneDealer::PlaceContainer);
  c.Method("DisableTriggerObject", &CraneDealer::DisableTriggerObject);
  c.Method("SwitchCamera", &CraneDealer::SwitchCamera);
  c.Method("AskedLeaveJobDialog", &CraneDealer::AskedLeaveJobDialog);
}

void CraneDealer::OnTriggerEnter(physics::Collider& other) {
  if (IsPlayerOnFoot(other)) AskForPermission();
}

// Wider than the entry test: a car tagged "Player" leaving the trigger also puts the marks back.
void CraneDealer::OnTriggerExit(physics::Collider& other) {
  if (!IsPlayer(other)) return;
  SetActive(_mapMarker, true);
  SetActive(triggerObject, true);
}

// The event outlives this object, so a listener left on it would be called after the dealer is
// gone.
void CraneDealer::OnDestroy() { LeaveJobDialog::OnJobLeaveEvent.Remove(this, &CraneDealer::OnJobLeftDone); }

void CraneDealer::AskForPermission() {
  // The flag is shared by the game's missions, so the question is not asked while another one
  // runs.
  if (MGameManager::Instance().isInMission) return;
  // When the prompt does not take the question, the marks stay as they are, since nothing was
  // asked.
  if (!jobs::AskOnJobPrompt(
          prompt_, kTitle, kInfo, [this] { StartMission(); }, [this] { CloseDialog(); }, this)) {
    return;
  }
  SetActive(_mapMarker, false);
  SetActive(triggerObject, false);
}

// Does not itself show the two marks that AskForPermission hid; OnTriggerExit does that when the
// player walks away.
void CraneDealer::CloseDialog() {
  if (MDealers* registry = MDealers::Instance.get()) registry->ActivateAllDealers();
  hub::ClearIndicators();
}

// Moves the player to the hold point and pins him there, or lets him go. Without a hold point he
// is neither moved nor held, and the job still starts.
void CraneDealer::ParkPlayer(bool parked) {
  KorvinController* hub = KorvinController::manager.get();
  engine::Transform* player = hub ? hub->player.get() : nullptr;
  if (!player) return;
  auto* body = player->gameObject().GetComponent<character::CharacterLocomotion>();
  if (!parked) {
    // He walks again from where he waited.
    if (body) body->SetMovingPlatform(nullptr);
    return;
  }
  if (engine::Transform* hold = playerHoldPoint.get()) {
    // A character body is moved through its own call, and the bare transform is set only when
    // there is none.
    if (body) {
      body->SetPositionAndRotation(hold->position(), hold->rotation());
    } else {
      player->SetPositionAndRotation(hold->position(), hold->rotation());
    }
    // Held where he waits: the keys that work the crane would walk him off otherwise.
    if (body) body->SetMovingPlatform(hold);
  }
}

void CraneDealer::SetMarkerIcon(bool on) {
  engine::GameObject* marker = _mapMarker.get();
  if (auto* icon = marker ? marker->GetComponent<minimap::MinimapMarker>() : nullptr) icon->SetEnabled(on);
}

void CraneDealer::StartMission() {
  KorvinController* hub = KorvinController::manager.get();
  // A second start while the job runs would add the leave listener again and place another
  // container.
  if (!hub || running_) return;
  engine::Transform* player = hub->player.get();
  if (player) {
    if (auto* body = player->gameObject().GetComponent<character::CharacterLocomotion>()) body->StopAllAbilities();
    // Looked up on the first start only and then kept; it relies on the icon being the player's
    // first child.
    if (!PlayermapIcon) {
      if (engine::Transform* icon = player->GetChild(0)) PlayermapIcon = icon->gameObject();
    }
  }
  SetActive(PlayermapIcon, false);
  LeaveJobDialog::OnJobLeaveEvent.Add(this, &CraneDealer::OnJobLeftDone);
  running_ = true;
  if (auto* map = engine().FindObjectOfType<minimap::MinimapController>()) map->SetTarget(MiniMaptarget.get());
  SetActive(craneCamera, true);
  engine::GameObject* onFoot = hub->playerCamera.get();
  // Only the camera component is switched off, not its object, so OnJobLeftDone has to enable the
  // component again.
  if (auto* view = onFoot ? onFoot->GetComponent<engine::Camera>() : nullptr) view->SetEnabled(false);
  ParkPlayer(true);
  MGameManager::Instance().isInMission = true;
  SetActive(craneUIControls, true);
  if (CraneController* controls = _craneControls.get()) controls->SetEnabled(true);
  SetActive(hub->playerController, false);
  SetActive(chain, true);
  hub::Toast(kPickMessage, kMessageTime);
  // Comes before the arrow is shown, because it also moves the arrow to the new container.
  PlaceContainer();
  // The zone is only moved here; PickContainer switches it on once there is something to drop.
  MoveDropZone();
  SetActive(containerArrow, true);
  // The icon is switched off apart from the marker object, so it stays hidden even if
  // OnTriggerExit activates that object during the job.
  SetMarkerIcon(false);
  // Parking the player can take him out of the trigger, and OnTriggerExit then shows the mark
  // again. The delayed call hides it after that.
  Invoke("DisableTriggerObject", kTriggerMarkDelay);
  hub::ClearIndicators();
  if (MDealers* registry = MDealers::Instance.get()) registry->DeActivateDealer(DealerNumber);
  MGameManager::Instance().LogEvent("CraneDealer_MissionStart");
}

void CraneDealer::OnJobLeftDone() {
  // Removed before the test below, so that a call which finds no running job still leaves no
  // listener behind.
  LeaveJobDialog::OnJobLeaveEvent.Remove(this, &CraneDealer::OnJobLeftDone);
  // A leave raised for another job while only the question was up leaves the crane alone.
  if (!running_) return;
  running_ = false;
  KorvinController* hub = KorvinController::manager.get();
  ParkPlayer(false);
  if (hub) {
    if (engine::Transform* player = hub->player.get()) player->gameObject().SetActive(true);
    SetActive(hub->playerController, true);
    if (auto* map = engine().FindObjectOfType<minimap::MinimapController>()) map->SetTarget(hub->player.get());
  }
  SetActive(craneCamera, false);
  SetActive(chain, false);
  if (hub) SetActive(hub->playerCamera, true);
  SetActive(craneUIControls, false);
  if (CraneController* controls = _craneControls.get()) controls->SetEnabled(false);
  MGameManager::Instance().isInMission = false;
  hub::Toast(kLeftMessage, kMessageTime);
  SetActive(containerArrow, false);
  SetMarkerIcon(true);
  SetActive(triggerObject, true);
  // A player who leaves within the 2 seconds would otherwise see the mark just switched on
  // disappear again.
  CancelInvoke("DisableTriggerObject");
  prompt_.Unbind();
  if (MDealers* registry = MDealers::Instance.get()) registry->ActivateAllDealers();
  currentpickedContainer.Reset();
  isContainerConnected = false;
  SetActive(dropPointTrigger, false);
  SetActive(dropButton, false);
  hub = KorvinController::manager.get();
  engine::GameObject* onFoot = hub ? hub->playerCamera.get() : nullptr;
  if (auto* view = onFoot ? onFoot->GetComponent<engine::Camera>() : nullptr) view->SetEnabled(true);
  // Set to a fixed 0.02 s and not to a value saved at the start, so a different step used before
  // the job is not brought back.
  engine().time().fixedDeltaTime = kPhysicsStep;
  SetActive(PlayermapIcon, true);
}

// Changes only what is shown and heard. It does not set currentpickedContainer, which
// DropContainer needs in order to release anything.
void CraneDealer::PickContainer() {
  if (engine::AudioSource* sound = audioSource.get()) sound->Play();
  SetActive(containerArrow, false);
  SetActive(dropButton, true);
  SetActive(dropPointTrigger, true);
}

void CraneDealer::DropContainer() {
  if (engine::Transform* container = currentpickedContainer.get()) {
    // The joint is what ties the container to the magnet, so it goes first; the container is told
    // afterwards.
    if (auto* joint = container->gameObject().GetComponent<physics::FixedJoint>()) engine().Destroy(*joint);
    if (auto* held = container->gameObject().GetComponent<PortContainer>()) held->LetGo();
  }
  // Cleared even when the container went meanwhile, or the magnet would never pick again.
  currentpickedContainer.Reset();
  isContainerConnected = false;
  // The drop zone stays on, so it is still there when the released container comes down.
  SetActive(dropButton, false);
}

void CraneDealer::SpawnNextContainer() {
  PlaceContainer();
  hub::Toast(kNextMessage, kMessageTime);
  MoveDropZone();
  SetActive(dropPointTrigger, true);
  SetActive(containerArrow, true);
}

void CraneDealer::PlaceContainer() {
  ContainerCargo* cargo = _containerCargo.get();
  if (!cargo || cargo->containerPositions.empty()) return;
  // The upper bound is left out of the draw: a totalContainer of 3 gives template numbers 0, 1 or
  // 2. Zero or less falls back to number 0.
  const int kind = totalContainer > 0 ? engine::Random::Range(0, totalContainer) : 0;
  const int slots = static_cast<int>(cargo->containerPositions.size());
  // Each draw stands alone, so the same slot can come up twice running.
  const int drawn = engine::Random::Range(0, slots);
  engine::Transform* slot = cargo->containerPositions[static_cast<std::size_t>(drawn)].get();
  // Leaving early, here or below, keeps the previous activeContainer and the arrow's old place.
  if (!slot) return;
  engine::GameObject* container =
      engine().Instantiate(kContainerTemplate + std::to_string(kind), slot->position(), slot->rotation());
  if (!container) return;
  activeContainer = container;
  if (engine::GameObject* arrow = containerArrow.get()) arrow->transform().SetPosition(container->transform().position());
}

// Null both for an empty list and for a drawn point that is gone; MoveDropZone then leaves the
// zone where it was.
engine::Transform* CraneDealer::DrawnDropPoint() const {
  if (dropPoints.empty()) return nullptr;
  const int drawn = engine::Random::Range(0, static_cast<int>(dropPoints.size()));
  return dropPoints[static_cast<std::size_t>(drawn)].get();
}

void CraneDealer::MoveDropZone() {
  engine::Transform* point = DrawnDropPoint();
  engine::GameObject* zone = dropPointTrigger.get();
  if (point && zone) zone->transform().SetPositionAndRotation(point->position(), point->rotation());
}

void CraneDealer::DisableTriggerObject() { SetActive(triggerObject, false); }

void CraneDealer::SwitchCamera() {
  if (cameras.empty()) return;
  const int count = static_cast<int>(cameras.size());
  // Despite its name, nextCamera holds the camera now showing. With three cameras and a value of
  // 2, camera 2 goes off, (2 + 1) % 3 gives 0 and camera 0 comes on. An index outside the list
  // starts from 0, and a single camera is switched off and straight on again.
  if (nextCamera < 0 || nextCamera >= count) nextCamera = 0;
  SetActive(cameras[static_cast<std::size_t>(nextCamera)], false);
  nextCamera = (nextCamera + 1) % count;
  SetActive(cameras[static_cast<std::size_t>(nextCamera)], true);
}

// Only opens the question; the job itself ends when the leave event reaches OnJobLeftDone.
void CraneDealer::AskedLeaveJobDialog() {
  if (MGameManager::Instance().isInMission) jobs::ShowDialog(leaveJobDialog.get());
}
