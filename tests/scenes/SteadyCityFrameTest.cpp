#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "bench/AllocationCounter.h"
#include "core/hub/KorvinController.h"
#include "core/hub/MGameManager.h"
#include "platform/character/CharacterLocomotion.h"
#include "platform/traffic/RoadGraph.h"
#include "platform/traffic/TrafficAI.h"
#include "platform/traffic/TrafficSpawner.h"
#include "tests/support/CityFixture.h"
#include "vehicles/EnterPrompt.h"

namespace {

constexpr float kFrame = 1.f / 30;

// Once the city has settled, a frame makes no heap allocation: the traffic, the walkers (their
// animators, footsteps, ground contacts and new skins as they are put back on the street), the
// vehicle spawners' passes, the physics queries and the HUD reuse what they have. This program counts
// every operator new of every thread, as the benchmarks do.
class SteadyCityFrameTest : public testsupport::CityFixture {
 protected:
  // The city loaded with this many traffic cars to come, put on the road eight a step; null
  // without a traffic spawner.
  traffic::TrafficSpawner* CityWithTraffic(int cars) {
    LoadCity();
    engine->RunFrame(kFrame);
    auto* spawner = engine->FindObjectOfType<traffic::TrafficSpawner>();
    if (!spawner) return nullptr;
    spawner->amount = cars;
    spawner->spawnsPerStep = 8;
    return spawner;
  }
};

TEST_F(SteadyCityFrameTest, ASettledCityFrameAllocatesNothingAtTheDefaultTrafficAndAtEightTimesIt) {
  for (const int cars : {17, 136}) {  // with the city's own walkers beside them
    SCOPED_TRACE(cars);
    traffic::TrafficSpawner* spawner = CityWithTraffic(cars);
    ASSERT_NE(spawner, nullptr);
    // Everybody out and driving, and every spawner through a few of its passes.
    for (int frame = 0; frame < 30 * 30; ++frame) engine->RunFrame(kFrame);
    ASSERT_EQ(spawner->activeAgentCount() - spawner->activePedestrianCount(), cars);
    ASSERT_GT(spawner->activePedestrianCount(), 0);

    const bench::AllocationCount before = bench::Allocations();
    for (int frame = 0; frame < 10 * 30; ++frame) engine->RunFrame(kFrame);
    const bench::AllocationCount after = bench::Allocations();
    EXPECT_EQ(after.calls - before.calls, 0u) << after.bytes - before.bytes << " bytes in 10 s of frames";
  }
}

// The player crossing the city leaves cars (with their drivers and wheels) and walkers far behind;
// the traffic takes them off and puts them back on the street near him, switching each off and on
// again. Once a crossing or two has been made, a crossing allocates nothing either.
TEST_F(SteadyCityFrameTest, PuttingFarCarsAndWalkersBackNearThePlayerAllocatesNothingOnceWarm) {
  for (const int cars : {17, 136}) {
    SCOPED_TRACE(cars);
    traffic::TrafficSpawner* spawner = CityWithTraffic(cars);
    ASSERT_NE(spawner, nullptr);
    // The centre the traffic keeps to, which follows the player, moved here in his place: from one
    // far corner of the road grid to the other, farther apart than the radius agents leave at.
    spawner->N = 0;
    engine::Transform& centre = spawner->transform();
    const float height = centre.position().y;
    const engine::Vector3 corners[] = {{-110, height, -150}, {190, height, 150}};
    ASSERT_GT((corners[1] - corners[0]).magnitude(), spawner->despawnRadius + spawner->spawnRadius);
    for (int frame = 0; frame < 30 * 30; ++frame) engine->RunFrame(kFrame);
    ASSERT_EQ(spawner->activeAgentCount() - spawner->activePedestrianCount(), cars);
    ASSERT_GT(spawner->activePedestrianCount(), 0);

    // A put-back shows as an agent that moved farther in one frame than anybody drives or walks.
    const std::size_t agents = spawner->agentTransforms().size();
    std::vector<engine::Vector3> last(agents);
    int crossing = 0;
    int carsPutBack = 0;
    int walkersPutBack = 0;
    const auto Cross = [&] {
      centre.SetPosition(corners[crossing++ % 2]);
      for (int frame = 0; frame < 4 * 30; ++frame) {
        engine->RunFrame(kFrame);
        const auto& transforms = spawner->agentTransforms();
        for (std::size_t i = 0; i < transforms.size() && i < agents; ++i) {
          const engine::Transform* agent = transforms[i].get();
          if (!agent) continue;
          const engine::Vector3 at = agent->position();
          if ((at - last[i]).magnitude() > 50 && agent->gameObject().activeInHierarchy()) {
            const auto* ai = agent->gameObject().GetComponent<traffic::TrafficAI>();
            ++(ai && (ai->kind & traffic::kinds::Pedestrian) ? walkersPutBack : carsPutBack);
          }
          last[i] = at;
        }
      }
    };
    for (int warm = 0; warm < 2; ++warm) Cross();
    ASSERT_EQ(spawner->agentTransforms().size(), agents);
    // The police radio's call, which opens on a count of the city's passes, is the HUD's and not the
    // street's: the count starts again so that no call falls in the frames counted.
    MGameManager& game = MGameManager::Instance();
    ASSERT_FALSE(game.isInCall);
    game.radioTimer = 0;

    carsPutBack = 0;
    walkersPutBack = 0;
    const bench::AllocationCount before = bench::Allocations();
    for (int counted = 0; counted < 6; ++counted) Cross();
    const bench::AllocationCount after = bench::Allocations();
    EXPECT_EQ(after.calls - before.calls, 0u) << after.bytes - before.bytes << " bytes in 6 crossings";
    EXPECT_EQ(spawner->agentTransforms().size(), agents);
    // A good share of each population, each crossing (at eight times the traffic many find no free
    // place near the player and wait parked).
    EXPECT_GT(carsPutBack, 6 * cars / 4);
    EXPECT_GT(walkersPutBack, 6 * spawner->activePedestrianCount() / 4);
  }
}

// Standing by a car, the player's drive abilities look for its door every frame and the HUD offers
// to get in; that look allocates nothing either.
TEST_F(SteadyCityFrameTest, AFrameWithTheGetInPromptShownBesideACarAllocatesNothing) {
  KorvinController& hub = LoadCity();
  engine->RunFrame(kFrame);
  for (int frame = 0; frame < 30 * 30; ++frame) engine->RunFrame(kFrame);
  const engine::GameObject* car = engine->Find("TestCar");
  ASSERT_NE(car, nullptr);
  auto* body = hub.player->gameObject().GetComponent<character::CharacterLocomotion>();
  ASSERT_NE(body, nullptr);
  const engine::Transform& at = car->transform();
  body->SetPositionAndRotation(at.TransformPoint({-2.5f, 0, 0}), engine::Quaternion::LookRotation(-at.right()),
                               true, false);
  for (int frame = 0; frame < 30; ++frame) engine->RunFrame(kFrame);
  const auto* prompt = engine->FindObjectOfType<EnterPrompt>();
  ASSERT_NE(prompt, nullptr);
  ASSERT_TRUE(prompt->shown());

  const bench::AllocationCount before = bench::Allocations();
  for (int frame = 0; frame < 5 * 30; ++frame) engine->RunFrame(kFrame);
  const bench::AllocationCount after = bench::Allocations();
  EXPECT_TRUE(prompt->shown());
  EXPECT_EQ(after.calls - before.calls, 0u) << after.calls - before.calls << " allocations, " << after.bytes - before.bytes << " bytes in 5 s of frames";
}

}  // namespace
