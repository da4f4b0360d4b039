#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "city/PedestrianController.h"
#include "city/PeopleLooks.h"
#include "city/PersonReaction.h"
#include "core/hub/KorvinController.h"
#include "core/hud/PauseDialogs.h"
#include "platform/character/CharacterLocomotion.h"
#include "platform/character/Health.h"
#include "platform/character/Items.h"
#include "platform/character/Weapons.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Random.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/traffic/TrafficAI.h"
#include "platform/traffic/TrafficSpawner.h"
#include "tests/support/CityFixture.h"
#include "vehicles/CarDriveSource.h"
#include "vehicles/CarIndex.h"
#include "vehicles/RunOver.h"
#include "vehicles/VehicleHooks.h"

// The city's people driven through real frames: walkers of the traffic that the player shoots or
// punches, and who flee, shoot back or fight with their fists.
namespace {

using engine::GameObject;
using engine::Vector3;
using Type = PersonReaction::Type;

class PeopleTest : public testsupport::CityFixture {
 protected:
  static constexpr float kStep = 1.f / 30;

  void Load() {
    hub = &LoadCity();
    spawner = hub->trafficSpawner.get();
    ASSERT_NE(spawner, nullptr);
    hero = &hub->player->gameObject();
    Seconds(3);  // the walkers are out on the sidewalks
  }
  void Seconds(float seconds) {
    for (int i = 0; i < static_cast<int>(seconds / kStep + 0.5f); ++i) engine->RunFrame(kStep);
  }
  // An active walker of the traffic with that reaction, on his sidewalk.
  GameObject* Walker(Type type) {
    for (HitBehvaior* reaction : engine->FindObjectsOfType<HitBehvaior>()) {
      GameObject& person = reaction->gameObject();
      if (reaction->behaviorType == type && !reaction->enabled() && person.activeInHierarchy() &&
          person.GetComponent<traffic::TrafficAI>()->initialised()) {
        return &person;
      }
    }
    return nullptr;
  }
  static HitBehvaior& Reaction(GameObject& person) { return *person.GetComponent<HitBehvaior>(); }
  int SlotOf(GameObject& person) { return person.GetComponent<CarIndex>()->myIndex; }
  // The player stands this far from the person, facing him; his camera no longer aims.
  void StandBefore(GameObject& person, float distance) {
    const Vector3 at = person.transform().position() - person.transform().forward() * distance;
    auto* body = hero->GetComponent<character::CharacterLocomotion>();
    body->lookSource.Reset();
    body->SetPositionAndRotation(at, engine::Quaternion::LookRotation(person.transform().forward()));
  }
  character::Health& PlayerHealth() { return *hero->GetComponent<character::Health>(); }
  // The traffic cars out on the road with their drivers seated at the wheel.
  std::vector<CarDriveSource*> CarsWithTheirDrivers() {
    std::vector<CarDriveSource*> cars;
    for (int slot = 0; slot < spawner->agentCount(); ++slot) {
      traffic::TrafficAI* ai = spawner->trafficCars[slot];
      auto* car = ai ? ai->gameObject().GetComponent<CarDriveSource>() : nullptr;
      if (car && car->tDriver && ai->gameObject().activeInHierarchy()) cars.push_back(car);
    }
    return cars;
  }
  CarDriveSource* CarWithItsDriver() {
    const std::vector<CarDriveSource*> cars = CarsWithTheirDrivers();
    return cars.empty() ? nullptr : cars.front();
  }

  KorvinController* hub = nullptr;
  traffic::TrafficSpawner* spawner = nullptr;
  GameObject* hero = nullptr;
};

TEST_F(PeopleTest, AShotWalkerLeavesHisSlotFleesAndRejoinsOnceHeEscaped) {
  Load();
  GameObject* walker = Walker(Type::Run);
  ASSERT_NE(walker, nullptr);
  auto* ai = walker->GetComponent<traffic::TrafficAI>();
  const int slot = SlotOf(*walker);
  ASSERT_EQ(spawner->trafficCars[slot], ai);
  // The pistol from the weapon selection, then one shot from behind.
  engine->prefs().SetInt("PistolUnlocked", 1);  // as the menu stores it
  ASSERT_TRUE(hero->GetComponent<character::EquipUnequip>()->EquipItemSet(1));
  Seconds(0.5f);
  auto* use = hero->GetComponent<character::Use>();
  ASSERT_NE(use->HeldWeapon(), nullptr);
  StandBefore(*walker, 5);
  engine->RunFrame(kStep);
  character::UseResult shot;
  ASSERT_TRUE(use->UseOnce(&shot));
  ASSERT_EQ(shot.target.get(), walker);
  auto* health = walker->GetComponent<character::Health>();
  EXPECT_FLOAT_EQ(health->HealthValue(), 60 - 25);
  const int shooters = hub->enemyShooter;

  engine->RunFrame(kStep);
  EXPECT_TRUE(Reaction(*walker).enabled());
  EXPECT_FALSE(walker->GetComponent<PedestrianController>()->enabled());
  EXPECT_FALSE(ai->enabled());
  EXPECT_EQ(spawner->trafficCars[slot], nullptr);
  EXPECT_EQ(hub->enemyShooter, shooters);  // a runner does not arm
  // He runs away; at the ten-second check he is beyond 30 m and gone from the street.
  Seconds(5);
  EXPECT_TRUE(walker->activeSelf());
  const float away = Vector3::Distance(walker->transform().position(), hero->transform().position());
  EXPECT_GT(away, 10) << "he fled";
  const Vector3 fled = engine::Flat(walker->transform().position() - hero->transform().position()).normalized();
  hero->GetComponent<character::CharacterLocomotion>()->SetPosition(walker->transform().position() - fled * 60);
  // The check ten seconds after he was hit finds him far away: he leaves the street, his slot
  // is filled again and the spawner puts him back out near the player.
  float gaveUpAt = -1;
  for (int frame = 0; frame < 30 * 6 && gaveUpAt < 0; ++frame) {
    engine->RunFrame(kStep);
    if (!Reaction(*walker).enabled()) gaveUpAt = 5 + kStep * 2 + kStep * static_cast<float>(frame + 1);
  }
  EXPECT_NEAR(gaveUpAt, 10, 0.2f);
  EXPECT_TRUE(ai->enabled());
  EXPECT_TRUE(walker->GetComponent<PedestrianController>()->enabled());
  EXPECT_EQ(spawner->trafficCars[slot], ai);
  Seconds(1);
  EXPECT_TRUE(walker->activeSelf());
  EXPECT_TRUE(ai->initialised());
}

TEST_F(PeopleTest, AnArmedWalkerShootsAMagazineOfTenThenReloadsForTwoSeconds) {
  Load();
  GameObject* walker = Walker(Type::Pistol);
  ASSERT_NE(walker, nullptr);
  PlayerHealth().invincible = true;
  StandBefore(*walker, 8);
  const int shooters = hub->enemyShooter;
  HitBehvaior& reaction = Reaction(*walker);
  reaction.SetEnabled(true);
  EXPECT_EQ(hub->enemyShooter, shooters + 1);
  EXPECT_TRUE(reaction.pistolObj->activeSelf());
  int shots = 0;
  int shotsBeforeReload = -1;
  int reloadFrames = 0;
  int lastShotFrame = -1000;
  int closest = 1000;
  int last = reaction.bulletsInMagzine;
  // The frame gate lets only some frames count towards the delay, so ten shots take a while.
  for (int frame = 0; frame < 30 * 24 && reloadFrames < 90; ++frame) {
    engine->RunFrame(kStep);
    if (reaction.bulletsInMagzine < last) {
      ++shots;
      closest = std::min(closest, frame - lastShotFrame);
      lastShotFrame = frame;
    }
    last = reaction.bulletsInMagzine;
    if (reaction.isReloading) {
      if (shotsBeforeReload < 0) shotsBeforeReload = shots;
      ++reloadFrames;
    } else if (shotsBeforeReload >= 0 && reloadFrames > 0 && reloadFrames < 90) {
      break;  // the reload is over
    }
    ASSERT_GE(reaction.N, 1);
    ASSERT_LT(reaction.N, std::max(hub->enemyShooter, 2)) << hub->enemyShooter;
  }
  EXPECT_TRUE(walker->activeSelf());
  // The tracer looks along the last shot.
  const Vector3 along = reaction.bulletTrail->transform().forward();
  EXPECT_GT(Vector3::Dot(along, reaction.direction.normalized()), 0.999f);
  EXPECT_EQ(shotsBeforeReload, 10);
  EXPECT_NEAR(reloadFrames * kStep, 2, 0.1f);
  EXPECT_EQ(reaction.bulletsInMagzine, 10);
  EXPECT_GE(closest, 30) << "more than a second of counted time between two shots";
  // Disarmed below five, the count of armed people stays.
  reaction.SetEnabled(false);
  EXPECT_EQ(hub->enemyShooter, shooters + 1);
  EXPECT_FALSE(reaction.pistolObj->activeSelf());
}

TEST_F(PeopleTest, AFighterIsPushedOutToArmsLengthAndHisFistsLandAtMostOnceASecond) {
  Load();
  GameObject* walker = Walker(Type::Melee);
  ASSERT_NE(walker, nullptr);
  StandBefore(*walker, 0.5f);
  std::vector<float> hits;
  PlayerHealth().onDamage.Add("test", [&](float amount, Vector3, Vector3, GameObject*) { hits.push_back(amount); });
  HitBehvaior& reaction = Reaction(*walker);
  reaction.SetEnabled(true);
  engine->RunFrame(kStep);
  EXPECT_NEAR(Vector3::Distance(walker->transform().position(), hero->transform().position()), 1.5f, 0.1f);
  for (const auto& fist : reaction.hitColliders) EXPECT_TRUE(fist->activeSelf());
  Seconds(6);
  ASSERT_FALSE(hits.empty()) << "no fist landed";
  for (float amount : hits) EXPECT_FLOAT_EQ(amount, 3);
  EXPECT_LE(hits.size(), 2u * 7u);  // two fists, each at most once a second
  // On the player's very spot there is no way out: he keeps his place.
  reaction.SetEnabled(false);
  walker->transform().SetPosition(hero->transform().position());
  const Vector3 spot = walker->transform().position();
  reaction.SetEnabled(true);
  reaction.MeleeAttack();
  EXPECT_FLOAT_EQ(walker->transform().position().x, spot.x);
  EXPECT_FLOAT_EQ(walker->transform().position().z, spot.z);
}

TEST_F(PeopleTest, AShooterStopsThreeRealSecondsAfterThePlayerDiedAlsoWhilePaused) {
  Load();
  GameObject* walker = Walker(Type::Pistol);
  ASSERT_NE(walker, nullptr);
  PlayerHealth().invincible = true;
  StandBefore(*walker, 8);
  Reaction(*walker).SetEnabled(true);
  Seconds(1);
  hub->isPlayerAlive = false;
  engine->time().timeScale = 0;  // the death dialog
  Seconds(2.8f);
  EXPECT_TRUE(walker->activeSelf());
  Seconds(0.4f);
  EXPECT_FALSE(walker->activeSelf());
  engine->time().timeScale = 1;
}

TEST_F(PeopleTest, AShotDownPlayerLiesInHisDeathPoseUnderTheDeathDialogUntilARevive) {
  Load();
  GameObject* pose = engine->activeScene()->FindByPath("PlayerDeathPose");
  GameObject* dialog = engine->activeScene()->FindByPath("DialogCanvas/DeadDialog");
  ASSERT_NE(pose, nullptr);
  ASSERT_NE(dialog, nullptr);
  EXPECT_FALSE(pose->activeSelf());
  EXPECT_TRUE(hub->isPlayerAlive);
  const Vector3 start = hero->transform().position();
  hero->GetComponent<character::CharacterLocomotion>()->SetPosition(start + Vector3{10, 0, 0});
  engine->RunFrame(kStep);
  PlayerHealth().Damage(1000);
  EXPECT_FALSE(hub->isPlayerAlive);
  EXPECT_TRUE(pose->activeSelf());
  EXPECT_LT(Vector3::Distance(pose->transform().position(), start + Vector3{10, 0, 0}), 0.5f);
  Seconds(2.7f);
  ASSERT_TRUE(dialog->activeSelf());
  EXPECT_FALSE(hub->isPlayerAlive);
  EXPECT_TRUE(pose->activeSelf());
  dialog->GetComponent<MDeadDialog>()->OnRewardedAdCompleted();
  Seconds(0.7f);
  EXPECT_TRUE(hub->isPlayerAlive);
  EXPECT_FALSE(pose->activeSelf());
  EXPECT_FALSE(dialog->activeSelf());
  EXPECT_TRUE(PlayerHealth().alive());
  EXPECT_FLOAT_EQ(PlayerHealth().HealthValue(), 100);
  EXPECT_LT(Vector3::Distance(hero->transform().position(), start), 1.f);
}

TEST_F(PeopleTest, ACiviliansDeathCostsTheGoodCopAndLeavesACorpseInHisSkin) {
  Load();
  GameObject* walker = Walker(Type::Run);
  ASSERT_NE(walker, nullptr);
  const float good = hub->goodCop;
  const auto skin = walker->GetComponent<CivilianTexuters>()->smr->sharedMaterial()->GetTexture("_MainTex");
  ASSERT_NE(skin, nullptr);
  walker->GetComponent<character::Health>()->Damage(1000);
  EXPECT_NEAR(hub->goodCop, good - 0.025f, 1e-6f);
  engine->RunFrame(kStep);
  EXPECT_FALSE(walker->activeSelf());
  GameObject* corpse = nullptr;
  for (DeadCivilianTexuters* dead : engine->FindObjectsOfType<DeadCivilianTexuters>()) corpse = &dead->gameObject();
  ASSERT_NE(corpse, nullptr);
  EXPECT_EQ(corpse->GetComponent<DeadCivilianTexuters>()->smr->sharedMaterial()->GetTexture("_MainTex"), skin);
  EXPECT_LT(Vector3::Distance(corpse->transform().position(), walker->transform().position()), 0.01f);
}

TEST_F(PeopleTest, TheWalkSpeedFollowsThePedalsAndAHitWalkerRunsForTenSeconds) {
  Load();
  GameObject* walker = Walker(Type::Run);
  ASSERT_NE(walker, nullptr);
  auto& walk = *walker->GetComponent<PedestrianController>();
  struct Case {
    float throttle, brake, speed;
  };
  for (const Case& c : {Case{0.2f, 0.6f, 0}, Case{1, 0, 1.5f}, Case{0.5f, 0, 0.75f}}) {
    walk.OnAIUpdate(0, c.brake, c.throttle, false);
    EXPECT_FLOAT_EQ(walk.speed, c.speed) << c.throttle << " " << c.brake;
  }
  walk.IAmHit();
  Seconds(9.8f);
  walk.OnAIUpdate(0.5f, 0, 0.1f, false);
  EXPECT_FLOAT_EQ(walk.speed, 5);
  EXPECT_FLOAT_EQ(walk.direction, 0.5f);
  Seconds(0.4f);
  walk.OnAIUpdate(0, 0, 1, false);
  EXPECT_FLOAT_EQ(walk.speed, 1.5f);
  // Hit while out of the street, he is not reset until he comes back.
  walker->SetActive(false);
  walk.IAmHit();
  EXPECT_TRUE(walk.isHit);
  walker->SetActive(true);
  EXPECT_FALSE(walk.isHit);
}

TEST_F(PeopleTest, TheThreeDeathPosesComeWithEqualChanceAndEmptyListsChangeNothing) {
  Load();
  engine::Random::Seed(11);
  GameObject& dead = engine->activeScene()->CreateObject("Dead");
  auto& animator = dead.AddComponent<engine::Animator>();
  auto& pose = dead.AddComponent<DeadEnemyAnimator>();
  pose.anim = animator;
  std::map<float, int> seen;
  for (int i = 0; i < 3000; ++i) {
    dead.SetActive(false);
    dead.SetActive(true);
    ++seen[animator.GetFloat("Die")];
  }
  ASSERT_EQ(seen.size(), 3u);
  for (float value : {0.f, 0.5f, 1.f}) EXPECT_NEAR(seen[value], 1000, 100) << value;

  // A city without skins leaves a walker as he is.
  GameObject* walker = Walker(Type::Run);
  ASSERT_NE(walker, nullptr);
  TextureManager::manager->maleCivilianTexture.clear();
  TextureManager::manager->femaleCivilianTexture.clear();
  auto* look = walker->GetComponent<CivilianTexuters>();
  const auto before = look->smr->sharedMaterial();
  walker->SetActive(false);
  walker->SetActive(true);
  EXPECT_EQ(look->smr->sharedMaterial(), before);
}

TEST_F(PeopleTest, ADriverThrownOutOfHisCarClimbsOutReactsThreeSecondsLaterAndIsGoneOnceHeEscaped) {
  Load();
  CarDriveSource* source = CarWithItsDriver();
  ASSERT_NE(source, nullptr);
  engine::Handle<GameObject> driver = source->tDriver;
  auto* reaction = driver->GetComponent<CarDriverBehvaior>();
  ASSERT_NE(reaction, nullptr);
  EXPECT_FALSE(reaction->enabled());
  reaction->randomBehavior = false;
  reaction->behaviorType = Type::Run;

  source->EnterVehicle(*hero);
  EXPECT_TRUE(reaction->enabled());
  EXPECT_TRUE(driver->activeSelf());
  EXPECT_EQ(driver->transform().parent(), nullptr);  // out of the car
  EXPECT_FALSE(reaction->isActive);
  Seconds(2.9f);
  EXPECT_FALSE(reaction->isActive);
  EXPECT_FALSE(reaction->agent->enabled());
  Seconds(0.2f);
  EXPECT_TRUE(reaction->isActive);
  EXPECT_TRUE(reaction->agent->enabled());
  EXPECT_TRUE(driver->GetComponent<physics::CapsuleCollider>()->enabled());
  EXPECT_NE(driver->GetComponent<physics::Rigidbody>(), nullptr);
  // The player drives off: the driver's flight check finds him far away and he is gone for good.
  hero->GetComponent<character::CharacterLocomotion>()->SetPosition(driver->transform().position() + Vector3{0, 0, 60});
  Seconds(10.5f);
  EXPECT_FALSE(driver);
}

TEST_F(PeopleTest, ADriverRunOverAsHeClimbsOutStaysUnarmedAndBodilessInThePool) {
  Load();
  CarDriveSource* source = CarWithItsDriver();
  ASSERT_NE(source, nullptr);
  engine::Handle<GameObject> driver = source->tDriver;
  auto* reaction = driver->GetComponent<CarDriverBehvaior>();
  ASSERT_NE(reaction, nullptr);
  reaction->randomBehavior = false;
  reaction->behaviorType = Type::Pistol;
  const std::int32_t armed = hub->enemyShooter;

  source->EnterVehicle(*hero);
  Seconds(1);
  run_over::Person(*driver, run_over::Counting::Counted);
  Seconds(3);
  ASSERT_TRUE(driver);
  EXPECT_FALSE(driver->activeSelf());
  EXPECT_EQ(driver->transform().parent(), hub->trafficDriverPool.get());
  EXPECT_FALSE(reaction->isActive);
  EXPECT_FALSE(reaction->agent->enabled()) << "no agent to walk him off the next car's seat";
  EXPECT_FALSE(driver->GetComponent<physics::CapsuleCollider>()->enabled());
  EXPECT_EQ(driver->GetComponent<physics::Rigidbody>(), nullptr);
  EXPECT_FALSE(reaction->pistolObj && reaction->pistolObj->activeSelf());
  EXPECT_EQ(hub->enemyShooter, armed) << "a dead driver arms nobody";
}

// Run over once he reacts, fleeing or shooting, he goes to the pool without the body he was given
// on the street, and sits in the next car with none, as a seated driver does.
TEST_F(PeopleTest, ADriverRunOverWhileHeReactsSitsInTheNextCarWithoutABodyOfHisOwn) {
  Load();
  const std::vector<CarDriveSource*> cars = CarsWithTheirDrivers();
  const Type cases[] = {Type::Run, Type::Pistol};
  ASSERT_GE(cars.size(), 2 * std::size(cases));
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i] == Type::Run ? "fleeing" : "shooting");
    CarDriveSource& taken = *cars[2 * i];
    CarDriveSource& next = *cars[2 * i + 1];
    engine::Handle<GameObject> driver = taken.tDriver;
    auto* reaction = driver->GetComponent<CarDriverBehvaior>();
    reaction->randomBehavior = false;
    reaction->behaviorType = cases[i];
    taken.EnterVehicle(*hero);
    Seconds(3.2f);
    ASSERT_TRUE(reaction->isActive);
    ASSERT_TRUE(driver->GetComponent<physics::CapsuleCollider>()->enabled());
    run_over::Person(*driver, run_over::Counting::Counted);
    Seconds(1);
    ASSERT_FALSE(driver->activeSelf());
    ASSERT_EQ(driver->transform().parent(), hub->trafficDriverPool.get());
    EXPECT_FALSE(driver->GetComponent<physics::CapsuleCollider>()->enabled());
    EXPECT_EQ(driver->GetComponent<physics::Rigidbody>(), nullptr);

    // The next car to seat a driver takes him from the pool: he rides in it without a body.
    engine::Handle<GameObject> former = next.tDriver;
    next.tDriver.Reset();
    while (hub->trafficDriverPool->childCount() > 0 && hub->trafficDriverPool->GetChild(0) != &driver->transform()) {
      hub->trafficDriverPool->GetChild(0)->SetParent(nullptr);
    }
    next.SetEnabled(false);
    next.SetEnabled(true);
    ASSERT_EQ(next.tDriver.get(), driver.get());
    if (former) engine->Destroy(*former);
    Seconds(0.5f);
    EXPECT_TRUE(driver->activeInHierarchy());
    EXPECT_FALSE(driver->GetComponent<physics::CapsuleCollider>()->enabled());
    EXPECT_EQ(driver->GetComponent<physics::Rigidbody>(), nullptr);
    EXPECT_FALSE(reaction->enabled());
  }
}

TEST_F(PeopleTest, ADriverRunOverAndSeatedAgainFromThePoolLivesAndDiesAnewWhenThrownOut) {
  Load();
  const std::vector<CarDriveSource*> cars = CarsWithTheirDrivers();
  ASSERT_GE(cars.size(), 2u);
  engine::Handle<GameObject> driver = cars[0]->tDriver;
  cars[0]->EnterVehicle(*hero);
  Seconds(1);
  run_over::Person(*driver, run_over::Counting::Counted);
  Seconds(1);
  ASSERT_FALSE(driver->activeSelf());
  ASSERT_EQ(driver->transform().parent(), hub->trafficDriverPool.get());
  ASSERT_EQ(hub->trafficDriverPool->GetChild(0), &driver->transform());

  // The next car to seat a driver takes him from the pool.
  CarDriveSource& next = *cars[1];
  engine::Handle<GameObject> former = next.tDriver;
  next.tDriver.Reset();
  next.SetEnabled(false);
  next.SetEnabled(true);
  ASSERT_EQ(next.tDriver.get(), driver.get());
  if (former) engine->Destroy(*former);
  auto* reaction = driver->GetComponent<CarDriverBehvaior>();
  reaction->randomBehavior = false;
  reaction->behaviorType = Type::Run;
  next.EnterVehicle(*hero);
  auto* health = driver->GetComponent<character::Health>();
  ASSERT_NE(health, nullptr);
  EXPECT_TRUE(health->alive());
  run_over::Person(*driver, run_over::Counting::Counted);
  EXPECT_FALSE(health->alive()) << "run over again, he dies again";
  Seconds(0.5f);
  EXPECT_FALSE(driver->activeSelf()) << "and is taken away as the dead are";
}

// A run-over kills a thrown-out person and puts him in the car drivers' pool; a rider of the
// traffic's bikes goes to the riders' pool instead, the one who only runs off too.
TEST_F(PeopleTest, ARiderRunOverEndsInTheRidersPoolAndNeverInTheCarDriversPool) {
  Load();
  for (const char* kind : {"MaleTrafficBiker", "FemaleTrafficBiker", "RunningTrafficBiker"}) {
    SCOPED_TRACE(kind);
    const Vector3 at = hero->transform().position() + Vector3{3, 0, 3};
    engine::Handle<GameObject> rider(engine->Instantiate(kind, at, engine::Quaternion::identity()));
    ASSERT_TRUE(rider);
    if (auto* reaction = rider->GetComponent<CarDriverBehvaior>()) {
      reaction->randomBehavior = false;
      reaction->behaviorType = Type::Run;
    }
    vehicle_hooks::AnnounceThrownOut(*rider);
    Seconds(3.2f);
    ASSERT_TRUE(rider);
    ASSERT_TRUE(rider->activeSelf());
    run_over::Person(*rider, run_over::Counting::Counted);
    auto* health = rider->GetComponent<character::Health>();
    ASSERT_NE(health, nullptr) << "a run-over kills him";
    EXPECT_FALSE(health->alive());
    Seconds(0.5f);
    EXPECT_NE(rider->transform().parent(), hub->trafficDriverPool.get()) << "no car seats a rider";
    EXPECT_FALSE(rider->activeSelf());
    EXPECT_EQ(rider->transform().parent(), hub->bikeTrafficDriverPool.get());
  }
}

// The rider who only runs off, run over and seated on a bike again from the riders' pool, stays in
// his seat, and thrown off again he lives, and can be killed, anew.
TEST_F(PeopleTest, ARunnerRunOverAndSeatedAgainStaysSeatedAndLivesAnew) {
  Load();
  engine::Handle<GameObject> runner(
      engine->Instantiate("RunningTrafficBiker", hero->transform().position() + Vector3{3, 0, 3}, engine::Quaternion::identity()));
  ASSERT_TRUE(runner);
  vehicle_hooks::AnnounceThrownOut(*runner);
  Seconds(1);
  run_over::Person(*runner, run_over::Counting::Counted);
  Seconds(0.5f);
  ASSERT_EQ(runner->transform().parent(), hub->bikeTrafficDriverPool.get());
  ASSERT_FALSE(runner->activeSelf());

  // A bike seats him, as the bikes take their riders from the pool.
  GameObject& seat = engine->activeScene()->CreateObject("Seat");
  seat.transform().SetPosition(hero->transform().position() + Vector3{6, 0, 6});
  runner->transform().SetParent(&seat.transform());
  runner->SetActive(true);
  Seconds(10);
  ASSERT_TRUE(runner);
  EXPECT_TRUE(runner->activeSelf()) << "the end of his earlier run took him from the seat";
  EXPECT_EQ(runner->transform().parent(), &seat.transform());

  vehicle_hooks::AnnounceThrownOut(*runner);
  Seconds(1);
  auto* health = runner->GetComponent<character::Health>();
  ASSERT_NE(health, nullptr);
  EXPECT_TRUE(health->alive());
  run_over::Person(*runner, run_over::Counting::Counted);
  EXPECT_FALSE(health->alive()) << "run over again, he dies again";
}

// Out of the game on the street, shot dead or outliving the player, a thrown-out person waits in
// the pool of his kind, where the next car or bike seats him, not inactive in the street for ever.
TEST_F(PeopleTest, AThrownOutPersonTakenAwayInTheStreetWaitsInThePoolOfHisKind) {
  Load();
  PlayerHealth().invincible = true;
  struct Case {
    const char* what;
    const char* person;
    bool playerDies;
    bool rider;
  };
  const Case cases[] = {{"a driver shot dead", "MaleTrafficDriver", false, false},
                        {"a driver outliving the player", "FemaleTrafficDriver", true, false},
                        {"a rider shot dead", "MaleTrafficBiker", false, true},
                        {"a rider outliving the player", "FemaleTrafficBiker", true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    hub->isPlayerAlive = true;
    const Vector3 at = hero->transform().position() + Vector3{4, 0, 4};
    engine::Handle<GameObject> person(engine->Instantiate(c.person, at, engine::Quaternion::identity()));
    ASSERT_TRUE(person);
    auto* reaction = person->GetComponent<CarDriverBehvaior>();
    reaction->randomBehavior = false;
    reaction->behaviorType = Type::Pistol;  // a shooter notices the player's death
    vehicle_hooks::AnnounceThrownOut(*person);
    Seconds(3.2f);
    ASSERT_TRUE(reaction->isActive);
    if (c.playerDies) {
      hub->isPlayerAlive = false;
      Seconds(3.5f);
    } else {
      person->GetComponent<character::Health>()->Damage(100);
      Seconds(0.5f);
    }
    ASSERT_TRUE(person);
    EXPECT_FALSE(person->activeSelf());
    EXPECT_EQ(person->transform().parent(), (c.rider ? hub->bikeTrafficDriverPool : hub->trafficDriverPool).get());
  }
  hub->isPlayerAlive = true;
}

}  // namespace
