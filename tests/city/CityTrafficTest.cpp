#include "city/CityTrafficSpawner.h"

#include <gtest/gtest.h>

#include <optional>

#include "city/TrafficCarBrake.h"
#include "core/hub/MAudioManager.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/traffic/SimpleCar.h"
#include "platform/traffic/TrafficAI.h"
#include "tests/support/CityFixture.h"
#include "vehicles/CarIndex.h"

namespace {

using engine::GameObject;
using engine::Vector3;

constexpr float kStep = 0.02f;

class CityTrafficTest : public testsupport::CityFixture {
 protected:
  CityTrafficSpawner& Spawner(KorvinController& hub) {
    auto* spawner = dynamic_cast<CityTrafficSpawner*>(hub.trafficSpawner.get());
    EXPECT_NE(spawner, nullptr);
    return *spawner;
  }
  void Seconds(float seconds) {
    for (int i = 0; i < static_cast<int>(seconds / kStep + 0.5f); ++i) engine->RunFrame(kStep);
  }
};

TEST_F(CityTrafficTest, TheSettingDecidesTheAmountAndEveryAgentCarriesItsSlot) {
  struct Case {
    std::optional<int> stored;
    int expected;
  };
  // A saved amount past the settings slider's ends is held to them.
  for (const Case& c : {Case{9, 9}, Case{std::nullopt, 17}, Case{1'000'000, 25}, Case{-4, 0}}) {
    SCOPED_TRACE(c.expected);
    if (c.stored) {
      engine->prefs().SetInt("TrafficDenisty", *c.stored);
    } else {
      engine->prefs().DeleteKey("TrafficDenisty");
    }
    KorvinController& hub = LoadCity();
    CityTrafficSpawner& spawner = Spawner(hub);
    Seconds(20);
    EXPECT_EQ(spawner.amount, c.expected);
    // The walkers the spawner keeps beside the cars are counted apart.
    ASSERT_EQ(spawner.agentCount(), c.expected + spawner.pedestrianAmount);
    EXPECT_EQ(spawner.activeAgentCount() - spawner.activePedestrianCount(), c.expected);
    for (int slot = 0; slot < spawner.agentCount(); ++slot) {
      traffic::TrafficAI* ai = spawner.trafficCars[slot];
      ASSERT_NE(ai, nullptr);
      const CarIndex* index = ai->gameObject().GetComponent<CarIndex>();
      ASSERT_NE(index, nullptr);
      EXPECT_EQ(index->myIndex, slot);
    }
  }
}

TEST_F(CityTrafficTest, TheSpawnerFollowsThePlayerOnTheGroundEveryTenthFrame) {
  KorvinController& hub = LoadCity();
  CityTrafficSpawner& spawner = Spawner(hub);
  engine->RunFrame(kStep);
  const float height = spawner.transform().position().y;
  hub.player->SetPosition({70, 3, -25});
  int moved = -1;
  for (int frame = 0; frame < 10 && moved < 0; ++frame) {
    engine->RunFrame(kStep);
    const Vector3 at = spawner.transform().position();
    if (std::abs(at.x - hub.player->position().x) < 0.5f && std::abs(at.z - hub.player->position().z) < 0.5f) {
      moved = frame;
      EXPECT_EQ(at.y, height);
    }
  }
  EXPECT_GE(moved, 0);
  EXPECT_EQ(engine->time().frameCount % 10, 0u);
}

// A traffic car with its brake zone in front, on open ground away from the city's roads.
class BrakeZoneTest : public CityTrafficTest {
 protected:
  BrakeZoneTest() : hub(LoadCity()) {
    Spawner(hub).amount = 0;
    engine->RunFrame(kStep);
    car = engine->Instantiate("TrafficCar", {-150, 0, -150}, engine::Quaternion::identity());
    simple = car->GetComponent<traffic::SimpleCar>();
    zone = car->transform().Find("BrakeSensor")->gameObject().GetComponent<TrafficCarBrake>();
    walker = &engine->activeScene()->CreateObject("Walker");
    walker->transform().SetPosition({-170, 1, -170});
    walker->AddComponent<physics::Rigidbody>().SetIsKinematic(true);
    walker->AddComponent<physics::CapsuleCollider>();
    Seconds(0.2f);
  }

  KorvinController& hub;
  GameObject* car = nullptr;
  GameObject* walker = nullptr;
  traffic::SimpleCar* simple = nullptr;
  TrafficCarBrake* zone = nullptr;
};

TEST_F(BrakeZoneTest, APlayerInTheZoneHoldsTheCarWithTheHornAndLeavingLetsItGo) {
  ASSERT_NE(zone, nullptr);
  EXPECT_EQ(zone->tsSimpleCar.get(), simple);
  walker->SetTag("Player");
  walker->transform().SetPosition(car->transform().TransformPoint({0, 1, 4.5f}));
  Seconds(0.1f);
  EXPECT_TRUE(simple->addBrake);
  ASSERT_TRUE(MAudioManager::Instance);
  EXPECT_TRUE(MAudioManager::Instance->hornAudioSource->isPlaying());
  walker->transform().SetPosition({-170, 1, -170});
  Seconds(0.1f);
  EXPECT_FALSE(simple->addBrake);
}

TEST_F(BrakeZoneTest, OnlyThePlayerHoldsTheCarAndSwitchingTheCarOnAgainLetsItGo) {
  walker->SetTag("Pedestrain");
  walker->transform().SetPosition(car->transform().TransformPoint({0, 1, 4.5f}));
  Seconds(0.1f);
  EXPECT_FALSE(simple->addBrake);
  walker->SetTag("Player");
  walker->transform().SetPosition({-170, 1, -170});
  Seconds(0.1f);
  walker->transform().SetPosition(car->transform().TransformPoint({0, 1, 4.5f}));
  Seconds(0.1f);
  ASSERT_TRUE(simple->addBrake);
  car->SetActive(false);
  car->SetActive(true);
  EXPECT_FALSE(simple->addBrake);
}

// The player who holds the car may leave the zone as the body of a rider: he went for a jet-pack or
// a tank standing in it, and the approach tagged him so. He still lets the car go.
TEST_F(BrakeZoneTest, ThePlayerWhoHeldTheCarLetsItGoAlsoLeavingAsARidersBody) {
  walker->SetTag("Player");
  walker->transform().SetPosition(car->transform().TransformPoint({0, 1, 4.5f}));
  Seconds(0.1f);
  ASSERT_TRUE(simple->addBrake);
  walker->SetTag("CarPlayer");
  walker->transform().SetPosition({-170, 1, -170});
  Seconds(0.1f);
  EXPECT_FALSE(simple->addBrake);
}

}  // namespace
