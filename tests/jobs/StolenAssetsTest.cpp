#include "jobs/CSMission.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "city/TargetEnemy.h"
#include "core/hud/MissionDialogs.h"
#include "platform/minimap/Minimap.h"
#include "platform/physics/Collider.h"
#include "platform/spline/Spline.h"
#include "tests/jobs/StoryFixture.h"
#include "vehicles/VehicleHooks.h"

namespace {

constexpr const char* kProgressKey = "MCarStollenDealerMission";
constexpr const char* kParkPoint = "StolenParkPoint(Clone)";

// The stolen-assets missions in the city with the bikes and the harbour, whose bike and boat
// they list.
class StolenAssetsTest : public testsupport::StoryFixture {
 protected:
  void Load(int progress) {
    engine->prefs().SetInt(kProgressKey, progress);
    LoadStoryCity(true, {"StolenAssets", "Bikes", "Harbour"});
  }

  MCarStollenDealer& dealer() const { return *MCarStollenDealer::Instance; }
  CSMission& Mission(int i) const {
    return *Find("StolenAssetsMissions/StolenAssets" + std::to_string(i))->GetComponent<CSMission>();
  }
  // Starts the dealer's next mission and skips its intro.
  CSMission& Begin() {
    StartMission(dealer());
    Skip();
    return *dynamic_cast<CSMission*>(dealer().currentMission.get());
  }
  // The player gets into a vehicle as every drive source announces it.
  void Take(engine::GameObject& vehicle) { vehicle_hooks::AnnounceEntered(vehicle, hub->player->gameObject()); }
  // The player arrives at the park point, in a car or not.
  void Arrive(CSMission& mission, bool inCar, bool inBoat = false) {
    hub->isPlayerInCar = inCar;
    hub->isPlayerInBoat = inBoat;
    engine::GameObject* point = mission.t.get();
    ASSERT_NE(point, nullptr);
    point->GetComponent<MParkingPoint>()->OnTriggerEnter(*hub->player->gameObject().GetComponent<physics::Collider>());
    engine->RunFrame();
    hub->isPlayerInCar = hub->isPlayerInBoat = false;
  }
  int ParkPoints() const {
    int found = 0;
    for (engine::GameObject* object : scene().roots()) found += object->name() == kParkPoint ? 1 : 0;
    return found;
  }
  std::size_t Indicators() const {
    std::size_t live = 0;
    for (const KorvinController::Object& indicator : hub->indicatorHolder) live += indicator ? 1 : 0;
    return live;
  }
  bool Failed() const { return Shown("DialogCanvas/MissionFailed"); }
  void CloseFailed() {
    Find("DialogCanvas/MissionFailed")->GetComponent<MissionFailedDialog>()->DisableMe();
    engine->RunFrame();
  }
};

TEST_F(StolenAssetsTest, TheFirstTakePlacesOneParkPointAndACarDrivenInWins) {
  Load(1);
  CSMission& mission = Begin();
  EXPECT_EQ(CSMission::inst.get(), &mission);
  EXPECT_TRUE(MGameManager::Instance().isInMission);
  const std::vector<engine::GameObject*> cars = mission.placedCars();
  ASSERT_EQ(cars.size(), 2u);  // the bike and the car
  EXPECT_EQ(Indicators(), 2u);
  EXPECT_EQ(ParkPoints(), 0);

  Take(*cars[0]);
  ASSERT_TRUE(mission.t);
  EXPECT_NEAR(mission.t->transform().position().z, 40.f, 1e-3f);
  EXPECT_EQ(Indicators(), 1u);  // the cars' marks went, the park point's came
  engine::GameObject* first = mission.t.get();

  // A second stolen car after the park point changes nothing.
  Take(*cars[1]);
  EXPECT_EQ(mission.t.get(), first);
  EXPECT_EQ(ParkPoints(), 1);
  EXPECT_EQ(Indicators(), 1u);
  EXPECT_NE(cars[1]->GetComponent<minimap::MinimapMarker>(), nullptr);

  Arrive(mission, false);  // on foot it stays
  EXPECT_EQ(Pref(kProgressKey), 1);
  Arrive(mission, true);
  EXPECT_EQ(Pref(kProgressKey), 2);
  EXPECT_FALSE(MGameManager::Instance().isInMission);
  EXPECT_EQ(ParkPoints(), 0);

  // The win cleared the flag first: the stolen cars go and fail nothing.
  for (engine::GameObject* car : mission.placedCars()) engine->Destroy(*car);
  engine->RunFrame();
  EXPECT_FALSE(Failed());
  ClosePassedPanel();
  EXPECT_FALSE(mission.gameObject().activeSelf());
}

TEST_F(StolenAssetsTest, AStolenBoatPlacesTheParkPointButOnlyACarCompletes) {
  Load(2);
  CSMission& mission = Begin();
  engine::GameObject* boat = nullptr;
  for (engine::GameObject* car : mission.placedCars()) {
    if (car->name() == "Boat(Clone)") boat = car;
  }
  ASSERT_NE(boat, nullptr);
  ASSERT_NE(boat->GetComponent<StolenCar>(), nullptr);  // marked stolen as it was placed
  Take(*boat);
  ASSERT_TRUE(mission.t);
  Arrive(mission, false, true);
  EXPECT_EQ(Pref(kProgressKey), 2);
  EXPECT_TRUE(mission.t);
  Arrive(mission, true);
  EXPECT_EQ(Pref(kProgressKey), 3);
}

TEST_F(StolenAssetsTest, ARetryAfterAFailureKeepsTheOldParkPointAndWinsThere) {
  Load(0);
  CSMission& mission = Begin();
  ASSERT_EQ(mission.placedCars().size(), 1u);
  engine::GameObject& taken = *mission.placedCars()[0];
  Take(taken);
  engine::GameObject* point = mission.t.get();
  ASSERT_NE(point, nullptr);
  const engine::Vector3 at = point->transform().position();

  // Losing the stolen car fails the mission; the key stays and the park point with it.
  engine->Destroy(taken);
  engine->RunFrame();
  EXPECT_TRUE(Failed());
  EXPECT_EQ(Pref(kProgressKey), 0);
  EXPECT_FALSE(mission.gameObject().activeSelf());
  EXPECT_EQ(mission.t.get(), point);
  CloseFailed();

  // Between the runs the kept point wins nothing, even with the dealer's key set again.
  hub->currentActiveMisson = "MCarStollenDealer";
  Arrive(mission, true);
  EXPECT_EQ(Pref(kProgressKey), 0);
  hub->currentActiveMisson.clear();

  CSMission& again = Begin();
  ASSERT_EQ(&again, &mission);
  ASSERT_EQ(mission.placedCars().size(), 1u);
  const std::size_t marks = Indicators();
  Take(*mission.placedCars()[0]);
  EXPECT_EQ(mission.t.get(), point);  // no new point and no parking mark
  EXPECT_EQ(ParkPoints(), 1);
  EXPECT_EQ(Indicators(), marks);
  EXPECT_EQ(point->transform().position(), at);
  Arrive(mission, true);
  EXPECT_EQ(Pref(kProgressKey), 1);
}

// Won after the bike was taken, the stolen car stays where it stood but no longer shows on the
// minimap as a stolen asset: the mission is over.
TEST_F(StolenAssetsTest, AWinTakesTheMinimapMarksOffTheCarsItPlaced) {
  Load(1);
  CSMission& mission = Begin();
  engine::GameObject* bike = nullptr;
  engine::GameObject* car = nullptr;
  for (engine::GameObject* placed : mission.placedCars()) {
    (placed->name() == "PlayerBike(Clone)" ? bike : car) = placed;
  }
  ASSERT_NE(bike, nullptr);
  ASSERT_NE(car, nullptr);
  ASSERT_NE(car->GetComponent<minimap::MinimapMarker>(), nullptr);
  Take(*bike);
  ASSERT_TRUE(mission.t);
  Arrive(mission, true);
  ASSERT_EQ(Pref(kProgressKey), 2);
  engine->RunFrame();
  ASSERT_EQ(mission.placedCars().size(), 2u);
  EXPECT_EQ(car->GetComponent<minimap::MinimapMarker>(), nullptr);
}

TEST_F(StolenAssetsTest, AStolenCarOfAnEndedRunFailsNoLaterMission) {
  Load(1);
  CSMission& mission = Begin();
  Take(*mission.placedCars()[0]);
  Arrive(mission, true);
  ClosePassedPanel();
  std::vector<engine::GameObject*> left;
  for (engine::GameObject* car : mission.placedCars()) {
    if (!car->GetComponent<StolenCar>()->isDone) left.push_back(car);
  }
  ASSERT_EQ(left.size(), 1u);  // of the bike and the car, the one not delivered

  // The next mission runs: a car the last one left behind is taken away.
  StartMission(checkPoints());
  Skip();
  ASSERT_TRUE(MGameManager::Instance().isInMission);
  for (engine::GameObject* car : left) car->SetActive(false);
  engine->RunFrame();
  EXPECT_FALSE(Failed());
  EXPECT_TRUE(MGameManager::Instance().isInMission);
}

TEST_F(StolenAssetsTest, GuardsArePlacedOnlyWhenTheMissionHasThemAndGoWithItsRun) {
  Load(1);
  CSMission& mission = Mission(1);
  ASSERT_EQ(mission.guards.size(), 2u);
  mission.doHaveGuards = false;
  Begin();
  EXPECT_TRUE(mission.placedGuards().empty());
  EXPECT_EQ(engine->Find("StolenAssetsGuard(Clone)"), nullptr);

  // Failed and tried again with its guards: each patrols its own path while the run lasts.
  hub->MissionFailed();
  engine->RunFrame();
  CloseFailed();
  mission.doHaveGuards = true;
  Begin();
  const std::vector<engine::GameObject*> guards = mission.placedGuards();
  ASSERT_EQ(guards.size(), 2u);
  for (std::size_t i = 0; i < guards.size(); ++i) {
    const MTargetEnemeyAI& enemy = *guards[i]->GetComponent<MTargetEnemeyAI>();
    EXPECT_EQ(enemy.waypointGroup.get(), mission.guardsPath[i].get());
    EXPECT_NE(enemy.curWayPoint.get(), nullptr);
  }

  // Won, the mission hides and its guards go with it.
  engine::Handle<engine::GameObject> guard(*guards[0]);
  Take(*mission.placedCars()[0]);
  Arrive(mission, true);
  ClosePassedPanel();
  EXPECT_FALSE(guard);
}

TEST_F(StolenAssetsTest, TheDealerFliesTheMissionsPathAndTheHubKnowsTheFirst) {
  Load(0);
  EXPECT_EQ(hub->currentMissionnew.get(), &Mission(0));
  StartMission(dealer());
  engine::GameObject* camera = hub->objectCamera.get();
  ASSERT_NE(camera, nullptr);
  EXPECT_TRUE(camera->activeSelf());
  EXPECT_EQ(camera->GetComponent<spline::SplineMover>()->path.get(), Mission(0).cameraPath.get());
  EXPECT_EQ(hub->dialogText->text, "Control: a car was stolen from the market's lot last night.");

  // The hub's own fly-over, for the scene to bind, takes the first mission's path too.
  camera->GetComponent<spline::SplineMover>()->SetPath(nullptr);
  hub->DeActivatePlayer_New();
  EXPECT_EQ(camera->GetComponent<spline::SplineMover>()->path.get(), Mission(0).cameraPath.get());
}

}  // namespace
