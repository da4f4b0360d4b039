#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/ScriptedRun.h"

// Getting into a vehicle through the whole program on the whole city.
namespace {

using testsupport::Flat;
using testsupport::Point;

const std::filesystem::path kData = std::filesystem::path(KORVIN_TESTS_DIR) / "vehicles" / "data";
const std::string kPlayer = "BoyPlayer(Clone)";

class DriveEntryScriptedRunTest : public testsupport::ScriptedRunTest {};

TEST_F(DriveEntryScriptedRunTest, AWalkToTheFarDoorBlockedByTheCarGivesTheControlsBack) {
  ASSERT_EQ(Run(kData / "armed-car-far-door.script"), 0) << err.str();
  const testsupport::SceneDump beside = Read("1-beside.json");
  const testsupport::SceneDump afterE = Read("2-after-e.json");
  const testsupport::SceneDump walked = Read("3-walked.json");
  ASSERT_TRUE(beside.Has(kPlayer) && afterE.Has(kPlayer) && walked.Has(kPlayer));

  // He stands at the car's passenger side, within reach of it.
  const Point car = beside.At("ArmedCar0");
  EXPECT_LT(Flat(beside.At(kPlayer), car), 2.5f);
  EXPECT_GT(beside.At(kPlayer).x, car.x);

  // E does not take him in from there; he is not held against the car's flank either: the
  // forward key walks him away.
  EXPECT_LT(Flat(afterE.At(kPlayer), beside.At(kPlayer)), 1.f);
  EXPECT_GT(Flat(walked.At(kPlayer), afterE.At(kPlayer)), 5.f);
}

}  // namespace
