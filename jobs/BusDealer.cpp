/*
 * Keeps the bus job's state and its saved route, while the bus, the routes and the stop trigger
 * carry out the driving. AskedBy puts up the prompt and records the bus as Asked; the prompt's
 * buttons call the bus's own hooks. StartMission makes the job Running and listens for the leave
 * event, and MissionDrop undoes both. ForgetRequest withdraws a request that was not yet accepted
 * and leaves a running job alone.
 */
#include "jobs/BusDealer.h"

#include <cstddef>

#include "core/hub/Hub.h"
#include "core/hub/KorvinController.h"
#include "core/hub/MAudioManager.h"
#include "core/hub/MGameManager.h"
#include "core/hub/SavedKeys.h"
#include "core/hud/MissionDialogs.h"
#include "jobs/BusManager.h"
#include "jobs/BusRoute.h"
#include "jobs/BusStopPoint.h"
#include "jobs/JobKit.h"
#include "jobs/MDealers.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Random.h"

namespace {

constexpr const char* kLeftMessage = "You Left the Job";
constexpr float kMessageTime = 5;

}  // namespace

void BusDealer::Describe(engine::ClassBuilder<BusDealer>& c) {
  c.Method("StartMission", &BusDealer::StartMission);
  c.Method("CloseDialog", &BusDealer::CloseDialog);
  c.Method("MissionDrop", &BusDealer::MissionDrop);
  c.Method("MissionComplete", &BusDealer::MissionComplete);
}

bool BusDealer::PlayerInJobVehicle() const { return MGameManager::Instance().Isin_Bus; }

void BusDealer::AskCurrentVehicleForPermission() {
  if (BusManager* bus = CurrentBusManager()) bus->AskForPermission();
}

// The bus asked for or in use comes first. Before there is one, the base class gives the target.
engine::Transform* BusDealer::GoingToJobTarget() const {
  if (engine::Transform* bus = Currentbus.get()) return bus;
  return JobDealer::GoingToJobTarget();
}

BusManager* BusDealer::CurrentBusManager() const {
  return jobs::ComponentOn<BusManager>(Currentbus.get());
}

bool BusDealer::HeldBy(const BusManager& bus) const {
  return jobs::HeldWith(hold_ != Hold::None, Currentbus, bus.transform());
}

BusRoute* BusDealer::RouteAt(int index) const { return jobs::EntryAt(busRoute, index); }

int BusDealer::SavedRoute() const {
  const int stored = engine().prefs().GetInt(saved_keys::kBusRoute, 0);
  // A stored number outside the routes would read past them.
  if (stored < 0 || static_cast<std::size_t>(stored) >= busRoute.size()) return 0;
  return stored;
}

// Wraps round after the last route: with three routes, 0 leads to 1, 1 to 2 and 2 back to 0. With
// no routes it stores 0. Saved at once, so the next start goes on from there.
void BusDealer::SaveNextRoute() {
  int next = SavedRoute() + 1;
  if (static_cast<std::size_t>(next) >= busRoute.size()) next = 0;
  engine::PreferenceStore& prefs = engine().prefs();
  prefs.SetInt(saved_keys::kBusRoute, next);
  prefs.Save();
}

void BusDealer::ShowSavedRoute() {
  if (BusRoute* route = RouteAt(SavedRoute())) route->gameObject().SetActive(true);
}

void BusDealer::AskedBy(BusManager& bus) {
  // The prompt may outlast the bus. The buttons hold a handle and do nothing once the bus is gone.
  const engine::Handle<BusManager> asking(&bus);
  const bool asked = jobs::AskOnJobPrompt(
      prompt_, BusManager::kJobTitle, BusManager::kJobInfo,
      [asking] {
        if (BusManager* hook = asking.get()) hook->StartMission();
      },
      [asking] {
        if (BusManager* hook = asking.get()) hook->CloseDialog();
      },
      this);
  // If the prompt was not put up, or a job is running, the current bus and hold_ stay as they are.
  if (!asked || hold_ == Hold::Running) return;
  Currentbus = bus.transform();
  hold_ = Hold::Asked;
}

void BusDealer::ForgetRequest() {
  if (hold_ != Hold::Asked) return;
  HidePendingPrompt();
  hold_ = Hold::None;
}

void BusDealer::HidePendingPrompt() {
  // The dialog belongs to the hub, so it is hidden only while this dealer's own question is bound
  // to it.
  if (!prompt_.bound()) return;
  prompt_.Unbind();
  if (KorvinController* hub = KorvinController::manager.get()) SetActive(hub->jobPermissionDialog, false);
}

void BusDealer::StartMission() {
  // A running job already listens for the leave.
  if (hold_ != Hold::Running) LeaveJobDialog::OnJobLeaveEvent.Add(this, &BusDealer::MissionDrop);
  hold_ = Hold::Running;
  SetActive(startBusMissionPanel, true);
  MGameManager::Instance().LogEvent("BusDealer_MissionStart");
}

void BusDealer::CloseDialog() {
  if (MDealers* registry = MDealers::Instance.get()) registry->ActivateAllDealers();
}

void BusDealer::MissionDrop() {
  hub::StopGuide();
  // Only the bus job's own end clears the flag: a story mission begun while the question was up
  // keeps running.
  if (hold_ == Hold::Running) MGameManager::Instance().isInMission = false;
  // Nothing of the job runs after it: no stop is held, opened or paid, no route shown later.
  BusStopPoint* trigger = stopPoint.get();
  // Pending steps are cancelled before anything is hidden, so that none of them can show a route
  // or hold the bus again after the job has ended.
  if (trigger) trigger->CancelPendingSteps();
  // Goes through all routes, not just the saved one, because the saved number may have moved on
  // since a route was shown.
  for (const engine::Handle<BusRoute>& route : busRoute) {
    if (BusRoute* shown = route.get()) {
      shown->CancelPending();
      shown->gameObject().SetActive(false);
    }
  }
  if (trigger) trigger->gameObject().SetActive(false);
  LeaveJobDialog::OnJobLeaveEvent.Remove(this, &BusDealer::MissionDrop);
  hold_ = Hold::None;
  SetActive(startBusMissionPanel, false);
  hub::Toast(kLeftMessage, kMessageTime);
  if (MDealers* registry = MDealers::Instance.get()) registry->ActivateAllDealers();
  SetActive(_mapMarker, true);
  hub::ClearIndicators();
  // The job may be left while its question is still up, and a late answer must not start it again.
  HidePendingPrompt();
}

void BusDealer::MissionComplete() {
  // Drawn once, so the reward panel shows the same sum that is paid. The + 1 lets kPayMax itself
  // be drawn. hold_ is not changed, so paying does not end the job.
  const std::int32_t pay = engine::Random::Range(kPayMin, kPayMax + 1);
  jobs::ShowReward(rewardPanel.get(), taxiRewardText.get(), pay);
  if (MAudioManager* sounds = MAudioManager::Instance.get()) sounds->PlayMissionCompleteAudio();
  hub::Pay(pay);
}

// Covers a dealer destroyed in the middle of a job, when MissionDrop has not taken the listener
// off the static event.
void BusDealer::OnDestroy() { LeaveJobDialog::OnJobLeaveEvent.Remove(this, &BusDealer::MissionDrop); }
