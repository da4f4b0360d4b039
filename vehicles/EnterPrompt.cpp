#include "vehicles/EnterPrompt.h"

#include <optional>

#include "core/hub/KorvinController.h"
#include "platform/character/CharacterLocomotion.h"
#include "vehicles/DriveAbilities.h"

void EnterPrompt::Update() {
  KorvinController* hub = KorvinController::manager.get();
  engine::Transform* player = hub ? hub->player.get() : nullptr;
  bool inReach = false;
  riding_ = false;
  if (player && !hub->isPlayerInCar && player->gameObject().activeInHierarchy()) {
    // Asked every frame: the object's kept list of its abilities, not a fresh one.
    const engine::GameObject& figure = player->gameObject();
    // On a bike, a boat or anything else, or getting on or off it: no prompt, though a car in
    // reach is asked of an ability listed before the one he rides with.
    for (std::size_t i = 0; i < figure.ComponentsWith<DriveAbility>().size() && !riding_; ++i) {
      const auto& [component, as] = figure.ComponentsWith<DriveAbility>()[i];
      riding_ = component->IsAlive() && static_cast<DriveAbility*>(as)->IsActive();
    }
    // The abilities look at the same sphere around the player: one query answers them all.
    std::optional<character::CharacterLocomotion::SharedNearbyQueries> shared;
    if (!riding_) {
      if (auto* locomotion = figure.GetComponent<character::CharacterLocomotion>()) shared.emplace(*locomotion);
    }
    for (std::size_t i = 0; !riding_ && i < figure.ComponentsWith<DriveAbility>().size(); ++i) {
      const auto& [component, as] = figure.ComponentsWith<DriveAbility>()[i];
      if (!component->IsAlive()) continue;
      if (static_cast<DriveAbility*>(as)->VehicleInReach()) {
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
  // Aboard anything the button is the vehicle's, to get off with.
  if (changed && hub && !hub->isPlayerInCar && !riding_) SetActive(hub->ActionButton, on);
}
