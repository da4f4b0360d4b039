/*
 * Shows a start dialog while a collider tagged Player is in the trigger, and turns a press of its
 * button into a delayed scene load. StartButton goes to TriggerMission, which schedules LoadLevel
 * by name; LoadLevel then resets the hub's values and asks the loading screen for the arena.
 */
#include "jobs/DerbyDealer.h"

#include "core/hub/KorvinController.h"
#include "core/hub/MGameManager.h"
#include "platform/engine/Engine.h"
#include "platform/loading/LoadingScreen.h"
#include "platform/physics/Collider.h"

void DerbyDealer::Describe(engine::ClassBuilder<DerbyDealer>& c) {
  c.Method("StartButton", &DerbyDealer::StartButton);
  c.Method("TriggerMission", &DerbyDealer::TriggerMission);
  c.Method("LoadLevel", &DerbyDealer::LoadLevel);
  c.Method("ShowStartDialog", &DerbyDealer::ShowStartDialog);
}

void DerbyDealer::OnTriggerEnter(physics::Collider& other) {
  if (other.gameObject().CompareTag("Player")) ShowStartDialog();
}

void DerbyDealer::OnTriggerExit(physics::Collider& other) {
  if (!other.gameObject().CompareTag("Player")) return;
  if (engine::GameObject* dialog = derbyStartDialog.get()) dialog->SetActive(false);
}

void DerbyDealer::ShowStartDialog() {
  if (engine::GameObject* dialog = derbyStartDialog.get()) dialog->SetActive(true);
}

void DerbyDealer::StartButton() { TriggerMission(); }

void DerbyDealer::TriggerMission() {
  if (KorvinController* hub = KorvinController::manager.get()) {
    if (engine::GameObject* canvas = hub->dialogCanvas.get()) canvas->SetActive(true);
  }
  // A second press during the one-second wait finds LoadLevel already pending and schedules
  // nothing, so the first delay runs on and one load follows.
  if (!IsInvoking("LoadLevel")) Invoke("LoadLevel", kLoadDelay);
}

void DerbyDealer::LoadLevel() {
  // The city's vehicle and mission flags describe a city that is about to go.
  MGameManager::Instance().ResetAllValues();
  engine().Service<loading::LoadingScreen>().LoadScene(kArenaScene);
}
