#include "vehicles/MPlayerCarSpawner.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/hub/MGameManager.h"
#include "core/hub/MPooler.h"
#include "platform/physics/Collider.h"
#include "tests/support/CityFixture.h"
#include "vehicles/CarDriveSource.h"

namespace {

using engine::GameObject;
using engine::Vector3;

constexpr int kMarkerLayer = 12;
constexpr float kStep = 0.02f;

// The city with a spawner of our own beside the player, its markers and a pool of plain cars;
// the city's own spawners are switched off so that only ours counts.
class MPlayerCarSpawnerTest : public testsupport::CityFixture {
 protected:
  MPlayerCarSpawnerTest() { Reload(); }

  void Reload() {
    hub = &LoadCity();
    engine->RunFrame(kStep);
    for (MPlayerCarSpawner* other : engine->FindObjectsOfType<MPlayerCarSpawner>()) other->gameObject().SetActive(false);
    if (GameObject* cityMarkers = engine->Find("CarSpawnPoints")) cityMarkers->SetActive(false);
    hub->spawnedPlayerCars = 0;
    MGameManager::Instance().radioTimer = 0;
    radio = &engine->activeScene()->CreateObject("Radio");
    radio->SetActive(false);
    hub->korvinPolice_Radio = *radio;
    pool = &engine->activeScene()->CreateObject("TestCarPool");
    hub->playerCarPool = pool->transform();
    markers.clear();
  }

  Vector3 PlayerAt() const { return hub->player->position(); }

  void Markers(int count) {
    for (int i = 0; i < count; ++i) {
      GameObject& marker = engine->activeScene()->CreateObject("Marker" + std::to_string(markers.size()));
      marker.transform().SetPosition(PlayerAt() + Vector3{8.f + 5.f * static_cast<float>(markers.size()), 0, 8});
      marker.SetLayer(kMarkerLayer);
      marker.AddComponent<physics::BoxCollider>().SetIsTrigger(true);
      markers.push_back(&marker);
    }
  }

  // Pooled cars, switched off under the pool; with a car source they reserve their marker.
  void Cars(int count, bool withSource = false) {
    for (int i = 0; i < count; ++i) {
      GameObject& car = engine->activeScene()->CreateObject("PoolCar" + std::to_string(i));
      car.transform().SetParent(&pool->transform());
      car.AddComponent<MPooler>().poolName = MPooler::PoolName::PlayerCarPool;
      if (withSource) car.AddComponent<CarDriveSource>().isTrafficCar = false;
      car.SetActive(false);
    }
  }

  MPlayerCarSpawner& Spawner(int numberOfVehicle = 6) {
    GameObject& object = engine->activeScene()->CreateObject("TestSpawner");
    auto& spawner = object.AddComponent<MPlayerCarSpawner>();
    spawner.radius = 60;
    spawner.ignoreMask = physics::LayerBit(kMarkerLayer);
    spawner.NumberOfVehicle = numberOfVehicle;
    return spawner;
  }

  // The times at which passes ended, over the given simulated seconds.
  // Frames are short so that each wait ends at most a frame late.
  std::vector<double> PassEnds(const MPlayerCarSpawner& spawner, float seconds) {
    constexpr float kFineStep = 0.004f;
    std::vector<double> ends;
    std::int64_t seen = spawner.passes();
    for (int i = 0; i < static_cast<int>(seconds / kFineStep + 0.5f); ++i) {
      engine->RunFrame(kFineStep);
      if (spawner.passes() != seen) {
        seen = spawner.passes();
        ends.push_back(engine->time().time);
      }
    }
    return ends;
  }
  void RunPasses(const MPlayerCarSpawner& spawner, std::int64_t count) {
    const std::int64_t until = spawner.passes() + count;
    for (int guard = 0; spawner.passes() < until && guard < 100000; ++guard) engine->RunFrame(kStep);
  }

  KorvinController* hub = nullptr;
  GameObject* radio = nullptr;
  GameObject* pool = nullptr;
  std::vector<GameObject*> markers;
};

TEST_F(MPlayerCarSpawnerTest, APassLastsTwoSecondsAndATenthPerPlacementWait) {
  struct Case {
    int markers;
    int cars;
    double pass;
  };
  // No marker; markers but an empty pool, so the first test fails; three placed every pass.
  for (const Case& c : {Case{0, 0, 2.0}, Case{3, 0, 2.1}, Case{3, 40, 2.3}}) {
    SCOPED_TRACE(testing::Message() << c.markers << " markers, " << c.cars << " cars");
    Reload();
    Markers(c.markers);
    Cars(c.cars);
    MPlayerCarSpawner& spawner = Spawner(1000);
    const std::vector<double> ends = PassEnds(spawner, 7.5f);
    ASSERT_GE(ends.size(), 3u);
    EXPECT_NEAR(ends[1] - ends[0], c.pass, 0.02);
    EXPECT_NEAR(ends[2] - ends[1], c.pass, 0.02);
  }
}

TEST_F(MPlayerCarSpawnerTest, TheCountMayReachOneAboveTheLimitAndAPassFillsAtMostFiveMarkers) {
  Markers(8);
  Cars(20);
  MPlayerCarSpawner& spawner = Spawner();
  RunPasses(spawner, 1);
  EXPECT_EQ(hub->spawnedPlayerCars, 5);  // the buffer holds five markers
  EXPECT_EQ(spawner.t, 5.f);
  RunPasses(spawner, 3);
  EXPECT_EQ(hub->spawnedPlayerCars, 7);  // 6 still passes the test, 7 does not
  EXPECT_EQ(spawner.playerSpawnedCars.size(), 7u);
  EXPECT_EQ(pool->transform().childCount(), 13);
  for (const auto& car : spawner.playerSpawnedCars) {
    ASSERT_TRUE(car);
    EXPECT_TRUE(car->activeSelf());
    EXPECT_EQ(car->transform().parent(), nullptr);
  }
}

TEST_F(MPlayerCarSpawnerTest, APlacedCarTakesItsMarkerPoseAndReservesIt) {
  Markers(2);
  markers[1]->transform().SetEulerAngles({0, 90, 0});
  Cars(2, true);
  MPlayerCarSpawner& spawner = Spawner();
  RunPasses(spawner, 1);
  ASSERT_EQ(spawner.playerSpawnedCars.size(), 2u);
  for (int i = 0; i < 2; ++i) {
    GameObject& car = *spawner.playerSpawnedCars[static_cast<std::size_t>(i)];
    EXPECT_LT(Vector3::Distance(car.transform().position(), markers[static_cast<std::size_t>(i)]->transform().position()), 1e-4f);
    EXPECT_EQ(car.GetComponent<CarDriveSource>()->reservedPos.get(), &markers[static_cast<std::size_t>(i)]->transform());
    EXPECT_FALSE(markers[static_cast<std::size_t>(i)]->GetComponent<physics::BoxCollider>()->enabled());
  }
  EXPECT_NEAR(spawner.playerSpawnedCars[1]->transform().eulerAngles().y, 90, 0.01);
  RunPasses(spawner, 1);
  EXPECT_EQ(spawner.playerSpawnedCars.size(), 2u);  // reserved markers are not found again
}

// The tank, parked in the car pool by its own check once left, is placed like a car; far, it
// goes back, and the count of cars out with it.
TEST_F(MPlayerCarSpawnerTest, AFarTankFromTheCarPoolGoesBackToItToo) {
  Markers(1);
  GameObject* tank = engine->Instantiate("Tank", &pool->transform());
  ASSERT_NE(tank, nullptr);
  tank->SetActive(false);
  MPlayerCarSpawner& spawner = Spawner();
  RunPasses(spawner, 1);
  ASSERT_EQ(hub->spawnedPlayerCars, 1);
  ASSERT_TRUE(tank->activeSelf());
  spawner.radius = 5;
  engine->Destroy(*markers[0]);
  for (int i = 0; i < 60; ++i) engine->RunFrame(kStep);
  EXPECT_TRUE(spawner.playerSpawnedCars.empty());
  EXPECT_EQ(hub->spawnedPlayerCars, 0);
  EXPECT_EQ(tank->transform().parent(), &pool->transform());
  EXPECT_FALSE(tank->activeSelf());
}

TEST_F(MPlayerCarSpawnerTest, AFarCarGoesBackToItsPool) {
  Markers(1);
  Cars(1);
  MPlayerCarSpawner& spawner = Spawner();
  RunPasses(spawner, 1);
  ASSERT_EQ(hub->spawnedPlayerCars, 1);
  GameObject& car = *spawner.playerSpawnedCars[0];
  spawner.radius = 5;  // the car now stands outside it
  engine->Destroy(*markers[0]);
  for (int i = 0; i < 60; ++i) engine->RunFrame(kStep);
  EXPECT_TRUE(spawner.playerSpawnedCars.empty());
  EXPECT_EQ(hub->spawnedPlayerCars, 0);
  EXPECT_EQ(car.transform().parent(), &pool->transform());
  EXPECT_FALSE(car.activeSelf());
}

// A placed car handed back by its drive source (or a trigger) while still on the spawner's list
// is counted back once: the far check finds it in its pool and only drops it, and one placed again
// before that is listed once and returned once. The count is the cars out throughout.
TEST_F(MPlayerCarSpawnerTest, ACarHandedBackMeanwhileIsCountedBackOnlyOnce) {
  struct Case {
    const char* what;
    bool placedAgain;
  };
  for (const Case row : {Case{"left in its pool", false}, Case{"placed again by the next pass", true}}) {
    SCOPED_TRACE(row.what);
    Reload();
    Markers(1);
    Cars(1);
    MPlayerCarSpawner& spawner = Spawner();
    RunPasses(spawner, 1);
    ASSERT_EQ(hub->spawnedPlayerCars, 1);
    GameObject& car = *spawner.playerSpawnedCars[0];
    car.GetComponent<MPooler>()->Pooler();
    ASSERT_EQ(hub->spawnedPlayerCars, 0);
    if (row.placedAgain) {
      RunPasses(spawner, 1);
      ASSERT_TRUE(car.activeSelf());
      EXPECT_EQ(spawner.playerSpawnedCars.size(), 1u);
      EXPECT_EQ(hub->spawnedPlayerCars, 1);
    }
    spawner.radius = 5;  // the car now stands outside it
    engine->Destroy(*markers[0]);
    for (int i = 0; i < 150; ++i) engine->RunFrame(kStep);
    EXPECT_TRUE(spawner.playerSpawnedCars.empty());
    EXPECT_EQ(hub->spawnedPlayerCars, 0);
    EXPECT_EQ(car.transform().parent(), &pool->transform());
    EXPECT_FALSE(car.activeSelf());
  }
}

TEST_F(MPlayerCarSpawnerTest, ThePoliceRadioComesOnExactlyTheTwentiethIdlePass) {
  MPlayerCarSpawner& spawner = Spawner();
  RunPasses(spawner, 19);
  EXPECT_EQ(MGameManager::Instance().radioTimer, 19);
  EXPECT_FALSE(radio->activeSelf());
  RunPasses(spawner, 1);
  EXPECT_TRUE(radio->activeSelf());
  // Past the limit nothing asks again until the radio resets the counter.
  radio->SetActive(false);
  RunPasses(spawner, 5);
  EXPECT_EQ(MGameManager::Instance().radioTimer, 25);
  EXPECT_FALSE(radio->activeSelf());
}

TEST_F(MPlayerCarSpawnerTest, TheCounterHoldsDuringAMissionACallOrAJobTrip) {
  for (bool MGameManager::*flag : {&MGameManager::isInMission, &MGameManager::isInCall, &MGameManager::isGoingToJob}) {
    Reload();
    MGameManager::Instance().*flag = true;
    Markers(1);
    Cars(1);
    MPlayerCarSpawner& spawner = Spawner();
    RunPasses(spawner, 25);
    EXPECT_EQ(MGameManager::Instance().radioTimer, 0);
    EXPECT_FALSE(radio->activeSelf());
    EXPECT_EQ(hub->spawnedPlayerCars, 1);  // placements go on
    MGameManager::Instance().*flag = false;
  }
}

TEST_F(MPlayerCarSpawnerTest, TheMarkerFreedIsTheOneHeldWhenTheCarWasSwitchedOff) {
  Markers(2);
  auto Free = [&](int i) { return markers[static_cast<std::size_t>(i)]->GetComponent<physics::BoxCollider>()->enabled(); };
  struct Case {
    int placedAgain;  // the marker the car takes again 3 s after it was switched off
    bool firstFree;
    bool secondFree;
  };
  for (const Case& c : {Case{1, true, false}, Case{0, false, true}}) {
    SCOPED_TRACE(c.placedAgain);
    GameObject& car = engine->activeScene()->CreateObject("Car");
    auto& source = car.AddComponent<CarDriveSource>();
    source.isTrafficCar = false;
    source.ReservePoint(&markers[0]->transform());
    car.SetActive(false);
    for (int i = 0; i < 150; ++i) engine->RunFrame(kStep);
    source.ReservePoint(&markers[static_cast<std::size_t>(c.placedAgain)]->transform());
    car.SetActive(true);
    for (int i = 0; i < 400; ++i) engine->RunFrame(kStep);
    EXPECT_EQ(Free(0), c.firstFree);
    EXPECT_EQ(Free(1), c.secondFree);
    EXPECT_EQ(source.reservedPos.get(), &markers[static_cast<std::size_t>(c.placedAgain)]->transform());
    source.DeReservedPos();
    engine->Destroy(car);
    engine->RunFrame(kStep);
  }
}

TEST_F(MPlayerCarSpawnerTest, APoliceCarKeepsItsMarker) {
  Markers(1);
  GameObject& car = engine->activeScene()->CreateObject("PoliceCar");
  auto& source = car.AddComponent<CarDriveSource>();
  source.isTrafficCar = false;
  source.isPoliceCar = true;
  source.ReservePoint(&markers[0]->transform());
  car.SetActive(false);
  for (int i = 0; i < 600; ++i) engine->RunFrame(kStep);
  EXPECT_FALSE(markers[0]->GetComponent<physics::BoxCollider>()->enabled());
}

}  // namespace
