#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/hub/KorvinController.h"
#include "core/hub/MGameManager.h"
#include "core/hub/MTimer.h"
#include "core/hub/Wallet.h"
#include "jobs/MDealers.h"
#include "jobs/PizzaBike.h"
#include "jobs/PizzaBikeCutScene.h"
#include "jobs/PizzaDealer.h"
#include "jobs/PizzaPoints.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Ui.h"
#include "platform/physics/Rigidbody.h"
#include "tests/jobs/JobRideSteps.h"
#include "tests/support/CityFixture.h"
#include "vehicles/RMCDriveSource.h"

namespace {

// The city with the pizza job and what it needs, with a player who is a bare figure: the tests
// get him on and off the pizza bike through its drive source, as his drive ability would.
class PizzaJobTest : public testsupport::CityFixture {
 protected:
  PizzaJobTest() {
    engine->RegisterTemplate("BoyPlayer", [](engine::GameObject& root) { root.SetTag("Player"); });
    engine->prefs().SetInt("TrafficDenisty", 0);
    hub = &LoadCityWith({"SoundsAndDialogs", "Guidance", "PauseDialogs", "Pizza"});
    dealer = hub->pizzaDealer.As<PizzaDealer>().get();
    registry = MDealers::Instance.get();
    engine::GameObject* found = engine->Find("JobPizzaBike");
    bike = found ? found->GetComponent<RMCDriveSource>() : nullptr;
    player = &hub->player->gameObject();
    Run(1);
  }

  void Run(float seconds) { engine->RunFor(seconds); }
  void GetOn() { testsupport::RideIn(*engine, *bike, *player); }
  void GetOff() { testsupport::RideOut(*engine, *bike, *player); }
  void Press(const std::string& path) {
    testsupport::PressAt(*engine, path);
    engine->RunFrame();
  }
  bool Shown(const std::string& path) const {
    engine::GameObject* object = engine->activeScene()->FindByPath(path);
    return object && object->activeInHierarchy();
  }
  std::string Label(const std::string& path) const {
    engine::GameObject* object = engine->activeScene()->FindByPath(path);
    engine::Text* text = object ? object->GetComponent<engine::Text>() : nullptr;
    return text ? text->text : std::string();
  }
  // On the bike with the job accepted and the dialogue skipped.
  void StartOnBike() {
    GetOn();
    Press("HUD/PizzaStartPanel/AcceptButton");
    Press("DialogCanvas/PizzaCutScene/SkipButton");
  }
  // Rides the bike into a trigger and lets the physics see it there.
  void RideInto(engine::Transform& trigger) {
    const float height = bike->transform().position().y;
    bike->transform().SetPositionAndRotation(trigger.position() + engine::Vector3{0, height, 0},
                                             engine::Quaternion::identity());
    for (int i = 0; i < 3; ++i) engine->RunFrame();
  }
  void PickUp() { RideInto(*dealer->PickPoint); }
  void Deliver() { RideInto(*dealer->pizzaParkingPoint); }
  std::vector<std::string> Customers() const {
    std::vector<std::string> found;
    for (const char* name : {"PizzaCustomer1(Clone)", "PizzaCustomer2(Clone)", "PizzaCustomer3(Clone)"}) {
      if (engine->Find(name)) found.emplace_back(name);
    }
    return found;
  }

  KorvinController* hub = nullptr;
  PizzaDealer* dealer = nullptr;
  MDealers* registry = nullptr;
  RMCDriveSource* bike = nullptr;
  engine::GameObject* player = nullptr;
};

TEST_F(PizzaJobTest, GettingOnTheBikeAsksAndTheStartPlacesTheFirstCustomerAndTheOrder) {
  ASSERT_NE(dealer, nullptr);
  ASSERT_NE(bike, nullptr);
  GetOn();
  EXPECT_TRUE(Shown("HUD/PizzaStartPanel"));
  EXPECT_FALSE(Shown("PizzaDealer/MapMarker"));
  Press("HUD/PizzaStartPanel/AcceptButton");
  EXPECT_TRUE(MGameManager::Instance().isInMission);
  EXPECT_TRUE(Shown("DialogCanvas/PizzaCutScene"));
  EXPECT_FALSE(Shown("HUD"));  // the dialogue plays over the city
  EXPECT_TRUE(Shown("PizzaPickPoint"));
  EXPECT_FALSE(Shown("PizzaParkingPoint"));
  EXPECT_GE(dealer->numberOfPizzaToDrop, 1);
  EXPECT_LE(dealer->numberOfPizzaToDrop, 5);
  // The first customer is at the main street's north end, the only point beyond any first draw.
  EXPECT_EQ(dealer->startClosestIndex, 0);
  EXPECT_EQ(Customers().size(), 1u);
  Press("DialogCanvas/PizzaCutScene/SkipButton");
  EXPECT_TRUE(Shown("HUD"));
  EXPECT_TRUE(Shown("HUD/LeaveJobButton"));

  PickUp();
  EXPECT_FALSE(Shown("PizzaPickPoint"));
  EXPECT_TRUE(Shown("PizzaParkingPoint"));
  EXPECT_TRUE(Shown("HUD/MissionTimer"));
  EXPECT_EQ(Label("HUD/PizzasRemaining/Text"), "PIZZAS  " + std::to_string(dealer->numberOfPizzaToDrop));
  EXPECT_EQ(Label("HUD/MessageDialog/Bg/Message"), "Deliver Pizza to Customer before Time Runs Out");
}

// An order of one pays the order reward alone; an order of three pays two tips first, each
// raising the order reward, which then carries over to the next order.
TEST_F(PizzaJobTest, AnOrderPaysATipForEachDeliveryButTheLastAndTheGrownRewardForTheLast) {
  struct Case {
    int pizzas;
  };
  for (const Case& order : {Case{1}, Case{3}}) {
    SCOPED_TRACE(order.pizzas);
    StartOnBike();
    const std::int32_t rewardBefore = dealer->reward;
    dealer->numberOfPizzaToDrop = order.pizzas;
    PickUp();
    std::int32_t coins = Wallet::Balance();
    std::int32_t tips = 0;
    for (int delivery = 1; delivery < order.pizzas; ++delivery) {
      Deliver();
      const std::int32_t tip = Wallet::Balance() - coins;
      EXPECT_GE(tip, 5);
      EXPECT_LE(tip, 49);
      EXPECT_EQ(Label("HUD/PizzaTipPanel/Text"), "$" + std::to_string(tip));
      EXPECT_EQ(Label("HUD/PizzasRemaining/Text"), "PIZZAS  " + std::to_string(order.pizzas - delivery));
      EXPECT_TRUE(Shown("PizzaParkingPoint"));
      EXPECT_FALSE(Shown("HUD/PizzaRewardPanel"));
      coins += tip;
      tips += tip;
    }
    const int raises = order.pizzas - 1;
    EXPECT_GE(dealer->reward, rewardBefore + 5 * raises);
    EXPECT_LE(dealer->reward, rewardBefore + 19 * raises);
    if (order.pizzas == 1) {
      EXPECT_FALSE(Shown("HUD/PizzaTipPanel"));
    }
    const std::int32_t orderReward = dealer->reward;
    Deliver();
    EXPECT_EQ(Wallet::Balance() - coins, orderReward);
    EXPECT_EQ(Label("HUD/PizzaRewardPanel/Text"), "$" + std::to_string(orderReward));
    EXPECT_FALSE(Shown("PizzaParkingPoint"));
    EXPECT_FALSE(Shown("HUD/MissionTimer"));
    EXPECT_FALSE(Shown("HUD/PizzasRemaining"));
    EXPECT_TRUE(Shown("PizzaPickPoint"));  // the next order waits at the restaurant
    EXPECT_EQ(Label("HUD/MessageDialog/Bg/Message"), "Return to the Restaurant for more Orders");
    EXPECT_EQ(dealer->reward, orderReward);
    Press("HUD/LeaveJobButton");
    GetOff();
    Run(3);  // the pay panel has gone
  }
  // Two orders widened the customer draw twice.
  EXPECT_FLOAT_EQ(dealer->maxEndDistance, 600);
}

TEST_F(PizzaJobTest, APointExactlyAtTheDrawnDistanceIsNotEligibleAndNoneBeyondKeepsTheLast) {
  const engine::Vector3 at = bike->transform().position();
  std::vector<engine::Handle<engine::Transform>> points;
  for (float x : {100.f, 150.5f, 40.f}) {
    points.emplace_back(engine->activeScene()->CreateObject("TestPoint").transform());
    points.back()->SetPosition(at + engine::Vector3{x, 0, 0});
  }
  dealer->passengerSpawnPoints = points;
  // None chosen yet and none beyond: the farthest rather than none, so the order can be delivered.
  dealer->startClosestIndex = -1;
  dealer->FindStartClosestIndex(1000);
  EXPECT_EQ(dealer->startClosestIndex, 1);
  dealer->FindStartClosestIndex(100);
  EXPECT_EQ(dealer->startClosestIndex, 1);
  dealer->FindStartClosestIndex(99.75f);
  EXPECT_EQ(dealer->startClosestIndex, 0);
  dealer->FindStartClosestIndex(150.5f);
  EXPECT_EQ(dealer->startClosestIndex, 0);  // none beyond: the last one stays

  // In the order loop: every point within the draw, the next customer waits where the last did.
  StartOnBike();
  dealer->numberOfPizzaToDrop = 3;
  PickUp();
  const int first = dealer->startClosestIndex;
  dealer->minDistance = dealer->maxEndDistance = 5000;
  Deliver();
  EXPECT_EQ(dealer->startClosestIndex, first);
  EXPECT_EQ(Customers().size(), 1u);
  EXPECT_TRUE(Shown("PizzaParkingPoint"));
}

TEST_F(PizzaJobTest, TheDialoguePlaysEveryLineEachTimeItIsShown) {
  engine::GameObject& scene = *engine->activeScene()->FindByPath("DialogCanvas/PizzaCutScene");
  auto& cut = *scene.GetComponent<PizzaBikeCutScene>();
  const std::vector<std::string> lines = cut.pizzaBikeDialogs;
  ASSERT_GE(lines.size(), 4u);
  for (int showing = 0; showing < 2; ++showing) {
    SCOPED_TRACE(showing);
    scene.SetActive(true);
    engine->RunFrame();
    EXPECT_FALSE(Shown("HUD"));
    for (std::size_t line = 0; line < lines.size(); ++line) {
      const std::string shown = Label("DialogCanvas/PizzaCutScene/DialogText");
      if (line == 3) {
        EXPECT_EQ(shown.rfind(lines[line] + "<color=orange>", 0), 0u) << shown;
        EXPECT_TRUE(shown.ends_with("</color>")) << shown;
      } else {
        EXPECT_EQ(shown, lines[line]);
      }
      EXPECT_TRUE(Shown("DialogCanvas/PizzaCutScene"));
      Run(3);
    }
    EXPECT_FALSE(Shown("DialogCanvas/PizzaCutScene"));
    EXPECT_TRUE(Shown("HUD"));
  }
  scene.SetActive(true);
  Press("DialogCanvas/PizzaCutScene/SkipButton");
  EXPECT_FALSE(Shown("DialogCanvas/PizzaCutScene"));
  EXPECT_TRUE(Shown("HUD"));
  EXPECT_TRUE(cut.bikeCamera ? cut.bikeCamera->enabled() : true);
}

TEST_F(PizzaJobTest, NoPermissionIsAskedWhileAMissionRuns) {
  MGameManager::Instance().isInMission = true;
  GetOn();
  EXPECT_FALSE(Shown("HUD/PizzaStartPanel"));
  EXPECT_TRUE(Shown("PizzaDealer/MapMarker"));
  registry->ActiveMissionManual(MDealers::Pizza);
  engine->RunFrame();
  EXPECT_FALSE(Shown("HUD/PizzaStartPanel"));

  // Without the mission the offer on the bike asks at once.
  GetOff();
  MGameManager::Instance().isInMission = false;
  GetOn();
  Press("HUD/PizzaStartPanel/CloseButton");
  EXPECT_FALSE(Shown("HUD/PizzaStartPanel"));
  registry->ActiveMissionManual(MDealers::Pizza);
  engine->RunFrame();
  EXPECT_TRUE(Shown("HUD/PizzaStartPanel"));
}

// One clock for the whole order: it runs out into the out-of-time dialog, and the job goes on.
TEST_F(PizzaJobTest, TheOrdersClockRunsOutIntoTheOutOfTimeDialogAndTheJobGoesOn) {
  StartOnBike();
  dealer->numberOfPizzaToDrop = 2;
  PickUp();
  Deliver();
  ASSERT_EQ(Label("HUD/PizzasRemaining/Text"), "PIZZAS  1");
  EXPECT_TRUE(Shown("HUD/MissionTimer"));
  EXPECT_EQ(Label("HUD/MissionTimer/MissionTimeText").rfind("04:", 0), 0u);  // not restarted
  Run(300);
  EXPECT_TRUE(Shown("DialogCanvas/OutOfTimeDialog"));
  EXPECT_TRUE(MGameManager::Instance().isInMission);
  EXPECT_TRUE(Shown("PizzaParkingPoint"));
}

// A leave ends all the job has pending: the dialogue, the order's clock, the customer and the
// triggers. Nothing is paid or shown after it and the bike ridden stays a ridden bike.
TEST_F(PizzaJobTest, LeavingTheJobCancelsItsPendingSteps) {
  StartOnBike();
  dealer->numberOfPizzaToDrop = 2;
  PickUp();
  ASSERT_TRUE(Shown("HUD/MissionTimer"));
  engine->activeScene()->FindByPath("DialogCanvas/PizzaCutScene")->SetActive(true);
  const std::int32_t coins = Wallet::Balance();

  // The HUD's leave button is away with the HUD while the dialogue plays; the bike's leave
  // dialog is on the dialogs' canvas.
  bike->gameObject().GetComponent<PizzaBike>()->AskedLeaveJobDialog();
  Press("DialogCanvas/LeaveJobDialog/YesButton");
  EXPECT_FALSE(MGameManager::Instance().isInMission);
  EXPECT_EQ(Label("HUD/MessageDialog/Bg/Message"), "You Left the Job");
  EXPECT_FALSE(Shown("DialogCanvas/PizzaCutScene"));
  EXPECT_TRUE(Shown("HUD"));
  EXPECT_FALSE(Shown("HUD/MissionTimer"));
  EXPECT_FALSE(hub->timer->isTimeStart);
  EXPECT_FALSE(Shown("PizzaPickPoint"));
  EXPECT_FALSE(Shown("PizzaParkingPoint"));
  EXPECT_FALSE(Shown("HUD/PizzasRemaining"));
  EXPECT_TRUE(Customers().empty());
  EXPECT_FALSE(bike->gameObject().GetComponent<physics::Rigidbody>()->isKinematic());

  // Past the order's five minutes: no out-of-time dialog, no pay.
  Run(310);
  EXPECT_FALSE(Shown("DialogCanvas/OutOfTimeDialog"));
  EXPECT_EQ(Wallet::Balance(), coins);
  EXPECT_EQ(dealer->hold(), PizzaDealer::Hold::None);
}

// The job acts only for the bike it holds and only while it runs: the idle bike left during a
// story mission leaves the mission alone, the bike left during the job ends the job.
TEST_F(PizzaJobTest, GettingOffTheIdleBikeDuringAMissionLeavesTheMissionAlone) {
  MGameManager::Instance().isInMission = true;
  GetOn();
  GetOff();
  EXPECT_TRUE(MGameManager::Instance().isInMission);
  // Walked away, the bike goes home; the mission still runs.
  bike->gameObject().GetComponent<PizzaBike>()->GoBackToJobPoint();
  EXPECT_TRUE(MGameManager::Instance().isInMission);
  EXPECT_NE(Label("HUD/MessageDialog/Bg/Message"), "You Left the Job");

  MGameManager::Instance().isInMission = false;
  StartOnBike();
  ASSERT_TRUE(MGameManager::Instance().isInMission);
  GetOff();
  EXPECT_FALSE(MGameManager::Instance().isInMission);
  EXPECT_EQ(Label("HUD/MessageDialog/Bg/Message"), "You Left the Job");
  EXPECT_FALSE(Shown("PizzaPickPoint"));
}

}  // namespace
