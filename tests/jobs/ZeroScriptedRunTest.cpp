#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "tests/support/ScriptedRun.h"

namespace {

using json = nlohmann::json;

const std::filesystem::path kScript = std::filesystem::path(KORVIN_TESTS_DIR) / "jobs" / "data" / "zero.script";
constexpr const char* kGun = "ZeroMissions/GunEmplacement/Gun";
constexpr const char* kGunCamera = "ZeroMissions/GunEmplacement/Gun/Barrel/GunCamera";
constexpr const char* kGunControls = "HUD/GunControls";
constexpr const char* kMission = "ZeroMissions/ZeroMissionOne";

struct Dump : testsupport::SceneDump {
  int ShownNamed(const std::string& leaf) const {
    int shown = 0;
    for (const json* object : Named(leaf)) shown += (*object)["activeInHierarchy"].get<bool>() ? 1 : 0;
    return shown;
  }
  const json& Player() const { return *Named("BoyPlayer(Clone)").at(0); }
};

// For a player past the intro and with no traffic on the roads.
class ZeroScriptedRunTest : public testsupport::ScriptedRunTest {
 protected:
  ZeroScriptedRunTest() { Seed({{"TrafficDenisty", 0}, {"IntroMission", 1}}); }
  int Run() { return ScriptedRunTest::Run(kScript); }
  static Dump Read(const std::string& name) { return Dump{testsupport::SceneDump::Read(name)}; }
};

TEST_F(ZeroScriptedRunTest, FromTheWalkInTheGunBringsTheWaveDownAndTheHeroGetsUpAgain) {
  ASSERT_EQ(Run(), 0) << err.str();

  // The intro: the gun manned with its camera and controls, four planes in, the body put away.
  const Dump intro = Read("1-intro.json");
  EXPECT_EQ(intro.Label("HUD/DialogPanel/DialogText"), "Control: enemy planes are heading for the ammunition store.");
  EXPECT_TRUE(intro.Shown(kGun));
  EXPECT_TRUE(intro.Shown(kGunCamera));
  EXPECT_TRUE(intro.Shown(kGunControls));
  EXPECT_EQ(intro.ShownNamed("ZeroPlane(Clone)"), 4);
  EXPECT_FALSE(intro.Player()["activeInHierarchy"].get<bool>());
  EXPECT_FALSE(intro.Shown("HUD/PlayerControls"));
  EXPECT_TRUE(intro.Shown("MissionDealers/CheckPointDealer/Visual"));  // the others stay on the map

  // The skip ends the intro only: the body stays away and the gun manned.
  const Dump skipped = Read("2-skipped.json");
  EXPECT_FALSE(skipped.Shown("HUD/DialogPanel"));
  EXPECT_FALSE(skipped.Shown("MissionDealers/CheckPointDealer/Visual"));
  EXPECT_FALSE(skipped.Player()["activeInHierarchy"].get<bool>());
  EXPECT_FALSE(skipped.Shown("HUD/PlayerControls"));
  EXPECT_TRUE(skipped.Shown(kGun));
  EXPECT_TRUE(skipped.Shown(kGunCamera));
  EXPECT_EQ(skipped.ShownNamed("ZeroPlane(Clone)"), 4);

  const Dump firing = Read("3-firing.json");
  EXPECT_LT(firing.ShownNamed("ZeroPlane(Clone)"), 4);
  EXPECT_FALSE(firing.root["prefs"].contains("ZeroDealerMission"));

  // The last plane down wins it; the hero is himself again and the gun put away.
  const Dump won = Read("4-won.json");
  EXPECT_TRUE(won.Shown("DialogCanvas/MissionPassed"));
  EXPECT_EQ(won.Pref("ZeroDealerMission"), 1);
  EXPECT_EQ(won.Pref("TotalMissionDone"), 1);
  EXPECT_EQ(won.Pref("coins"), 1000);
  EXPECT_TRUE(won.Named("ZeroPlane(Clone)").empty());
  EXPECT_FALSE(won.Shown(kMission));
  EXPECT_FALSE(won.Shown(kGun));
  EXPECT_FALSE(won.Shown(kGunCamera));
  EXPECT_FALSE(won.Shown(kGunControls));
  EXPECT_TRUE(won.Player()["activeInHierarchy"].get<bool>());
  EXPECT_TRUE(won.Shown("HUD/PlayerControls"));
  EXPECT_TRUE(won.Shown("PlayerCamera"));

  // His controls answer: he walks away from where the dealer left him.
  const Dump walking = Read("5-walking.json");
  const json& before = won.Player()["position"];
  const json& after = walking.Player()["position"];
  EXPECT_GT(std::hypot(after[0].get<float>() - before[0].get<float>(), after[2].get<float>() - before[2].get<float>()), 3.f);

  // The panel closed: the other dealers show again, the Zero dealer's only mission is done.
  const Dump back = Read("6-dealers-back.json");
  EXPECT_FALSE(back.Shown("DialogCanvas/MissionPassed"));
  EXPECT_TRUE(back.Shown("MissionDealers/CheckPointDealer/Visual"));
  EXPECT_FALSE(back.Shown("MissionDealers/ZeroDealer/Visual"));
}

}  // namespace
