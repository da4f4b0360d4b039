/*
 * Checks the road line that the city's mapPathCreator draws from a start to an end transform. Once
 * both ends are set, each frame plans a path, keeps its corners in wayPoint and copies them to the
 * line renderer. The tests therefore change an end or a switch, run a frame and read the line. The
 * fixture places player and goal 40 apart on either side of the station, so the path has to bend.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/hub/KorvinController.h"
#include "core/hud/MapPathCreator.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Rendering.h"
#include "tests/support/CityFixture.h"

namespace {

using engine::Vector3;

// The city's minimap road line from the player, at the station yard, to a street behind the
// station.
class MapPathCreatorTest : public testsupport::CityFixture {
 protected:
  // The player is a bare figure: these tests move him by hand.
  MapPathCreatorTest() : hub(LoadCityWithBareFigure()) {
    hub.player->SetPosition({0, 0, -40});
    creator = engine->activeScene()->FindByPath("MapPath")->GetComponent<mapPathCreator>();
    goal = &engine->activeScene()->CreateObject("Goal").transform();
    goal->SetPosition({0, 0, -80});
  }
  // The event is static, and the handler added below writes to a local vector by reference; left
  // in place, it would outlast that vector.
  ~MapPathCreatorTest() override { mapPathCreator::pathCalculationStartedEvent.Clear(); }

  engine::LineRenderer& Line() { return *creator->onRoadLineRenderer; }

  KorvinController& hub;
  mapPathCreator* creator = nullptr;
  engine::Transform* goal = nullptr;
};

TEST_F(MapPathCreatorTest, TheCityHasOneRoadLineAndItIsTheInstance) {
  ASSERT_NE(creator, nullptr);
  EXPECT_EQ(mapPathCreator::instance.get(), creator);
  EXPECT_EQ(Line().startWidth, creator->onRoadLineWidth);
  EXPECT_EQ(Line().endWidth, creator->onRoadLineWidth);
  // With no ends set nothing is planned.
  engine->RunFrames(3);
  EXPECT_EQ(Line().positionCount(), 0);

  engine::GameObject& second = engine->activeScene()->CreateObject("SecondMapPath");
  second.AddComponent<mapPathCreator>();
  // The first component keeps the instance; one added later must not take it over.
  EXPECT_EQ(mapPathCreator::instance.get(), creator);
}

TEST_F(MapPathCreatorTest, EachFrameTheLineFollowsThePathFlatAtItsHeight) {
  creator->StartTransform = hub.player;
  creator->EndTransform = goal;
  ASSERT_FALSE(Line().gameObject().activeSelf());
  engine->RunFrame();
  EXPECT_TRUE(Line().gameObject().activeSelf());
  const std::vector<Vector3>& corners = creator->wayPoint;
  ASSERT_GE(corners.size(), 3u);  // round the station
  ASSERT_EQ(Line().positionCount(), static_cast<int>(corners.size()));
  for (std::size_t i = 0; i < corners.size(); ++i) {
    // Only x and z come from the path. The height is replaced, so the line stays flat whatever the
    // ground does.
    EXPECT_EQ(Line().positions()[i], (Vector3{corners[i].x, creator->onRoadYPosition, corners[i].z}));
  }

  // Moving the goal moves the line in the very next frame.
  goal->SetPosition({40, 0, 40});
  engine->RunFrame();
  EXPECT_LT(Vector3::Distance(creator->wayPoint.back(), {40, 0, 40}), 0.5f);

  creator->showOnRoadLine = true;
  hub.player->SetPosition({0, 2, -40});
  engine->RunFrame();
  // In this mode the line no longer uses its fixed height: with the player at 2 it lies at 2.1.
  for (const Vector3& point : Line().positions()) EXPECT_FLOAT_EQ(point.y, 2.1f);
}

TEST_F(MapPathCreatorTest, ThePathEventIsRaisedOncePerTarget) {
  std::vector<std::string> raised;
  mapPathCreator::pathCalculationStartedEvent.Add("test", [&raised](bool started, engine::LineRenderer& line) {
    raised.push_back(std::string(started ? "started " : "stopped ") + line.gameObject().name());
  });
  creator->StartTransform = hub.player;
  creator->SetTarget(goal);
  EXPECT_TRUE(creator->startCalculation);
  engine->RunFrames(5);
  // SetTarget arms the event and the next frame raises it. The four frames after that plan again
  // but stay silent until a target is set once more, even the same one.
  EXPECT_EQ(raised, std::vector<std::string>{"started RoadLine"});

  creator->SetTarget(goal);
  engine->RunFrame();
  EXPECT_EQ(raised.size(), 2u);
}

TEST_F(MapPathCreatorTest, TheSwitchesTurnTheLineWithoutStoppingThePlanning) {
  creator->StartTransform = hub.player;
  creator->EndTransform = goal;
  creator->EnablePathLine(false);
  EXPECT_FALSE(Line().enabled());
  creator->StartCalculation(false);
  EXPECT_TRUE(Line().enabled());
  EXPECT_FALSE(creator->startCalculation);

  creator->ResetPath();
  EXPECT_EQ(Line().positionCount(), 0);
  engine->RunFrame();
  // The line is back although startCalculation is still false, so that flag does not hold up the
  // planning.
  EXPECT_GE(Line().positionCount(), 3);
}

TEST_F(MapPathCreatorTest, AnEndOffTheMeshLeavesTheLastLine) {
  creator->StartTransform = hub.player;
  creator->EndTransform = goal;
  engine->RunFrame();
  const std::vector<Vector3> drawn = Line().positions();
  goal->SetPosition({900, 0, 900});
  engine->RunFrame();
  // The failed plan has no corners, and the renderer keeps its old points instead of being
  // emptied.
  EXPECT_TRUE(creator->Drawpath.corners.empty());
  EXPECT_EQ(Line().positions(), drawn);
}

}  // namespace
