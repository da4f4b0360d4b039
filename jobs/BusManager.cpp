/*
 * Turns the player's entry to and exit from the bus into calls on BusDealer, which holds the job's
 * state. Entry leads through AskForPermission to the dealer's prompt; StartMission then marks the
 * city as busy, shows the saved route and starts the job. MissionFailed and GoBackToJobPoint end
 * it again through the dealer's MissionDrop. Both of them, like StartMission, ask HeldBy first, so
 * a bus acts only on a job that is tied to it.
 */
#include "jobs/BusManager.h"

#include "core/hub/MGameManager.h"
#include "jobs/BusDealer.h"
#include "jobs/JobVehicleHooks.h"
#include "jobs/MDealers.h"

void BusManager::Describe(engine::ClassBuilder<BusManager>& c) {
  c.Method("AskForPermission", &BusManager::AskForPermission);
  c.Method("StartMission", &BusManager::StartMission);
  c.Method("CloseDialog", &BusManager::CloseDialog);
  c.Method("MissionFailed", &BusManager::MissionFailed);
  c.Method("GoBackToJobPoint", &BusManager::GoBackToJobPoint);
  c.Method("IDestroyed", &BusManager::IDestroyed);
  c.Method("AskedLeaveJobDialog", &BusManager::AskedLeaveJobDialog);
  c.Method("PlayDoorOpenAudio", &BusManager::PlayDoorOpenAudio);
  c.Method("PlayDoorCloseAudio", &BusManager::PlayDoorCloseAudio);
}

physics::Rigidbody* BusManager::Body() const { return gameObject().GetComponent<physics::Rigidbody>(); }

void BusManager::OnPlayerEntered(engine::GameObject&) {
  // The flag follows the player's seat, not the job: it is set even when AskForPermission then
  // returns early.
  MGameManager::Instance().Isin_Bus = true;
  AskForPermission();
}

void BusManager::OnPlayerLeft(engine::GameObject&) {
  MGameManager::Instance().Isin_Bus = false;
  MissionFailed();
}

void BusManager::AskForPermission() {
  if (MGameManager::Instance().isInMission) return;
  BusDealer* dealer = busDealer.get();
  if (!dealer) return;
  // The marker goes as soon as the question is asked, so every way out of the job has to bring it
  // back.
  SetActive(dealer->_mapMarker, false);
  dealer->AskedBy(*this);
}

void BusManager::StartMission() {
  BusDealer* dealer = busDealer.get();
  MGameManager& game = MGameManager::Instance();
  // One press starts the job once; and a story mission begun while the question was up keeps
  // the city to itself.
  if (!dealer || dealer->running() || !dealer->HeldBy(*this) || game.isInMission) return;
  // The calls below run other objects' code, which may destroy the dealer; the handle is tested
  // again before each use.
  engine::Handle<BusDealer> kept(dealer);
  // Set before any route is shown, so an AskForPermission from here on returns at its first line.
  game.isInMission = true;
  if (MDealers* registry = MDealers::Instance.get()) registry->DeActivateDealer(dealer->DealerNumber);
  if (kept) kept->ShowSavedRoute();
  if (kept) kept->StartMission();
}

void BusManager::CloseDialog() {
  if (MDealers* registry = MDealers::Instance.get()) registry->ActivateAllDealers();
}

// Only the job asked for or running with this bus ends here: the bus left while a story mission
// or another job runs leaves them alone.
void BusManager::MissionFailed() {
  BusDealer* dealer = busDealer.get();
  if (!dealer || !dealer->HeldBy(*this)) return;
  engine::Handle<BusDealer> kept(dealer);
  // Asked for, answered no, and then another mission began: the request only goes.
  if (!dealer->running() && MGameManager::Instance().isInMission) {
    dealer->ForgetRequest();
    return;
  }
  dealer->MissionDrop();
  // A bus with isFixedJobTaxi set gets its marker back in GoBackToJobPoint instead.
  if (!isFixedJobTaxi && kept) SetActive(kept->_mapMarker, true);
}

void BusManager::GoBackToJobPoint() {
  // Without a home pose the bus stays where it is, but the marker and the dialog are still put
  // right.
  if (engine::Transform* home = fixedPosition.get()) {
    transform().SetPositionAndRotation(home->position(), home->rotation());
  }
  BusDealer* dealer = busDealer.get();
  if (!dealer) return;
  engine::Handle<BusDealer> kept(dealer);
  SetActive(dealer->_mapMarker, true);
  SetActive(dealer->leaveJobDialog, false);
  // A job that is merely asked for is left alone here, unlike in MissionFailed.
  if (MGameManager::Instance().isInMission && dealer->running() && dealer->HeldBy(*this) && kept) kept->MissionDrop();
}

void BusManager::IDestroyed() { jobs::ReportWreck(transform()); }

void BusManager::AskedLeaveJobDialog() { jobs::AskLeaveJob(busDealer.get()); }

void BusManager::PlayDoorOpenAudio() {
  engine::AudioSource* door = busDoorAudio.get();
  if (door && !doorOpenClip.empty()) door->PlayOneShot(doorOpenClip);
}

void BusManager::PlayDoorCloseAudio() {
  engine::AudioSource* door = busDoorAudio.get();
  if (door && !doorCloseClip.empty()) door->PlayOneShot(doorCloseClip);
}
