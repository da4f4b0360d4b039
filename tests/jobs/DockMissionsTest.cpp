/*
 * Plays the three dock missions in the loaded story city: a hostage rescue, a tanker delivery and
 * a flight. Each test sets the dealer's saved progress, which selects the mission, triggers the
 * dealer and then skips or waits out the intro. The missions share the hub with its dialog panel,
 * skip button, player and cameras, so much of the checking is that each ending hands these back
 * and lets the dealers offer work again. The progress number goes up by one on a win and stays the
 * same after a failure or a give-up.
 */
#include "jobs/DockMission.h"

#include <gtest/gtest.h>

#include <string>

#include "city/TargetEnemy.h"
#include "core/hub/MGameManager.h"
#include "core/hud/MessageDialog.h"
#include "core/hud/PauseDialogs.h"
#include "jobs/MDealers.h"
#include "jobs/MissionGuards.h"
#include "jobs/RecoverDock.h"
#include "jobs/ScarvelMission.h"
#include "jobs/StoryMission.h"
#include "platform/character/Health.h"
#include "platform/physics/Rigidbody.h"
#include "platform/traffic/TrafficSpawner.h"
#include "tests/jobs/StoryFixture.h"
#include "vehicles/MPlayerCarSpawner.h"

namespace {

class DockMissionsTest : public testsupport::StoryFixture {
 protected:
  void SetUp() override { LoadStoryCity(true, {"Airfield", "DockMissions"}); }

  // The dealer must be in the loaded scene, as neither the lookup nor the component is checked
  // before use.
  DockDealer& dock() const { return *Find("MissionDealers/DockDealer")->GetComponent<DockDealer>(); }
  // Starts the dock mission of that number through the dealer.
  void StartDock(int number) {
    // The number is an index from 0: 0 is the rescue, 1 the tanker and 2 the plane. It has to be
    // saved before the trigger, which starts the mission by it, and the frame afterwards lets the
    // start take effect.
    engine->prefs().SetInt("DockDealerMission", number);
    dock().TriggerMission();
    engine->RunFrame();
  }
  std::string DialogLine() const { return hub->dialogText->text; }
  // Gives the text last written, whether or not the message is still on screen.
  std::string Toast() const { return MessageDialog::Instance->message->text; }
};

TEST_F(DockMissionsTest, TheDealerOffersItsThreeMissionsInOrderAndTheSecondStartsOnProgressOne) {
  ASSERT_EQ(dock().missions.size(), 3u);
  EXPECT_EQ(dock().missions[0]->name(), "HostageRescue");
  EXPECT_EQ(dock().missions[1]->name(), "OilTanker");
  EXPECT_EQ(dock().missions[2]->name(), "HistoricalPlane");
  // The dealer saves its number of missions too, so progress 3 means that all of them are done.
  EXPECT_EQ(Pref("DockDealerTotal"), 3);
  EXPECT_TRUE(Shown("MissionDealers/DockDealer/Visual"));

  StartDock(1);
  EXPECT_TRUE(Shown("DockMissions/OilTanker"));
  EXPECT_FALSE(Shown("DockMissions/HostageRescue"));
  // The hub and the game manager both keep the dealer's name while a mission runs, and the two
  // have to agree.
  EXPECT_EQ(hub->currentActiveMisson, "DockDealer");
  EXPECT_EQ(MGameManager::Instance().MissionType, "DockDealer");
  EXPECT_TRUE(MGameManager::Instance().isInMission);
  // The registry's whole object is hidden, and the dealer's spot offers nothing meanwhile.
  EXPECT_FALSE(Shown("JobRegistry"));
  EXPECT_FALSE(Shown("MissionDealers/DockDealer/Visual"));
  EXPECT_TRUE(Shown("DockMissions/OilTanker/ObjectHolder"));
  // The story dealers go with it: their rings and map markers would offer what a walk-in ignores.
  EXPECT_FALSE(Shown("MissionDealers/CheckPointDealer/Visual"));
  EXPECT_FALSE(Shown("MissionDealers/CheckPointDealer/MapMarker"));
  EXPECT_FALSE(Shown("MissionDealers/KorvinBustingComplains/Visual"));
}

TEST_F(DockMissionsTest, TheIntroShowsItsLinesLateAndTheSkipHandsOver) {
  StartDock(1);
  EXPECT_FALSE(Shown("HUD/PlayerControls"));
  EXPECT_TRUE(Shown("HUD/DialogPanel"));
  EXPECT_EQ(DialogLine(), "");  // no line at once
  // The first line comes at 1.5 s and the skip button between 1.6 and 3.1 s, so this sample sees
  // the line without the button.
  engine->RunFor(1.6);
  EXPECT_EQ(DialogLine(), "Control: an oil tanker was left behind at the depot.");
  EXPECT_FALSE(Shown("HUD/DialogPanel/SkipButton"));
  engine->RunFor(1.5);  // 3.1 s
  EXPECT_TRUE(Shown("HUD/DialogPanel/SkipButton"));
  engine->RunFor(2);  // 5.1 s: the second line came at 5 s
  EXPECT_EQ(DialogLine(), "Hook its trailer to the truck and bring it to the port.");

  // Pressed at 5.1 s, well before the intro would end by itself at 8.5 s, so the hand-over comes
  // from the press.
  hub->cutSceneSkipButton->Press();
  engine->RunFrame();
  EXPECT_FALSE(Shown("HUD/DialogPanel"));
  EXPECT_TRUE(Shown("HUD/PlayerControls"));
  EXPECT_EQ(Toast(), "BRING THE OIL TANKER TO THE PORT");
  // A later press of the shared button ends nothing.
  const auto& body = *Find("DockMissions/OilTanker")->GetComponent<OilTankerRecover>();
  EXPECT_TRUE(body.introEnded());
  EXPECT_TRUE(body.running());
}

TEST_F(DockMissionsTest, TheIntroEndsByItselfThreeAndAHalfSecondsAfterItsLastLine) {
  StartDock(1);
  engine->RunFor(8.4);  // lines at 1.5 and 5, the end at 8.5
  EXPECT_TRUE(Shown("HUD/DialogPanel"));
  // The two samples lie 0.1 s on either side of the end. Nothing is pressed, and the result has to
  // be the same as after a skip.
  engine->RunFor(0.2);
  EXPECT_FALSE(Shown("HUD/DialogPanel"));
  EXPECT_TRUE(Shown("HUD/PlayerControls"));
  EXPECT_EQ(Toast(), "BRING THE OIL TANKER TO THE PORT");
}

// However a dock mission ends, its objects go, the registry and the player come back and the
// dealer offers a mission again.
struct EndRow {
  const char* name;
  // The index for StartDock and the path below must mean the same mission; nothing checks that
  // they match.
  int mission;
  const char* path;
  // A plain function pointer, so every ending needs the same signature to stand in the table.
  void (*end)(KorvinController& hub);
  bool won;
};

// Completes the mission through the hub, without reaching its goal first.
void Win(KorvinController& hub) { hub.MissionComplete(); }
constexpr auto Fail = testsupport::FailMission;
constexpr auto GiveUp = testsupport::GiveUpAfterDeath;

class DockMissionEndTest : public DockMissionsTest, public ::testing::WithParamInterface<EndRow> {};

TEST_P(DockMissionEndTest, EveryEndGivesTheRegistryAndThePlayerBack) {
  const std::string mission = std::string("DockMissions/") + GetParam().path;
  StartDock(GetParam().mission);
  // Makes sure that the holder exists before the end; otherwise finding none afterwards would
  // prove nothing.
  ASSERT_NE(Find(mission + "/ObjectHolder"), nullptr);
  GetParam().end(*hub);
  // One frame for the destroyed objects to leave the scene before they are looked up.
  engine->RunFrame();
  EXPECT_FALSE(Shown(mission));
  EXPECT_EQ(Find(mission + "/ObjectHolder"), nullptr);
  EXPECT_TRUE(Shown("JobRegistry"));
  EXPECT_TRUE(hub->player->gameObject().activeInHierarchy());
  EXPECT_TRUE(Shown("HUD/PlayerControls"));
  EXPECT_FALSE(Shown("HUD/PlaneControls"));
  EXPECT_FALSE(Shown("HUD/DialogPanel"));
  EXPECT_FALSE(Shown("HUD/DialogPanel/SkipButton"));
  EXPECT_TRUE(hub->Camera_Player->gameObject().activeInHierarchy());
  EXPECT_FALSE(MGameManager::Instance().isInMission);
  EXPECT_FALSE(hub->isPlayerFlyingInPlane);
  EXPECT_TRUE(hub->indicatorHolder.empty());
  EXPECT_EQ(hub->currentActiveMisson, "");
  // A won tanker goes from 1 to 2, while every other row keeps its number, so the same mission is
  // offered again.
  EXPECT_EQ(Pref("DockDealerMission"), GetParam().mission + (GetParam().won ? 1 : 0));
  // A win's panel gives the story dealers back when it closes, as after any story mission.
  EXPECT_EQ(Shown("MissionDealers/CheckPointDealer/Visual"), !GetParam().won);
  EXPECT_EQ(Shown("MissionDealers/CheckPointDealer/MapMarker"), !GetParam().won);
  // Called for the lost rows as well, where the dealers are back already; after it all rows have
  // to look alike.
  ClosePassedPanel();
  EXPECT_TRUE(Shown("MissionDealers/DockDealer/Visual"));
  EXPECT_TRUE(Shown("MissionDealers/CheckPointDealer/Visual"));
  EXPECT_TRUE(Shown("MissionDealers/CheckPointDealer/MapMarker"));
  EXPECT_TRUE(Shown("MissionDealers/KorvinBustingComplains/Visual"));
}

// The rescue and the flight have no winning row here; their wins are reached through their own
// goals in the tests further down. The last argument makes the row's name part of the test's name,
// so names may hold only letters and digits.
INSTANTIATE_TEST_SUITE_P(Ends, DockMissionEndTest,
                         ::testing::Values(EndRow{"OilTankerWon", 1, "OilTanker", Win, true},
                                           EndRow{"OilTankerFailed", 1, "OilTanker", Fail, false},
                                           EndRow{"OilTankerGivenUp", 1, "OilTanker", GiveUp, false},
                                           EndRow{"RescueGivenUp", 0, "HostageRescue", GiveUp, false},
                                           EndRow{"FlightFailed", 2, "HistoricalPlane", Fail, false},
                                           EndRow{"FlightGivenUp", 2, "HistoricalPlane", GiveUp, false}),
                         [](const ::testing::TestParamInfo<EndRow>& info) { return std::string(info.param.name); });

// Every way out of a dock mission's intro, with a walk key held from before the start on: the
// player stands where the intro put him and walks on once it is left.
enum class DockIntroExit { RunsOut, Skipped, Failed, DeathGivenUp };
// As in the table of endings, mission and path have to name the same mission.
struct DockIntroRow {
  const char* name;
  int mission;
  const char* path;
  DockIntroExit exit;
};

class DockIntroHoldTest : public DockMissionsTest, public ::testing::WithParamInterface<DockIntroRow> {
 protected:
  // The straight distance from the given point, not the length of the way walked.
  float MovedFrom(const engine::Vector3& at) const { return engine::Vector3::Distance(hub->player->position(), at); }
};

TEST_P(DockIntroHoldTest, ThePlayerStandsThroughTheIntroAndWalksOnOnceItIsLeft) {
  const DockIntroRow& row = GetParam();
  // The axis is set once and never released, so the key counts as held before, during and after
  // the intro.
  engine->input().SetAxis("Vertical", 1);
  engine->RunFor(0.5);
  StartDock(row.mission);
  // Measured after the start, because the start itself may put the player somewhere else.
  const engine::Vector3 switched = hub->player->position();
  engine->RunFor(3.2);  // past the skip button's showing
  const DockBody& body = *Find(std::string("DockMissions/") + row.path)->GetComponent<DockBody>();
  // If the intro were over by now, the player would rightly be walking and the check below would
  // mean nothing.
  ASSERT_FALSE(body.introEnded());
  EXPECT_LT(MovedFrom(switched), 0.2f) << "during the intro";

  switch (row.exit) {
    case DockIntroExit::RunsOut:
      // Limited to 600 frames, so an intro that never ends fails at the assertion instead of
      // hanging the run.
      for (int i = 0; i < 600 && !body.introEnded(); ++i) engine->RunFrame();
      ASSERT_TRUE(body.introEnded());
      break;
    case DockIntroExit::Skipped:
      hub->cutSceneSkipButton->Press();
      break;
    case DockIntroExit::Failed:
      testsupport::FailMission(*hub);
      break;
    case DockIntroExit::DeathGivenUp:
      testsupport::GiveUpAfterDeath(*hub);
      break;
  }
  engine->RunFrame();
  // Measured anew, as an ending can move the player too. Only the way walked from here on may
  // count.
  const engine::Vector3 freed = hub->player->position();
  engine->RunFor(1.5);
  EXPECT_GT(MovedFrom(freed), 1.f) << "once the intro is left";
}

// The flight has no row: its start switches the player's object off, so there is nobody to hold in
// place.
INSTANTIATE_TEST_SUITE_P(Exits, DockIntroHoldTest,
                         ::testing::Values(DockIntroRow{"RescueRunsOut", 0, "HostageRescue", DockIntroExit::RunsOut},
                                           DockIntroRow{"RescueSkipped", 0, "HostageRescue", DockIntroExit::Skipped},
                                           DockIntroRow{"RescueGivenUp", 0, "HostageRescue", DockIntroExit::DeathGivenUp},
                                           DockIntroRow{"TankerSkipped", 1, "OilTanker", DockIntroExit::Skipped},
                                           DockIntroRow{"TankerFailed", 1, "OilTanker", DockIntroExit::Failed}),
                         [](const ::testing::TestParamInfo<DockIntroRow>& info) { return std::string(info.param.name); });

// The hostages, in the order they were placed.
std::vector<engine::GameObject*> Hostages(engine::Scene& scene) {
  // Stays empty when the holder is gone, so callers check the size before they use an index.
  std::vector<engine::GameObject*> found;
  engine::GameObject* holder = scene.FindByPath("DockMissions/HostageRescue/ObjectHolder");
  if (!holder) return found;
  for (engine::Transform* child : holder->transform().children()) {
    // The guards are children of the same holder, so the hostages are told apart by their
    // component.
    if (child->gameObject().GetComponent<DockHostage>()) found.push_back(&child->gameObject());
  }
  return found;
}

// The parameter is the order of saving, as indices into the list of hostages.
class HostageRescueTest : public DockMissionsTest, public ::testing::WithParamInterface<std::vector<int>> {
 protected:
  // Puts the player right on the hostage instead of walking him there; the 0.2 s let the contact
  // be noticed.
  void WalkTo(const engine::GameObject& hostage) {
    hub->player->SetPosition(hostage.transform().position());
    engine->RunFor(0.2);
  }
};

TEST_P(HostageRescueTest, SavingTheThreeHostagesInAnyOrderWinsOnce) {
  StartDock(0);
  engine->RunFor(3.1);
  hub->cutSceneSkipButton->Press();
  engine->RunFrame();
  // The cut scene's object is removed when the intro is left, not just hidden.
  EXPECT_EQ(Find("DockMissions/HostageRescue/CutScene"), nullptr);
  std::vector<engine::GameObject*> hostages = Hostages(scene());
  ASSERT_EQ(hostages.size(), 3u);
  // Two guards patrol among them.
  engine->RunFor(1.5);
  int guards = 0;
  for (engine::Transform* child : Find("DockMissions/HostageRescue/ObjectHolder")->transform().children()) {
    // A guard that stands still adds nothing, so the sum is the number of those on patrol.
    if (auto* guard = child->gameObject().GetComponent<MTargetEnemeyAI>()) guards += guard->isPatroling ? 1 : 0;
  }
  EXPECT_EQ(guards, 2);
  // Each saved hostage is destroyed, which would leave the raw pointers dangling. A handle turns
  // false instead, and that is also how the rescue is checked.
  std::vector<engine::Handle<engine::GameObject>> held(hostages.begin(), hostages.end());
  for (std::size_t n = 0; n < GetParam().size(); ++n) {
    engine::GameObject* hostage = held[static_cast<std::size_t>(GetParam()[n])].get();
    ASSERT_NE(hostage, nullptr);
    WalkTo(*hostage);
    EXPECT_FALSE(held[static_cast<std::size_t>(GetParam()[n])]) << "hostage " << GetParam()[n];
    // The last rescue wins the mission at once, so the message and the unchanged progress are
    // checked only after the first two.
    if (n + 1 < GetParam().size()) {
      EXPECT_EQ(Toast(), "Hostage Saved");
      EXPECT_EQ(Pref("DockDealerMission"), 0);
    }
  }
  EXPECT_EQ(Pref("DockDealerMission"), 1);
  // The total of 1 shows that the win was counted once.
  EXPECT_EQ(Pref("TotalMissionDone"), 1);
  EXPECT_EQ(Find("DockMissions/HostageRescue"), nullptr);  // the won rescue is gone
  EXPECT_TRUE(Shown("JobRegistry"));
  EXPECT_TRUE(Shown("HUD/PlayerControls"));
}

// Neither order is the one in which the hostages were placed, so a rescue bound to that order
// would fail.
INSTANTIATE_TEST_SUITE_P(Orders, HostageRescueTest,
                         ::testing::Values(std::vector<int>{2, 0, 1}, std::vector<int>{1, 2, 0}));

// The hostages wait round the dealer's spot: walking back over it while the passed panel still
// shows starts nothing; the spot offers the next mission once the panel gives the dealers back,
// as every dealer does.
TEST_F(DockMissionsTest, TheSpotOffersTheNextMissionOnlyOnceThePassedPanelHasGone) {
  StartDock(0);
  engine->RunFor(3.1);
  hub->cutSceneSkipButton->Press();
  engine->RunFrame();
  std::vector<engine::Handle<engine::GameObject>> held;
  // Handles again, since the hostages disappear one by one while the loop goes through them.
  for (engine::GameObject* hostage : Hostages(scene())) held.emplace_back(*hostage);
  ASSERT_EQ(held.size(), 3u);
  for (const engine::Handle<engine::GameObject>& hostage : held) {
    hub->player->SetPosition(hostage->transform().position());
    engine->RunFor(0.2);
  }
  ASSERT_EQ(Pref("DockDealerMission"), 1);
  // The rest of the test needs the panel to be open at this moment.
  ASSERT_TRUE(Shown("DialogCanvas/MissionPassed"));

  const engine::Vector3 spot = Find("MissionDealers/DockDealer")->transform().position();
  hub->player->SetPosition(spot);
  engine->RunFor(1);
  EXPECT_FALSE(Shown("DockMissions/OilTanker"));
  EXPECT_FALSE(Shown("MissionDealers/DockDealer/Visual"));
  EXPECT_EQ(hub->currentActiveMisson, "");

  // Off the spot until the panel closes, then back onto it.
  hub->player->SetPosition(spot + engine::Vector3{0, 0, 20});
  // Long enough for the panel to close by itself.
  engine->RunFor(4.5);
  ASSERT_FALSE(Shown("DialogCanvas/MissionPassed"));
  EXPECT_TRUE(Shown("MissionDealers/DockDealer/Visual"));
  hub->player->SetPosition(spot);
  engine->RunFor(1);
  // The win raised the progress from 0 to 1, so the spot now starts the tanker mission.
  EXPECT_TRUE(Shown("DockMissions/OilTanker"));
  EXPECT_EQ(hub->currentActiveMisson, "DockDealer");
}

TEST_F(DockMissionsTest, AHostageDyingAfterTwoWereSavedFailsAndTheRegistryComesBack) {
  StartDock(0);
  hub->cutSceneSkipButton->Press();  // before it shows: the intro goes on
  engine->RunFor(3.1);
  hub->cutSceneSkipButton->Press();
  engine->RunFrame();
  std::vector<engine::GameObject*> hostages = Hostages(scene());
  ASSERT_EQ(hostages.size(), 3u);
  // The third hostage is kept by handle, to see it alive before its death and gone after the
  // failure.
  engine::Handle<engine::GameObject> last(hostages[2]);
  for (int i = 0; i < 2; ++i) {
    hub->player->SetPosition(hostages[static_cast<std::size_t>(i)]->transform().position());
    engine->RunFor(0.2);
  }
  // Takes the player away from the hostages, so that the last one is not saved before it can die.
  hub->player->SetPosition({150, 0, -176});
  engine->RunFor(0.2);
  ASSERT_TRUE(last);
  // The death goes through the hostage's own health component, and the mission has to notice it
  // from there.
  last->GetComponent<character::Health>()->Die(last->transform().position(), {}, nullptr);
  engine->RunFrame();
  EXPECT_TRUE(Shown("DialogCanvas/MissionFailed"));
  EXPECT_EQ(Pref("DockDealerMission"), 0);
  EXPECT_FALSE(Shown("DockMissions/HostageRescue"));
  EXPECT_EQ(Find("DockMissions/HostageRescue/ObjectHolder"), nullptr);
  EXPECT_FALSE(last);
  EXPECT_TRUE(Shown("JobRegistry"));
  EXPECT_TRUE(Shown("HUD/PlayerControls"));
  EXPECT_EQ(hub->currentActiveMisson, "");

  // The retry starts from none saved, with three new hostages.
  StartDock(0);
  engine->RunFor(3.1);
  hub->cutSceneSkipButton->Press();
  engine->RunFrame();
  // Two were saved in the failed run. If that count were carried over, a single rescue would win
  // the retry.
  EXPECT_EQ(Find("DockMissions/HostageRescue")->GetComponent<RecoverDock>()->hostageToRecover, 0);
  EXPECT_EQ(Hostages(scene()).size(), 3u);
}

TEST_F(DockMissionsTest, ThePlaneMissionThinsTheTrafficAndGivesEverythingBackAtItsGoal) {
  auto& traffic = *hub->trafficSpawner;
  // The usual amount is set to 12 and the streets get 20 s to fill, so that the mission has
  // traffic to thin out.
  traffic.amount = 12;
  engine->RunFor(20);
  // Remembered from before the start, to check at the end that the camera hangs where it did.
  engine::Transform* cameraHolder = hub->plane_Camera->transform().parent();
  StartDock(2);
  EXPECT_FALSE(hub->player->gameObject().activeSelf());
  EXPECT_FALSE(Shown("PlayerCarSpawner"));
  EXPECT_TRUE(Shown("HUD/PlaneControls"));
  EXPECT_EQ(traffic.amount, 5);
  engine->RunFor(3.1);
  hub->cutSceneSkipButton->Press();
  engine->RunFrame();
  EXPECT_FALSE(Shown("HUD/DialogPanel"));
  EXPECT_TRUE(hub->plane_Camera->gameObject().activeInHierarchy());
  EXPECT_FALSE(hub->Camera_Player->gameObject().activeInHierarchy());
  engine->RunFor(10);
  // Pedestrians are agents too and are taken off, as the limit of 5 concerns the vehicles. Fewer
  // than 5 is fine as well.
  EXPECT_LE(traffic.activeAgentCount() - traffic.activePedestrianCount(), 5);
  const engine::Vector3 plane = Find("DockMissions/HistoricalPlane/ScarvelPlane")->transform().position();
  // The hidden player is carried along with the plane, so whatever goes by his position stays near
  // the flight.
  EXPECT_NEAR(hub->player->position().x, plane.x, 0.01f);

  engine::GameObject* goal = Find("DockMissions/HistoricalPlane/ObjectHolder/ScarvelGoal(Clone)");
  ASSERT_NE(goal, nullptr);
  // The goal's event is called directly, without flying the plane there.
  goal->GetComponent<MMissionCompleteEvent>()->MissionDone();
  engine->RunFrame();
  // From 2 to 3, which is the dealer's total: no dock mission is left after this one.
  EXPECT_EQ(Pref("DockDealerMission"), 3);
  EXPECT_TRUE(hub->player->gameObject().activeSelf());
  // The player is set down at a place of his own and not left where the plane was.
  EXPECT_NEAR(hub->player->position().x, -160, 0.01f);
  EXPECT_TRUE(Shown("HUD/PlayerControls"));
  EXPECT_FALSE(Shown("HUD/PlaneControls"));
  EXPECT_TRUE(hub->Camera_Player->gameObject().activeInHierarchy());
  EXPECT_FALSE(hub->plane_Camera->gameObject().activeInHierarchy());
  EXPECT_EQ(hub->plane_Camera->transform().parent(), cameraHolder) << "the camera must not go with the plane";
  EXPECT_TRUE(Shown("PlayerCarSpawner"));
  // Its passes go on, and with them the radio's count.
  auto& spawner = *Find("PlayerCarSpawner")->GetComponent<MPlayerCarSpawner>();
  // The count is compared with itself 5 s later: the spawner has to work again, not only be
  // visible.
  const auto passes = spawner.passes();
  engine->RunFor(5);
  EXPECT_GT(spawner.passes(), passes);
  EXPECT_EQ(traffic.amount, 12);
  EXPECT_FALSE(hub->isPlayerFlyingInPlane);
}

// Flown off and crashed, or left anywhere by a give-up or a failure, the airfield's plane is back
// on its runway, at rest, for the retry.
TEST_F(DockMissionsTest, APlaneMissionTriedAgainStartsWithThePlaneOnItsRunway) {
  // The pointer serves both rounds, so the plane has to outlast every ending and be put back, not
  // replaced.
  engine::GameObject* plane = Find("DockMissions/HistoricalPlane/ScarvelPlane");
  ASSERT_NE(plane, nullptr);
  const engine::Vector3 runway = plane->transform().position();
  const engine::Quaternion facing = plane->transform().rotation();
  // Both endings run in one scene, one after the other, so the second round also starts from what
  // the first has left behind.
  for (void (*end)(KorvinController&) : {GiveUp, Fail}) {
    StartDock(2);
    engine->RunFor(3.1);
    hub->cutSceneSkipButton->Press();
    engine->RunFor(1);
    auto* body = plane->GetComponent<physics::Rigidbody>();
    ASSERT_NE(body, nullptr);
    // High up, tilted and moving at about 30 m/s: place, rotation and speed all differ from the
    // start, so each has to be reset.
    body->SetPosition({-40, 60, 30});
    body->SetRotation(engine::Quaternion::Euler({0, 90, 80}));
    body->SetVelocity({30, -5, 0});
    engine->RunFor(0.5);
    end(*hub);
    // Time for everything the ending shows to go away before the mission is started again.
    engine->RunFor(6);

    StartDock(2);
    engine->RunFrame();
    EXPECT_LT(engine::Vector3::Distance(plane->transform().position(), runway), 0.5f);
    EXPECT_LT(engine::Quaternion::Angle(plane->transform().rotation(), facing), 1.f);
    // The same body as before the retry. Speed left over from the crash would push the plane off
    // the runway once physics goes on.
    EXPECT_LT(body->velocity().magnitude(), 0.1f);
    engine->RunFor(3.1);
    hub->cutSceneSkipButton->Press();
    engine->RunFor(1);
    // A second after the intro was skipped the plane has to be near its place still, so it was
    // really at rest and not just moved back.
    EXPECT_LT(engine::Vector3::Distance(plane->transform().position(), runway), 2.f);
    // Ends the retry too, so that the next round does not begin with a mission running.
    GiveUp(*hub);
    engine->RunFor(6);
  }
}

}  // namespace
