#pragma once

#include <vector>

#include "platform/engine/Animator.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Object.h"
#include "platform/engine/Rendering.h"

class WeaponSelection;

// The map of the city with one icon per spawn point. After the intro the chosen point is kept;
// the start button leads to the police station, where every game on this road begins.
class SpawnPointSelection : public engine::Component {
  KORVIN_COMPONENT(SpawnPointSelection, engine::Component)
  static void Describe(engine::ClassBuilder<SpawnPointSelection>& c);

  engine::Handle<engine::Animator> anim;
  engine::Handle<engine::GameObject> largeMap;
  engine::Handle<engine::GameObject> mainCamera;
  engine::Handle<WeaponSelection> ws;
  engine::Handle<engine::Camera> cam;
  std::vector<engine::Handle<engine::Transform>> iconsButton;  // one per spawn point, same order
  std::vector<engine::Handle<engine::Transform>> spawnPoints;
  engine::Handle<engine::GameObject> acceptDialog;

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  void SetSpawnPoint(int Index);
  void StartGame();
  // Back to the weapon screen.
  void GoBackToCharacterSelection();
  void UpdateCameraPosition();

 private:
  void PlaceIcons();
};
