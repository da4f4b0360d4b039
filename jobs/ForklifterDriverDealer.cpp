/*
 * Runs the forklift job as a loop of pallets that lasts until the player leaves it. Accepting the
 * prompt places a pallet at a random pick point. That point's trigger hangs the pallet on the fork
 * and has the dealer open a drop point, whose trigger lets the pallet go and has the dealer pay
 * and place the next one. Dealer and triggers share activePallet, the pallet at work, and a point
 * switches itself off once used.
 */
#include "jobs/ForklifterDriverDealer.h"

#include <string>

#include "city/DestroyAfterTime.h"
#include "core/hub/Hub.h"
#include "core/hub/KorvinController.h"
#include "core/hub/MAudioManager.h"
#include "core/hub/MGameManager.h"
#include "core/hud/MissionDialogs.h"
#include "jobs/ForkLifter.h"
#include "jobs/JobKit.h"
#include "jobs/MDealers.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Random.h"
#include "platform/physics/Collider.h"

namespace {

constexpr const char* kPickMessage = "Pick Pallet";
constexpr const char* kLeftMessage = "You have Left the Job";
constexpr float kMessageTime = 5;
constexpr float kSettleTime = 1;

bool IsFork(const physics::Collider& other) { return other.gameObject().name() == forklift::kForkName; }

}  // namespace

void ForklifterDriverDealer::Describe(engine::ClassBuilder<ForklifterDriverDealer>& c) {
  c.Method("StartMission", &ForklifterDriverDealer::StartMission);
  c.Method("CloseDialog", &ForklifterDriverDealer::CloseDialog);
  c.Method("OnJobLeftDone", &ForklifterDriverDealer::OnJobLeftDone);
  c.Method("ActiveDropPoint", &ForklifterDriverDealer::ActiveDropPoint);
  c.Method("UpdateNewDropSet", &ForklifterDriverDealer::UpdateNewDropSet);
  c.Method("MissionComplete", &ForklifterDriverDealer::MissionComplete);
}

bool ForklifterDriverDealer::PlayerInJobVehicle() const { return MGameManager::Instance().Isin_Forklifter; }

void ForklifterDriverDealer::AskCurrentVehicleForPermission() {
  engine::GameObject* lifter = forkLifter.get();
  if (ForkLifter* hook = lifter ? lifter->GetComponent<ForkLifter>() : nullptr) hook->AskForPermission();
}

engine::Transform* ForklifterDriverDealer::GoingToJobTarget() const {
  engine::GameObject* lifter = forkLifter.get();
  return lifter ? &lifter->transform() : nullptr;
}

// The event belongs to the dialog's class, not to this dealer, so a dealer destroyed in mid-job
// has to take its handler off, or the event would keep a listener that is gone.
void ForklifterDriverDealer::OnDestroy() {
  LeaveJobDialog::OnJobLeaveEvent.Remove(this, &ForklifterDriverDealer::OnJobLeftDone);
}

engine::GameObject* ForklifterDriverDealer::PickPointAt(int index) const { return jobs::EntryAt(pickPoint, index); }
engine::GameObject* ForklifterDriverDealer::DropPointAt(int index) const { return jobs::EntryAt(dropPoint, index); }

void ForklifterDriverDealer::AskedBy(ForkLifter& lifter) {
  // A refused request returns before the registry and the map marker are touched.
  if (!jobs::AskOnJobPrompt(
          prompt_, lifter.jobTitle, lifter.jobInfo, [this] { StartMission(); }, [this] { CloseDialog(); }, this)) {
    return;
  }
  if (MDealers* registry = MDealers::Instance.get()) registry->DeActivateDealer(DealerNumber);
  SetActive(_mapMarker, false);
}

void ForklifterDriverDealer::CloseDialog() {
  if (MDealers* registry = MDealers::Instance.get()) registry->ActivateAllDealers();
  hub::ClearIndicators();
}

void ForklifterDriverDealer::StartMission() {
  // A second start would add the leave handler again and overwrite activePallet, leaving the first
  // pallet with nobody to remove it.
  if (running_) return;
  hub::ClearIndicators();
  LeaveJobDialog::OnJobLeaveEvent.Add(this, &ForklifterDriverDealer::OnJobLeftDone);
  running_ = true;
  // While this shared flag is set, the forklift's AskForPermission opens no prompt; OnJobLeftDone
  // clears it.
  MGameManager::Instance().isInMission = true;
  PlacePallet();
  SetActive(forkLifterControls, true);
  hub::Toast(kPickMessage, kMessageTime);
  if (MDealers* registry = MDealers::Instance.get()) registry->DeActivateDealer(DealerNumber);
  MGameManager::Instance().LogEvent("ForklifetrDealer_MissionStart");
}

void ForklifterDriverDealer::PlacePallet() {
  if (pickPoint.empty()) return;
  pickSelectedIndex = engine::Random::Range(0, static_cast<int>(pickPoint.size()));
  engine::GameObject* point = PickPointAt(pickSelectedIndex);
  if (!point) return;
  // Showing the point runs the picker's OnEnable, which puts the screen indicator on it.
  point->SetActive(true);
  randPallet = numberOfPallets > 0 ? engine::Random::Range(0, numberOfPallets) : 0;
  auto* picker = point->GetComponent<ForkLifterPicker>();
  // Without a picker or a placePoint the pallet takes the point's own pose. The drawn number ends
  // the template's name: a draw of 3 loads ForksPrefabs/Pallet3.
  engine::Transform* place = picker && picker->placePoint ? picker->placePoint.get() : &point->transform();
  activePallet =
      engine().Instantiate(kPalletTemplate + std::to_string(randPallet), place->position(), place->rotation());
}

void ForklifterDriverDealer::ActiveDropPoint() {
  if (dropPoint.empty()) return;
  dropSelectedIndex = engine::Random::Range(0, static_cast<int>(dropPoint.size()));
  engine::GameObject* point = DropPointAt(dropSelectedIndex);
  if (!point) return;
  point->SetActive(true);
  // Unlike a pick point, a drop point sets no indicator when it is enabled, so the dealer does it
  // here.
  hub::PointIndicator(&point->transform());
}

void ForklifterDriverDealer::UpdateNewDropSet() {
  MissionComplete();
  // The same index can be drawn twice running, and only a point that goes from inactive to active
  // runs OnEnable and gets its indicator, so the old one is switched off before the draw.
  if (engine::GameObject* point = PickPointAt(pickSelectedIndex)) point->SetActive(false);
  PlacePallet();
}

// Pays for one pallet without ending the job: running_ and isInMission stay set.
void ForklifterDriverDealer::MissionComplete() {
  jobs::ShowReward(rewardPanel.get(), taxiRewardText.get(), reward);
  if (MAudioManager* sounds = MAudioManager::Instance.get()) sounds->PlayMissionCompleteAudio();
  hub::Pay(reward);
}

void ForklifterDriverDealer::OnJobLeftDone() {
  prompt_.Unbind();
  LeaveJobDialog::OnJobLeaveEvent.Remove(this, &ForklifterDriverDealer::OnJobLeftDone);
  // The prompt and the listener are dropped even when no job runs, but everything below waits for
  // this check; otherwise a stray call would clear isInMission for another mission and announce a
  // job left that never began.
  if (!running_) return;
  running_ = false;
  if (engine::GameObject* point = PickPointAt(pickSelectedIndex)) point->SetActive(false);
  if (engine::GameObject* point = DropPointAt(dropSelectedIndex)) point->SetActive(false);
  MGameManager::Instance().isInMission = false;
  hub::ClearIndicators();
  // This takes away the pallet whether it still waits at its pick point or hangs on the fork. One
  // set down earlier is left to its DestroyAfterTime, since activePallet moved on when the next
  // was placed.
  if (engine::GameObject* pallet = activePallet.get()) engine().Destroy(*pallet);
  activePallet.Reset();
  SetActive(_mapMarker, true);
  SetActive(forkLifterControls, false);
  hub::Toast(kLeftMessage, kMessageTime);
  if (MDealers* registry = MDealers::Instance.get()) registry->ActivateAllDealers();
}

// ---- The points ---------------------------------------------------------------------------

void ForkLifterPicker::OnEnable() {
  KorvinController* hub = KorvinController::manager.get();
  if (hub) hub->InitScreenIndicator(&transform(), hub->generalIndicator);
}

void ForkLifterPicker::OnTriggerEnter(physics::Collider& other) {
  // The active check keeps a point that has already switched itself off from answering a further
  // contact.
  if (!IsFork(other) || !isActiveAndEnabled()) return;
  ForklifterDriverDealer* dealer = _Dealer.get();
  engine::GameObject* pallet = dealer ? dealer->activePallet.get() : nullptr;
  engine::Transform* seat = other.transform().GetChild(0);
  // Nothing to lift, or nowhere on the fork to put it.
  if (!pallet || !seat) return;
  if (engine::AudioSource* sound = dealer->pickPalletAudio.get()) sound->Play();
  // Being a child of the seat makes the pallet ride with the fork, and it is also how the drop
  // point recognises a carried pallet.
  pallet->transform().SetParent(seat);
  pallet->transform().SetPositionAndRotation(seat->position(), seat->rotation());
  engine::Handle<ForklifterDriverDealer> kept(dealer);
  dealer->ActiveDropPoint();
  gameObject().SetActive(false);
}

void ForkLifterDropPoint::Describe(engine::ClassBuilder<ForkLifterDropPoint>& c) {
  c.Method("ResetRB", &ForkLifterDropPoint::ResetRB);
}

void ForkLifterDropPoint::OnTriggerEnter(physics::Collider& other) {
  if (!IsFork(other) || !isActiveAndEnabled()) return;
  ForklifterDriverDealer* dealer = _Dealer.get();
  engine::GameObject* pallet = dealer ? dealer->activePallet.get() : nullptr;
  // Only the pallet the fork carries is set down.
  if (!pallet || !pallet->transform().IsChildOf(other.transform())) return;
  hub::ClearIndicators();
  // The pallet leaves the fork before it gets a body, so it settles by physics where it was let go
  // instead of following the fork.
  pallet->transform().SetParent(nullptr);
  pallet->AddComponent<DestroyAfterTime>();
  rb = pallet->AddComponent<physics::Rigidbody>();
  Invoke("ResetRB", kSettleTime);
  engine::Handle<ForklifterDriverDealer> kept(dealer);
  // This replaces activePallet with the next pallet, so all work on the old one has to come before
  // it.
  dealer->UpdateNewDropSet();
  gameObject().SetActive(false);
}

void ForkLifterDropPoint::ResetRB() {
  // The pallet may be destroyed before the settle time is up, hence the check.
  if (physics::Rigidbody* body = rb.get()) body->SetIsKinematic(true);
}
