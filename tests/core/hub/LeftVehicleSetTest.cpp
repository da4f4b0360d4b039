/*
 * Checks the record of vehicles the player has left behind, first as a bare set and then through
 * the hub's functions in a loaded city. The set keeps them in the order they were left, moves one
 * left again to the end, and drops the oldest when it is full. Destroyed vehicles and those
 * returned to their pool also disappear from it.
 */
#include "core/hub/LeftVehicleSet.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/hub/Hub.h"
#include "core/hub/KorvinController.h"
#include "core/hub/MPooler.h"
#include "platform/engine/Engine.h"
#include "tests/support/CityFixture.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::Transform;

class LeftVehicleSetTest : public testsupport::EngineFixture {
 protected:
  LeftVehicleSetTest() {
    LoadScene([&](engine::Scene& scene) {
      // Two vehicles more than the set can hold: one to push the oldest out, and one still unused
      // for adding after a vehicle has been destroyed.
      for (int i = 0; i < LeftVehicleSet::kMost + 2; ++i) vehicles.push_back(&scene.CreateObject("Vehicle").transform());
    });
  }

  std::vector<Transform*> Held() {
    std::vector<Transform*> held;
    for (const auto& vehicle : set.Standing()) held.push_back(vehicle.get());
    return held;
  }

  LeftVehicleSet set;
  std::vector<Transform*> vehicles;
};

TEST_F(LeftVehicleSetTest, HoldsEveryVehicleLeftInTheOrderLeftAndForgetsOnlyTheOneNamed) {
  set.Add(*vehicles[0]);
  set.Add(*vehicles[1]);
  set.Add(*vehicles[2]);
  EXPECT_EQ(Held(), (std::vector<Transform*>{vehicles[0], vehicles[1], vehicles[2]}));
  set.Forget(*vehicles[1]);
  set.Forget(*vehicles[5]);  // never left: nothing happens
  EXPECT_EQ(Held(), (std::vector<Transform*>{vehicles[0], vehicles[2]}));
  // Left once more, the first one is now the last he left.
  set.Add(*vehicles[0]);
  EXPECT_EQ(Held(), (std::vector<Transform*>{vehicles[2], vehicles[0]}));
}

TEST_F(LeftVehicleSetTest, PastItsRoomTheOneLeftLongestAgoGoesAndADestroyedOneDropsOut) {
  for (int i = 0; i < LeftVehicleSet::kMost + 1; ++i) set.Add(*vehicles[static_cast<std::size_t>(i)]);
  // One vehicle too many was added, so number 0 is gone and numbers 1 to kMost remain.
  std::vector<Transform*> expected(vehicles.begin() + 1, vehicles.begin() + LeftVehicleSet::kMost + 1);
  EXPECT_EQ(Held(), expected);
  engine->Destroy(vehicles[3]->gameObject());
  engine->RunFrame();
  // Vehicle 3 sits at index 2 here because the list now begins with vehicle 1.
  expected.erase(expected.begin() + 2);
  EXPECT_EQ(Held(), expected);
  // The destroyed vehicle freed a place, so this addition pushes nobody out.
  set.Add(*vehicles[LeftVehicleSet::kMost + 1]);
  expected.push_back(vehicles[LeftVehicleSet::kMost + 1]);
  EXPECT_EQ(Held(), expected);
}

class LeftVehiclesInTheCityTest : public testsupport::CityFixture {};

// Back in its pool a vehicle stands nowhere: taken out again by a spawner it is not one he left.
TEST_F(LeftVehiclesInTheCityTest, AVehicleGoneBackToItsPoolIsNoLongerOneThePlayerLeft) {
  LoadCity();
  engine->RunFrame();
  engine::GameObject& first = engine->activeScene()->CreateObject("Car");
  engine::GameObject& second = engine->activeScene()->CreateObject("Car");
  // The first car gets a pooler so that it can be sent back; the second has none and must stay in
  // the record.
  first.AddComponent<MPooler>().poolName = MPooler::PoolName::PlayerCarPool;
  hub::SetLeftVehicle(first.transform());
  hub::SetLeftVehicle(second.transform());
  ASSERT_EQ(hub::LeftVehicles().size(), 2u);
  first.GetComponent<MPooler>()->Pooler();
  ASSERT_EQ(hub::LeftVehicles().size(), 1u);
  EXPECT_EQ(hub::LeftVehicles()[0].get(), &second.transform());
}

}  // namespace
