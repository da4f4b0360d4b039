/*
 * Spawns the player at a point chosen from saved progress, pays coins into the saved balance and
 * puts the player back on respawn. Awake fixes randPlayerPosition once, and both the first spawn
 * and Respawn turn it into a place through SpawnPoint. The balance in the preferences is the one
 * that counts; displayedScore only drives the label, so cutting its animation short loses no
 * coins.
 */
#include "core/KorvinController.h"

#include <cstdio>

#include "core/MGameManager.h"
#include "platform/attribution/Attribution.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Math.h"

engine::Handle<KorvinController> KorvinController::manager;
KorvinController::_CameraChanged KorvinController::onCameraChanged;

void KorvinController::Describe(engine::ClassBuilder<KorvinController>& c) {
  c.Method("UpdateUIEarning", &KorvinController::UpdateUIEarning);
  c.Method("UpdateScore", &KorvinController::UpdateScore);
  c.Method("Respawn", &KorvinController::Respawn);
  c.Method("EquipMenuWeapon", &KorvinController::EquipMenuWeapon);
  c.Method("Timeset", &KorvinController::Timeset);
}

// Pads to seven digits: 1500 becomes "$0001500". The longest 32-bit value, "-2147483648", takes 11
// characters and a terminator, so 16 are enough.
std::string KorvinController::FormatCoins(std::int32_t amount) {
  char digits[16];
  std::snprintf(digits, sizeof digits, "%07d", static_cast<int>(amount));
  return std::string("$") + digits;
}

// Only the presence of a key matters, not its value, and the order ranks them: without
// "IntroMission" the result is 0 whatever else is saved, and "MafiaHouseSold" wins over
// "MensionSold" when both exist.
std::int32_t KorvinController::ChooseSpawnPoint() {
  engine::PreferenceStore& prefs = engine::Prefs();
  if (!prefs.HasKey("IntroMission")) return 0;
  if (prefs.HasKey("MafiaHouseSold")) return 2;
  if (prefs.HasKey("MensionSold")) return 3;
  return 1;
}

// Null when the index is outside the list or the entry's transform is gone, so callers must check.
engine::Transform* KorvinController::SpawnPoint() const {
  if (randPlayerPosition < 0 || static_cast<std::size_t>(randPlayerPosition) >= playerSpawnPoint.size()) {
    return nullptr;
  }
  return playerSpawnPoint[static_cast<std::size_t>(randPlayerPosition)].get();
}

void KorvinController::Awake() {
  // Set before the spawning below, so that code run by it can already reach the hub.
  manager = this;
  randPlayerPosition = ChooseSpawnPoint();

  // The chosen character and its driver twin, both at the spawn point. Without the spawn point
  // or the templates the scene simply has no player.
  if (engine::Transform* spawn = SpawnPoint()) {
    const std::string& playerName = MGameManager::Instance().playerName;
    engine::Engine& game = engine();
    if (engine::GameObject* spawned = game.Instantiate(playerName, spawn->position(), spawn->rotation())) {
      player = spawned->transform();
    }
    // Created apart from the player: if one template is missing, the other can still appear.
    if (engine::GameObject* twin = game.Instantiate(playerName + "CarDriver", spawn->position(), spawn->rotation())) {
      CarDrive = twin;
    }
  } else {
    engine::Log::Warning("KorvinController: no spawn point " + std::to_string(randPlayerPosition));
  }

  UpdateUIEarning();
  MGameManager::Instance().LogEvent("GameplayStart");
  engine().Service<attribution::AttributionSdk>().CustomEvent("GameplayStart_", {{"GameplayStart_", 1}});
}

void KorvinController::Start() {
  // Awake's warning about a missing spawn point is logged before this switches logging off.
  engine::Log::SetEnabled(false);
  engine::AppServices& app = engine().app();
  app.SetTargetFrameRate(30);
  app.SetSleepTimeout(engine::SleepTimeout::NeverSleep);
}

void KorvinController::ShowCoins(std::int32_t amount) {
  if (engine::Text* label = userEarningText.get()) label->SetText(FormatCoins(amount));
}

void KorvinController::UpdateUIEarning() { ShowCoins(engine::Prefs().GetInt("coins", 0)); }

// newScore is an amount to add, not a new total: with 500 coins saved, a call with 200 saves 700
// and the label counts from 500 to 700.
void KorvinController::UpdateScore(int newScore) {
  engine::PreferenceStore& prefs = engine::Prefs();
  const std::int32_t before = prefs.GetInt("coins", 0);
  targetScore = before;
  displayedScore = before;
  // A sum beyond the integer range stops at the limit and does not wrap to a negative balance.
  const std::int32_t balance = engine::SaturatingAdd(before, newScore);
  prefs.SetInt("coins", balance);
  // Saved before the count starts, so the payout is kept even if the scene ends while the label is
  // still moving.
  prefs.Save();
  targetScore = balance;

  StopAllRoutines();
  // A count still running is killed where it stands; the new one starts from the balance
  // before this payout, not from the value shown.
  scoreTween.Kill(false);
  // The callback holds a handle, not a bare pointer, and does nothing once the hub has been
  // destroyed.
  engine::Handle<KorvinController> self(this);
  scoreTween = tween::ToInt(*this, displayedScore, targetScore, ScoreUpdateanimationSpeed, [self](int value) {
    if (KorvinController* hub = self.get()) {
      hub->displayedScore = value;
      hub->ShowCoins(value);
    }
  });
}

void KorvinController::Respawn() {
  engine::Transform* body = player.get();
  if (!body) return;
  // The health trait answers "ResetMe" by refilling the player's health.
  body->gameObject().SendMessage("ResetMe");
  // Without a spawn point the player is still sent the reset but stays where he is.
  if (engine::Transform* spawn = SpawnPoint()) body->SetPositionAndRotation(spawn->position(), spawn->rotation());
}

void KorvinController::ResetObjectPosition(engine::Transform& pos) {
  engine::Transform* body = player.get();
  if (!body) return;
  // Moved while possibly still inactive, so that he does not show up at the old place first.
  body->SetPositionAndRotation(pos.position(), pos.rotation());
  body->gameObject().SetActive(true);
  if (engine::GameObject* camera = playerCamera.get()) camera->SetActive(true);
}

void KorvinController::EquipMenuWeapon() {
  engine::Transform* body = player.get();
  if (!body) return;
  // The character's equip ability takes the item set by index; a player without one ignores it.
  body->gameObject().SendMessage("EquipItemSet", engine::Value{engine::Prefs().GetInt("SelectedWeapon", 0)});
}

// Brings game time back to normal speed after a pause or slow motion.
void KorvinController::Timeset() { engine().time().timeScale = 1; }
