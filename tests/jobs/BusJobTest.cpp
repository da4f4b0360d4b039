#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/hub/KorvinController.h"
#include "core/hub/MGameManager.h"
#include "core/hub/SavedKeys.h"
#include "core/hub/Wallet.h"
#include "core/hud/MessageDialog.h"
#include "core/hud/MissionDialogs.h"
#include "jobs/BusDealer.h"
#include "jobs/BusManager.h"
#include "jobs/BusPassanger.h"
#include "jobs/BusRoute.h"
#include "jobs/BusStopPoint.h"
#include "jobs/MDealers.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Ui.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/traffic/TrafficSpawner.h"
#include "scenes/mainplay/ParkPieces.h"
#include "tests/jobs/JobRideSteps.h"
#include "tests/support/CityFixture.h"
#include "vehicles/CarDriveSource.h"
#include "vehicles/MPlayerCarSpawner.h"

namespace {

using engine::Vector3;

// The city with its bus job, without the traffic and the cars the spawner puts round the
// player. The player is a bare figure: the tests get him in and out of the bus through its drive
// source, and pull the bus into each stop by placing it there.
class BusJobTest : public testsupport::CityFixture {
 protected:
  void Load() {
    engine->prefs().SetInt(saved_keys::kTrafficDensity, 0);
    hub = &LoadCityWithBareFigure();
    if (traffic::TrafficSpawner* traffic = hub->trafficSpawner.get()) traffic->pedestrianAmount = 0;
    for (MPlayerCarSpawner* spawner : engine->FindObjectsOfType<MPlayerCarSpawner>()) {
      spawner->gameObject().SetActive(false);
    }
    dealer = engine->Find("BusDealer")->GetComponent<BusDealer>();
    bus = engine->Find("JobBus")->GetComponent<CarDriveSource>();
    hook = bus->gameObject().GetComponent<BusManager>();
    trigger = dealer->stopPoint.get();
    player = &hub->player->gameObject();
    engine->RunFor(1);  // the bus settles on its wheels
  }

  // The bare figure rides along, as the driver does, so a left bus's distance check keeps it.
  void GetIn() {
    bus->EnterVehicle(*player);
    engine->RunFrame();
    bus->EnteredVehicle(*player);
    player->transform().SetParent(&bus->transform());
    engine->RunFrame();
  }
  void GetOut() {
    player->transform().SetParent(nullptr);
    testsupport::RideOut(*engine, *bus, *player);
  }
  void Press(const std::string& path) {
    testsupport::PressAt(*engine, path);
    engine->RunFrame();
  }
  void StartInBus() {
    GetIn();
    Press("DialogCanvas/JobPermissionDialog/StartButton");
  }
  template <class Condition>
  bool RunUntil(float seconds, Condition condition) {
    return testsupport::RunFramesUntil(*engine, seconds, condition);
  }
  // Puts the bus on the stop trigger, as driving in would, and waits for the fade to black.
  bool PullIntoStop() {
    const Vector3 at = trigger->transform().position() + Vector3{0, bus->transform().position().y, 0};
    bus->transform().SetPositionAndRotation(at, trigger->transform().rotation());
    return RunUntil(2, [&] { return trigger->holdingBus(); });
  }
  // A stop served to its pay; the pay, or -1 when none came.
  int ServeStop() {
    if (!PullIntoStop()) return -1;
    const int before = Wallet::Balance();
    if (!RunUntil(8, [&] { return Wallet::Balance() != before; })) return -1;
    return Wallet::Balance() - before;
  }
  bool Kinematic() const { return bus->gameObject().GetComponent<physics::Rigidbody>()->isKinematic(); }
  BusRoute& Route(int index) const { return *dealer->busRoute[static_cast<std::size_t>(index)]; }
  bool RouteShown(int index) const { return Route(index).gameObject().activeSelf(); }
  int SavedRoute() const { return engine->prefs().GetInt(saved_keys::kBusRoute, 0); }
  std::string Toast() const { return MessageDialog::Instance->message->text; }
  bool PromptShown() const { return hub->jobPermissionDialog->activeSelf(); }
  bool DoorOpen() const {
    return engine->activeScene()->FindByPath("JobBus/Door")->GetComponent<scenes::mainplay::AnimatedLeaves>()->isOpen();
  }

  KorvinController* hub = nullptr;
  BusDealer* dealer = nullptr;
  CarDriveSource* bus = nullptr;
  BusManager* hook = nullptr;
  BusStopPoint* trigger = nullptr;
  engine::GameObject* player = nullptr;
};

TEST_F(BusJobTest, EveryStopOfEachRoutePaysAndTheNextRouteBeginsThreeSecondsAfterTheLastPay) {
  Load();
  StartInBus();
  ASSERT_TRUE(MGameManager::Instance().isInMission);
  ASSERT_EQ(dealer->busRoute.size(), 3u);
  for (int route = 0; route < 3; ++route) {
    SCOPED_TRACE("route " + std::to_string(route));
    ASSERT_TRUE(RouteShown(route));
    const std::size_t stops = Route(route).stops.size();
    for (std::size_t stop = 0; stop < stops; ++stop) {
      EXPECT_EQ(trigger->currentStopName, Route(route).stops[stop]->name());
      const int pay = ServeStop();
      EXPECT_GE(pay, 50) << "stop " << stop;
      EXPECT_LE(pay, 149) << "stop " << stop;
      EXPECT_EQ(dealer->taxiRewardText->text, "$" + std::to_string(pay));
    }
    // Paid n times for n stops; the route is put away and the next one saved.
    EXPECT_FALSE(RouteShown(route));
    EXPECT_EQ(SavedRoute(), (route + 1) % 3);
    engine->RunFor(2.85);
    EXPECT_FALSE(trigger->gameObject().activeSelf());
    engine->RunFor(0.3);
    const int next = (route + 1) % 3;
    EXPECT_TRUE(RouteShown(next));
    EXPECT_TRUE(trigger->gameObject().activeSelf());
    EXPECT_EQ(trigger->currentStopName, Route(next).stops[0]->name());
  }
  // After the third route the saved number is back at the first, and the first route starts anew.
  EXPECT_EQ(SavedRoute(), 0);
  EXPECT_EQ(Route(0).stopIndex, 0);
  EXPECT_TRUE(Route(0).passengers[0]->gameObject().activeInHierarchy());
}

TEST_F(BusJobTest, PassengersBoardAtTheirPickStopRideAndGoHomeAfterTheirDrop) {
  Load();
  StartInBus();
  BusPassanger& firstOff = *Route(0).passengers[0];  // picked at the first stop, dropped at the second
  BusPassanger& lateOn = *Route(0).passengers[2];    // picked at the second
  const Vector3 home = firstOff.transform().position();

  ASSERT_TRUE(PullIntoStop());
  EXPECT_TRUE(firstOff.aboard());
  EXPECT_FALSE(lateOn.aboard());
  engine->RunFor(6);
  EXPECT_TRUE(firstOff.transform().IsChildOf(bus->transform()));
  EXPECT_LT(Vector3::Distance(firstOff.transform().position(), firstOff.seat->position()), 0.01f);  // seated
  engine->RunFor(2);

  // A stop of no passenger's moves nobody.
  Route(0).CallForPassengers("Nowhere");
  EXPECT_FALSE(lateOn.aboard());
  EXPECT_FALSE(lateOn.isToSeat);

  ASSERT_TRUE(PullIntoStop());
  EXPECT_FALSE(firstOff.aboard());
  EXPECT_TRUE(lateOn.aboard());
  engine->RunFor(4);
  EXPECT_FALSE(firstOff.transform().IsChildOf(bus->transform()));
  engine->RunFor(3);
  // Home at the first stop again, in the route's care, for the route's next run.
  EXPECT_LT(Vector3::Distance(firstOff.transform().position(), home), 0.01f);
  EXPECT_EQ(firstOff.transform().parent(), firstOff.myOirigonalParent.get());
}

TEST_F(BusJobTest, AStopCountsOnceAndOnlyForTheJobsBus) {
  Load();
  StartInBus();
  const int before = Wallet::Balance();
  // The player on foot, or anything else tagged as him, walking through the stop holds nothing.
  engine::GameObject& walker = engine->activeScene()->CreateObject("Walker");
  walker.SetTag("Player");
  walker.AddComponent<physics::Rigidbody>().SetIsKinematic(true);
  walker.AddComponent<physics::CapsuleCollider>();
  walker.transform().SetPosition(trigger->transform().position() + Vector3{0, 1, 0});
  engine->RunFor(1);
  EXPECT_FALSE(trigger->holdingBus());
  EXPECT_TRUE(trigger->box->enabled());
  walker.SetActive(false);

  // In, out and in again before the screen is black: one fade, one hold, one pay.
  const Vector3 away = bus->transform().position();
  bus->transform().SetPosition(trigger->transform().position() + Vector3{0, away.y, 0});
  engine->RunFrames(2);
  EXPECT_FALSE(trigger->box->enabled());
  bus->transform().SetPosition(away);
  engine->RunFrames(2);
  bus->transform().SetPosition(trigger->transform().position() + Vector3{0, away.y, 0});
  ASSERT_TRUE(RunUntil(2, [&] { return trigger->holdingBus(); }));
  engine->RunFor(10);
  EXPECT_EQ(dealer->busRoute[0]->stopIndex, 1);
  const int paid = Wallet::Balance() - before;
  EXPECT_GE(paid, 50);
  EXPECT_LE(paid, 149);
}

TEST_F(BusJobTest, LeavingALaterRouteHidesItAndTheNextStartResumesItAtTheSameStop) {
  engine->prefs().SetInt(saved_keys::kBusRoute, 1);
  Load();
  StartInBus();
  ASSERT_TRUE(RouteShown(1));
  ASSERT_GT(ServeStop(), 0);
  engine->RunFor(0.5);

  MDealers::Instance->LeaveJob();
  engine->RunFrame();
  EXPECT_FALSE(RouteShown(1));
  EXPECT_FALSE(trigger->gameObject().activeSelf());
  EXPECT_FALSE(MGameManager::Instance().isInMission);
  EXPECT_TRUE(LeaveJobDialog::OnJobLeaveEvent.empty());
  EXPECT_EQ(Toast(), "You Left the Job");
  EXPECT_TRUE(dealer->_mapMarker->activeSelf());
  EXPECT_TRUE(hub->indicatorHolder.empty());
  EXPECT_EQ(SavedRoute(), 1);

  // Asked again on getting back in, and on the same route at the stop it was left at.
  GetOut();
  StartInBus();
  EXPECT_TRUE(RouteShown(1));
  EXPECT_EQ(trigger->currentStopName, Route(1).stops[1]->name());
}

// A stored route outside the three would read past them: the first route is driven instead.
TEST_F(BusJobTest, AStoredRouteOutsideTheRoutesDrivesTheFirstRoute) {
  engine->prefs().SetInt(saved_keys::kBusRoute, 7);
  Load();
  for (const int stored : {7, -1, 3}) {
    SCOPED_TRACE("stored " + std::to_string(stored));
    engine->prefs().SetInt(saved_keys::kBusRoute, stored);
    StartInBus();
    EXPECT_TRUE(RouteShown(0));
    EXPECT_FALSE(RouteShown(1));
    EXPECT_FALSE(RouteShown(2));
    EXPECT_EQ(trigger->currentStopName, Route(0).stops[0]->name());
    GetOut();
    EXPECT_FALSE(RouteShown(0));
  }
  // Finishing it moves on to the second.
  StartInBus();
  for (std::size_t stop = 0; stop < Route(0).stops.size(); ++stop) ASSERT_GT(ServeStop(), 0);
  EXPECT_EQ(SavedRoute(), 1);
}

// Leaving by the button or by getting out while a stop holds the bus, or between two routes:
// nothing is paid or shown after it, and the bus is free and closed.
TEST_F(BusJobTest, LeavingCancelsTheStopsPendingStepsAndFreesTheBus) {
  Load();
  struct Way {
    const char* name;
    bool getOut;
  };
  for (const Way way : {Way{"the leave button", false}, Way{"getting out", true}}) {
    SCOPED_TRACE(way.name);
    StartInBus();
    const int stopBefore = Route(0).stopIndex;
    ASSERT_TRUE(PullIntoStop());
    EXPECT_TRUE(Kinematic());
    engine->RunFor(2);
    EXPECT_TRUE(DoorOpen());
    const int before = Wallet::Balance();
    if (way.getOut) {
      GetOut();
    } else {
      MDealers::Instance->LeaveJob();
      engine->RunFrame();
      GetOut();
    }
    EXPECT_FALSE(Kinematic());
    engine->RunFor(8);
    EXPECT_EQ(Wallet::Balance(), before);
    EXPECT_EQ(Route(0).stopIndex, stopBefore);
    EXPECT_FALSE(trigger->gameObject().activeSelf());
    EXPECT_FALSE(Kinematic());
    EXPECT_FALSE(DoorOpen());
    EXPECT_FALSE(dealer->busBlackImage->activeSelf());
    EXPECT_FALSE(MGameManager::Instance().isInMission);
  }

  // Between two routes: the next one is not shown later, and the next start shows it.
  StartInBus();
  for (std::size_t stop = 0; stop < Route(0).stops.size(); ++stop) ASSERT_GT(ServeStop(), 0);
  ASSERT_EQ(SavedRoute(), 1);
  MDealers::Instance->LeaveJob();
  engine->RunFor(4);
  EXPECT_FALSE(RouteShown(0));
  EXPECT_FALSE(RouteShown(1));
  EXPECT_FALSE(trigger->gameObject().activeSelf());
  GetOut();
  StartInBus();
  EXPECT_TRUE(RouteShown(1));
  EXPECT_EQ(trigger->currentStopName, Route(1).stops[0]->name());
  EXPECT_EQ(Route(0).stopIndex, 0);
}

// While a story mission or another job runs the bus asks nothing, and leaving it ends nothing.
TEST_F(BusJobTest, TheBusActsOnlyForAJobItAskedForOrRuns) {
  Load();
  MGameManager& game = MGameManager::Instance();
  game.isInMission = true;
  GetIn();
  EXPECT_FALSE(PromptShown());
  EXPECT_EQ(dealer->hold(), BusDealer::Hold::None);
  MessageDialog::Instance->message->SetText("");
  GetOut();
  EXPECT_TRUE(game.isInMission);
  EXPECT_EQ(Toast(), "");

  // Asked, answered no, and then a mission begins: getting out leaves the mission alone.
  game.isInMission = false;
  GetIn();
  ASSERT_TRUE(PromptShown());
  Press("DialogCanvas/JobPermissionDialog/CloseButton");
  game.isInMission = true;
  GetOut();
  EXPECT_TRUE(game.isInMission);
  EXPECT_EQ(Toast(), "");
  EXPECT_EQ(dealer->hold(), BusDealer::Hold::None);
  // A later press of the shared prompt's start button starts nothing.
  Press("DialogCanvas/JobPermissionDialog/StartButton");
  EXPECT_FALSE(dealer->running());
  EXPECT_FALSE(RouteShown(0));
}

// Out of the bus with its question still open: the question goes with him, and its buttons do
// nothing later.
TEST_F(BusJobTest, GettingOutWhileAskedTakesTheQuestionAway) {
  Load();
  GetIn();
  ASSERT_TRUE(PromptShown());
  EXPECT_FALSE(dealer->_mapMarker->activeSelf());
  GetOut();
  EXPECT_FALSE(PromptShown());
  EXPECT_TRUE(dealer->_mapMarker->activeSelf());
  EXPECT_EQ(Toast(), "You Left the Job");
  EXPECT_EQ(dealer->hold(), BusDealer::Hold::None);
  hub->jobPermissionDialog->SetActive(true);  // shown again by whatever asks next
  Press("DialogCanvas/JobPermissionDialog/StartButton");
  EXPECT_FALSE(MGameManager::Instance().isInMission);
  EXPECT_FALSE(RouteShown(0));
}

// The radio's or the map's offer of the bus while the player already sits in it asks at once.
TEST_F(BusJobTest, ABusJobOfferedWhileSeatedInTheBusAsksAtOnce) {
  Load();
  GetIn();
  Press("DialogCanvas/JobPermissionDialog/CloseButton");
  ASSERT_FALSE(PromptShown());
  ASSERT_TRUE(MGameManager::Instance().Isin_Bus);
  MDealers::Instance->ActiveMissionManual(MDealers::Bus);
  engine->RunFrame();
  EXPECT_TRUE(PromptShown());
  EXPECT_EQ(hub->jobTitle->text, "Bus Driver");
  EXPECT_TRUE(MDealers::Instance->LeaveJobButton->activeSelf());
  // Answered no, the offer is over: nothing is left to leave.
  Press("DialogCanvas/JobPermissionDialog/CloseButton");
  EXPECT_FALSE(MDealers::Instance->LeaveJobButton->activeSelf());
  EXPECT_FALSE(MGameManager::Instance().isGoingToJob);

  MDealers::Instance->ActiveMissionManual(MDealers::Bus);
  engine->RunFrame();
  ASSERT_TRUE(PromptShown());
  Press("DialogCanvas/JobPermissionDialog/StartButton");
  EXPECT_TRUE(dealer->running());
  EXPECT_TRUE(RouteShown(0));
}

}  // namespace
