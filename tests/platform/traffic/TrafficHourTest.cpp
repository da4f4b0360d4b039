#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "tests/platform/traffic/TrafficFixture.h"

namespace {

using engine::Vector3;
using traffic::TrafficAI;

// An agent's footprint on the ground plane: a rectangle of its length and width, turned with it.
struct Footprint {
  Vector3 centre, forward, right;
  float halfLength, halfWidth;

  explicit Footprint(const TrafficAI& ai)
      : centre(ai.transform().position()),
        forward(Vector3{ai.transform().forward().x, 0, ai.transform().forward().z}.normalized()),
        right(Vector3::Cross(Vector3::up(), forward)),
        halfLength(ai.length * 0.5f),
        halfWidth(ai.width * 0.5f) {}

  float Reach(const Vector3& axis) const {
    return halfLength * std::abs(Vector3::Dot(forward, axis)) + halfWidth * std::abs(Vector3::Dot(right, axis));
  }
  bool Overlaps(const Footprint& other) const {
    const Vector3 offset = other.centre - centre;
    if (offset.sqrMagnitude() > 36) return false;
    for (const Vector3& axis : {forward, right, other.forward, other.right}) {
      if (std::abs(Vector3::Dot(offset, axis)) > Reach(axis) + other.Reach(axis)) return false;
    }
    return true;
  }
};

class TrafficHourTest : public testsupport::TrafficFixture {};

// Cars without bodies and the pass on the main thread, so that the hour costs seconds: this is
// about how the traffic decides, which the workers do alike (see the spawner's tests).
TEST_F(TrafficHourTest, SeventeenCarsDriveAnHourWithoutMeetingAtAJunctionOrStandingAMinute) {
  Town town = SmallTown();
  town.car = "IdealCar";
  town.workers = 0;
  SetStep(0.1f);
  traffic::TrafficSpawner& spawner = LoadTown(town);
  const auto& junctions = network->graph()->junctions();
  auto atJunction = [&](const Footprint& car) {
    for (const traffic::Junction& j : junctions) {
      if (Vector3::Distance(car.centre, j.center) < j.radius + car.halfLength * 2) return true;
    }
    return false;
  };

  Seconds(5);
  std::vector<Vector3> anchor(17);
  std::vector<double> movedAt(17, engine->time().time);
  std::vector<float> travelled(17, 0);
  double longestStand = 0;
  int meetings = 0;
  int fewerThanAmount = 0;
  while (engine->time().time < 3600 + 5) {
    Steps(1);
    const double now = engine->time().time;
    std::vector<TrafficAI*> agents = Agents(spawner);
    if (spawner.activeAgentCount() != 17) ++fewerThanAmount;
    for (TrafficAI* ai : agents) {
      const std::size_t k = static_cast<std::size_t>(ai->slot());
      const Vector3 at = ai->transform().position();
      if (Vector3::Distance(at, anchor[k]) > 1) {
        travelled[k] += Vector3::Distance(at, anchor[k]);
        anchor[k] = at;
        movedAt[k] = now;
      }
      longestStand = std::max(longestStand, now - movedAt[k]);
    }
    std::vector<Footprint> cars;
    for (TrafficAI* ai : agents) cars.emplace_back(*ai);
    for (std::size_t a = 0; a < cars.size(); ++a) {
      for (std::size_t b = a + 1; b < cars.size(); ++b) {
        if (cars[a].Overlaps(cars[b]) && (atJunction(cars[a]) || atJunction(cars[b]))) ++meetings;
      }
    }
  }
  EXPECT_EQ(spawner.agentCount(), 17);
  EXPECT_EQ(fewerThanAmount, 0);
  EXPECT_EQ(meetings, 0);
  EXPECT_LT(longestStand, 60);
  // Every car kept going: at least a fifth of an hour at the town's speed.
  EXPECT_GT(*std::min_element(travelled.begin(), travelled.end()), 0.2f * 3600 * 12 * 0.5f);
}

}  // namespace
