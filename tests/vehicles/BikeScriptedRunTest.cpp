#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/engine/Log.h"
#include "tests/support/CityWithoutStory.h"
#include "tests/support/ScriptedRun.h"

namespace {

using testsupport::Distance;
using Dump = testsupport::SceneDump;

const std::filesystem::path kScript =
    std::filesystem::path(KORVIN_TESTS_DIR) / "vehicles" / "data" / "bike-ride.script";

// korvin on the bike ride's script from a folder of its own, where the script's dumps land,
// with the city's traffic set to none so that nothing on the road crosses the ride.
class BikeScriptedRunTest : public testsupport::ScriptedRunTest {
 protected:
  BikeScriptedRunTest() { Seed({{"TrafficDenisty", 0}}); }
  int Run() { return ScriptedRunTest::Run(kScript, testsupport::RegisterWithoutStory); }
};

TEST_F(BikeScriptedRunTest, ThePlayerRidesTheTestBikeBoostsIntoAWheelieGetsOffAndWalksAwayFromItWatchingIt) {
  ASSERT_EQ(Run(), 0) << err.str();
  const std::string rider = "TestBike/BoyPlayerDriverN(Clone)";

  // On the bike: the rider model sits in the seat, the player's figure rides along hidden, the
  // bike camera and the boost button show.
  const Dump seated = Read("1-seated.json");
  ASSERT_FALSE(seated.root.is_discarded());
  EXPECT_TRUE(seated.Has("TestBike/BoyPlayer(Clone)"));
  EXPECT_TRUE(seated.Shown(rider));
  EXPECT_LT(Distance(seated.At(rider), seated.At("TestBike/EnterLocation")), 0.001f);
  EXPECT_TRUE(seated.Shown("ModeCameras/BikeCamera"));
  EXPECT_TRUE(seated.Shown("HUD/BoostButton"));

  // 1.85 s of boost: no wheelie yet; 2.25 s: the rider leans back into the stunt.
  const Dump boosted = Read("2-boosted.json");
  EXPECT_GT(boosted.At("TestBike").z - seated.At("TestBike").z, 40.f) << "ridden up the street";
  EXPECT_LT(Distance(boosted.At(rider), boosted.At("TestBike/EnterLocation")), 0.001f);
  const Dump wheelie = Read("3-wheelie.json");
  EXPECT_GT(Distance(wheelie.At(rider), wheelie.At("TestBike/EnterLocation")), 0.1f);
  // Letting go of the boost ends it: back in the seat.
  const Dump over = Read("4-stunt-over.json");
  EXPECT_LT(Distance(over.At(rider), over.At("TestBike/EnterLocation")), 0.001f);

  // Off: the player beside the bike, the rider model hidden, no boost button.
  const Dump off = Read("5-off.json");
  EXPECT_TRUE(off.Shown("BoyPlayer(Clone)"));
  EXPECT_FALSE(off.Shown(rider));
  EXPECT_FALSE(off.Shown("HUD/BoostButton"));
  EXPECT_LT(Distance(off.At("BoyPlayer(Clone)"), off.At("TestBike")), 2.f);

  // Walking away south, his camera looking north over him at it: the bike waits where he left it,
  // shown, also once he is beyond 50 m, rather than vanishing into its pool before his eyes.
  float walked = 0;
  for (int i = 0; i < 14; ++i) {
    const std::string name = std::string("walk-") + (i < 10 ? "0" : "") + std::to_string(i) + ".json";
    const Dump walk = Read(name);
    ASSERT_FALSE(walk.root.is_discarded()) << name;
    EXPECT_TRUE(walk.Shown("TestBike")) << name;
    EXPECT_LT(Distance(walk.At("TestBike"), off.At("TestBike")), 0.1f) << name;
    walked = Distance(walk.At("BoyPlayer(Clone)"), walk.At("TestBike"));
  }
  EXPECT_GT(walked, 50.f);
}

}  // namespace
