#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "tests/support/CityWithoutStory.h"
#include "tests/support/ScriptedRun.h"

namespace {

using json = nlohmann::json;
using Dump = testsupport::SceneDump;
using testsupport::Distance;
using testsupport::Point;

const std::filesystem::path kScript =
    std::filesystem::path(KORVIN_TESTS_DIR) / "vehicles" / "data" / "hover-flight.script";

// Runs korvin on the flight's script from a folder of its own, where its dumps land, with no
// traffic on the roads to get in the way.
class HoverFlightScriptedRunTest : public testsupport::ScriptedRunTest {
 protected:
  HoverFlightScriptedRunTest() { Seed({{"TrafficDenisty", 0}}); }
  int Run() { return ScriptedRunTest::Run(kScript, testsupport::RegisterWithoutStory); }
};

TEST_F(HoverFlightScriptedRunTest, TheJetPackFliesAndLandsThenAHelicopterFliesAndBothWaitWhereHeLeftThemInHisView) {
  ASSERT_EQ(Run(), 0) << err.str();
  const Point jetPackHome{20, 0, -50};

  // On the jet-pack: he and his pilot model ride it, the hover camera and controls are up.
  const Dump aboard = Read("1-jetpack.json");
  ASSERT_FALSE(aboard.root.is_discarded());
  EXPECT_NE(aboard.Object("JetPack(Clone)/BoyPlayer(Clone)"), nullptr);
  EXPECT_TRUE(aboard.Shown("JetPack(Clone)/BoyPlayerJetDriver(Clone)"));
  EXPECT_TRUE(aboard.Shown("ModeCameras/DroneCamera"));
  EXPECT_FALSE(aboard.Shown("PlayerCamera"));
  EXPECT_TRUE(aboard.Shown("HUD/DroneControls"));
  EXPECT_TRUE(aboard.Shown("JetPack(Clone)/LeftNitroBall/Flame"));

  // Up and north of its home, the camera behind and above it.
  const Dump flown = Read("2-flown.json");
  const Point high = flown.At("JetPack(Clone)");
  EXPECT_GT(high.y, 8);
  EXPECT_GT(high.z, jetPackHome.z + 15);
  const Point camera = flown.At("ModeCameras/DroneCamera");
  EXPECT_LT(camera.z, high.z);
  EXPECT_GT(camera.y, high.y);

  // Down on the ground and out; the on-foot camera is back.
  const Dump landed = Read("3-landed.json");
  EXPECT_NEAR(landed.At("JetPack(Clone)").y, jetPackHome.y, 0.05f) << "it stands at its parked height";
  EXPECT_NE(landed.Object("BoyPlayer(Clone)"), nullptr);
  EXPECT_FALSE(landed.Shown("JetPack(Clone)/BoyPlayerJetDriver(Clone)"));
  EXPECT_FALSE(landed.Shown("HUD/DroneControls"));
  EXPECT_TRUE(landed.Shown("PlayerCamera"));

  // In the helicopter, climbed and flying north with its blades on; the jet-pack, left more than
  // 50 m behind but before his eyes (he walked south with his camera looking north, and flies
  // towards it), waits where he landed it rather than vanishing home.
  const Dump heli = Read("4-helicopter.json");
  ASSERT_NE(heli.Object("Helicopter(Clone)/BoyPlayer(Clone)"), nullptr);
  bool flying = false;
  for (const json* object : heli.All("Helicopter(Clone)")) {
    const Point at = Dump::PositionOf(*object);
    if (at.y > 8 && at.z > -85 && at.x > 20) flying = true;
  }
  EXPECT_TRUE(flying);
  const Point landedAt = landed.At("JetPack(Clone)");
  EXPECT_LT(Distance(heli.At("JetPack(Clone)"), landedAt), 0.01f);
  EXPECT_GT(Distance(heli.At("JetPack(Clone)"), jetPackHome), 20);

  // Left and walked away from, more than 50 m, his camera looking north at it all the way: it
  // waits where he left it, as the jet-pack does, rather than vanishing into its pool; the one on
  // the helipad is still there.
  const Dump walked = Read("5-walked.json");
  EXPECT_FALSE(walked.Shown("VehiclePools/HeliPool/Helicopter(Clone)"));
  const Point walker = walked.At("BoyPlayer(Clone)");
  bool onThePad = false;
  bool leftStanding = false;
  for (const json* object : walked.All("Helicopter(Clone)")) {
    const Point at = Dump::PositionOf(*object);
    if (Distance(at, {0, 12, -60}) < 0.5f) onThePad = true;
    if (Distance(at, walker) > 50 && at.y < 1 && (*object)["activeInHierarchy"].get<bool>()) leftStanding = true;
  }
  EXPECT_TRUE(onThePad);
  EXPECT_TRUE(leftStanding);
  EXPECT_LT(Distance(walked.At("JetPack(Clone)"), landedAt), 0.01f);
  EXPECT_GT(Distance(walker, walked.At("JetPack(Clone)")), 50);
}

}  // namespace
