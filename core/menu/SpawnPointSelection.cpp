/*
 * Lets the player pick a starting point on a map whose icons follow world positions through a
 * camera. Picking one opens the accept dialog, from where StartGame loads the police station
 * scene. Going back works in two steps: the blend starts first, and UpdateCameraPosition swaps the
 * views when BlackBlend::OnDone is raised.
 */
#include "core/menu/SpawnPointSelection.h"

#include <algorithm>

#include "core/hub/BlackBlend.h"
#include "core/hub/MGameManager.h"
#include "core/menu/MenuController.h"
#include "core/hub/SavedKeys.h"
#include "core/menu/WeaponSelection.h"
#include "platform/engine/Engine.h"
#include "platform/loading/LoadingScreen.h"

void SpawnPointSelection::Describe(engine::ClassBuilder<SpawnPointSelection>& c) {
  c.Method("SetSpawnPoint", &SpawnPointSelection::SetSpawnPoint);
  c.Method("StartGame", &SpawnPointSelection::StartGame);
  c.Method("GoBackToCharacterSelection", &SpawnPointSelection::GoBackToCharacterSelection);
  c.Method("UpdateCameraPosition", &SpawnPointSelection::UpdateCameraPosition);
}

void SpawnPointSelection::OnEnable() {
  BlackBlend::OnDone.Add(this, &SpawnPointSelection::UpdateCameraPosition);
  // Places the icons at once instead of leaving them at their old positions until the next Update.
  PlaceIcons();
}

void SpawnPointSelection::OnDisable() { BlackBlend::OnDone.Remove(this, &SpawnPointSelection::UpdateCameraPosition); }

void SpawnPointSelection::Update() { PlaceIcons(); }

void SpawnPointSelection::PlaceIcons() {
  if (MGameManager::Instance().isInMission) return;
  const engine::Camera* view = cam.get();
  if (!view) return;
  // A point without an icon stays off the map.
  const std::size_t placed = std::min(spawnPoints.size(), iconsButton.size());
  for (std::size_t i = 0; i < placed; ++i) {
    const engine::Transform* point = spawnPoints[i].get();
    engine::Transform* icon = iconsButton[i].get();
    if (point && icon) icon->SetPosition(view->WorldToScreenPoint(point->position()));
  }
}

void SpawnPointSelection::SetSpawnPoint(int Index) {
  if (MenuController* menu = MenuController::Instance.get()) menu->NextButtonAudio();
  engine::PreferenceStore& prefs = engine().prefs();
  // The choice is stored only when the intro mission key exists, whatever its value; the dialog
  // opens either way.
  if (prefs.HasKey(saved_keys::kIntroMission)) prefs.SetInt(saved_keys::kSpawnPoint, Index);
  SetActive(acceptDialog, true);
}

void SpawnPointSelection::StartGame() {
  if (MenuController* menu = MenuController::Instance.get()) menu->NextButtonAudio();
  engine().Service<loading::LoadingScreen>().LoadScene("PoliceStation");
}

// Only starts the blend; the panel stays active so that it can still hear OnDone.
void SpawnPointSelection::GoBackToCharacterSelection() {
  if (engine::Animator* blend = anim.get()) blend->SetTrigger("BlendIn");
  if (MenuController* menu = MenuController::Instance.get()) menu->BackButtonAudio();
}

void SpawnPointSelection::UpdateCameraPosition() {
  SetActive(largeMap, false);
  SetActive(mainCamera, true);
  if (WeaponSelection* weapons = ws.get()) weapons->gameObject().SetActive(true);
  if (engine::Animator* blend = anim.get()) blend->SetTrigger("BlendOut");
  // Hiding this object runs OnDisable, which ends the blend listener until the map is opened
  // again.
  gameObject().SetActive(false);
}
