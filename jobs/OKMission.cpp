/*
 * Places a squad once the mission's intro has begun and takes it away again when the mission
 * object is disabled. Enemy templates, spawn points and patrol routes are parallel lists matched
 * by index, with the template list setting the length. The squad is tracked by handles, which the
 * mission uses to destroy whoever still stands.
 */
#include "jobs/OKMission.h"

#include <cstddef>
#include <string>

#include "city/TargetEnemy.h"
#include "core/hub/KorvinController.h"
#include "core/hub/MGameManager.h"
#include "jobs/MEnemyAI.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

namespace {

constexpr const char* kOfficersMission = "MOfficersDealer";

}  // namespace

void OKMission::Describe(engine::ClassBuilder<OKMission>& c) { c.Method("SpawnEnemies", &OKMission::SpawnEnemies); }

OKMission::OKMission() {
  objective = "ELIMINATE TARGET";
  minutes = 3;
  seconds = 30;
}

void OKMission::AfterIntroBegan() { SpawnEnemies(); }

void OKMission::OnDisable() {
  StoryBody::OnDisable();
  // Won, failed or given up, the mission leaves none of its squad in the city; a retry places
  // a fresh one.
  ClearSquad();
}

void OKMission::ClearSquad() {
  for (const engine::Handle<engine::GameObject>& enemy : squad_) {
    // An enemy already gone gives a null handle and is passed over.
    if (engine::GameObject* standing = enemy.get()) engine().Destroy(*standing);
  }
  squad_.clear();
}

void OKMission::SpawnEnemies() {
  // Clearing first keeps a repeated call from doubling the squad.
  ClearSquad();
  MGameManager& game = MGameManager::Instance();
  KorvinController* hub = KorvinController::manager.get();
  for (std::size_t i = 0; i < enemies.size(); ++i) {
    const engine::Transform* at = i < spawnPoints.size() ? spawnPoints[i].get() : nullptr;
    if (enemies[i].empty() || !at) {
      engine::Log::Warning("OKMission " + gameObject().name() + ": enemy " + std::to_string(i) +
                           " has no template or spawn point");
      continue;
    }
    engine::GameObject* enemy = engine().Instantiate(enemies[i].name, at->position(), at->rotation());
    if (!enemy) continue;
    squad_.emplace_back(*enemy);
    if (isGangsterSquad) {
      // Set only after an enemy was really placed, so a squad with no usable entry leaves the
      // game's kill goal as it was.
      game.MissionType = kOfficersMission;
      game.TotalGangsterToKill = gansterToKill;
      if (hub) hub->InitScreenIndicator(&enemy->transform(), hub->enemyIndicator);
    }
    WaypointGroup* route = i < wayPoints.size() ? wayPoints[i].get() : nullptr;
    // A missing route isn't an error: the enemy stays where it was placed, without a patrol from
    // here.
    if (!route) continue;
    if (auto* gangster = enemy->GetComponent<MEnemyAI>()) {
      gangster->SetMe(route);
    } else if (auto* target = enemy->GetComponent<MTargetEnemeyAI>()) {
      target->SetMe(route);
    }
  }
}
