/*
 * Checks the ground line that leads the player to a target, drawn by a PathGuider into a
 * LineRenderer. Most tests set a target with SetPath, run the engine past one or more half-second
 * redraws, and compare the drawn points with the player's position and the target. Because SetPath
 * enables the line at once but the points come from a timed loop, the run lengths matter: they are
 * chosen to end clearly before or after a redraw. The path assist has a guider and a line of its
 * own, reached through the hub.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/hub/KorvinController.h"
#include "core/hud/PathGuider.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Rendering.h"
#include "tests/support/CityFixture.h"

namespace {

using engine::Vector3;

// The city's guide line, with the player at the police-station yard: the station stands between
// him and the street behind it.
class PathGuiderTest : public testsupport::CityFixture {
 protected:
  // The player is a bare figure: these tests move him by hand, even into the air.
  PathGuiderTest() : hub(LoadCityWithBareFigure()), guider(*hub.pathGuider), line(*guider.myLineRenderer) {
    hub.player->SetPosition({0, 0, -40});
  }

  // Both halves are needed: SetPath enables the line before it has any points, so an enabled line
  // may still draw nothing.
  bool Shown() const { return line.enabled() && line.positionCount() > 0; }

  // Whether a point on the ground stands inside the police station's walls.
  static bool InStation(const Vector3& p) { return p.x > -15 && p.x < 15 && p.z > -68 && p.z < -52; }

  // These references are bound in the order they are declared, and guider is found through hub and
  // line through guider, so the order must stay.
  KorvinController& hub;
  PathGuider& guider;
  engine::LineRenderer& line;
};

TEST_F(PathGuiderTest, TheLineRunsFromThePlayerRoundTheStationToTheTarget) {
  const Vector3 target{0, 0, -80};
  guider.SetPath(target);
  EXPECT_TRUE(line.enabled());
  engine->RunFor(0.6);

  ASSERT_TRUE(Shown());
  const std::vector<Vector3>& points = line.positions();
  ASSERT_GE(points.size(), 3u);
  EXPECT_EQ(points.front(), hub.player->position());
  EXPECT_LT(Vector3::Distance(points.back(), target), 0.5f);
  // Corners outside the walls are not enough, as a segment between two of them could still cut
  // through. So each segment is sampled in steps of about a twentieth of its length.
  for (std::size_t i = 1; i < points.size(); ++i) {
    EXPECT_EQ(points[i], guider.path.corners[i]);
    for (float t = 0; t <= 1; t += 0.05f) EXPECT_FALSE(InStation(Vector3::Lerp(points[i - 1], points[i], t)));
  }
}

TEST_F(PathGuiderTest, TheLineIsPlannedAgainEveryHalfSecondFromWhereThePlayerIs) {
  guider.SetPath({40, 0, 40});
  engine->RunFor(0.6);
  ASSERT_TRUE(Shown());
  hub.player->SetPosition({-20, 0, -30});
  // This stops at 0.9 s, between the redraws near 0.5 s and 1.0 s, so the old start must still be
  // there. The next 0.3 s passes the second redraw.
  engine->RunFor(0.3);
  EXPECT_EQ(line.positions().front(), (Vector3{0, 0, -40}));
  engine->RunFor(0.3);
  EXPECT_EQ(line.positions().front(), (Vector3{-20, 0, -30}));
  // The distance is the straight one, not the length of the path: 60 m by 70 m gives about 92.2 m.
  EXPECT_FLOAT_EQ(guider.dist, Vector3::Distance({-20, 0, -30}, {40, 0, 40}));
}

TEST_F(PathGuiderTest, ATargetWithinFifteenMetresNeverShowsALine) {
  guider.SetPath({14, 0, -40});
  // Looking after every frame catches a line that flashes up briefly, which one look at the end
  // would miss.
  for (int frame = 0; frame < 60; ++frame) {
    engine->RunFrame();
    EXPECT_FALSE(Shown()) << frame;
  }
  EXPECT_FALSE(line.enabled());

  // Walking away again does not bring it back; only a new target does.
  hub.player->SetPosition({-40, 0, -20});
  engine->RunFor(1.5);
  EXPECT_FALSE(line.enabled());
  guider.SetPath({40, 0, 40});
  EXPECT_TRUE(line.enabled());
}

TEST_F(PathGuiderTest, WhileFlyingTheLineIsStraightAndRedrawnEveryHalfSecond) {
  hub.isPlayerFlying = true;
  hub.player->SetPosition({0, 30, -40});
  const Vector3 target{0, 0, -80};
  guider.SetPath(target);
  engine->RunFor(0.6);
  // Exactly two points, although the station lies between them: in the air the route round it is
  // not used.
  ASSERT_EQ(line.positions(), (std::vector<Vector3>{{0, 30, -40}, target}));

  hub.player->SetPosition({5, 35, -45});
  engine->RunFor(0.2);
  EXPECT_EQ(line.positions().front(), (Vector3{0, 30, -40}));
  engine->RunFor(0.4);
  EXPECT_EQ(line.positions(), (std::vector<Vector3>{{5, 35, -45}, target}));
}

TEST_F(PathGuiderTest, EveryLoopDrawsTowardsTheLatestTargetUntilTheLineIsStopped) {
  guider.SetPath({40, 0, 40});
  // The second target comes while the first loop is still waiting. By 0.85 s both loops have had
  // their half second, so a loop that kept the old target would show.
  engine->RunFor(0.25);
  const Vector3 latest{-60, 0, -10};
  guider.SetPath(latest);
  engine->RunFor(0.6);
  EXPECT_LT(Vector3::Distance(line.positions().back(), latest), 0.5f);

  guider.StopDrawingPath();
  EXPECT_FALSE(line.enabled());
  const std::vector<Vector3> last = line.positions();
  hub.player->SetPosition({10, 0, -20});
  engine->RunFor(1.5);
  EXPECT_EQ(line.positions(), last);
  EXPECT_FALSE(line.enabled());
}

TEST_F(PathGuiderTest, ATargetOffTheMeshLeavesTheLineAsItWas) {
  guider.SetPath({40, 0, 40});
  engine->RunFor(0.6);
  const std::vector<Vector3> drawn = line.positions();
  ASSERT_FALSE(drawn.empty());
  guider.SetPath({900, 0, 900});
  engine->RunFor(0.6);
  // The path was planned again and came out empty, yet the line keeps its earlier points.
  EXPECT_TRUE(guider.path.corners.empty());
  EXPECT_EQ(line.positions(), drawn);
}

TEST_F(PathGuiderTest, ThePathAssistCarriesItsOwnLineWithThePlayer) {
  engine::GameObject& goal = engine->activeScene()->CreateObject("Goal");
  goal.transform().SetPosition({40, 0, 40});
  hub.ActivatePathAssist(&goal.transform());
  auto& assist = *hub.guidePath->GetComponent<PathGuider>();
  engine->RunFor(0.6);
  const engine::LineRenderer& own = *assist.myLineRenderer;
  ASSERT_TRUE(own.enabled());
  ASSERT_GE(own.positionCount(), 2);
  EXPECT_EQ(own.positions().front(), hub.player->position());
  EXPECT_LT(Vector3::Distance(own.positions().back(), goal.transform().position()), 0.5f);
  EXPECT_FALSE(Shown());  // the jobs' line is another one

  hub.DeActivatePathAssist();
  hub.player->SetPosition({-20, 0, -30});
  engine->RunFor(1);
  EXPECT_NE(own.positions().front(), hub.player->position());
}

TEST_F(PathGuiderTest, WithoutAPlayerTheLoopWaitsAndDrawsNothing) {
  engine->Destroy(hub.player->gameObject());
  engine->RunFrame();
  guider.SetPath({40, 0, 40});
  engine->RunFor(1.2);
  EXPECT_EQ(line.positionCount(), 0);
  EXPECT_TRUE(guider.path.corners.empty());
}

}  // namespace
