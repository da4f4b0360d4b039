#include "jobs/DockMission.h"

#include <gtest/gtest.h>

#include <string>

#include "core/hub/MGameManager.h"
#include "core/hud/MessageDialog.h"
#include "core/hud/PauseDialogs.h"
#include "jobs/MDealers.h"
#include "jobs/StoryMission.h"
#include "tests/jobs/StoryFixture.h"

namespace {

class DockMissionsTest : public testsupport::StoryFixture {
 protected:
  void SetUp() override { LoadStoryCity(true, {"Airfield", "DockMissions"}); }

  DockDealer& dock() const { return *Find("MissionDealers/DockDealer")->GetComponent<DockDealer>(); }
  // Starts the dock mission of that number through the dealer.
  void StartDock(int number) {
    engine->prefs().SetInt("DockDealerMission", number);
    dock().TriggerMission();
    engine->RunFrame();
  }
  std::string DialogLine() const { return hub->dialogText->text; }
  std::string Toast() const { return MessageDialog::Instance->message->text; }
};

TEST_F(DockMissionsTest, TheDealerOffersItsThreeMissionsInOrderAndTheSecondStartsOnProgressOne) {
  ASSERT_EQ(dock().missions.size(), 3u);
  EXPECT_EQ(dock().missions[0]->name(), "HostageRescue");
  EXPECT_EQ(dock().missions[1]->name(), "OilTanker");
  EXPECT_EQ(dock().missions[2]->name(), "HistoricalPlane");
  EXPECT_EQ(Pref("DockDealerTotal"), 3);
  EXPECT_TRUE(Shown("MissionDealers/DockDealer/Visual"));

  StartDock(1);
  EXPECT_TRUE(Shown("DockMissions/OilTanker"));
  EXPECT_FALSE(Shown("DockMissions/HostageRescue"));
  EXPECT_EQ(hub->currentActiveMisson, "DockDealer");
  EXPECT_EQ(MGameManager::Instance().MissionType, "DockDealer");
  EXPECT_TRUE(MGameManager::Instance().isInMission);
  // The registry's whole object is hidden, and the dealer's spot offers nothing meanwhile.
  EXPECT_FALSE(Shown("JobRegistry"));
  EXPECT_FALSE(Shown("MissionDealers/DockDealer/Visual"));
  EXPECT_TRUE(Shown("DockMissions/OilTanker/ObjectHolder"));
}

TEST_F(DockMissionsTest, TheIntroShowsItsLinesLateAndTheSkipHandsOver) {
  StartDock(1);
  EXPECT_FALSE(Shown("HUD/PlayerControls"));
  EXPECT_TRUE(Shown("HUD/DialogPanel"));
  EXPECT_EQ(DialogLine(), "");  // no line at once
  engine->RunFor(1.6);
  EXPECT_EQ(DialogLine(), "Control: an oil tanker was left behind at the depot.");
  EXPECT_FALSE(Shown("HUD/DialogPanel/SkipButton"));
  engine->RunFor(1.5);  // 3.1 s
  EXPECT_TRUE(Shown("HUD/DialogPanel/SkipButton"));
  engine->RunFor(2);  // 5.1 s: the second line came at 5 s
  EXPECT_EQ(DialogLine(), "Hook its trailer to the truck and bring it to the port.");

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
  engine->RunFor(0.2);
  EXPECT_FALSE(Shown("HUD/DialogPanel"));
  EXPECT_TRUE(Shown("HUD/PlayerControls"));
  EXPECT_EQ(Toast(), "BRING THE OIL TANKER TO THE PORT");
}

// However a dock mission ends, its objects go, the registry and the player come back and the
// dealer offers a mission again.
struct EndRow {
  const char* name;
  void (*end)(KorvinController& hub);
  bool won;
};

class DockMissionEndTest : public DockMissionsTest, public ::testing::WithParamInterface<EndRow> {};

TEST_P(DockMissionEndTest, EveryEndGivesTheRegistryAndThePlayerBack) {
  StartDock(1);
  engine::GameObject* holder = Find("DockMissions/OilTanker/ObjectHolder");
  ASSERT_NE(holder, nullptr);
  GetParam().end(*hub);
  engine->RunFrame();
  EXPECT_FALSE(Shown("DockMissions/OilTanker"));
  EXPECT_EQ(Find("DockMissions/OilTanker/ObjectHolder"), nullptr);
  EXPECT_TRUE(Shown("JobRegistry"));
  EXPECT_TRUE(Shown("HUD/PlayerControls"));
  EXPECT_FALSE(Shown("HUD/DialogPanel"));
  EXPECT_FALSE(MGameManager::Instance().isInMission);
  EXPECT_EQ(hub->currentActiveMisson, "");
  EXPECT_EQ(Pref("DockDealerMission"), GetParam().won ? 2 : 1);
  ClosePassedPanel();
  EXPECT_TRUE(Shown("MissionDealers/DockDealer/Visual"));
}

INSTANTIATE_TEST_SUITE_P(
    Ends, DockMissionEndTest,
    ::testing::Values(EndRow{"Won", [](KorvinController& hub) { hub.MissionComplete(); }, true},
                      EndRow{"Failed", [](KorvinController& hub) { hub.MissionFailed(); }, false},
                      EndRow{"GivenUp",
                             [](KorvinController& hub) {
                               SetActive(hub.deadDialog, true);
                               hub.deadDialog->GetComponent<MDeadDialog>()->CloseDialog();
                             },
                             false}),
    [](const ::testing::TestParamInfo<EndRow>& info) { return std::string(info.param.name); });

}  // namespace
