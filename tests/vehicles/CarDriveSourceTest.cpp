#include "vehicles/CarDriveSource.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/hub/MAudioManager.h"
#include "core/hub/MGameManager.h"
#include "platform/engine/Rendering.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"
#include "platform/traffic/TrafficAI.h"
#include "platform/traffic/TrafficSpawner.h"
#include "tests/support/CityFixture.h"
#include "vehicles/CarIndex.h"
#include "vehicles/VehicleHooks.h"

namespace {

using engine::GameObject;
using engine::Vector3;

constexpr float kStep = 0.02f;

// The city with its traffic running; the player gets in and out through the car's source as his
// drive ability would call it.
class CarDriveSourceTest : public testsupport::CityFixture {
 protected:
  CarDriveSourceTest() : hub(LoadCityWithBareFigure()) {
    Seconds(15);  // the traffic is on the road
    player = &hub.player->gameObject();
  }

  void Seconds(float seconds) {
    for (int i = 0; i < static_cast<int>(seconds / kStep + 0.5f); ++i) engine->RunFrame(kStep);
  }
  traffic::TrafficSpawner& Traffic() { return *hub.trafficSpawner; }

  void GetIn(CarDriveSource& source) {
    source.EnterVehicle(*player);
    engine->RunFrame(kStep);
    source.EnteredVehicle(*player);
    engine->RunFrame(kStep);
  }
  void GetOut(CarDriveSource& source) {
    source.ExitVehicle(*player);
    engine->RunFrame(kStep);
    source.ExitedVehicle(*player);
  }
  // Stands the player this far from the car, beside it on the ground plane, his camera turned from it.
  void StandAway(const CarDriveSource& source, float distance) {
    testsupport::WalkOffFrom(hub, source.transform().position(), distance);
  }

  // The two ways a car is lost to its driver: rolled onto its roof, or fallen below the world.
  static void Tip(GameObject& car, bool onItsRoof) {
    if (onItsRoof) {
      car.transform().SetEulerAngles({0, 0, 180});
    } else {
      car.transform().SetPosition({0, -40, 0});
    }
  }
  CarDriveSource& PoolCar() {
    engine::Transform* car = hub.playerCarPool->GetChild(0);
    car->SetParent(nullptr);
    car->SetPosition(hub.player->position() + Vector3{4, 0, 0});
    car->gameObject().SetActive(true);
    return *car->gameObject().GetComponent<CarDriveSource>();
  }

  // The car's wheel colliders that are switched on.
  static int WheelsOn(GameObject& car) {
    int on = 0;
    for (const physics::WheelCollider* wheel : car.GetComponentsInChildren<physics::WheelCollider>(true)) {
      on += wheel->enabled() ? 1 : 0;
    }
    return on;
  }

  KorvinController& hub;
  GameObject* player = nullptr;
};

TEST_F(CarDriveSourceTest, ATakenTrafficCarLeavesItsSlotAndGoesBackBeyondAHundredUnits) {
  traffic::TrafficAI* ai = Traffic().trafficCars[3];
  ASSERT_NE(ai, nullptr);
  GameObject& car = ai->gameObject();
  auto& source = *car.GetComponent<CarDriveSource>();
  ASSERT_EQ(car.GetComponent<CarIndex>()->myIndex, 3);
  GameObject* driver = source.tDriver.get();
  ASSERT_NE(driver, nullptr);
  EXPECT_FALSE(driver->activeSelf());  // hidden at the wheel while the AI drives
  ASSERT_EQ(car.GetComponentsInChildren<physics::WheelCollider>(true).size(), 4u);
  EXPECT_EQ(WheelsOn(car), 0) << "the AI drives on the simple physics alone";

  GetIn(source);
  EXPECT_EQ(WheelsOn(car), 4);
  EXPECT_EQ(Traffic().trafficCars[3], nullptr);
  EXPECT_TRUE(driver->activeSelf());  // he comes out
  EXPECT_FALSE(source.tDriver);
  EXPECT_EQ(car.tag(), "Player");
  EXPECT_EQ(car.layer(), 11);
  EXPECT_TRUE(hub.isPlayerInCar);
  EXPECT_TRUE(source.m_CarController->enabled());
  EXPECT_FALSE(ai->enabled());
  Seconds(2);  // the traffic drives on without it
  EXPECT_EQ(Traffic().trafficCars[3], nullptr);

  GetOut(source);
  EXPECT_EQ(car.tag(), "TrafficCar");
  EXPECT_FALSE(hub.isPlayerInCar);
  StandAway(source, 100);
  Seconds(2.5f);
  EXPECT_TRUE(car.activeSelf()) << "at exactly 100 units the car stays";
  const Vector3 leftAt = car.transform().position();
  StandAway(source, 101);
  Seconds(1.1f);
  // Parked off the map and switched off, or already put back on the road by the traffic.
  EXPECT_TRUE(!car.activeSelf() || Vector3::Distance(car.transform().position(), leftAt) > 1)
      << car.transform().position().x;
  EXPECT_EQ(car.layer(), 10);
  EXPECT_EQ(Traffic().trafficCars[3], ai);
  EXPECT_TRUE(ai->enabled());
  EXPECT_EQ(WheelsOn(car), 0);
  Seconds(10);  // the traffic puts it on the road again and drives it
  EXPECT_TRUE(car.activeSelf());
  const std::uint64_t driven = ai->drivenSteps();
  Seconds(1);
  EXPECT_GT(ai->drivenSteps(), driven);
}

// The player is stopped while he climbs into a traffic car (shot, say): its driver is out and gone
// all the same, so the car back in the traffic seats a driver of its own again rather than
// keeping the one who ran off, to throw him out of wherever he is the next time it is taken.
TEST_F(CarDriveSourceTest, ATrafficCarLeftBeforeTheDriverSatSeatsANewDriverOnItsReturn) {
  traffic::TrafficAI* ai = Traffic().trafficCars[3];
  ASSERT_NE(ai, nullptr);
  GameObject& car = ai->gameObject();
  auto& source = *car.GetComponent<CarDriveSource>();
  GameObject* thrownOut = source.tDriver.get();
  ASSERT_NE(thrownOut, nullptr);
  source.EnterVehicle(*player);
  engine->RunFrame(kStep);
  EXPECT_TRUE(thrownOut->activeSelf());  // he comes out
  GetOut(source);                        // stopped before he sat
  // Walked far off from it, wherever it rolls on to.
  for (int look = 0; look < 40 && Traffic().trafficCars[3] != ai; ++look) {
    StandAway(source, 150);
    Seconds(0.1f);
  }
  ASSERT_EQ(Traffic().trafficCars[3], ai);
  Seconds(10);  // the traffic puts it on the road again
  ASSERT_TRUE(car.activeSelf());
  GameObject* driver = source.tDriver.get();
  ASSERT_NE(driver, nullptr);
  EXPECT_TRUE(driver->transform().IsChildOf(car.transform()));
}

TEST_F(CarDriveSourceTest, APooledCarLeftBehindGoesBackToItsPool) {
  CarDriveSource& source = PoolCar();
  GameObject& car = source.gameObject();
  ASSERT_TRUE(source.rigid->isKinematic());  // parked frozen
  GetIn(source);
  EXPECT_FALSE(source.rigid->isKinematic());
  GetOut(source);
  StandAway(source, 150);
  Seconds(1.1f);
  EXPECT_FALSE(car.activeSelf());
  EXPECT_EQ(car.transform().parent(), hub.playerCarPool.get());
}

TEST_F(CarDriveSourceTest, APooledCarLeftOnItsRoofOrBelowTheWorldGoesBackToItsPoolAtOnce) {
  for (const bool onItsRoof : {true, false}) {
    SCOPED_TRACE(onItsRoof ? "on its roof" : "below the world");
    CarDriveSource& source = PoolCar();
    GameObject& car = source.gameObject();
    GetIn(source);
    GetOut(source);
    StandAway(source, 5);
    Tip(car, onItsRoof);
    Seconds(1.1f);
    EXPECT_FALSE(car.activeSelf());
    EXPECT_EQ(car.transform().parent(), hub.playerCarPool.get());
  }
}

TEST_F(CarDriveSourceTest, TheBoostButtonShowsWhileACarWithNitroIsDrivenAndTheCarGetsItsFlame) {
  CarDriveSource& source = PoolCar();
  ASSERT_TRUE(source.nosFlame);
  EXPECT_EQ(source.m_CarController->nosFlame.get(), source.nosFlame.get());
  ASSERT_TRUE(hub.boostButton);
  EXPECT_FALSE(hub.boostButton->activeSelf());
  GetIn(source);
  EXPECT_TRUE(hub.boostButton->activeSelf());
  GetOut(source);
  EXPECT_FALSE(hub.boostButton->activeSelf());
  source.m_CarController->useNOS = false;
  GetIn(source);
  EXPECT_FALSE(hub.boostButton->activeSelf()) << "no nitro, no button";
}

TEST_F(CarDriveSourceTest, GettingBackInWithinTwoSecondsKeepsTheController) {
  CarDriveSource& source = PoolCar();
  GetIn(source);
  GetOut(source);
  Seconds(1);
  GetIn(source);
  Seconds(3);
  EXPECT_TRUE(source.m_CarController->enabled());
  GetOut(source);
  Seconds(2.1f);
  EXPECT_FALSE(source.m_CarController->enabled());
}

TEST_F(CarDriveSourceTest, ACarDrivenAgainAfterAnExitStaysWithItsDriverOnItsRoofOrBelowTheWorld) {
  for (const bool onItsRoof : {true, false}) {
    SCOPED_TRACE(onItsRoof ? "on its roof" : "below the world");
    CarDriveSource& source = PoolCar();
    GameObject& car = source.gameObject();
    GetIn(source);
    GetOut(source);
    Seconds(0.5f);
    GetIn(source);
    EXPECT_FALSE(source.distanceCheckRunning());
    Tip(car, onItsRoof);
    Seconds(1.1f);
    EXPECT_TRUE(car.activeSelf());
    EXPECT_NE(car.transform().parent(), hub.playerCarPool.get());
    EXPECT_TRUE(hub.isPlayerInCar);
    // Left again, the car goes back as any car left there does.
    GetOut(source);
    Seconds(1.1f);
    EXPECT_FALSE(car.activeSelf());
    EXPECT_EQ(car.transform().parent(), hub.playerCarPool.get());
  }
}

// Whoever rides along on a car hears of the player getting in and out, in that order.
class RideAlong : public engine::Component, public VehicleHook {
  KORVIN_COMPONENT(RideAlong, engine::Component)
  void OnPlayerEntered(engine::GameObject& character) override { heard.push_back("in " + character.name()); }
  void OnPlayerLeft(engine::GameObject& character) override { heard.push_back("out " + character.name()); }
  std::vector<std::string> heard;
};

TEST_F(CarDriveSourceTest, EveryHookOnTheCarHearsTheDriverGetInAndOut) {
  CarDriveSource& source = PoolCar();
  auto& first = source.gameObject().AddComponent<RideAlong>();
  auto& second = source.gameObject().AddComponent<RideAlong>();
  GetIn(source);
  GetOut(source);
  const std::vector<std::string> expected{"in " + player->name(), "out " + player->name()};
  EXPECT_EQ(first.heard, expected);
  EXPECT_EQ(second.heard, expected);
}

TEST_F(CarDriveSourceTest, ASirenCarIsTaggedPolicePlayerWhileDriven) {
  CarDriveSource& source = PoolCar();
  source.hasSiren = true;
  GetIn(source);
  EXPECT_EQ(source.gameObject().tag(), "PolicePlayer");
  GetOut(source);
  EXPECT_EQ(source.gameObject().tag(), "TrafficCar");
}

TEST_F(CarDriveSourceTest, LeavingFasterThanFifteenScreeches) {
  for (const auto& [speed, screech] : {std::pair{15.01f, true}, std::pair{15.f, false}}) {
    SCOPED_TRACE(speed);
    CarDriveSource& source = PoolCar();
    GetIn(source);
    MAudioManager::Instance->extraAudioSource->Stop();
    source.rigid->SetVelocity(source.transform().forward() * speed);
    source.ExitVehicle(*player);
    EXPECT_EQ(MAudioManager::Instance->extraAudioSource->isPlaying(), screech);
    source.ExitedVehicle(*player);
    source.gameObject().SetActive(false);
  }
}

TEST_F(CarDriveSourceTest, ACarLeftAtSpeedIsNotSteeredByHisStepsAndComesToAStand) {
  CarDriveSource& source = PoolCar();
  GetIn(source);
  engine->input().SetAxis("Vertical", 1);
  Seconds(3);
  ASSERT_GT(source.rigid->velocity().magnitude(), 8.f);
  const Vector3 heading = source.transform().forward();
  GetOut(source);
  engine->input().SetAxis("Horizontal", 1);  // he walks off to the right
  Seconds(4);
  engine->input().SetAxis("Vertical", 0);
  engine->input().SetAxis("Horizontal", 0);
  EXPECT_LT(source.rigid->velocity().magnitude(), 0.5f);
  EXPECT_GT(Vector3::Dot(source.transform().forward(), heading), 0.99f) << "it kept its heading";
  const Vector3 stood = source.transform().position();
  Seconds(3);
  EXPECT_LT(Vector3::Distance(source.transform().position(), stood), 0.05f) << "parked for good";
}

// Far off, or near on its roof, but in his view, a left car stays where he left it: handed back to
// the traffic it would be parked off the map before his eyes, and pooled it would vanish as well.
// Once he looks away it goes back.
TEST_F(CarDriveSourceTest, ALeftCarGoesBackOnlyOnceThePlayerNoLongerSeesIt) {
  const struct {
    const char* name;
    bool traffic;  // one of the traffic's, or else of his pool
    float distance;
    bool onItsRoof;
  } cases[] = {{"traffic, far off", true, 120, false},
               {"traffic, on its roof", true, 10, true},
               {"pooled, far off", false, 120, false},
               {"pooled, on its roof", false, 10, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    traffic::TrafficAI* ai = nullptr;
    for (int slot = 0; slot < Traffic().agentCount() && !ai && c.traffic; ++slot) {
      traffic::TrafficAI* agent = Traffic().trafficCars[slot];
      if (agent && agent->gameObject().activeInHierarchy() && agent->gameObject().GetComponent<CarDriveSource>()) ai = agent;
    }
    ASSERT_TRUE(ai || !c.traffic);
    const int slot = ai ? ai->gameObject().GetComponent<CarIndex>()->myIndex : -1;
    CarDriveSource& source = ai ? *ai->gameObject().GetComponent<CarDriveSource>() : PoolCar();
    GameObject& car = source.gameObject();
    GetIn(source);
    GetOut(source);
    source.rigid->SetIsKinematic(true);  // it stands where it was left
    if (c.onItsRoof) Tip(car, true);
    const Vector3 at = car.transform().position();
    StandAway(source, c.distance);
    engine::Camera* camera = hub.GetCurrentActiveCamera();
    ASSERT_NE(camera, nullptr);
    testsupport::LookFromAbove(*camera, hub.player->position(), at);
    Seconds(5);
    ASSERT_TRUE(Traffic().Sees(at)) << "the car ahead of his camera";
    EXPECT_TRUE(car.activeSelf());
    EXPECT_LT(Vector3::Distance(car.transform().position(), at), 0.5f);
    if (ai) {
      EXPECT_EQ(Traffic().trafficCars[slot], nullptr);
    }
    testsupport::LookFromAbove(*camera, hub.player->position(), at, true);  // the other way
    Seconds(1.5f);
    ASSERT_FALSE(Traffic().Sees(at)) << "the car behind his camera";
    if (ai) {
      EXPECT_EQ(Traffic().trafficCars[slot], ai);
    } else {
      EXPECT_EQ(car.transform().parent(), hub.playerCarPool.get());
    }
    EXPECT_FALSE(car.activeSelf() && Vector3::Distance(car.transform().position(), at) < 0.5f);
  }
}

TEST_F(CarDriveSourceTest, EachExitReplacesTheLastDistanceCheck) {
  CarDriveSource& source = PoolCar();
  for (int ride = 0; ride < 3; ++ride) {
    GetIn(source);
    GetOut(source);
    Seconds(0.5f);
  }
  EXPECT_TRUE(source.distanceCheckRunning());
  StandAway(source, 150);
  Seconds(1.1f);
  EXPECT_FALSE(source.gameObject().activeSelf());
  EXPECT_EQ(hub.spawnedPlayerCars, -1);  // counted back once, though it was never counted out
}

}  // namespace
