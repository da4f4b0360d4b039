/*
 * Works the big map by pressing the HUD's and the map's own buttons, then reads where its job
 * buttons stand and whether its camera, area names and button group show. Opening the map switches
 * these on and closing it switches them off; while it is open, a frame places the buttons anew
 * from the map camera. A job accepted there is dispatched as by the registry, and the going-to-job
 * flag this sets keeps the button group hidden at the next opening.
 */
#include "jobs/MissionPickIcon.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/hud/PathGuider.h"
#include "tests/jobs/JobsFixture.h"

namespace {

using engine::Transform;
using engine::Vector3;

// The big map with a button for three of the stand-in jobs, added through the city's own part.
class MissionPickIconTest : public testsupport::JobsFixture {
 protected:
  MissionPickIconTest() {
    LoadJobsCity();
    map = engine->FindObjectOfType<MissionPickIcon>(true);
    EXPECT_NE(map, nullptr);
    first = map->icons.size();  // the jobs the city put on the map itself come first
    scenes::mainplay::CityBuild city = Build();
    for (int job : kOnMap) {
      scenes::mainplay::AddJobToMap(city, job, *Dealer(job).startingPoint, "JOB " + std::to_string(job));
    }
  }

  // Button indexes are positions in this list and not job numbers: JobButton(1) is the button of
  // job 3.
  static constexpr int kOnMap[] = {1, 3, 5};

  engine::Button& HudButton(const std::string& name) const {
    return *scene().FindByPath("HUD/" + name)->GetComponent<engine::Button>();
  }
  engine::GameObject& Screen() const { return map->gameObject(); }
  engine::Camera& MapCamera() const { return *map->cam; }
  // Skips the city's own buttons: with one of them, first is 1 and JobButton(2), job 5, is
  // iconsButton[3].
  Transform& JobButton(std::size_t i) const { return *map->iconsButton[first + i]; }
  void OpenMap() {
    HudButton("MapButton").Press();
    // The buttons are placed during a frame, so one has to run before their positions are read.
    engine->RunFrame();
  }
  void CloseMap() {
    Screen().transform().Find("CloseButton")->gameObject().GetComponent<engine::Button>()->Press();
    engine->RunFrame();
  }
  // Every job button and the derby button stand at the map camera's screen point of their place.
  void ExpectButtonsOnTheirPlaces() const {
    for (std::size_t i = 0; i < std::size(kOnMap); ++i) {
      const Vector3 expected = MapCamera().WorldToScreenPoint(Dealer(kOnMap[i]).startingPoint->position());
      EXPECT_EQ(JobButton(i).position(), expected) << "job " << kOnMap[i];
    }
    EXPECT_EQ(map->derbyButton->position(), MapCamera().WorldToScreenPoint(map->derbyPos->position()));
  }

  MissionPickIcon* map = nullptr;
  std::size_t first = 0;
};

TEST_F(MissionPickIconTest, TheMapOpensWithItsCameraAreaNamesAndButtonsThatFollowTheCamera) {
  EXPECT_FALSE(Screen().activeSelf());
  OpenMap();
  EXPECT_TRUE(Screen().activeSelf());
  EXPECT_TRUE(MapCamera().gameObject().activeSelf());
  EXPECT_TRUE(map->areaNameHolder->activeSelf());
  EXPECT_GE(map->areaNameHolder->transform().childCount(), 3);
  EXPECT_TRUE(map->buttonParent->activeSelf());
  ExpectButtonsOnTheirPlaces();

  // The map camera pans: the buttons follow in the next frame.
  const Vector3 before = JobButton(0).position();
  MapCamera().transform().SetPosition(MapCamera().transform().position() + Vector3{40, 0, 25});
  engine->RunFrame();
  EXPECT_NE(JobButton(0).position(), before);
  ExpectButtonsOnTheirPlaces();

  CloseMap();
  EXPECT_FALSE(Screen().activeSelf());
  EXPECT_FALSE(MapCamera().gameObject().activeSelf());
  EXPECT_FALSE(map->areaNameHolder->activeSelf());
  EXPECT_FALSE(map->buttonParent->activeSelf());
}

TEST_F(MissionPickIconTest, ChoosingAJobAndAcceptingDispatchesIt) {
  OpenMap();
  JobButton(1).gameObject().GetComponent<engine::Button>()->Press();  // job 3
  EXPECT_EQ(map->jobNumber, 3);
  map->buttonParent->transform().Find("AcceptButton")->gameObject().GetComponent<engine::Button>()->Press();
  EXPECT_EQ(engine->prefs().GetInt("RecentJob", -1), 3);
  EXPECT_TRUE(MGameManager::Instance().isGoingToJob);
  EXPECT_TRUE(Dealer(3).gameObject().activeSelf());
  EXPECT_FALSE(Dealer(1).gameObject().activeSelf());
  EXPECT_EQ(hub->pathGuider->targetPos, Dealer(3).startingPoint->position());
}

TEST_F(MissionPickIconTest, OnTheWayToAJobOrInAMissionOnlyTheAreaNamesShow) {
  // The two flags are tried one at a time, and the reset at the end of a round keeps the first
  // from hiding the buttons in the second.
  for (bool MGameManager::*busy : {&MGameManager::isGoingToJob, &MGameManager::isInMission}) {
    MGameManager::Instance().*busy = true;
    OpenMap();
    EXPECT_TRUE(map->areaNameHolder->activeSelf());
    EXPECT_FALSE(map->buttonParent->activeSelf());
    // Nor are they placed while hidden.
    const Vector3 before = JobButton(0).position();
    MapCamera().transform().SetPosition(MapCamera().transform().position() + Vector3{10, 0, 0});
    engine->RunFrame();
    EXPECT_EQ(JobButton(0).position(), before);
    CloseMap();
    MGameManager::Instance().*busy = false;
  }

  // Sent to a job from the map, then every dealer shown again: the buttons are back next time.
  OpenMap();
  map->SetMissionName(5);
  map->AcceptMission();
  CloseMap();
  OpenMap();
  // Accepting job 5 set isGoingToJob, which closing the map does not clear; ActivateAllDealers
  // below does.
  EXPECT_FALSE(map->buttonParent->activeSelf());
  CloseMap();
  registry->ActivateAllDealers();
  OpenMap();
  EXPECT_TRUE(map->buttonParent->activeSelf());
  ExpectButtonsOnTheirPlaces();
}

TEST_F(MissionPickIconTest, DrawpathPointsTheIndicatorAndTheGuideLineAtTheTarget) {
  Transform& target = *Dealer(2).startingPoint;
  map->Drawpath(&target);
  EXPECT_TRUE(hub->pathGuider->myLineRenderer->enabled());
  EXPECT_EQ(hub->pathGuider->targetPos, target.position());
  ASSERT_TRUE(hub->tempIndicator);
  // Nothing is expected of a null target except that the call returns.
  map->Drawpath(nullptr);
}

TEST_F(MissionPickIconTest, AButtonWithoutItsPointOrAMapWithoutItsCameraIsLeftAlone) {
  map->iconsButton.pop_back();  // the last point has no button now
  // The last point has lost its button and the first its place, so job 3 between them shows that
  // the update carries on past a gap. ExpectButtonsOnTheirPlaces cannot be used here, since it
  // would index the removed button and read the destroyed start point.
  engine->Destroy(Dealer(1).startingPoint->gameObject());
  OpenMap();
  EXPECT_EQ(JobButton(1).position(), MapCamera().WorldToScreenPoint(Dealer(3).startingPoint->position()));
  CloseMap();
  // The camera's handle is empty from here on, so MapCamera must not be called; the frames have to
  // run without a camera to place the buttons by.
  map->cam.Reset();
  OpenMap();
  engine->RunFrame();
  EXPECT_TRUE(map->buttonParent->activeSelf());
}

}  // namespace

namespace {

TEST_F(MissionPickIconTest, OpenTheMapPutsTheHudPiecesUnderItAwayAndShowsWhereThePlayerIs) {
  const std::vector<std::string> pieces{"Minimap", "MapButton", "CoinLabel"};
  for (const std::string& piece : pieces) ASSERT_TRUE(scene().FindByPath("HUD/" + piece)->activeSelf()) << piece;
  engine::GameObject* radio = scene().FindByPath("HUD/PoliceRadio");
  ASSERT_NE(radio, nullptr);
  // Switched on by hand so that it has a state to lose on opening and to get back on closing.
  radio->SetActive(true);
  OpenMap();
  for (const std::string& piece : pieces) EXPECT_FALSE(scene().FindByPath("HUD/" + piece)->activeSelf()) << piece;
  EXPECT_FALSE(radio->activeSelf());
  const Transform* marker = Screen().transform().Find("Markers/PlayerMarker");
  ASSERT_NE(marker, nullptr);
  EXPECT_TRUE(marker->gameObject().activeInHierarchy());
  Vector3 expected = MapCamera().WorldToScreenPoint(KorvinController::manager->player->position());
  // The marker is held at z 0, unlike the job buttons, which are compared with the whole screen
  // point.
  expected.z = 0;
  EXPECT_EQ(marker->position(), expected);

  CloseMap();
  for (const std::string& piece : pieces) EXPECT_TRUE(scene().FindByPath("HUD/" + piece)->activeSelf()) << piece;
  EXPECT_TRUE(radio->activeSelf());
}

}  // namespace
