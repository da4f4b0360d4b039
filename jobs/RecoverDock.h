#pragma once

#include <cstdint>
#include <vector>

#include "city/WaypointGroup.h"
#include "jobs/DockMission.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Object.h"
#include "platform/engine/Scene.h"
#include "platform/physics/ContactHandler.h"

namespace character {
class Health;
}

// The hostage rescue at the port: the hostages wait among the patrolling enemies, and the
// player wins by reaching every one of them; a hostage who dies fails the mission.
class RecoverDock : public DockBody {
  KORVIN_COMPONENT(RecoverDock, DockBody)
  static void Describe(engine::ClassBuilder<RecoverDock>& c);

  std::vector<engine::TemplateRef> hostages;                        // each carries a DockHostage
  std::vector<engine::Handle<engine::Transform>> hostageSpawnPoints; // where hostages[i] waits
  std::vector<engine::TemplateRef> enemies;                         // each carries an MTargetEnemeyAI
  std::vector<engine::Handle<engine::Transform>> enemiesSpawnPoints; // where enemies[i] starts
  std::vector<engine::Handle<WaypointGroup>> wayPoints;              // the patrol of enemies[i]
  std::int32_t hostageToRecover = 0;                                 // hostages saved so far

  // A hostage was saved; the last one wins the mission.
  void UpdateMissionCompleteStatus();

 protected:
  void BeginRun() override;
};

// A hostage of the rescue: the player touching him saves him; his death fails the rescue. He
// acts only for the run that placed him.
class DockHostage : public engine::Component, public physics::ContactHandler {
  KORVIN_COMPONENT(DockHostage, engine::Component)
  static void Describe(engine::ClassBuilder<DockHostage>& c);

  static constexpr const char* kSaved = "Hostage Saved";

  engine::Handle<RecoverDock> mission;       // the run that placed him
  engine::Handle<character::Health> health;  // his death calls IDead

  void OnEnable() override;
  void OnDisable() override;
  void OnTriggerEnter(physics::Collider& other) override;

  void IDead();
  void DestroyYourSelf();

 private:
  bool Counts() const;
  void OnDeath(engine::Vector3, engine::Vector3, engine::GameObject*) { IDead(); }
  bool done_ = false;
};
