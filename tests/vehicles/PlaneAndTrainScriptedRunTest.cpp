#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "tests/support/CityWithoutStory.h"
#include "tests/support/ScriptedRun.h"

namespace {

using json = nlohmann::json;

const std::filesystem::path kData = std::filesystem::path(KORVIN_TESTS_DIR) / "vehicles" / "data";

struct Dump : testsupport::SceneDump {
  // The one plane out of the pool, or null.
  const json* FlownPlane() const { return Object("Plane(Clone)"); }
  float Coordinate(const json& object, int axis) const { return object["position"][axis].get<float>(); }
  int PooledPlanes() const {
    int pooled = 0;
    for (const json* plane : All("VehiclePools/PlanePool/Plane(Clone)")) {
      pooled += !(*plane)["activeInHierarchy"].get<bool>();
    }
    return pooled;
  }
};

// Runs korvin on a script from a folder of its own, where the dumps land, with the city's traffic
// off and a player who has done the intro and owns the mansion: he starts in front of it, between
// the airfield and the city.
class PlaneAndTrainScriptedRunTest : public testsupport::ScriptedRunTest {
 protected:
  PlaneAndTrainScriptedRunTest() { Seed({{"TrafficDenisty", 0}, {"IntroMission", 1}, {"MensionSold", 1}}); }
  int Run(const std::string& script) { return ScriptedRunTest::Run(kData / script, testsupport::RegisterWithoutStory); }
  static Dump Read(const std::string& name) { return Dump{testsupport::SceneDump::Read(name)}; }
};

TEST_F(PlaneAndTrainScriptedRunTest, AFlightTakesOffFromTheRunwayAndCrashesIntoTheHangarKillingPlaneAndPilot) {
  ASSERT_EQ(Run("plane-crash.script"), 0) << err.str();

  const Dump boarded = Read("1-boarded.json");
  ASSERT_FALSE(boarded.root.is_discarded());
  EXPECT_TRUE(boarded.Shown("HUD/PlaneControls/GroundControls"));
  EXPECT_FALSE(boarded.Shown("HUD/PlaneControls/AirControls"));
  EXPECT_TRUE(boarded.Shown("Plane(Clone)/PlaneCamera"));
  EXPECT_FALSE(boarded.Shown("PlayerCamera"));

  const Dump air = Read("2-air-mode.json");
  EXPECT_TRUE(air.Shown("HUD/PlaneControls/AirControls"));
  EXPECT_FALSE(air.Shown("HUD/PlaneControls/GroundControls"));

  const Dump flying = Read("3-flying.json");
  const json* plane = flying.FlownPlane();
  ASSERT_NE(plane, nullptr);
  EXPECT_GT(flying.Coordinate(*plane, 1), 3.f);  // up in the air, south down the runway
  EXPECT_LT(flying.Coordinate(*plane, 2), 0.f);

  const Dump crashed = Read("4-crashed.json");
  EXPECT_TRUE(crashed.Shown("DialogCanvas/DeadDialog"));
  // The plane camera was let go of where the plane hit.
  EXPECT_NE(crashed.Object("PlaneCamera"), nullptr);
  EXPECT_EQ(crashed.Object("Plane(Clone)/PlaneCamera"), nullptr);
}

TEST_F(PlaneAndTrainScriptedRunTest, AFlightLandsAndThePlaneLeftBehindGoesBackToItsPoolOnceThePlayerIsFiftyMetresAway) {
  ASSERT_EQ(Run("plane-landing.script"), 0) << err.str();

  const Dump flying = Read("2-flying.json");
  const json* plane = flying.FlownPlane();
  ASSERT_NE(plane, nullptr);
  EXPECT_GT(flying.Coordinate(*plane, 1), 2.f);
  EXPECT_TRUE(flying.Shown("HUD/PlaneControls/AirControls"));

  // Down again on its wheels, in one piece, rolling under the car controller.
  const Dump landed = Read("3-landed.json");
  plane = landed.FlownPlane();
  ASSERT_NE(plane, nullptr);
  EXPECT_LT(landed.Coordinate(*plane, 1), 0.5f);
  EXPECT_TRUE(landed.Shown("HUD/PlaneControls/GroundControls"));
  EXPECT_FALSE(landed.Shown("DialogCanvas/DeadDialog"));

  const Dump left = Read("4-left.json");
  EXPECT_FALSE(left.Shown("HUD/PlaneControls"));
  EXPECT_TRUE(left.Shown("PlayerCamera"));
  ASSERT_NE(left.FlownPlane(), nullptr);

  const Dump near = Read("5-near.json");
  EXPECT_NE(near.FlownPlane(), nullptr);  // under 50 m away it stays
  EXPECT_EQ(near.PooledPlanes(), 1);

  const Dump pooled = Read("6-pooled.json");
  EXPECT_EQ(pooled.FlownPlane(), nullptr);
  EXPECT_EQ(pooled.PooledPlanes(), 2);
}

TEST_F(PlaneAndTrainScriptedRunTest, ARideOnTheTrainPastAStationUnderThePulledBackCamera) {
  ASSERT_EQ(Run("train-ride.script"), 0) << err.str();

  const std::string locomotive = "RailLoop/Train/Locomotive";
  const std::string rider = locomotive + "/BoyPlayer(Clone)";
  const Dump aboard = Read("1-aboard.json");
  ASSERT_FALSE(aboard.root.is_discarded());
  EXPECT_TRUE(aboard.Shown("HUD/TrainControls"));
  ASSERT_NE(aboard.Object(rider), nullptr);
  const json& camera = *aboard.Object("PlayerCamera");
  EXPECT_GT(aboard.Coordinate(camera, 1), 4.f);  // pulled back and up for the ride

  // Past the north station's stopper (at x = -150) on the stick, and on until it coasted to a stop.
  const Dump driving = Read("2-driving.json");
  const Dump stopped = Read("3-stopped.json");
  ASSERT_NE(stopped.Object(rider), nullptr);
  const float stoppedAt = stopped.Coordinate(*stopped.Object(locomotive), 0);
  EXPECT_GT(stoppedAt, -150.f);
  EXPECT_GT(stoppedAt, driving.Coordinate(*driving.Object(locomotive), 0));

  const Dump off = Read("4-off.json");
  EXPECT_FALSE(off.Shown("HUD/TrainControls"));
  ASSERT_NE(off.Object("BoyPlayer(Clone)"), nullptr);
  EXPECT_LT(off.Coordinate(*off.Object("PlayerCamera"), 1), 3.f);  // back at his shoulder
  EXPECT_EQ(off.Coordinate(*off.Object(locomotive), 0), stoppedAt);  // it waits
}

}  // namespace
