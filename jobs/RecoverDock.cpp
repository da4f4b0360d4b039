/*
 * Runs a hostage rescue. A run places hostages and guards at paired points under one holder, links
 * each hostage to itself and counts those the player touches. A touch goes from the hostage to the
 * run, which wins once the count reaches the size of the hostage list; a death goes to the hub as
 * a failure and switches the run's object off. Both paths first ask Counts(), so a hostage reports
 * at most once and only while its run is going.
 */
#include "jobs/RecoverDock.h"

#include <cstddef>

#include "city/TargetEnemy.h"
#include "core/hub/KorvinController.h"
#include "core/hud/MessageDialog.h"
#include "core/hud/MissionDialogs.h"
#include "jobs/MDealers.h"
#include "platform/character/Health.h"
#include "platform/engine/Engine.h"
#include "platform/physics/Collider.h"

namespace {

constexpr float kSavedSeconds = 3;

KorvinController* Hub() { return KorvinController::manager.get(); }

}  // namespace

// ---- RecoverDock --------------------------------------------------------------------------

void RecoverDock::Describe(engine::ClassBuilder<RecoverDock>& c) {
  c.Method("UpdateMissionCompleteStatus", &RecoverDock::UpdateMissionCompleteStatus);
}

void RecoverDock::BeginRun() {
  // A new run counts from zero, whatever an earlier one had reached.
  hostageToRecover = 0;
  engine::GameObject* holder = objectHolder.get();
  for (std::size_t i = 0; i < hostages.size() && i < hostageSpawnPoints.size(); ++i) {
    const engine::Transform* at = hostageSpawnPoints[i].get();
    if (hostages[i].empty() || !at) continue;
    engine::GameObject* hostage = engine().Instantiate(hostages[i].name, at->position(), at->rotation());
    if (!hostage) continue;
    if (holder) hostage->transform().SetParent(&holder->transform());
    // Without this link Counts() stays false, and neither a touch nor a death has any effect.
    if (auto* saved = hostage->GetComponent<DockHostage>()) saved->mission = this;
    if (KorvinController* hub = Hub()) hub->InitScreenIndicator(&hostage->transform(), hub->enemyIndicator);
  }
  // Enemies and points are paired by index and the shorter list ends the loop: four enemies with
  // three points place three.
  for (std::size_t i = 0; i < enemies.size() && i < enemiesSpawnPoints.size(); ++i) {
    const engine::Transform* at = enemiesSpawnPoints[i].get();
    if (enemies[i].empty() || !at) continue;
    engine::GameObject* enemy = engine().Instantiate(enemies[i].name, at->position(), at->rotation());
    if (!enemy) continue;
    if (holder) enemy->transform().SetParent(&holder->transform());
    auto* guard = enemy->GetComponent<MTargetEnemeyAI>();
    // A guard without a patrol of its own stands where it was placed.
    if (guard && i < wayPoints.size()) guard->SetMe(wayPoints[i].get());
  }
}

void RecoverDock::UpdateMissionCompleteStatus() {
  if (!running()) return;
  ++hostageToRecover;
  // With three hostages listed, the first two saves return here and the third wins.
  if (static_cast<std::size_t>(hostageToRecover) < hostages.size()) return;
  if (KorvinController* hub = Hub()) hub->MissionComplete();
  if (MDealers* registry = MDealers::Instance.get()) registry->EnableOrDisableDealer(true);
  // Hostages and guards were parented to the holder, so they go with it.
  if (engine::GameObject* holder = objectHolder.get()) engine().Destroy(*holder);
  engine().Destroy(gameObject());
}

// ---- DockHostage --------------------------------------------------------------------------

void DockHostage::Describe(engine::ClassBuilder<DockHostage>& c) {
  c.Method("IDead", &DockHostage::IDead);
  c.Method("DestroyYourSelf", &DockHostage::DestroyYourSelf);
}

void DockHostage::OnEnable() {
  MissionFailedDialog::OnMissionFailed.Add(this, &DockHostage::DestroyYourSelf);
  // OnDisable removes this listener through the same handle, so health must not be pointed
  // elsewhere while the hostage is enabled.
  if (character::Health* life = health.get()) life->onDeath.Add(this, &DockHostage::OnDeath);
}

void DockHostage::OnDisable() {
  MissionFailedDialog::OnMissionFailed.Remove(this, &DockHostage::DestroyYourSelf);
  if (character::Health* life = health.get()) life->onDeath.Remove(this, &DockHostage::OnDeath);
}

// False once this hostage has reported, when its run is gone or when that run is no longer
// running.
bool DockHostage::Counts() const {
  const RecoverDock* run = mission.get();
  return !done_ && run && run->running();
}

void DockHostage::OnTriggerEnter(physics::Collider& other) {
  if (!isActiveAndEnabled() || !other.gameObject().CompareTag("Player") || !Counts()) return;
  // A dead hostage cannot be saved; one with no health set skips this check.
  if (character::Health* life = health.get(); life && !life->alive()) return;
  // Set before any other call, so a second player collider coming in adds no second save.
  done_ = true;
  if (MessageDialog* toast = MessageDialog::Instance.get()) toast->ShowMessage(kSaved, kSavedSeconds);
  // Copied first, so the run is reached without reading a member of the hostage after its
  // destruction was asked for.
  engine::Handle<RecoverDock> run = mission;
  DestroyYourSelf();
  if (RecoverDock* body = run.get()) body->UpdateMissionCompleteStatus();
}

void DockHostage::IDead() {
  if (!Counts()) return;
  done_ = true;
  // The run is held by handle because the hub's failure handling comes before its last use.
  engine::Handle<RecoverDock> run = mission;
  if (KorvinController* hub = Hub()) hub->MissionFailed();
  if (RecoverDock* body = run.get()) body->gameObject().SetActive(false);
}

void DockHostage::DestroyYourSelf() { engine().Destroy(gameObject()); }
