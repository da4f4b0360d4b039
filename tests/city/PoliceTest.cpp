#include "city/Police.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/hub/KorvinController.h"
#include "core/hub/Layers.h"
#include "platform/carphysics/CarAIController.h"
#include "platform/carphysics/CarCamera.h"
#include "platform/character/Health.h"
#include "platform/engine/Audio.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Ui.h"
#include "platform/navigation/Navigation.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "tests/support/CityFixture.h"
#include "vehicles/CarDriveSource.h"
#include "vehicles/MCarController.h"

namespace {

using engine::GameObject;
using engine::Vector3;

// The city with only its police and what they need; the player is a bare figure with a body
// that shots can hit, sitting in the city's test car.
class PoliceTest : public testsupport::CityFixture {
 protected:
  static constexpr float kStep = 0.02f;

  PoliceTest() {
    engine->RegisterTemplate("BoyPlayer", [](GameObject& root) {
      root.SetTag("Player");
      root.AddComponent<physics::Rigidbody>().SetIsKinematic(true);
      auto& capsule = root.AddComponent<physics::CapsuleCollider>();
      capsule.SetRadius(0.4f);
      capsule.SetHeight(1.8f);
      capsule.SetCenter({0, 0.9f, 0});
      root.AddComponent<character::AttributeManager>();
      root.AddComponent<character::Health>();
    });
    hub = &LoadCityWith({"Police"});
    controller = hub->policeController->GetComponent<MPoliceController>();
    testCar = engine->Find("TestCar");
    Steps(20);
    engine::Log::SetEnabled(true);  // the city switched it off; the chase's ends are logged
  }

  void Steps(int count) {
    for (int i = 0; i < count; ++i) engine->RunFrame(kStep);
  }
  void Seconds(float seconds) { Steps(static_cast<int>(seconds / kStep + 0.5f)); }
  engine::Transform& player() { return *hub->player; }

  // The player sits in the test car, the car camera following it.
  void DriveTheTestCar() {
    hub->isPlayerInCar = true;
    hub->rccCarCamera->SetTarget(testCar->GetComponent<MCarController>());
    SeatPlayer(true);
  }
  // A seated body rides along without colliding with his car.
  void SeatPlayer(bool seated) {
    player().gameObject().GetComponent<physics::CapsuleCollider>()->SetEnabled(!seated);
    player().gameObject().GetComponent<physics::Rigidbody>()->SetEnabled(!seated);
    player().SetParent(seated ? &testCar->transform() : nullptr);
    if (seated) player().SetLocalPosition({});
  }
  void Teleport(GameObject& object, const Vector3& at) {
    object.transform().SetPosition(at);
    if (auto* body = object.GetComponent<physics::Rigidbody>()) {
      body->SetVelocity({});
      body->SetPosition(at);
    }
  }
  // People run over until the police come.
  void RunPeopleOver(int count) {
    for (int i = 0; i < count; ++i) hub->StartTimer();
    Steps(1);
  }
  GameObject* Car(std::size_t i) { return controller->activePoliceCars.at(i).get(); }
  // The player drives the test car (from its own spot, when asked) and runs people over until one
  // police car comes after him: that car, or null when none or more came.
  GameObject* ChasedByOneCar(bool fromTheTestCarsSpot) {
    DriveTheTestCar();
    if (fromTheTestCarsSpot) Teleport(*testCar, {6, 0.2f, -34});
    RunPeopleOver(3);
    Seconds(5.6f);
    return controller->activePoliceCars.size() == 1 ? Car(0) : nullptr;
  }
  float DistanceToPlayer(const GameObject& object) {
    return Vector3::Distance(object.transform().position(), player().position());
  }

  KorvinController* hub = nullptr;
  MPoliceController* controller = nullptr;
  GameObject* testCar = nullptr;
};

TEST_F(PoliceTest, AChaseSendsCarsFromFarSpotsUpToTheLevelBustsASlowCarAndEndsBeyondTheEscapeDistance) {
  DriveTheTestCar();
  RunPeopleOver(2);
  EXPECT_FALSE(controller->gameObject().activeSelf());  // two are not yet a chase
  RunPeopleOver(1);
  ASSERT_TRUE(controller->gameObject().activeSelf());
  EXPECT_EQ(controller->activeStar, 1);
  EXPECT_EQ(controller->stars[0]->color, (engine::Color{0, 0, 1, 1}));
  EXPECT_EQ(controller->stars[1]->color, engine::Color::white());
  EXPECT_TRUE(controller->policeEscapeArea->activeSelf());

  // One car a period, at a spot beyond 50 m, no more than the level.
  Seconds(4.9f);
  EXPECT_TRUE(controller->activePoliceCars.empty());
  Seconds(0.2f);
  ASSERT_EQ(controller->activePoliceCars.size(), 1u);
  EXPECT_EQ(hub->policeCarCount, 1);
  EXPECT_GT(DistanceToPlayer(*Car(0)), MPoliceController::kMinSpawnDistance);
  Seconds(5);
  EXPECT_EQ(controller->activePoliceCars.size(), 1u);

  // Under the AI driver on the chase's layer it closes in on the standing car and busts it.
  GameObject& chaser = *Car(0);
  EXPECT_EQ(chaser.layer(), layers::kChasingPolice);
  EXPECT_TRUE(chaser.GetComponent<carphysics::CarAIController>()->isActiveAndEnabled());
  EXPECT_FALSE(chaser.GetComponent<CarDriveSource>()->enabled());
  GameObject& chaseLights = *chaser.GetComponent<MPoliceCar>()->policeObjects;
  EXPECT_TRUE(chaseLights.activeSelf());
  const auto* chaseSiren = chaseLights.transform().Find("ChaseSiren")->gameObject().GetComponent<engine::AudioSource>();
  EXPECT_TRUE(chaseSiren->isPlaying());  // the chase is heard
  float nearest = 1e9f;
  for (int i = 0; i < 1500 && !hub->isBusting; ++i) {
    Steps(1);
    nearest = std::min(nearest, DistanceToPlayer(chaser));
  }
  ASSERT_TRUE(hub->isBusting) << "nearest " << nearest << " speed " << chaser.GetComponent<MCarController>()->speed()
                               << " engine " << chaser.GetComponent<MCarController>()->engineRunning() << " gas "
                               << chaser.GetComponent<MCarController>()->gasInput << " enabled "
                               << chaser.GetComponent<MCarController>()->isActiveAndEnabled();
  EXPECT_LT(DistanceToPlayer(chaser), PoliceCarBase::kBustingDistance);
  ASSERT_TRUE(hub->bustedObj->activeSelf());
  engine::LogCapture log;
  Seconds(2.2f);
  EXPECT_TRUE(log.Contains("car busted"));

  // A second star sends a second car at the next period.
  controller->UpdateStars(2);
  Seconds(5);
  EXPECT_EQ(controller->activePoliceCars.size(), 2u);
  EXPECT_EQ(hub->policeCarCount, 2);

  // Beyond the escape distance of the level the chase ends and takes its cars with it.
  Teleport(*testCar, {150, 0.2f, 150});
  Seconds(5.1f);
  EXPECT_TRUE(log.Contains("Escaped From Police"));
  EXPECT_FALSE(controller->gameObject().activeSelf());
  EXPECT_TRUE(controller->activePoliceCars.empty());
  EXPECT_EQ(hub->normalPeopleKilled, 0);
  EXPECT_EQ(hub->policeCarCount, 0);  // so the next chase may send cars again
  EXPECT_FALSE(controller->policeEscapeArea->activeSelf());
  EXPECT_EQ(controller->stars[0]->color, engine::Color::white());
  Steps(1);
  EXPECT_EQ(engine->FindObjectsOfType<MPoliceCar>().size(), 0u);

  // The next chase comes as the first did.
  Teleport(*testCar, {6, 0.2f, -34});
  RunPeopleOver(3);
  Seconds(5.1f);
  EXPECT_EQ(controller->activePoliceCars.size(), 1u);
}

TEST_F(PoliceTest, ASpotWhereAVehicleStandsIsPassedOver) {
  DriveTheTestCar();
  std::vector<engine::Transform*> far;
  engine::Transform& spots = engine->Find("PoliceSpawnSpots")->transform();
  for (int i = 0; i < spots.childCount(); ++i) {
    engine::Transform* spot = spots.GetChild(i);
    if (Vector3::Distance(spot->position(), player().position()) > MPoliceController::kMinSpawnDistance) far.push_back(spot);
  }
  ASSERT_GE(far.size(), 2u);
  // A traffic car stands on every far spot but the last.
  engine->BeginConstruction();
  for (std::size_t i = 0; i + 1 < far.size(); ++i) {
    GameObject& parked = engine->activeScene()->CreateObject("Parked" + std::to_string(i));
    parked.SetLayer(layers::kTraffic);
    parked.transform().SetPosition(far[i]->position());
    parked.AddComponent<physics::BoxCollider>().SetSize({1.8f, 1.5f, 4});
  }
  engine->EndConstruction();
  RunPeopleOver(3);
  Seconds(5.1f);
  ASSERT_EQ(controller->activePoliceCars.size(), 1u);
  EXPECT_LT(Vector3::Distance(Car(0)->transform().position(), far.back()->position()), 3.f);
}

TEST_F(PoliceTest, APlayerOnFootAt60MetresKeepsTheChaseAt40TheCarStopsAndItsOfficerShootsAndReloads) {
  controller->escapeDistance = {1000};  // the fight on foot, wherever the car came from
  GameObject* chased = ChasedByOneCar(false);
  ASSERT_NE(chased, nullptr);
  GameObject& chaser = *chased;
  auto& police = *chaser.GetComponent<MPoliceCar>();
  CarDriveSource& source = *chaser.GetComponent<CarDriveSource>();
  ASSERT_TRUE(source.tDriver);
  GameObject& officerObject = *source.tDriver;
  auto& officer = *officerObject.GetComponent<MPoliceMan>();
  EXPECT_FALSE(officer.enabled());

  // He gets out of his car.
  hub->isPlayerInCar = false;
  SeatPlayer(false);
  const Vector3 side = chaser.transform().right() * -1.f;
  Teleport(chaser, chaser.transform().position());  // stand still for the measurement
  player().SetPosition(chaser.transform().position() + side * 60.f);
  Seconds(1);
  EXPECT_TRUE(police.isActivated);
  player().SetPosition(chaser.transform().position() + side * 40.f);
  Seconds(0.3f);
  EXPECT_FALSE(police.isActivated);
  EXPECT_FALSE(chaser.GetComponent<carphysics::CarAIController>()->enabled());
  EXPECT_TRUE(source.enabled());  // the player may take it
  Seconds(1.2f);
  EXPECT_TRUE(officer.enabled());
  EXPECT_FALSE(source.tDriver);
  Seconds(2.5f);
  EXPECT_EQ(chaser.layer(), layers::kTraffic);
  EXPECT_FALSE(police.enabled());

  // The player takes the stopped car: the chase lets it go, so its end leaves the car, and its siren and lights come on.
  vehicle_hooks::AnnounceEntered(chaser, player().gameObject());
  EXPECT_TRUE(controller->activePoliceCars.empty());
  const auto& siren = *chaser.GetComponent<PoliceSiren>();
  EXPECT_TRUE(siren.redSide->activeInHierarchy());  // seen, though the chase's lights are off
  EXPECT_TRUE(siren.sirenSource->enabled());
  vehicle_hooks::AnnounceLeft(chaser, player().gameObject());
  EXPECT_FALSE(siren.blueSide->activeSelf());

  // Within 30 m he stands and shoots: a magazine of 30, then a reload.
  player().SetPosition(officerObject.transform().position() + side * 15.f);
  auto& health = *player().gameObject().GetComponent<character::Health>();
  const float before = health.HealthValue();
  for (int i = 0; i < 3000 && officer.shotsFired() < 30; ++i) Steps(1);
  EXPECT_EQ(officer.shotsFired(), 30);
  EXPECT_TRUE(officer.isReloading);
  EXPECT_LT(health.HealthValue(), before) << "officer at " << officerObject.transform().position().x << ","
                                         << officerObject.transform().position().z << " player at " << player().position().x
                                         << "," << player().position().z;
  Seconds(officer.reloadTime + 0.1f);
  EXPECT_FALSE(officer.isReloading);
  EXPECT_EQ(officer.bulletCount, officer.magazineSize);

}

TEST_F(PoliceTest, APlayerWhoTakesTheStoppedCarAtOnceDrivesItOnItsOwnLayerUnbusted) {
  controller->escapeDistance = {1000};
  GameObject* chased = ChasedByOneCar(false);
  ASSERT_NE(chased, nullptr);
  GameObject& chaser = *chased;
  auto& police = *chaser.GetComponent<MPoliceCar>();
  CarDriveSource& source = *chaser.GetComponent<CarDriveSource>();
  auto& car = *chaser.GetComponent<MCarController>();
  auto& officer = *source.tDriver->GetComponent<MPoliceMan>();

  // Out of his car beside the chaser, which stops for him; half a second later he sits in it.
  hub->isPlayerInCar = false;
  SeatPlayer(false);
  Teleport(chaser, chaser.transform().position());
  player().SetPosition(chaser.transform().position() + chaser.transform().right() * -4.f);
  Seconds(0.3f);
  ASSERT_FALSE(police.isActivated);
  Seconds(0.5f);
  source.EnterVehicle(player().gameObject());
  source.EnteredVehicle(player().gameObject());
  int bustedSteps = 0;
  for (int i = 0; i < static_cast<int>(4 / kStep); ++i) {
    Steps(1);
    if (hub->isBusting) ++bustedSteps;
  }
  EXPECT_EQ(bustedSteps, 0) << "busted in the car he drives";
  EXPECT_TRUE(car.enabled()) << "the stop's switch-off came under him";
  EXPECT_TRUE(car.canControl);
  EXPECT_EQ(chaser.layer(), layers::kPlayerVehicle);
  EXPECT_TRUE(officer.enabled()) << "his officer still got out";
  EXPECT_FALSE(source.tDriver);
  EXPECT_TRUE(controller->activePoliceCars.empty());
}

// An officer out of his car goes when his chase ends, whether the player walked away from the
// stopped car or drove off in it: none stays behind to hunt him.
TEST_F(PoliceTest, AnOfficerOutOfHisCarLeavesWithTheChase) {
  enum class Then { WalksAway, DrivesOffInIt };
  for (const Then then : {Then::WalksAway, Then::DrivesOffInIt}) {
    SCOPED_TRACE(then == Then::WalksAway ? "walks away" : "drives off in it");
    GameObject* chased = ChasedByOneCar(true);
    ASSERT_NE(chased, nullptr);
    GameObject& chaser = *chased;
    CarDriveSource& source = *chaser.GetComponent<CarDriveSource>();
    ASSERT_TRUE(source.tDriver);
    const engine::Handle<GameObject> officer(source.tDriver.get());

    // On foot beside the chaser: it stops and lets him out.
    hub->isPlayerInCar = false;
    SeatPlayer(false);
    Teleport(chaser, chaser.transform().position());
    player().SetPosition(chaser.transform().position() + chaser.transform().right() * -10.f);
    Seconds(1.6f);
    ASSERT_TRUE(officer);
    ASSERT_TRUE(officer->GetComponent<MPoliceMan>()->isActiveAndEnabled());

    const Vector3 farOff{150, 0.2f, 150};
    if (then == Then::DrivesOffInIt) {
      source.EnterVehicle(player().gameObject());
      source.EnteredVehicle(player().gameObject());
      Teleport(chaser, farOff);
    }
    player().SetPosition(farOff);
    Seconds(5.1f);
    ASSERT_FALSE(controller->gameObject().activeSelf());
    Steps(1);
    EXPECT_FALSE(officer) << "he still hunts the player after the chase";
  }
}

// An officer out of his car walks up while the player is farther than his shooting distance, then
// stands there and shoots: he does not walk on into the player.
TEST_F(PoliceTest, AnOfficerWalksUpToHisShootingDistanceThenStandsThere) {
  // The ground he walks on.
  GameObject* ground = engine->activeScene()->FindByPath("Ground");
  ASSERT_NE(ground, nullptr);
  ground->AddComponent<navigation::NavMeshSource>();
  controller->escapeDistance = {1000};
  GameObject* chased = ChasedByOneCar(true);
  ASSERT_NE(chased, nullptr);
  GameObject& chaser = *chased;
  CarDriveSource& source = *chaser.GetComponent<CarDriveSource>();
  ASSERT_TRUE(source.tDriver);
  const engine::Handle<GameObject> officerObject(source.tDriver.get());
  auto& officer = *officerObject->GetComponent<MPoliceMan>();

  hub->isPlayerInCar = false;
  SeatPlayer(false);
  Teleport(chaser, chaser.transform().position());
  const Vector3 side = chaser.transform().right() * -1.f;
  player().SetPosition(chaser.transform().position() + side * 10.f);
  Seconds(2.5f);
  ASSERT_TRUE(officer.isActiveAndEnabled());

  // The player steps back out of range: the officer comes after him.
  player().SetPosition(officerObject->transform().position() + side * 45.f);
  for (int i = 0; i < 1500 && DistanceToPlayer(*officerObject) > MPoliceMan::kShootDistance; ++i) Steps(1);
  ASSERT_LE(DistanceToPlayer(*officerObject), MPoliceMan::kShootDistance);
  Seconds(5);
  EXPECT_GT(DistanceToPlayer(*officerObject), MPoliceMan::kShootDistance - 3);
  EXPECT_GT(officer.shotsFired(), 0);
}

// A chasing car that stops for the player on foot comes to a stand on its brakes and stays parked
// there, rather than rolling on past him with its officer out.
TEST_F(PoliceTest, ACarThatStopsAtSpeedComesToAStandAndStaysParked) {
  controller->escapeDistance = {1000};
  GameObject* chased = ChasedByOneCar(true);
  ASSERT_NE(chased, nullptr);
  GameObject& chaser = *chased;
  auto* body = chaser.GetComponent<physics::Rigidbody>();
  ASSERT_NE(body, nullptr);
  // The player is far off on foot while the car gathers speed after him.
  hub->isPlayerInCar = false;
  SeatPlayer(false);
  player().SetPosition(chaser.transform().position() + chaser.transform().forward() * 150.f);
  for (int i = 0; i < 1000 && body->velocity().magnitude() < 12; ++i) Steps(1);
  ASSERT_GE(body->velocity().magnitude(), 12.f);
  // Now he is beside it: it stops for him.
  player().SetPosition(chaser.transform().position() - chaser.transform().right() * 40.f);
  const Vector3 stoppedAt = chaser.transform().position();
  Seconds(0.3f);
  ASSERT_FALSE(chaser.GetComponent<MPoliceCar>()->isActivated);
  Seconds(6);
  EXPECT_LT(body->velocity().magnitude(), 0.3f);
  EXPECT_LT(Vector3::Distance(chaser.transform().position(), stoppedAt), 40.f);
  const Vector3 parked = chaser.transform().position();
  Seconds(5);
  EXPECT_LT(Vector3::Distance(chaser.transform().position(), parked), 0.5f);
}

// A car that stops for the player on foot before it has begun its chase stays stopped: its lights
// off, its AI driver off, its door open to the player.
TEST_F(PoliceTest, ACarThatStopsBeforeItsChaseBeginsStaysStopped) {
  // Every spot but one taken, the player on foot just beyond the nearest distance a car comes from.
  engine::Transform& spots = engine->Find("PoliceSpawnSpots")->transform();
  ASSERT_GE(spots.childCount(), 2);
  const Vector3 spot = spots.GetChild(spots.childCount() - 1)->position();
  engine->BeginConstruction();
  for (int i = 0; i + 1 < spots.childCount(); ++i) {
    GameObject& parked = engine->activeScene()->CreateObject("Parked" + std::to_string(i));
    parked.SetLayer(layers::kTraffic);
    parked.transform().SetPosition(spots.GetChild(i)->position());
    parked.AddComponent<physics::BoxCollider>().SetSize({1.8f, 1.5f, 4});
  }
  engine->EndConstruction();
  const Vector3 start = player().position();
  const Vector3 away = Vector3{start.x - spot.x, 0, start.z - spot.z}.normalized();
  const auto standAt = [&](float metres) { player().SetPosition(Vector3{spot.x, start.y, spot.z} + away * metres); };
  standAt(MPoliceController::kMinSpawnDistance + 0.5f);
  RunPeopleOver(3);
  for (int i = 0; i < 400 && controller->activePoliceCars.empty(); ++i) Steps(1);
  ASSERT_EQ(controller->activePoliceCars.size(), 1u);

  // A step nearer before the car's first foot check: it stops at once.
  standAt(MPoliceController::kMinSpawnDistance - 1.5f);
  GameObject& chaser = *Car(0);
  auto& police = *chaser.GetComponent<MPoliceCar>();
  Seconds(4);
  EXPECT_FALSE(police.isActivated);
  EXPECT_FALSE(police.policeObjects->activeSelf()) << "its lights and siren on for good";
  EXPECT_FALSE(chaser.GetComponent<carphysics::CarAIController>()->enabled());
  EXPECT_TRUE(chaser.GetComponent<CarDriveSource>()->enabled()) << "the player cannot take it";
  EXPECT_EQ(chaser.layer(), layers::kTraffic);
}

// A chase's car the player took, or one destroyed before the chase ended, leaves its place: the
// next chase, at the same level, is sent a car again.
TEST_F(PoliceTest, ACarTakenByThePlayerOrDestroyedLeavesItsPlaceToTheNextChase) {
  enum class Fate { TakenByThePlayer, Destroyed };
  const Fate cases[] = {Fate::TakenByThePlayer, Fate::Destroyed};
  DriveTheTestCar();
  for (const Fate fate : cases) {
    SCOPED_TRACE(fate == Fate::TakenByThePlayer ? "taken by the player" : "destroyed");
    Teleport(*testCar, {6, 0.2f, -34});
    RunPeopleOver(3);
    Seconds(5.1f);
    ASSERT_EQ(controller->activePoliceCars.size(), 1u);
    GameObject& chaser = *Car(0);
    if (fate == Fate::TakenByThePlayer) {
      vehicle_hooks::AnnounceEntered(chaser, player().gameObject());
      EXPECT_TRUE(controller->activePoliceCars.empty());
    } else {
      engine->Destroy(chaser);
      Steps(1);
    }

    Teleport(*testCar, {150, 0.2f, 150});
    Seconds(10.1f);
    ASSERT_FALSE(controller->gameObject().activeSelf());
    EXPECT_EQ(hub->policeCarCount, 0);

    Teleport(*testCar, {6, 0.2f, -34});
    RunPeopleOver(3);
    Seconds(5.1f);
    EXPECT_EQ(controller->activePoliceCars.size(), 1u);
    Teleport(*testCar, {150, 0.2f, 150});
    Seconds(10.1f);
    ASSERT_FALSE(controller->gameObject().activeSelf());
  }
}

TEST_F(PoliceTest, TheBustingSpeedIs30ForThePoliceCarAnd21ForItsOlderTwin) {
  struct Case {
    bool twin;
    float speed;
    bool busted;
  };
  const Case cases[] = {{false, 29, true}, {false, 30, false}, {true, 20.5f, true}, {true, 21, false}};
  hub->isPlayerInCar = true;
  GameObject* measured = nullptr;
  physics::Rigidbody* body = nullptr;
  GameObject* cop = nullptr;
  engine->BeginConstruction();
  measured = &engine->activeScene()->CreateObject("Measured");
  body = &measured->AddComponent<physics::Rigidbody>();
  body->SetUseGravity(false);
  cop = &engine->activeScene()->CreateObject("Cop");
  engine->EndConstruction();
  cop->transform().SetPosition(player().position() + Vector3{0, 0, 15});
  measured->transform().SetPosition({0, 50, 0});
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.twin ? "older twin" : "police car") + " at " + std::to_string(c.speed));
    PoliceCarBase* car = nullptr;
    if (c.twin) {
      car = &cop->AddComponent<busting>();
    } else {
      car = &cop->AddComponent<MPoliceCar>();
    }
    car->playerRigidbody = body;
    hub->isBusting = false;
    body->SetVelocity({c.speed, 0, 0});
    Steps(1);
    EXPECT_EQ(hub->isBusting, c.busted);
    // Farther than 20 m nothing busts.
    cop->transform().SetPosition(player().position() + Vector3{0, 0, 25});
    body->SetVelocity({1, 0, 0});
    Steps(1);
    EXPECT_FALSE(hub->isBusting);
    cop->transform().SetPosition(player().position() + Vector3{0, 0, 15});
    engine->Destroy(*car);
    Steps(1);
  }
}

TEST_F(PoliceTest, AnyBustingCarHoldsTheFlagAndAnUnknownLevelEndsTheChaseAtOnce) {
  hub->isPlayerInCar = true;
  engine->BeginConstruction();
  GameObject& measured = engine->activeScene()->CreateObject("Measured");
  auto& body = measured.AddComponent<physics::Rigidbody>();
  body.SetUseGravity(false);
  measured.transform().SetPosition({0, 50, 0});
  GameObject& nearCop = engine->activeScene()->CreateObject("NearCop");
  GameObject& farCop = engine->activeScene()->CreateObject("FarCop");
  auto& nearCar = nearCop.AddComponent<busting>();
  auto& farCar = farCop.AddComponent<busting>();
  engine->EndConstruction();
  nearCop.transform().SetPosition(player().position() + Vector3{0, 0, 5});
  farCop.transform().SetPosition(player().position() + Vector3{0, 0, 80});
  nearCar.playerRigidbody = body;
  farCar.playerRigidbody = body;
  for (int i = 0; i < 10; ++i) {
    Steps(1);
    EXPECT_TRUE(hub->isBusting);  // the far car's "not busting" does not clear it
  }

  // A level with no escape distance, or no level at all, reads as escaped.
  engine::LogCapture log;
  controller->escapeDistance.clear();
  controller->gameObject().SetActive(true);
  Seconds(5.1f);
  EXPECT_TRUE(log.Contains("Escaped From Police"));
  EXPECT_FALSE(controller->gameObject().activeSelf());

  controller->UpdateStars(9);
  EXPECT_EQ(controller->activeStar, static_cast<std::int32_t>(controller->stars.size()));
  controller->UpdateStars(-2);
  EXPECT_EQ(controller->activeStar, 0);
}

TEST_F(PoliceTest, TheStationDoorOffersTheTripAndItsButtonTakesThePlayerIntoTheStation) {
  GameObject& button = *hub->enterPoliceStationButton;
  EXPECT_FALSE(button.activeSelf());
  player().SetPosition(engine->Find("PoliceStationEnter")->transform().position() - Vector3{0, 1.5f, 0});
  Steps(3);
  EXPECT_TRUE(button.activeSelf());
  player().SetPosition({0, 0, -20});
  Steps(3);
  EXPECT_FALSE(button.activeSelf());

  button.GetComponent<engine::Button>()->onClick.Invoke();
  for (int i = 0; i < 200 && engine->activeSceneName() != "PoliceStation"; ++i) engine->RunFrame(kStep);
  EXPECT_EQ(engine->activeSceneName(), "PoliceStation");
}

}  // namespace

namespace {

// A car standing still for good across the way a chaser takes: one queued at a junction on the
// road round the station's yard, which the chaser crosses to reach a player in the yard.
GameObject& StandingCarAcross(engine::Engine& engine, const Vector3& at, const Vector3& way) {
  GameObject& car = engine.activeScene()->CreateObject("StandingCar");
  car.SetLayer(layers::kTraffic);
  car.transform().SetPosition(at);
  car.transform().SetRotation(engine::Quaternion::LookRotation(Vector3::Cross(Vector3::up(), way)));
  auto& body = car.AddComponent<physics::Rigidbody>();
  body.SetIsKinematic(true);
  auto& box = car.AddComponent<physics::BoxCollider>();
  box.SetSize({1.9f, 1.5f, 4.2f});
  box.SetCenter({0, 0.75f, 0});
  return car;
}

}  // namespace

// The player waits in the station's yard in his car; the police car that comes for him meets a
// car standing across its way as it leaves the road, drives round it and busts him, where it
// stood behind it for as long as that car stood.
TEST_F(PoliceTest, AChaserHeldByACarStandingAcrossItsWayToTheYardDrivesRoundItAndBustsThePlayer) {
  DriveTheTestCar();
  const Vector3 yard{-17, 0.2f, -45};
  Teleport(*testCar, yard);
  RunPeopleOver(3);
  Seconds(5.1f);
  ASSERT_EQ(controller->activePoliceCars.size(), 1u);
  GameObject& chaser = *Car(0);
  const Vector3 from = chaser.transform().position();
  Vector3 way = yard - from;
  way.y = 0;
  way = way.normalized();
  const GameObject& standing = StandingCarAcross(*engine, yard - way * 25.f + Vector3{0, -0.2f, 0}, way);
  const Vector3 standsAt = standing.transform().position();

  const auto& driver = *chaser.GetComponent<carphysics::CarAIController>();
  bool wentRound = false;
  float waited = 0;
  for (; waited < 40 && !hub->isBusting; waited += kStep) {
    Steps(1);
    wentRound = wentRound || driver.passingObstacle();
  }
  EXPECT_TRUE(wentRound);
  ASSERT_TRUE(hub->isBusting) << "the chaser stands at " << chaser.transform().position().x << ", "
                              << chaser.transform().position().z << ", " << DistanceToPlayer(chaser) << " m off";
  EXPECT_LT(DistanceToPlayer(chaser), PoliceCarBase::kBustingDistance);
  EXPECT_EQ(standing.transform().position(), standsAt);  // round it, not through it
  EXPECT_LT(waited, 30.f);
}
