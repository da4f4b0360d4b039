/*
 * Toggles an exit button as the player enters and leaves a zone, and carries him back to the city
 * scene. SwitchScene first records that the exit has been used, then puts shared game state in
 * order, and requests the new scene last. That saved record is what Start looks for when it
 * decides whether to schedule the hint.
 */
#include "city/PoliceStationExit.h"

#include "core/hub/KorvinController.h"
#include "core/hub/MGameManager.h"
#include "core/hub/SavedKeys.h"
#include "core/hud/MessageDialog.h"
#include "platform/engine/Audio.h"
#include "platform/engine/Engine.h"
#include "platform/loading/LoadingScreen.h"
#include "platform/physics/Collider.h"

void PoliceStationExit::Describe(engine::ClassBuilder<PoliceStationExit>& c) {
  c.Method("SwitchScene", &PoliceStationExit::SwitchScene);
  // Start passes this same name to Invoke as a string, so the two must be changed together.
  c.Method("ShowExitHint", &PoliceStationExit::ShowExitHint);
}

void PoliceStationExit::Start() {
  if (!engine().prefs().HasKey(saved_keys::kPoliceStation)) Invoke("ShowExitHint", 2);
}

void PoliceStationExit::ShowExitHint() {
  if (MessageDialog* toast = MessageDialog::Instance.get()) toast->ShowMessage("Exit From Police Station", 3);
}

void PoliceStationExit::OnTriggerEnter(physics::Collider& other) {
  if (!other.gameObject().CompareTag("Player")) return;
  if (engine::GameObject* button = exitButton.get()) button->SetActive(true);
}

void PoliceStationExit::OnTriggerExit(physics::Collider& other) {
  if (!other.gameObject().CompareTag("Player")) return;
  if (engine::GameObject* button = exitButton.get()) button->SetActive(false);
}

void PoliceStationExit::SwitchScene() {
  engine::Engine& game = engine();
  // Written at once: the city's load saves only once it is built, and a game that stops before
  // (killed, or a crash while building) would show the hint again on its next run.
  game.prefs().SetInt(saved_keys::kPoliceStation, 1);
  game.prefs().Save();
  if (KorvinController* hub = KorvinController::manager.get()) {
    if (engine::GameObject* canvas = hub->dialogCanvas.get()) canvas->SetActive(true);
  }
  // The time scale is game-wide, so a slowed or stopped clock would otherwise carry over into the
  // loading and the city.
  game.time().timeScale = 1;
  engine::AudioListener::SetVolume(MGameManager::Instance().volume);
  MGameManager::Instance().ResetAllValues();
  game.Service<loading::LoadingScreen>().LoadScene("MainPlay");
}
