/*
 * Builds the run-wide state on the first Instance call, so callers need no set-up step.
 */
#include "core/hub/MGameManager.h"

#include "services/FirebaseInit.h"

std::unique_ptr<MGameManager> MGameManager::instance;

MGameManager& MGameManager::Instance() {
  if (!instance) instance = std::make_unique<MGameManager>();
  return *instance;
}

void MGameManager::ResetAllValues() {
  isInMission = false;
  TotalGangsterToKill = 0;
  GangsterKilledCount = 0;
  MissionType.clear();
  stuntCapturePointCount = 0;
  totalPointsToCapture = 0;
}

void MGameManager::LogEvent(const std::string& name) {
  if (FirebaseInit* analytics = FirebaseInit::Instance.get()) analytics->LogEvent(name);
}

// A reference kept from an earlier Instance call dangles after this; the next call starts from the
// default values.
void MGameManager::DiscardForTests() { instance.reset(); }
