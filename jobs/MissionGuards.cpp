/*
 * Ties the fate of mission objects to the mission itself. TrainingVehicle and
 * MMissionCompleteEvent listen for the time-out, death and restart events while enabled, and
 * destroy themselves when one is raised. In the other direction, disabling a training vehicle, or
 * a police car during the intro mission, fails the running mission, and MissionDone completes it.
 * MMissionCompleteEvent and MLift also mark themselves on screen when enabled.
 */
#include "jobs/MissionGuards.h"

#include "core/hub/KorvinController.h"
#include "core/hub/MGameManager.h"
#include "core/hud/PauseDialogs.h"
#include "platform/engine/Engine.h"

namespace {

constexpr const char* kIntroMission = "IntroMission";

void MarkOnScreen(engine::Transform& target) {
  if (KorvinController* hub = KorvinController::manager.get()) hub->InitScreenIndicator(&target, hub->generalIndicator);
}

void FailRunningMission() {
  // Objects are also disabled once a mission is over; the flag keeps that from being reported as a
  // failure.
  if (!MGameManager::Instance().isInMission) return;
  if (KorvinController* hub = KorvinController::manager.get()) hub->MissionFailed();
}

}  // namespace

void TrainingVehicle::Describe(engine::ClassBuilder<TrainingVehicle>& c) {
  c.Method("OnDisableMe", &TrainingVehicle::OnDisableMe);
}

void TrainingVehicle::OnEnable() {
  MOutOfTimeDialog::OnMissionFailed.Add(this, &TrainingVehicle::OnDisableMe);
  MDeadDialog::OnMissionFailed.Add(this, &TrainingVehicle::OnDisableMe);
  MPauseDialog::OnMissionRestart.Add(this, &TrainingVehicle::OnDisableMe);
}

void TrainingVehicle::OnDisable() {
  // The failure goes to the hub first, so this vehicle is still subscribed to the three events
  // while MissionFailed runs.
  FailRunningMission();
  MOutOfTimeDialog::OnMissionFailed.Remove(this, &TrainingVehicle::OnDisableMe);
  MDeadDialog::OnMissionFailed.Remove(this, &TrainingVehicle::OnDisableMe);
  MPauseDialog::OnMissionRestart.Remove(this, &TrainingVehicle::OnDisableMe);
}

void TrainingVehicle::OnDisableMe() { engine().Destroy(gameObject()); }

void MissionPoliceCar::OnDisable() {
  // In a mission of another type the car may disappear without any effect on the outcome.
  if (MGameManager::Instance().MissionType != kIntroMission) return;
  FailRunningMission();
}

void MMissionCompleteEvent::Describe(engine::ClassBuilder<MMissionCompleteEvent>& c) {
  c.Method("MissionDone", &MMissionCompleteEvent::MissionDone);
  c.Method("DestroyMe", &MMissionCompleteEvent::DestroyMe);
}

void MMissionCompleteEvent::OnEnable() {
  MarkOnScreen(transform());
  MOutOfTimeDialog::OnMissionFailed.Add(this, &MMissionCompleteEvent::DestroyMe);
  MDeadDialog::OnMissionFailed.Add(this, &MMissionCompleteEvent::DestroyMe);
  MPauseDialog::OnMissionRestart.Add(this, &MMissionCompleteEvent::DestroyMe);
}

// Mirrors the three additions in OnEnable, so enabling the object again does not subscribe it
// twice.
void MMissionCompleteEvent::OnDisable() {
  MOutOfTimeDialog::OnMissionFailed.Remove(this, &MMissionCompleteEvent::DestroyMe);
  MDeadDialog::OnMissionFailed.Remove(this, &MMissionCompleteEvent::DestroyMe);
  MPauseDialog::OnMissionRestart.Remove(this, &MMissionCompleteEvent::DestroyMe);
}

void MMissionCompleteEvent::MissionDone() {
  if (KorvinController* hub = KorvinController::manager.get()) hub->MissionComplete();
}

void MMissionCompleteEvent::DestroyMe() { engine().Destroy(gameObject()); }

void MLift::OnEnable() { MarkOnScreen(transform()); }
