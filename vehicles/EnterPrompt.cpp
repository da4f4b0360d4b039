#include "vehicles/EnterPrompt.h"

#include <optional>

#include "core/hub/KorvinController.h"
#include "platform/character/CharacterLocomotion.h"
#include "vehicles/DriveAbilities.h"

void EnterPrompt::Update() {
  KorvinController* hub = KorvinController::manager.get();
  engine::Transform* player = hub ? hub->player.get() : nullptr;
  bool inReach = false;
  if (player && !hub->isPlayerInCar && player->gameObject().activeInHierarchy()) {
    // Asked every frame: the object's kept list of its abilities, not a fresh one.
    const engine::GameObject& figure = player->gameObject();
    // The abilities look at the same sphere around the player: one query answers them all.
    std::optional<character::CharacterLocomotion::SharedNearbyQueries> shared;
    if (auto* locomotion = figure.GetComponent<character::CharacterLocomotion>()) shared.emplace(*locomotion);
    for (std::size_t i = 0; i < figure.ComponentsWith<DriveAbility>().size(); ++i) {
      const auto& [component, as] = figure.ComponentsWith<DriveAbility>()[i];
      if (!component->IsAlive()) continue;
      auto* ability = static_cast<DriveAbility*>(as);
      if (ability->IsActive()) break;  // getting in or out: no prompt
      if (ability->VehicleInReach()) {
        inReach = true;
        break;
      }
    }
  }
  if (inReach != shown_) Show(inReach);
}

void EnterPrompt::OnDisable() { Show(false); }

void EnterPrompt::Show(bool on) {
  const bool changed = on != shown_;
  shown_ = on;
  if (engine::GameObject* label = prompt.get()) label->SetActive(on);
  KorvinController* hub = KorvinController::manager.get();
  if (changed && hub && !hub->isPlayerInCar) SetActive(hub->ActionButton, on);
}
