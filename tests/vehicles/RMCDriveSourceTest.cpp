#include "vehicles/RMCDriveSource.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "city/PersonReaction.h"
#include "city/Police.h"
#include "core/hub/DayNightEvents.h"
#include "core/hub/KorvinController.h"
#include "platform/character/LimbIK.h"
#include "platform/engine/Random.h"
#include "platform/engine/Rendering.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"
#include "platform/traffic/RoadGraph.h"
#include "platform/traffic/RoadNetwork.h"
#include "platform/traffic/TrafficAI.h"
#include "platform/traffic/TrafficSpawner.h"
#include "tests/support/CityFixture.h"
#include "vehicles/BikeHit.h"
#include "vehicles/CarDriveSource.h"
#include "vehicles/MBikeController.h"
#include "vehicles/CarIndex.h"
#include "vehicles/DriveAbilities.h"
#include "vehicles/DriveSourceParts.h"
#include "vehicles/RunOver.h"
#include "vehicles/TrafficBikerAnimation.h"
#include "vehicles/TrafficDrivers.h"

namespace {

using engine::GameObject;
using engine::Vector3;

constexpr float kStep = 0.02f;

// The city with its traffic running, bikes among its cars; the player gets on and off through the
// bike's source as his drive ability would call it.
class RMCDriveSourceTest : public testsupport::CityFixture {
 protected:
  RMCDriveSourceTest() : hub(LoadCityWithBareFigure()) {
    BikeDrive::isvalid = true;
    Seconds(15);  // the traffic is on the road
    player = &hub.player->gameObject();
  }
  ~RMCDriveSourceTest() override { BikeDrive::isvalid = true; }

  void Seconds(float seconds) {
    for (int i = 0; i < static_cast<int>(seconds / kStep + 0.5f); ++i) engine->RunFrame(kStep);
  }
  traffic::TrafficSpawner& Traffic() { return *hub.trafficSpawner; }

  // The slot of a traffic bike on the road with its rider on, or -1. A rider who only runs off
  // gives his seat to one who flees or fights, seated as the bike seats its riders.
  int TrafficBikeSlot() {
    for (int slot = 0; slot < Traffic().agentCount(); ++slot) {
      traffic::TrafficAI* ai = Traffic().trafficCars[slot];
      auto* bike = ai ? ai->gameObject().GetComponent<RMCDriveSource>() : nullptr;
      if (!bike || !bike->tDriver || !ai->gameObject().activeInHierarchy()) continue;
      if (!bike->tDriver->GetComponent<CarDriverBehvaior>()) {
        bike->tDriver->transform().SetParent(nullptr);
        engine->Destroy(*bike->tDriver);
        bike->tDriver.Reset();
        hub.bikeDrivers = {{"MaleTrafficBiker"}};
        ai->gameObject().SetActive(false);  // returned to its slot, and seated anew when the traffic places it
        Seconds(3);
        return TrafficBikeSlot();
      }
      return slot;
    }
    return -1;
  }
  RMCDriveSource& BikeIn(int slot) { return *Traffic().trafficCars[slot]->gameObject().GetComponent<RMCDriveSource>(); }

  void GetIn(RMCDriveSource& source) {
    source.EnterVehicle(*player);
    engine->RunFrame(kStep);
    source.EnteredVehicle(*player);
    engine->RunFrame(kStep);
  }
  void GetOut(RMCDriveSource& source) {
    source.ExitVehicle(*player);
    engine->RunFrame(kStep);
    source.ExitedVehicle(*player);
  }
  // A traffic car's driver, made in his seat at (20, 0, -40) and switched on as a car that throws
  // him out switches him on; null where he could not be made.
  MTrafficDriver* ThrowOutCarDriver() {
    GameObject& car = engine->activeScene()->CreateObject("Car");
    car.transform().SetPosition({20, 0, -40});
    GameObject* made = engine->Instantiate("TrafficDriver", {20, 0, -40}, engine::Quaternion::identity(), &car.transform());
    if (!made) return nullptr;
    auto& driver = *made->GetComponent<MTrafficDriver>();
    driver.colliders = {*made->GetComponent<physics::CapsuleCollider>()};
    driver.SetEnabled(true);
    return &driver;
  }
  // Stands the player this far from the bike, his camera turned from it.
  void StandAway(const RMCDriveSource& source, float distance) {
    testsupport::WalkOffFrom(hub, source.transform().position(), distance);
  }
  RMCDriveSource* PoolBike() {
    for (engine::Transform* parked : hub.playerCarPool->children()) {
      if (auto* bike = parked->gameObject().GetComponent<RMCDriveSource>()) {
        parked->SetParent(nullptr);
        parked->SetPosition(hub.player->position() + Vector3{4, 0, 0});
        parked->gameObject().SetActive(true);
        return bike;
      }
    }
    return nullptr;
  }
  static int WheelsOn(GameObject& bike) {
    int on = 0;
    for (const physics::WheelCollider* wheel : bike.GetComponentsInChildren<physics::WheelCollider>(true)) {
      on += wheel->enabled() ? 1 : 0;
    }
    return on;
  }

  KorvinController& hub;
  GameObject* player = nullptr;
};

TEST_F(RMCDriveSourceTest, ATakenTrafficBikeThrowsItsRiderOffAndGoesBackToItsSlotAboveFiftyUnits) {
  const int slot = TrafficBikeSlot();
  ASSERT_GE(slot, 0) << "a traffic bike with its rider on the road";
  RMCDriveSource& source = BikeIn(slot);
  GameObject& bike = source.gameObject();
  traffic::TrafficAI* ai = Traffic().trafficCars[slot];
  GameObject* rider = source.tDriver.get();
  ASSERT_NE(rider, nullptr);
  // Seated in one pass of his inverse kinematics, then his animator and pose are off.
  EXPECT_EQ(rider->GetComponent<character::HumanoidIK>()->passes(), 1);
  EXPECT_FALSE(rider->GetComponent<TrafficBikerAnimation>()->enabled());
  EXPECT_FALSE(rider->GetComponent<engine::Animator>()->enabled());
  EXPECT_EQ(WheelsOn(bike), 0) << "the traffic drives it on the simple physics";
  auto* reaction = rider->GetComponent<CarDriverBehvaior>();
  ASSERT_NE(reaction, nullptr);
  EXPECT_FALSE(reaction->enabled());
  // Its brake zone is of the traffic's parts of it: ridden, it holds nothing nor sounds a horn.
  const engine::Transform* zone = bike.transform().Find("BrakeSensor");
  ASSERT_NE(zone, nullptr);
  EXPECT_TRUE(zone->gameObject().activeSelf());

  GetIn(source);
  EXPECT_FALSE(zone->gameObject().activeSelf());
  EXPECT_EQ(Traffic().trafficCars[slot], nullptr);
  EXPECT_FALSE(BikeDrive::isvalid);
  EXPECT_EQ(player->tag(), "CarPlayer");
  EXPECT_EQ(bike.tag(), "Player");
  EXPECT_EQ(bike.layer(), 11);
  EXPECT_EQ(WheelsOn(bike), 2);
  EXPECT_FALSE(ai->enabled());
  EXPECT_TRUE(reaction->enabled()) << "thrown off, he flees or fights";
  EXPECT_FALSE(source.tDriver);
  EXPECT_TRUE(hub.isPlayerOnBike);
  bikephysics::BikeControl& controls = *source.m_BikeController;
  EXPECT_TRUE(controls.enabled());
  EXPECT_TRUE(controls.activeControl);
  EXPECT_TRUE(controls.uprightHold);
  ASSERT_TRUE(controls.player) << "the player's rider model";
  EXPECT_EQ(controls.player->name(), "BoyPlayerDriverN(Clone)");
  EXPECT_TRUE(hub.bikeMSKCamera->gameObject().activeSelf());
  EXPECT_EQ(hub.bikeMSKCamera->bike(), &controls);
  EXPECT_TRUE(hub.boostButton->activeSelf());
  Seconds(1.1f);
  EXPECT_TRUE(controls.riderAnimation()->enabled()) << "its animation a second after getting on";

  // Ridden on the axes.
  engine->input().SetAxis("Vertical", 1);
  Seconds(2);
  EXPECT_GT(controls.speed(), 15.f);
  EXPECT_GT(bike.transform().up().y, 0.9f);
  engine->input().SetAxis("Vertical", -1);  // to a stand, so it waits where it is left
  for (int i = 0; i < 250 && controls.speed() > 1; ++i) engine->RunFrame(kStep);
  engine->input().SetAxis("Vertical", 0);
  EXPECT_LT(controls.speed(), 2.f);
  source.rigid->SetVelocity({});

  GetOut(source);
  EXPECT_TRUE(BikeDrive::isvalid);
  EXPECT_FALSE(hub.isPlayerOnBike);
  EXPECT_EQ(player->tag(), "Player");
  EXPECT_EQ(bike.tag(), "TrafficCar");
  EXPECT_FALSE(hub.boostButton->activeSelf());
  EXPECT_FALSE(controls.player->activeSelf());
  source.rigid->SetIsKinematic(true);  // it stands where it was left, to the millimetre
  StandAway(source, 50);
  ASSERT_LE(Vector3::Distance(hub.player->position(), bike.transform().position()), 50.f);
  Seconds(2.5f);
  EXPECT_TRUE(bike.activeSelf()) << "at exactly 50 units the bike stays";
  const int returned = source.returnsToTraffic();
  StandAway(source, 51);
  Seconds(1.1f);
  EXPECT_EQ(source.returnsToTraffic(), returned + 1) << "once, though it switches itself off on the way";
  EXPECT_EQ(Traffic().trafficCars[slot], ai);
  EXPECT_TRUE(ai->enabled());
  EXPECT_EQ(WheelsOn(bike), 0);
  EXPECT_TRUE(zone->gameObject().activeSelf());
}

// Far off but in his view, a left traffic bike stays where he left it rather than vanish before
// his eyes; once he looks away it goes back to its slot.
// Far off but in his view, a left bike stays where he left it: handed back to the traffic or
// pooled, it would vanish before his eyes. Once he looks away it goes back.
TEST_F(RMCDriveSourceTest, ALeftBikeGoesBackOnlyOnceThePlayerNoLongerSeesIt) {
  for (const bool traffic : {true, false}) {
    SCOPED_TRACE(traffic ? "the traffic's" : "of his pool");
    const int slot = traffic ? TrafficBikeSlot() : -1;
    ASSERT_TRUE(slot >= 0 || !traffic);
    RMCDriveSource* pooled = traffic ? nullptr : PoolBike();
    ASSERT_TRUE(pooled || traffic);
    RMCDriveSource& source = traffic ? BikeIn(slot) : *pooled;
    traffic::TrafficAI* ai = traffic ? Traffic().trafficCars[slot].get() : nullptr;
    GetIn(source);
    GetOut(source);
    source.rigid->SetIsKinematic(true);  // it stands where it was left
    const Vector3 at = source.transform().position();
    const int returned = source.returnsToTraffic();
    StandAway(source, 70);
    engine::Camera* camera = hub.GetCurrentActiveCamera();
    ASSERT_NE(camera, nullptr);
    testsupport::LookFromAbove(*camera, hub.player->position(), at);
    Seconds(5);
    ASSERT_TRUE(Traffic().Sees(at)) << "the bike ahead of his camera";
    EXPECT_EQ(source.returnsToTraffic(), returned);
    EXPECT_TRUE(source.gameObject().activeSelf());
    if (traffic) {
      EXPECT_EQ(Traffic().trafficCars[slot], nullptr);
    }
    testsupport::LookFromAbove(*camera, hub.player->position(), at, true);  // the other way
    Seconds(1.5f);
    ASSERT_FALSE(Traffic().Sees(at)) << "the bike behind his camera";
    if (traffic) {
      EXPECT_EQ(source.returnsToTraffic(), returned + 1);
      EXPECT_EQ(Traffic().trafficCars[slot], ai);
    } else {
      EXPECT_FALSE(source.gameObject().activeSelf());
      EXPECT_EQ(source.transform().parent(), hub.playerCarPool.get());
    }
  }
}

TEST_F(RMCDriveSourceTest, TheTakeOverRunsOnceBetweenTwoExits) {
  const int slot = TrafficBikeSlot();
  ASSERT_GE(slot, 0);
  RMCDriveSource& source = BikeIn(slot);
  traffic::TrafficAI* ai = Traffic().trafficCars[slot];
  GetIn(source);
  ASSERT_EQ(Traffic().trafficCars[slot], nullptr);
  // Whatever puts it back meanwhile, a second entry before an exit takes nothing over.
  Traffic().trafficCars.Set(slot, ai);
  player->SetTag("Player");
  source.EnterVehicle(*player);
  EXPECT_EQ(Traffic().trafficCars[slot], ai);
  EXPECT_EQ(player->tag(), "Player");
  GetOut(source);
  EXPECT_TRUE(BikeDrive::isvalid);
}

TEST_F(RMCDriveSourceTest, ATrafficBikeSwitchedOffByAnyoneReturnsItselfToItsSlotOnce) {
  const int slot = TrafficBikeSlot();
  ASSERT_GE(slot, 0);
  RMCDriveSource& source = BikeIn(slot);
  traffic::TrafficAI* ai = Traffic().trafficCars[slot];
  GetIn(source);
  GetOut(source);
  ASSERT_EQ(Traffic().trafficCars[slot], nullptr);
  const int returned = source.returnsToTraffic();
  source.gameObject().SetActive(false);
  EXPECT_EQ(Traffic().trafficCars[slot], ai);
  EXPECT_EQ(source.returnsToTraffic(), returned + 1);
  EXPECT_TRUE(ai->enabled());
  EXPECT_EQ(source.transform().position(), RMCDriveSource::kParkedAt);
  source.SetEnabled(false);
  EXPECT_EQ(source.returnsToTraffic(), returned + 1) << "already off: nothing more";

  // Switching the source off on an active bike returns it and switches the bike off inside its
  // own disable handler, without running the return a second time.
  source.SetEnabled(true);
  source.gameObject().SetActive(true);
  const int again = source.returnsToTraffic();
  source.SetEnabled(false);
  EXPECT_EQ(source.returnsToTraffic(), again + 1);
  EXPECT_FALSE(source.gameObject().activeSelf());
}

TEST_F(RMCDriveSourceTest, APooledBikeLeftBehindGoesBackToItsPool) {
  RMCDriveSource* pooled = PoolBike();
  ASSERT_NE(pooled, nullptr) << "a bike among the player's pooled vehicles";
  RMCDriveSource& source = *pooled;
  GameObject& bike = source.gameObject();
  ASSERT_TRUE(source.rigid->isKinematic());  // parked frozen
  GetIn(source);
  EXPECT_FALSE(source.rigid->isKinematic());
  GetOut(source);
  StandAway(source, 60);
  Seconds(1.1f);
  EXPECT_FALSE(bike.activeSelf());
  EXPECT_EQ(bike.transform().parent(), hub.playerCarPool.get());
}

TEST_F(RMCDriveSourceTest, ABikeWithoutItsControllerOnlySwitchesThePanels) {
  GameObject& bare = engine->activeScene()->CreateObject("BareBike");
  bare.transform().SetPosition(hub.player->position() + Vector3{3, 0, 0});
  auto& source = bare.AddComponent<RMCDriveSource>();
  source.isTrafficCar = false;
  hub.playerController = engine->activeScene()->CreateObject("OnFootPanel");
  hub.carController = engine->activeScene()->CreateObject("DrivingPanel");
  hub.carController->SetActive(false);
  GetIn(source);
  EXPECT_FALSE(hub.playerController->activeSelf());
  EXPECT_TRUE(hub.carController->activeSelf());
  GetOut(source);
  EXPECT_TRUE(hub.playerController->activeSelf());
  EXPECT_FALSE(hub.carController->activeSelf());
}

TEST_F(RMCDriveSourceTest, ASecondRamPushesAgainWithoutASecondHandOverAndFireOnAKnockedBikeDoesNothing) {
  const int slot = TrafficBikeSlot();
  ASSERT_GE(slot, 0);
  RMCDriveSource& source = BikeIn(slot);
  auto& hit = *source.gameObject().GetComponent<BikeHit>();
  traffic::TrafficAI* ai = Traffic().trafficCars[slot];
  GameObject* rider = source.tDriver.get();
  ASSERT_NE(rider, nullptr);
  auto* reaction = rider->GetComponent<CarDriverBehvaior>();
  // Against however it rides where the traffic put it.
  const float riding = source.rigid->velocity().x;
  hit.IAmHit(Vector3::right());
  EXPECT_TRUE(hit.isHit);
  EXPECT_TRUE(reaction->enabled());
  EXPECT_FALSE(source.tDriver);
  EXPECT_FALSE(ai->enabled());
  EXPECT_FALSE(source.rigid->isKinematic());
  EXPECT_FALSE(source.m_BikeController->uprightHold);
  EXPECT_TRUE(hit.frontTyreCollider->enabled());
  EXPECT_TRUE(hit.backTyreCollider->enabled());
  engine->RunFrame(kStep);
  EXPECT_GT(source.rigid->velocity().x, riding + 0.2f) << "pushed along the hit";

  // Put back on the traffic's wheels as if nothing had happened: a second ram only pushes. In the
  // middle of a lane, so the traffic takes it back where it stands: at a lane's end or in a
  // junction, where the traffic left it, it would be put on the road elsewhere, switched off and
  // on, which ends its knock.
  const traffic::RoadGraph& graph = *Traffic().network->graph();
  int lane = graph.lanes().front();
  for (int id : graph.lanes()) {
    if (graph.path(id).kinds & traffic::kinds::Car) {
      lane = id;
      break;
    }
  }
  const float middle = graph.path(lane).length() / 2;
  const engine::Quaternion along = engine::Quaternion::LookRotation(graph.DirectionAt(lane, middle));
  source.transform().SetPositionAndRotation(graph.PointAt(lane, middle), along);
  source.rigid->SetPosition(graph.PointAt(lane, middle));
  source.rigid->SetRotation(along);
  ai->SetEnabled(true);
  reaction->SetEnabled(false);
  const float before = source.rigid->velocity().x;
  hit.IAmHit(Vector3::right());
  engine->RunFrame(kStep);
  EXPECT_GT(source.rigid->velocity().x, before + 0.2f);
  EXPECT_TRUE(ai->enabled());
  EXPECT_FALSE(reaction->enabled());

  source.rigid->SetIsKinematic(true);
  hit.HitByFire();
  EXPECT_TRUE(source.rigid->isKinematic()) << "a fire hit on a knocked bike does nothing";
  EXPECT_TRUE(ai->enabled());

  hit.SetEnabled(false);
  hit.SetEnabled(true);
  EXPECT_FALSE(hit.isHit) << "knocked until enabled again";
  hit.HitByFire();
  EXPECT_TRUE(hit.isHit);
  EXPECT_FALSE(source.rigid->isKinematic());
}

TEST_F(RMCDriveSourceTest, ACarDrivenIntoAParkedBikeKnocksItOverAndTheBikeMakesItsCrashSound) {
  RMCDriveSource* pooled = PoolBike();
  ASSERT_NE(pooled, nullptr);
  RMCDriveSource& bike = *pooled;
  auto& hit = *bike.gameObject().GetComponent<BikeHit>();
  ASSERT_TRUE(bike.rigid->isKinematic());
  EXPECT_FALSE(hit.isHit);
  auto* controller = bike.gameObject().GetComponent<MBikeController>();
  ASSERT_NE(controller, nullptr);
  controller->SetEnabled(true);  // as on a bike just left, whose controller is still on
  controller->KillEngine();

  engine::Transform* carRoot = hub.playerCarPool->GetChild(0);
  carRoot->SetParent(nullptr);
  carRoot->SetPositionAndRotation(bike.transform().position() + Vector3{0, 0, -9}, engine::Quaternion::identity());
  carRoot->gameObject().SetActive(true);
  auto& car = *carRoot->gameObject().GetComponent<CarDriveSource>();
  car.EnterVehicle(*player);
  engine->RunFrame(kStep);
  car.EnteredVehicle(*player);
  engine->input().SetAxis("Vertical", 1);
  for (int i = 0; i < 200 && !hit.isHit; ++i) engine->RunFrame(kStep);
  engine->input().SetAxis("Vertical", 0);
  EXPECT_TRUE(hit.isHit) << "rammed along the car's forward";
  EXPECT_FALSE(bike.rigid->isKinematic());
  EXPECT_FALSE(bike.m_BikeController->uprightHold);
  EXPECT_GE(controller->lowCrashSound->playCount(), 1);
}

TEST_F(RMCDriveSourceTest, AThrownOffRiderRunsOffAndIsParkedInThePoolTenSecondsLater) {
  GameObject& rider = engine->activeScene()->CreateObject("Rider");
  GameObject& bike = engine->activeScene()->CreateObject("Bike");
  bike.transform().SetPosition({20, 0, -40});
  GameObject& seat = engine->activeScene()->CreateObject("Seat", &bike.transform());
  GameObject& landing = engine->activeScene()->CreateObject("AbilityStartLocation", &bike.transform());
  landing.transform().SetPosition({18.5f, 0, -40});
  rider.AddComponent<engine::Animator>();
  auto& agent = rider.AddComponent<navigation::NavMeshAgent>();
  agent.SetEnabled(false);
  rider.AddComponent<physics::CapsuleCollider>().SetEnabled(false);
  rider.transform().SetParent(&seat.transform());
  auto& thrown = rider.AddComponent<MBikeTrafficDriver>();
  thrown.SetEnabled(false);
  thrown.agent = agent;
  thrown.SetEnabled(true);
  EXPECT_EQ(rider.transform().parent(), nullptr);
  EXPECT_NEAR(rider.transform().position().x, 18.5f, 1e-4f);
  EXPECT_TRUE(rider.GetComponent<engine::Animator>()->IsTriggerSet("Exit"));
  engine->RunFrame(kStep);
  engine->RunFrame(kStep);
  EXPECT_TRUE(agent.enabled());
  EXPECT_EQ(agent.speed, 5.f);
  EXPECT_TRUE(thrown.rigid);
  Seconds(10.1f);
  EXPECT_FALSE(rider.activeSelf());
  EXPECT_EQ(rider.transform().parent(), hub.bikeTrafficDriverPool.get());
  EXPECT_FALSE(thrown.rigid);
  EXPECT_FALSE(agent.enabled());

  // Far from any walkable ground, the run heads for the world's origin.
  rider.transform().SetParent(nullptr);
  rider.transform().SetPosition({0, 5000, 0});
  EXPECT_EQ(thrown.RandomNavmeshLocation(350), Vector3::zero());
  auto& driver = rider.AddComponent<MTrafficDriver>();
  EXPECT_EQ(driver.RandomNavmeshLocation(50), Vector3::zero());
  rider.transform().SetPosition({20, 0, -40});
  EXPECT_NE(thrown.RandomNavmeshLocation(350), Vector3::zero());
}

TEST_F(RMCDriveSourceTest, AThrownOutCarDriverRunsOffWhenHisExitHasPlayedAndIsParkedTenSecondsIntoHisRun) {
  MTrafficDriver* thrownOut = ThrowOutCarDriver();
  ASSERT_NE(thrownOut, nullptr);
  MTrafficDriver& driver = *thrownOut;
  GameObject* made = &driver.gameObject();
  auto* capsule = made->GetComponent<physics::CapsuleCollider>();
  EXPECT_EQ(made->transform().parent(), nullptr);
  EXPECT_TRUE(made->GetComponent<engine::Animator>()->IsTriggerSet("Exit"));
  driver.ActivateMe();  // as his exit animation would
  Seconds(1.1f);
  EXPECT_TRUE(capsule->enabled());
  EXPECT_TRUE(driver.agent->enabled());
  EXPECT_FALSE(driver.rigid);
  Seconds(2);
  ASSERT_TRUE(driver.rigid);
  EXPECT_EQ(driver.agent->speed, 1.f);
  Seconds(10.1f);
  EXPECT_FALSE(made->activeSelf());
  EXPECT_EQ(made->transform().parent(), hub.trafficDriverPool.get());
  EXPECT_FALSE(driver.rigid);
  EXPECT_FALSE(capsule->enabled());
  EXPECT_FALSE(driver.enabled());
}

TEST_F(RMCDriveSourceTest, ACarDriverRunOverOnHisRunIsParkedAtOnceAndASeatThatTakesHimFromThePoolKeepsHim) {
  hub.trafficDriverPool = engine->activeScene()->CreateObject("EmptyDriverPool").transform();
  MTrafficDriver* thrownOut = ThrowOutCarDriver();
  ASSERT_NE(thrownOut, nullptr);
  MTrafficDriver& driver = *thrownOut;
  GameObject* made = &driver.gameObject();
  auto* capsule = made->GetComponent<physics::CapsuleCollider>();
  driver.ActivateMe();  // as his exit animation would
  Seconds(3.5f);
  ASSERT_TRUE(driver.rigid) << "on his run";

  run_over::Person(*made, run_over::Counting::Counted);
  EXPECT_EQ(made->transform().parent(), hub.trafficDriverPool.get());
  EXPECT_FALSE(made->activeSelf()) << "parked, not running on in the pool";
  EXPECT_FALSE(driver.rigid);
  EXPECT_FALSE(capsule->enabled());
  EXPECT_FALSE(driver.agent->enabled());

  // A car seats him from the pool as it seats its drivers, and drives on with him.
  GameObject& other = engine->activeScene()->CreateObject("OtherCar");
  const drive_parts::TakenDriver taken = drive_parts::TakeDriver(*engine, other.transform(), hub.trafficDriverPool, {});
  ASSERT_EQ(taken.driver, made);
  made->SetActive(true);
  Seconds(11);
  EXPECT_EQ(made->transform().parent(), &other.transform()) << "his run's park came after all";
  EXPECT_TRUE(made->activeSelf());
}

TEST_F(RMCDriveSourceTest, TheHeadlightFollowsTheNightOnATrafficBikeAndOnARiddenOne) {
  const int slot = TrafficBikeSlot();
  ASSERT_GE(slot, 0);
  RMCDriveSource& traffic = BikeIn(slot);
  RMCDriveSource* pooled = PoolBike();
  ASSERT_NE(pooled, nullptr);
  ASSERT_TRUE(traffic.headLight && pooled->headLight);
  DayNightEvents::OnNightCome.Raise();
  EXPECT_TRUE(traffic.headLight->activeSelf());
  EXPECT_FALSE(pooled->headLight->activeSelf()) << "a parked bike stays dark";
  GetIn(*pooled);
  EXPECT_FALSE(pooled->headLight->activeSelf()) << "getting on does not switch it";
  DayNightEvents::OnNightCome.Raise();
  EXPECT_TRUE(pooled->headLight->activeSelf());
  DayNightEvents::OnDayCome.Raise();
  EXPECT_FALSE(traffic.headLight->activeSelf());
  EXPECT_FALSE(pooled->headLight->activeSelf());
  EXPECT_FALSE(pooled->isLightOn);
}

TEST_F(RMCDriveSourceTest, APoliceBikeSeatsAnOfficerAndGetsOnlyOne) {
  GameObject* made = engine->Instantiate("PoliceBike", hub.player->position() + Vector3{5, 0.05f, 0},
                                         engine::Quaternion::identity());
  ASSERT_NE(made, nullptr);
  auto& source = *made->GetComponent<RMCDriveSource>();
  ASSERT_TRUE(source.tDriver);
  GameObject* officer = source.tDriver.get();
  EXPECT_EQ(officer->transform().parent(), source.trafficDriverLocation.get());
  made->SetActive(false);
  made->SetActive(true);
  EXPECT_EQ(source.tDriver.get(), officer);
  EXPECT_FALSE(source.rigid->isKinematic()) << "a police bike is not parked frozen";
}

TEST_F(RMCDriveSourceTest, APoliceCarMeasuresTheBikeThePlayerRidesAndItsOlderTwinNothing) {
  RMCDriveSource* pooled = PoolBike();
  ASSERT_NE(pooled, nullptr);
  GetIn(*pooled);
  GameObject& cops = engine->activeScene()->CreateObject("Cops");
  auto& car = cops.AddComponent<MPoliceCar>();
  EXPECT_EQ(car.playerRigidbody.get(), pooled->rigid.get());
  GameObject& older = engine->activeScene()->CreateObject("OlderCops");
  auto& twin = older.AddComponent<busting>();
  EXPECT_FALSE(twin.playerRigidbody);
}

TEST_F(RMCDriveSourceTest, WithOneWheeliePoseTheDrawAlwaysGivesPoseZero) {
  GameObject& bike = engine->activeScene()->CreateObject("StuntBike");
  auto& stunts = bike.AddComponent<WheeliStuntControls>();
  stunts.wheeliPoints.resize(1);
  for (std::uint64_t seed = 0; seed < 5; ++seed) {
    engine::Random::Seed(seed);
    stunts.SetEnabled(false);
    stunts.stuntNumber = 7;
    stunts.stuntTime = 3;
    stunts.SetEnabled(true);
    EXPECT_EQ(stunts.stuntNumber, 0);
    EXPECT_EQ(stunts.stuntTime, 0.f);
  }
}

// A traffic bike knocked over goes back to its slot as a left one does, once the player is away
// and no longer sees it; one he gets on first waits until he leaves it.
TEST_F(RMCDriveSourceTest, AKnockedTrafficBikeGoesBackToItsSlotOnceThePlayerIsAwayAndDoesNotSeeIt) {
  for (const bool ridden : {false, true}) {
    SCOPED_TRACE(ridden ? "got on and left" : "never ridden");
    const int slot = TrafficBikeSlot();
    ASSERT_GE(slot, 0);
    RMCDriveSource& source = BikeIn(slot);
    GameObject& bike = source.gameObject();
    auto& hit = *bike.GetComponent<BikeHit>();
    traffic::TrafficAI* ai = Traffic().trafficCars[slot];
    StandAway(source, 30);
    const int returned = source.returnsToTraffic();
    hit.IAmHit(Vector3::right());
    ASSERT_TRUE(hit.isHit);
    ASSERT_FALSE(ai->enabled());
    Seconds(3);  // down in the street
    if (ridden) {
      GetIn(source);
      EXPECT_FALSE(source.distanceCheckRunning()) << "not handed back under him";
      GetOut(source);
    }
    source.rigid->SetIsKinematic(true);  // it lies where it fell
    const Vector3 at = bike.transform().position();
    StandAway(source, 30);
    Seconds(3);
    EXPECT_EQ(source.returnsToTraffic(), returned) << "he is still near it";
    StandAway(source, 70);
    engine::Camera* camera = hub.GetCurrentActiveCamera();
    ASSERT_NE(camera, nullptr);
    testsupport::LookFromAbove(*camera, hub.player->position(), at);
    Seconds(3);
    ASSERT_TRUE(Traffic().Sees(at));
    EXPECT_EQ(source.returnsToTraffic(), returned) << "it would vanish before his eyes";
    EXPECT_TRUE(bike.activeSelf());
    testsupport::LookFromAbove(*camera, hub.player->position(), at, true);
    Seconds(1.5f);
    ASSERT_FALSE(Traffic().Sees(at));
    EXPECT_EQ(source.returnsToTraffic(), returned + 1);
    EXPECT_EQ(Traffic().trafficCars[slot], ai);
    EXPECT_TRUE(ai->enabled());
    // Parked for the traffic, which may have put it on the road again already, standing.
    EXPECT_TRUE(!bike.activeSelf() || !hit.isHit);
    EXPECT_FALSE(hit.frontTyreCollider->enabled());
    EXPECT_FALSE(hit.backTyreCollider->enabled());
    EXPECT_FALSE(source.distanceCheckRunning());
  }
}

// A bike knocked over and then taken by the player stands up under him and can be ridden: the
// knock-over's release of its upright hold lasts only until somebody rides it again.
TEST_F(RMCDriveSourceTest, AKnockedOverBikeTakenByThePlayerStandsUpAndRides) {
  RMCDriveSource* pooled = PoolBike();
  ASSERT_NE(pooled, nullptr);
  RMCDriveSource& bike = *pooled;
  auto& hit = *bike.gameObject().GetComponent<BikeHit>();
  Seconds(0.5f);
  hit.IAmHit(Vector3::right());
  Seconds(3);
  ASSERT_TRUE(hit.isHit);
  ASSERT_LT(Vector3::Dot(bike.transform().up(), Vector3::up()), 0.7f) << "lying on its side";

  GetIn(bike);
  EXPECT_TRUE(bike.m_BikeController->uprightHold);
  const Vector3 from = bike.transform().position();
  engine->input().SetAxis("Vertical", 1);
  Seconds(4);
  engine->input().SetAxis("Vertical", 0);
  EXPECT_GT(Vector3::Dot(bike.transform().up(), Vector3::up()), 0.9f);
  EXPECT_GT(Vector3::Distance(bike.transform().position(), from), 5.f);
  GetOut(bike);
}

}  // namespace
