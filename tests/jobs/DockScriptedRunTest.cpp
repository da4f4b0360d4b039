/*
 * Plays the dock missions from scripts and checks the scene dumps each run leaves. Each test seeds
 * the saved entries, runs one script, requires a result of 0, and only then reads the dumps by
 * name, in the order of the mission's stages. The fixture joins these steps, and Dump adds a count
 * of direct children to the base's lookups. A failed run stops the test at once with the run's
 * error text, so no dump is judged after it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/ScriptedRun.h"

namespace {

const std::filesystem::path kScripts = std::filesystem::path(KORVIN_TESTS_DIR) / "jobs" / "data";

// Has no constructor of its own, so Read can brace-initialize it straight from the base part.
struct Dump : testsupport::SceneDump {
  // Objects right under a parent whose name begins with prefix, and are shown.
  int ShownUnder(const std::string& parent, const std::string& prefix) const {
    int count = 0;
    for (const nlohmann::json& object : root["objects"]) {
      const std::string path = object["path"];
      const std::string head = parent + "/" + prefix;
      // The search for a further slash starts just past the parent's own, so deeper descendants
      // are left out. With parent "TrafficCars" (11 characters) it starts at 12:
      // "TrafficCars/TrafficCar3" counts, "TrafficCars/TrafficCar3/Wheel" does not.
      if (path.starts_with(head) && path.find('/', parent.size() + 1) == std::string::npos &&
          object["activeInHierarchy"].get<bool>()) {
        ++count;
      }
    }
    return count;
  }
};

// For a player past the intro, with the entries each run names.
class DockScriptedRunTest : public testsupport::ScriptedRunTest {
 protected:
  // Takes the list by value, so the intro entry is appended to a copy. Call it before Run, once
  // per test, with everything the mission needs.
  void Prepare(std::vector<std::pair<std::string, int>> values) {
    values.emplace_back("IntroMission", 1);
    Seed(values);
  }
  // Hides the base's Run, so the call has to be qualified to reach it.
  int Run(const std::string& script) { return ScriptedRunTest::Run(kScripts / script); }
  static Dump Read(const std::string& name) { return Dump{testsupport::SceneDump::Read(name)}; }

  static constexpr const char* kHostages = "DockMissions/HostageRescue/ObjectHolder";
  static constexpr const char* kPlayer = "BoyPlayer(Clone)";
};

TEST_F(DockScriptedRunTest, TheHostageRescueIsWonBySavingTheThreeHostages) {
  Prepare({{"TrafficDenisty", 0}});
  ASSERT_EQ(Run("dock-rescue.script"), 0) << err.str();

  const Dump rescue = Read("1-rescue.json");
  EXPECT_EQ(rescue.ShownUnder(kHostages, "DockHostage"), 3);
  EXPECT_EQ(rescue.ShownUnder(kHostages, "DockGuard"), 2);
  EXPECT_FALSE(rescue.Shown("JobRegistry"));  // hidden while the dock mission runs
  EXPECT_TRUE(rescue.Shown("HUD/PlayerControls"));
  EXPECT_EQ(rescue.Toast(), "SAVE ALL HOSTAGE");
  EXPECT_NEAR(rescue.At(kPlayer, 0), 150.f, 0.1f);  // on the dealer's spot

  // Each save takes one hostage from the three, leaving 2 and then 1, while both guards stay.
  for (const auto& [name, left] : {std::pair{"2-east.json", 2}, std::pair{"3-west.json", 1}}) {
    const Dump saving = Read(name);
    EXPECT_EQ(saving.ShownUnder(kHostages, "DockHostage"), left) << name;
    EXPECT_EQ(saving.Toast(), "Hostage Saved") << name;
    EXPECT_EQ(saving.ShownUnder(kHostages, "DockGuard"), 2) << name;
    // The entry was not seeded, so null shows that no progress is saved before the last hostage.
    EXPECT_TRUE(saving.Pref("DockDealerMission").is_null()) << name;
  }

  const Dump won = Read("4-won.json");
  EXPECT_EQ(won.Pref("DockDealerMission"), 1);
  EXPECT_EQ(won.Pref("TotalMissionDone"), 1);
  // A null object means the mission has left the scene, which is stronger than being hidden.
  EXPECT_EQ(won.Object("DockMissions/HostageRescue"), nullptr);
  EXPECT_TRUE(won.Shown("JobRegistry"));
  EXPECT_TRUE(won.Shown("DialogCanvas/MissionPassed"));

  // The passed panel paid the reward; the dealer offers the next mission.
  const Dump free = Read("5-free.json");
  EXPECT_EQ(free.Pref("coins"), 1000);
  EXPECT_TRUE(free.Shown("MissionDealers/DockDealer/Visual"));
}

TEST_F(DockScriptedRunTest, ThePlaneMissionThinsTheTrafficAndGivesEverythingBackAtTheRing) {
  // Two dock missions count as won already, so this win must raise the entry from 2 to 3.
  Prepare({{"TrafficDenisty", 12}, {"DockDealerMission", 2}});
  ASSERT_EQ(Run("dock-plane.script"), 0) << err.str();

  const Dump intro = Read("1-intro.json");
  EXPECT_TRUE(intro.Shown("DockMissions/HistoricalPlane"));
  EXPECT_FALSE(intro.Shown(kPlayer));
  EXPECT_FALSE(intro.Shown("PlayerCarSpawner"));
  EXPECT_TRUE(intro.Shown("HUD/PlaneControls"));

  for (const char* name : {"2-flying.json", "3-climbing.json"}) {
    const Dump flying = Read(name);
    // Neither prefix matches the other's names, so the sum counts no vehicle twice.
    EXPECT_LE(flying.ShownUnder("TrafficCars", "TrafficCar") + flying.ShownUnder("TrafficCars", "TrafficBike"), 5)
        << name;
    EXPECT_FALSE(flying.Shown(kPlayer)) << name;
    // The hidden player goes with the plane.
    EXPECT_NEAR(flying.At(kPlayer, 2), flying.At("DockMissions/HistoricalPlane/ScarvelPlane", 2), 0.01f) << name;
  }
  EXPECT_GT(Read("3-climbing.json").At("DockMissions/HistoricalPlane/ScarvelPlane", 1), 5.f);

  const Dump won = Read("4-won.json");
  EXPECT_EQ(won.Pref("DockDealerMission"), 3);
  EXPECT_FALSE(won.Shown("DockMissions/HistoricalPlane"));
  EXPECT_TRUE(won.Shown(kPlayer));
  EXPECT_NEAR(won.At(kPlayer, 1), 0.f, 0.1f);  // on the ground beside the runway, not in the sky
  EXPECT_TRUE(won.Shown("HUD/PlayerControls"));
  EXPECT_FALSE(won.Shown("HUD/PlaneControls"));
  EXPECT_TRUE(won.Shown("PlayerCarSpawner"));
  EXPECT_TRUE(won.Shown("JobRegistry"));

  const Dump free = Read("5-free.json");
  // The same sum that was held to 5 in flight must exceed it again.
  EXPECT_GT(free.ShownUnder("TrafficCars", "TrafficCar") + free.ShownUnder("TrafficCars", "TrafficBike"), 5);
  EXPECT_FALSE(free.Shown("MissionDealers/DockDealer/Visual"));  // every dock mission is won
}

}  // namespace
