/*
 * Runs a mover along paths at 10 units a second in a stepped engine and compares its place,
 * facing, state and number of ends with values worked out by hand. Build comes first in the tests,
 * since it fills the path and mover handles that RunSeconds and At work on. The curve sampler is
 * also checked on its own, without moving anything. Build leaves the count of ends alone, so it
 * adds up over a whole test.
 */
#include "platform/spline/Spline.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "tests/support/EngineFixture.h"

namespace spline {
namespace {

using engine::Vector3;

// A mover on a path whose waypoints are the children of "Path".
class SplineTest : public testsupport::EngineFixture {
 protected:
  void Build(const std::vector<Vector3>& points, bool curved = false) {
    LoadScene([this, points, curved](engine::Scene& scene) {
      engine::GameObject& pathObject = scene.CreateObject("Path");
      for (std::size_t i = 0; i < points.size(); ++i) {
        // The children are made in the order of the points, which is the order of the walk, so
        // GetChild(1) is the second waypoint.
        scene.CreateObject("Point" + std::to_string(i), &pathObject.transform()).transform().SetPosition(points[i]);
      }
      path = pathObject.AddComponent<SplinePath>();
      path->curved = curved;
      mover = scene.CreateObject("Mover").AddComponent<SplineMover>();
      mover->path = path;
      mover->speed = 10;
      mover->onPathEnd.AddListener([this] { ++ends; });
    });
  }
  // Thirty frames make a second. Adding 0.5 before the cast rounds to the nearest frame, so a
  // product just under a whole number loses none: 2.5 s is 75 frames.
  void RunSeconds(double seconds) { engine->RunFrames(static_cast<int>(seconds * 30 + 0.5)); }
  Vector3 At() const { return mover->transform().position(); }

  engine::Handle<SplinePath> path;
  engine::Handle<SplineMover> mover;
  int ends = 0;
};

TEST_F(SplineTest, RunsAtASteadySpeedFacingAheadAndStopsAtTheEndOnce) {
  Build({{0, 0, 0}, {10, 0, 0}, {20, 0, 0}});
  mover->StartMove();
  EXPECT_EQ(At(), (Vector3{0, 0, 0}));
  RunSeconds(1);
  EXPECT_TRUE(engine::Approximately(At(), {10, 0, 0}, 1e-3f));
  EXPECT_TRUE(engine::Approximately(mover->transform().forward(), Vector3::right(), 1e-4f));
  EXPECT_TRUE(mover->isMoving());
  // Time for 25 units in all on a 20-unit path; the mover must land exactly on the last point,
  // hence the exact comparison.
  RunSeconds(1.5);
  EXPECT_EQ(At(), (Vector3{20, 0, 0}));
  EXPECT_FALSE(mover->isMoving());
  EXPECT_EQ(ends, 1);
  RunSeconds(1);
  EXPECT_EQ(ends, 1);
}

TEST_F(SplineTest, LoopTypesAtTheFarEnd) {
  struct Case {
    LoopType loop;
    Vector3 after;  // 2.5 s on a 20-unit path at 10 units a second
    int direction;
    bool moving;
  };
  // 2.5 s covers 25 units, 5 more than the path has: Once stays at 20, Loop begins again and
  // reaches 5, PingPong turns round and is back at 20 - 5 = 15 with direction -1.
  const std::vector<Case> cases{
      {LoopType::Once, {20, 0, 0}, 1, false},
      {LoopType::Loop, {5, 0, 0}, 1, true},
      {LoopType::PingPong, {15, 0, 0}, -1, true},
  };
  for (const Case& c : cases) {
    Build({{0, 0, 0}, {20, 0, 0}});
    mover->loopType = c.loop;
    mover->StartMove();
    RunSeconds(2.5);
    EXPECT_TRUE(engine::Approximately(At(), c.after, 1e-3f)) << static_cast<int>(c.loop);
    EXPECT_EQ(mover->direction(), c.direction);
    EXPECT_EQ(mover->isMoving(), c.moving);
  }
}

TEST_F(SplineTest, ReverseWalksBackFromWhereItStands) {
  Build({{0, 0, 0}, {0, 0, 20}});
  mover->StartMove();
  RunSeconds(2.5);  // at the end, stopped
  // Reverse alone sets the stopped mover going again, with no StartMove; half a second takes it
  // from 20 back to 15.
  mover->Reverse();
  RunSeconds(0.5);
  EXPECT_TRUE(engine::Approximately(At(), {0, 0, 15}, 1e-3f));
  EXPECT_TRUE(engine::Approximately(mover->transform().forward(), Vector3::back(), 1e-4f));
  // Time for 20 units with only 15 left. Reaching the first point counts as an end too, which
  // makes two.
  RunSeconds(2);
  EXPECT_EQ(At(), (Vector3{0, 0, 0}));
  EXPECT_EQ(ends, 2);

  mover->reverse = true;  // a reversed start begins at the last point
  mover->StartMove();
  EXPECT_EQ(At(), (Vector3{0, 0, 20}));
}

TEST_F(SplineTest, APausedGameHoldsTheMoverAndSoDoesPause) {
  Build({{0, 0, 0}, {100, 0, 0}});
  mover->StartMove();
  RunSeconds(1);
  const Vector3 held = At();
  engine->time().timeScale = 0;
  RunSeconds(3);
  EXPECT_EQ(At(), held);
  // Time runs again before Pause is called, so from here only the pause can hold the mover.
  engine->time().timeScale = 1;
  mover->Pause();
  RunSeconds(1);
  EXPECT_EQ(At(), held);
  EXPECT_TRUE(mover->isPaused());
  mover->Resume();
  RunSeconds(1);
  EXPECT_TRUE(engine::Approximately(At(), held + Vector3{10, 0, 0}, 1e-3f));
}

TEST_F(SplineTest, ACurvedPathPassesThroughEveryWaypointAndStaysNearTheLine) {
  const std::vector<Vector3> points{{0, 0, 0}, {10, 0, 10}, {20, 0, 0}, {30, 0, 10}};
  Build(points, true);
  SampledPath sampled;
  sampled.Build(path->ControlPoints(), true, false, 16);
  for (const Vector3& waypoint : points) {
    float nearest = std::numeric_limits<float>::max();
    // Distances are taken to the sample points, not to the curve between them, so each waypoint
    // must itself be among the samples.
    for (const Vector3& p : sampled.points()) nearest = std::min(nearest, Vector3::Distance(p, waypoint));
    EXPECT_LT(nearest, 1e-4f);
  }
  // Curved, so longer than the straight spans, but not wildly.
  const float straight = 3 * Vector3::Distance(points[0], points[1]);
  // Three spans of about 14.14 make 42.4, so the curve has to measure between 42.4 and 55.2.
  EXPECT_GT(sampled.length(), straight);
  EXPECT_LT(sampled.length(), straight * 1.3f);
  // Distances before the start or past the end are clamped to the end points.
  EXPECT_EQ(sampled.PointAt(-5), points.front());
  EXPECT_EQ(sampled.PointAt(1e6f), points.back());
}

TEST_F(SplineTest, FollowsMovingWaypointsAndStopsWhenThePathIsGone) {
  Build({{0, 0, 0}, {100, 0, 0}});
  mover->StartMove();
  RunSeconds(1);
  path->transform().GetChild(1)->SetPosition({0, 0, 100});  // the path now runs along z
  // The mover keeps its distance along the path, not its place: 10 units from before the change
  // and 10 after it give z = 20, with x back at 0.
  RunSeconds(1);
  EXPECT_NEAR(At().x, 0, 1e-3f);
  EXPECT_NEAR(At().z, 20, 1e-2f);

  engine->Destroy(path->gameObject());
  RunSeconds(0.2);
  EXPECT_FALSE(mover->isMoving());
  mover->StartMove();  // nothing to run along: stays put
  EXPECT_FALSE(mover->isMoving());
}

TEST_F(SplineTest, ListedWaypointsWinOverChildrenAndDegeneratePathsAreSafe) {
  Build({{0, 0, 0}, {5, 0, 0}});
  engine::Scene& scene = *engine->activeScene();
  engine::GameObject& far = scene.CreateObject("Far");
  far.transform().SetPosition({0, 50, 0});
  path->waypoints = {far.transform(), far.transform()};  // one spot twice: a path of length 0
  // StartMove sets the mover on the first point at once, before a frame has run. The next frame
  // has no length to cover, so the run ends and is counted once.
  mover->StartMove();
  EXPECT_EQ(At(), (Vector3{0, 50, 0}));
  engine->RunFrame();
  EXPECT_FALSE(mover->isMoving());
  EXPECT_EQ(ends, 1);

  SampledPath empty;
  empty.Build({}, true, true, 16);
  EXPECT_EQ(empty.PointAt(3), Vector3::zero());
  EXPECT_EQ(empty.DirectionAt(3), Vector3::zero());
}

}  // namespace
}  // namespace spline
