#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/hub/KorvinController.h"
#include "core/hub/MGameManager.h"
#include "core/hud/PauseDialogs.h"
#include "jobs/CheckPointMission.h"
#include "jobs/ComplaintMission.h"
#include "jobs/StoryMission.h"
#include "platform/engine/Engine.h"
#include "tests/support/CityFixture.h"

namespace testsupport {

// A death given up at its dialog, shown over its canvas as a death shows it.
inline void GiveUpAfterDeath(KorvinController& hub) {
  engine::SetActive(hub.dialogCanvas, true);
  engine::SetActive(hub.deadDialog, true);
  hub.deadDialog->GetComponent<MDeadDialog>()->CloseDialog();
}
inline void FailMission(KorvinController& hub) { hub.MissionFailed(); }

// The two ways a mission ends without a win, for tables of cases.
struct MissionEnd {
  const char* name;
  void (*end)(KorvinController&);
};
inline constexpr MissionEnd kUnwonEnds[] = {{"death given up", GiveUpAfterDeath}, {"failed", FailMission}};

// The city with its story dealers and missions, the dialogs that end a mission and the
// registry, for a player who has done the intro (the intro's own tests store nothing).
class StoryFixture : public CityFixture {
 protected:
  void LoadStoryCity(bool introDone = true, std::vector<std::string> extra = {}) {
    if (introDone) engine->prefs().SetInt("IntroMission", 1);
    std::vector<std::string> parts = {"SoundsAndDialogs", "PauseDialogs", "Guidance", "StoryMissions", "Intro"};
    parts.insert(parts.end(), extra.begin(), extra.end());
    hub = &LoadCityWith(parts);
    engine->RunFrame();
    engine->RunFrame();
  }

  engine::Scene& scene() const { return *engine->activeScene(); }
  engine::GameObject* Find(const std::string& path) const { return scene().FindByPath(path); }
  bool Shown(const std::string& path) const {
    engine::GameObject* object = Find(path);
    return object && object->activeInHierarchy();
  }
  int Pref(const std::string& key) const { return engine->prefs().GetInt(key, -1); }

  CheckPointDealer& checkPoints() const { return *CheckPointDealer::Instance; }
  KorvinBustingComplains& complaints() const { return *KorvinBustingComplains::Instance; }
  CheckPointMission& carCourse() const {
    return *Find("CheckPointMissions/CarCourse")->GetComponent<CheckPointMission>();
  }

  // Starts the dealer's next mission as a walk-in does, through the fade to the intro.
  void StartMission(StoryDealer& dealer) {
    dealer.TriggerMission();
    engine->RunFor(2.1);
  }
  // Past the intro's end, by its skip button once it shows.
  void Skip() {
    engine->RunFor(2.1);
    hub->cutSceneSkipButton->Press();
    engine->RunFrame();
  }
  // The passed panel closes five seconds after a win.
  void ClosePassedPanel() { engine->RunFor(5.5); }

  KorvinController* hub = nullptr;
};

}  // namespace testsupport
