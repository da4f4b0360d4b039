#pragma once

#include <cstdint>
#include <vector>

#include "city/WaypointGroup.h"
#include "jobs/StoryMission.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Object.h"
#include "platform/engine/Scene.h"

// An officers mission: a squad placed on its patrol routes, a number of them to eliminate
// before the countdown runs out.
class OKMission : public StoryBody {
  KORVIN_COMPONENT(OKMission, StoryBody)
  static void Describe(engine::ClassBuilder<OKMission>& c);

  std::vector<engine::TemplateRef> enemies;                   // the squad
  std::vector<engine::Handle<engine::Transform>> spawnPoints;  // where enemies[i] is placed
  std::vector<engine::Handle<WaypointGroup>> wayPoints;        // the patrol of enemies[i]; may be short or hold gaps
  bool isGangsterSquad = false;                               // the kills count and the enemies are marked
  std::int32_t gansterToKill = 3;                             // kills needed

  OKMission();

  void SpawnEnemies();

  // The squad this start placed, those still standing.
  const std::vector<engine::Handle<engine::GameObject>>& squad() const { return squad_; }

  void OnDisable() override;

 protected:
  void AfterIntroBegan() override;

 private:
  void ClearSquad();

  std::vector<engine::Handle<engine::GameObject>> squad_;
};
