/*
 * Moves the fork by two held keys and ties the vehicle's enter, leave and send-home hooks to the
 * forklift job. Getting in raises a flag on the game manager, which the dealer reads to tell
 * whether the player sits in the forklift, and then asks the dealer for its prompt. Getting out
 * only lowers that flag, so a running job goes on.
 */
#include "jobs/ForkLifter.h"

#include <algorithm>

#include "core/hub/MGameManager.h"
#include "jobs/ForklifterDriverDealer.h"
#include "jobs/JobVehicleHooks.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Input.h"

void ForkLifter::Describe(engine::ClassBuilder<ForkLifter>& c) {
  c.Method("AskForPermission", &ForkLifter::AskForPermission);
  c.Method("GoBackToJobPoint", &ForkLifter::GoBackToJobPoint);
  c.Method("IDestroyed", &ForkLifter::IDestroyed);
  c.Method("AskedLeaveJobDialog", &ForkLifter::AskedLeaveJobDialog);
}

void ForkLifter::Update() {
  carphysics::CarController* car = rcc.get();
  if (!car || !car->engineRunning()) return;  // the last height stays
  const engine::Input& input = engine().input();
  engine::AudioSource* motor = audioSource.get();
  if (motor && (input.GetKeyDown(kUpKey) || input.GetKeyDown(kDownKey))) motor->Play();
  if (motor && (input.GetKeyUp(kUpKey) || input.GetKeyUp(kDownKey))) motor->Stop();
  const float dt = engine().time().deltaTime;
  // With both keys held, up wins.
  if (input.GetKey(kUpKey)) {
    forkUpDown += dt;
  } else if (input.GetKey(kDownKey)) {
    forkUpDown -= dt;
  } else {
    return;
  }
  // The stored height itself is clamped, so holding a key at a limit builds up no travel that the
  // other key would first have to undo. With the default limits, the first step from 0 lands at
  // 0.35.
  forkUpDown = std::clamp(forkUpDown, min_value, max_value);
  if (engine::Transform* carriage = fork.get()) {
    engine::Vector3 at = carriage->localPosition();
    at.y = forkUpDown;
    carriage->SetLocalPosition(at);
  }
}

void ForkLifter::OnPlayerEntered(engine::GameObject&) {
  MGameManager::Instance().Isin_Forklifter = true;
  AskForPermission();
}

void ForkLifter::OnPlayerLeft(engine::GameObject&) { MGameManager::Instance().Isin_Forklifter = false; }

void ForkLifter::AskForPermission() {
  if (MGameManager::Instance().isInMission) return;
  if (ForklifterDriverDealer* dealer = _Dealer.get()) dealer->AskedBy(*this);
}

void ForkLifter::GoBackToJobPoint() {
  // The pose is restored before the dealer is looked up, so the forklift goes home even without
  // one.
  if (engine::Transform* home = fixedPosition.get()) transform().SetPositionAndRotation(home->position(), home->rotation());
  ForklifterDriverDealer* dealer = _Dealer.get();
  if (!dealer) return;
  SetActive(dealer->_mapMarker, true);
  SetActive(dealer->leaveJobDialog, false);
  // Only the forklift's own job is left here, not a story mission that happens to run.
  if (MGameManager::Instance().isInMission && dealer->running()) dealer->OnJobLeftDone();
}

void ForkLifter::IDestroyed() { jobs::ReportWreck(transform()); }

void ForkLifter::AskedLeaveJobDialog() { jobs::AskLeaveJob(_Dealer.get()); }
