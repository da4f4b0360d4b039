#include <gtest/gtest.h>

#include <cstdint>

#include "bench/AllocationCounter.h"
#include "platform/traffic/TrafficSpawner.h"
#include "tests/support/CityFixture.h"

namespace {

constexpr float kFrame = 1.f / 30;

// Once the city has settled, a frame makes no heap allocation: the traffic, the walkers (their
// animators, footsteps, ground contacts and new skins as they are put back on the street), the
// vehicle spawners' passes, the physics queries and the HUD reuse what they have. This program counts
// every operator new of every thread, as the benchmarks do.
class SteadyCityFrameTest : public testsupport::CityFixture {};

TEST_F(SteadyCityFrameTest, ASettledCityFrameAllocatesNothingAtTheDefaultTrafficAndAtEightTimesIt) {
  for (const int cars : {17, 136}) {  // with the city's own walkers beside them
    SCOPED_TRACE(cars);
    LoadCity();
    engine->RunFrame(kFrame);
    auto* spawner = engine->FindObjectOfType<traffic::TrafficSpawner>();
    ASSERT_NE(spawner, nullptr);
    spawner->amount = cars;
    spawner->spawnsPerStep = 8;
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

}  // namespace
