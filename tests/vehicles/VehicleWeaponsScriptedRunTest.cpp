#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/support/CityWithoutStory.h"
#include "tests/support/ScriptedRun.h"

namespace {

using json = nlohmann::json;
using testsupport::Distance;
using testsupport::Point;

const std::filesystem::path kData = std::filesystem::path(KORVIN_TESTS_DIR) / "vehicles" / "data";

Point PositionOf(const json& object) { return testsupport::SceneDump::PositionOf(object); }

// One of the run's dumps, read by object path.
struct Dump : testsupport::SceneDump {
  // Those of the objects at a path that are shown.
  std::vector<const json*> Shown(const std::string& path) const {
    std::vector<const json*> shown;
    for (const json* object : All(path)) {
      if ((*object)["activeInHierarchy"].get<bool>()) shown.push_back(object);
    }
    return shown;
  }
  bool IsShown(const std::string& path) const { return !Shown(path).empty(); }
};

// Runs korvin on a script from a folder of its own, where its dumps land, with no traffic.
class VehicleWeaponsScriptedRunTest : public testsupport::ScriptedRunTest {
 protected:
  VehicleWeaponsScriptedRunTest() { Seed({{"TrafficDenisty", 0}}); }
  int Run(const std::string& script) { return ScriptedRunTest::Run(kData / script, testsupport::RegisterWithoutStory); }
  static Dump Read(const std::string& name) { return Dump{testsupport::SceneDump::Read(name)}; }
};

TEST_F(VehicleWeaponsScriptedRunTest, AHelicoptersRocketsFromAnEmptyPoolAreNewCopiesThatReturnToThePool) {
  ASSERT_EQ(Run("helicopter-rockets.script"), 0) << err.str();
  const std::string kPool = "EffectPools/RocketPool/RedRocket(Clone)";

  const Dump aboard = Read("1-aboard.json");
  ASSERT_FALSE(aboard.root.is_discarded());
  EXPECT_FALSE(aboard.Shown("Helicopter(Clone)/BoyPlayer(Clone)").empty());
  EXPECT_TRUE(aboard.IsShown("HUD/DroneControls/HoverWeapons/RocketButton"));
  EXPECT_TRUE(aboard.All(kPool).empty());

  // Three in the air at once, each a new copy, with their muzzle flashes.
  const Dump flying = Read("2-rockets.json");
  EXPECT_EQ(flying.Shown("RedRocket(Clone)").size(), 3u);
  EXPECT_TRUE(flying.All(kPool).empty());
  EXPECT_FALSE(flying.All("EffectPools/RocketMuzzlePool/RedRocketMuzzle(Clone)").empty());

  // All three back under the pool, switched off, whether they hit or flew out their time.
  const Dump returned = Read("3-returned.json");
  EXPECT_TRUE(returned.Shown("RedRocket(Clone)").empty());
  EXPECT_EQ(returned.All(kPool).size(), 3u);
  EXPECT_TRUE(returned.Shown(kPool).empty());
  EXPECT_TRUE(returned.Shown("RedRocketHit(Clone)").empty());
  EXPECT_TRUE(returned.Shown("RedRocketMuzzle(Clone)").empty());

  // The next one is taken from the pool: still three rockets in all.
  const Dump again = Read("4-again.json");
  EXPECT_EQ(again.Shown("RedRocket(Clone)").size(), 1u);
  EXPECT_EQ(again.All(kPool).size(), 2u);
}

TEST_F(VehicleWeaponsScriptedRunTest, ASecondCarBlownUpWithinSevenSecondsGetsANewWreckAndBothComeBack) {
  ASSERT_EQ(Run("car-wrecks.script"), 0) << err.str();
  const std::string kHeld = "EffectPools/DestructiveCarHolder/DestructiveCar(Clone)";
  const Point first{-24, 0, -36};
  const Point second{-30, 0, -36};

  // The first car is gone; its wreck stands where it stood, out of the holder, its shell thrown up.
  const Dump one = Read("1-first.json");
  ASSERT_FALSE(one.root.is_discarded());
  EXPECT_FALSE(one.IsShown("ArmedCar0"));
  ASSERT_EQ(one.Shown("DestructiveCar(Clone)").size(), 1u);
  EXPECT_LT(Distance(PositionOf(*one.Shown("DestructiveCar(Clone)").front()), first), 0.01f);
  EXPECT_GT(PositionOf(*one.All("DestructiveCar(Clone)/Shell").front()).y, 1.5f);
  EXPECT_TRUE(one.All(kHeld).empty());

  // Two seconds later the second: the holder is empty, so it is a new wreck, at the second car.
  const Dump two = Read("2-second.json");
  EXPECT_FALSE(two.IsShown("ArmedCar1"));
  const std::vector<const json*> wrecks = two.Shown("DestructiveCar(Clone)");
  ASSERT_EQ(wrecks.size(), 2u);
  EXPECT_LT(Distance(PositionOf(*wrecks[1]), second), 0.01f);

  // Seven seconds after its blast the first is back in the holder, switched off, whole again.
  const Dump back = Read("3-first-back.json");
  ASSERT_EQ(back.All(kHeld).size(), 1u);
  EXPECT_FALSE((*back.All(kHeld).front())["activeSelf"].get<bool>());
  EXPECT_EQ(back.Shown("DestructiveCar(Clone)").size(), 1u);
  const Point shell = PositionOf(*back.All(kHeld + "/Shell").front());
  EXPECT_LT(Distance(shell, {first.x, 0.85f, first.z}), 0.01f);

  const Dump both = Read("4-both-back.json");
  EXPECT_EQ(both.All(kHeld).size(), 2u);
  EXPECT_TRUE(both.Shown("DestructiveCar(Clone)").empty());
}

}  // namespace
