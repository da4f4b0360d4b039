#include "jobs/MDealers.h"

#include <cstddef>

#include "core/hub/KorvinController.h"
#include "core/hub/MGameManager.h"
#include "core/hud/MessageDialog.h"
#include "core/hud/MissionDialogs.h"
#include "core/hud/PauseDialogs.h"
#include "core/hud/PathGuider.h"
#include "jobs/JobDealer.h"
#include "jobs/JobKit.h"
#include "platform/engine/Engine.h"

engine::Handle<MDealers> MDealers::Instance;
MDealers::_DealersActivsion MDealers::onDelearsActivate;
MDealers::_DealersDeActivsion MDealers::onDelearsDeActivate;

namespace {

constexpr const char* kGoToJobMessage = "Follow Path On Minimap and reach at Job Point";
constexpr float kGoToJobMessageTime = 5;

// Guide line, screen indicator and toast towards a job the player was sent to.
void GuideTo(engine::Transform* lineTarget, engine::Transform* indicatorTarget) {
  jobs::GuideTo(lineTarget, indicatorTarget);
  if (MessageDialog* toast = MessageDialog::Instance.get()) toast->ShowGeneralMessage(kGoToJobMessage, kGoToJobMessageTime);
}

}  // namespace

void MDealers::Describe(engine::ClassBuilder<MDealers>& c) {
  c.Method("ActiveMissionManual", &MDealers::ActiveMissionManual);
  c.Method("ActivateDealers", &MDealers::ActivateDealers);
  c.Method("DeActivateDealers", &MDealers::DeActivateDealers);
  c.Method("ActivateAllDealers", &MDealers::ActivateAllDealers);
  c.Method("DeActivateDealer", &MDealers::DeActivateDealer);
  c.Method("LeaveJob", &MDealers::LeaveJob);
  c.Method("EnableOrDisableDealer", &MDealers::EnableOrDisableDealer);
  c.Method("ShowLeaveJobButton", &MDealers::ShowLeaveJobButton);
}

void MDealers::Awake() {
  Instance = this;
  JobBoard::Register(*this);
  // Flags an earlier scene left behind would skip the guidance or count a job that is not there.
  // Cleared before any component of this scene starts, so nothing here is overwritten.
  MGameManager& game = MGameManager::Instance();
  game.isGoingToJob = false;
  game.Isin_taxi = false;
  game.Isin_Pizabike = false;
  game.Isin_Ambulance = false;
  game.Isin_Forklifter = false;
  game.Isin_Bus = false;
  // For the life of the scene: the registry's object is hidden while a dock mission runs.
  MDeadDialog::OnMissionFailed.Add(this, &MDealers::OnGaveUp);
}

void MDealers::OnDestroy() {
  MDeadDialog::OnMissionFailed.Remove(this, &MDealers::OnGaveUp);
  if (Instance.get() == this) Instance.Reset();
}

void MDealers::OnGaveUp() {
  // Giving up clears the mission flag; a job the player could die out of its vehicle in (the
  // forklift's, the crane's) would run on unguarded, and another job could be taken beside it.
  if (LeaveJobDialog::OnJobLeaveEvent.empty()) return;
  LeaveJob();
}

JobDealer* MDealers::DealerAt(int jobNumber) const {
  engine::GameObject* object = jobs::EntryAt(dealers, jobNumber);
  return object ? object->GetComponent<JobDealer>() : nullptr;
}

void MDealers::ActiveMissionManual(int jobNumber) {
  engine().prefs().SetInt(kRecentJob, jobNumber);
  DeActivateDealer(jobNumber);
  ShowLeaveJobButton(true);

  if (jobNumber < Taxi || jobNumber > Bus) return;
  JobDealer* dealer = DealerAt(jobNumber);
  if (!dealer) return;  // a job this city does not have
  engine::Handle<JobDealer> job(dealer);
  MGameManager::Instance().isGoingToJob = true;

  if (jobNumber == Crane) {
    // The cabin is entered on foot; the button would offer to leave a job not yet asked for.
    GuideTo(job->startingPoint.get(), job->startingPoint.get());
    ShowLeaveJobButton(false);
    return;
  }
  if (job->PlayerInJobVehicle()) {
    job->AskCurrentVehicleForPermission();
    return;
  }
  GuideTo(job->startingPoint.get(), job->GoingToJobTarget());
}

void MDealers::ActivateDealers() {
  if (!onDelearsActivate.RaiseIfAny()) return;
  SetActive(missioncall, true);
}

void MDealers::DeActivateDealers() {
  if (!onDelearsDeActivate.RaiseIfAny()) return;
  SetActive(missioncall, false);
}

void MDealers::ActivateAllDealers() {
  MGameManager::Instance().isGoingToJob = false;
  if (KorvinController* hub = KorvinController::manager.get()) {
    if (PathGuider* guider = hub->pathGuider.get()) guider->StopDrawingPath();
  }
  for (const engine::Handle<engine::GameObject>& dealer : dealers) SetActive(dealer, true);
  // Every dealer back means no job runs nor is offered: a job failed by getting out of its
  // vehicle, or a question answered no, had left the button offering to leave nothing.
  ShowLeaveJobButton(false);
}

void MDealers::DeActivateDealer(int jobNumber) {
  for (std::size_t i = 0; i < dealers.size(); ++i) {
    if (static_cast<int>(i) != jobNumber) SetActive(dealers[i], false);
  }
}

void MDealers::LeaveJob() {
  ActivateAllDealers();
  LeaveJobDialog::LeaveJob();
  ShowLeaveJobButton(false);
}

void MDealers::EnableOrDisableDealer(bool enable) { gameObject().SetActive(enable); }

void MDealers::ShowLeaveJobButton(bool show) { SetActive(LeaveJobButton, show); }
