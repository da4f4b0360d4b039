/*
 * Plays the derby arena scene on a test engine and checks its rules from the intro to the win or
 * failure panel. The fixture loads the scene, keeps pointers to the arena manager and the cars,
 * and parks the AI so that a test decides which hits and pickups happen. Most events are handed
 * straight to the cars' collision and trigger handlers, while running the engine moves the
 * countdown, the rockets and the effects on. Results are read back from health values, HUD texts,
 * the visibility of scene objects, the saved coins and the time scale, which the dialogs set to 0
 * while they are open.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "jobs/DerbyArena.h"
#include "jobs/DerbyDialogs.h"
#include "jobs/DerbyWeapons.h"
#include "platform/carphysics/CarController.h"
#include "platform/engine/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "scenes/K3Derby.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::Vector3;

// The arena scene as the game builds it, past its intro, with the AI drivers switched off so that
// each test moves the cars itself.
class DerbyTest : public testsupport::EngineFixture {
 protected:
  // The scene has to be loaded before the manager and the cars are looked up. The car pointers are
  // raw, so they hold only while the cars exist; a wrecked car is gone from the scene a frame
  // later.
  DerbyTest() {
    scenes::RegisterK3Derby(*engine);
    engine->LoadSceneNow("K3Derby");
    arena = DerbyManager::manager.get();
    player = Find("PlayerDerbyCar")->GetComponent<DerbyCar>();
    // Scene names count from 1 and the vector from 0: ai[0] is AIDerbyCar1 and ai[4] is
    // AIDerbyCar5.
    for (int i = 1; i <= 5; ++i) ai.push_back(Find("AIDerbyCar" + std::to_string(i))->GetComponent<AI_DerbyCar>());
  }

  engine::GameObject* Find(const std::string& path) const { return engine->activeScene()->FindByPath(path); }
  // False means hidden or not there at all. A mistyped path therefore passes an EXPECT_FALSE, so a
  // path checked as hidden should also be seen shown somewhere.
  bool Shown(const std::string& path) const {
    const engine::GameObject* object = Find(path);
    return object && object->activeInHierarchy();
  }

  // Runs the intro to its end, then parks every AI car.
  void PastIntro() {
    // The intro begins with the scene load and is over by 3.5 s. A failed ASSERT leaves only this
    // helper, not the test that called it, and the AI then stays unparked.
    engine->RunFor(3.5);
    ASSERT_TRUE(player->isActiveAndEnabled());
    ParkTheAi();
  }
  // Switching off the AI controller ends its decisions and killing the engine ends the drive.
  // Wrecked cars are skipped, so this can also be called late in a test.
  void ParkTheAi() {
    for (AI_DerbyCar* car : ai) {
      if (!car->IsAlive()) continue;
      car->carAIController->SetEnabled(false);
      car->carController->KillEngine();
    }
  }

  // A ram by another derby car coming at the given speed.
  static physics::Collision RamBy(AI_DerbyCar& rammer, float speed) {
    // The speed travels only on the rammer's own rigidbody; the collision holds no contacts and no
    // velocity. The body really keeps that velocity, so the rammer moves once the engine runs
    // again.
    auto* body = rammer.gameObject().GetComponent<physics::Rigidbody>();
    body->SetVelocity({0, 0, speed});
    physics::Collision hit;
    hit.collider = rammer.gameObject().GetComponent<physics::BoxCollider>();
    hit.rigidbody = body;
    return hit;
  }

  // The pickup must carry a BoxCollider, as the result is dereferenced without a check. The same
  // collider stays usable after the pickup has moved.
  static physics::Collider& ZoneOf(engine::Transform& pickup) { return *pickup.gameObject().GetComponent<physics::BoxCollider>(); }

  // Counts by the clone's name and leaves out objects that are listed but already destroyed.
  int Wrecks() const {
    int count = 0;
    for (engine::GameObject* object : engine->AllObjects()) {
      if (object->IsAlive() && object->name() == "DerbyWreck(Clone)") ++count;
    }
    return count;
  }

  DerbyManager* arena = nullptr;
  DerbyCar* player = nullptr;
  std::vector<AI_DerbyCar*> ai;
};

// Checks the same objects on both sides of the hand-over, so that each one is seen to change
// rather than just to have its final state.
TEST_F(DerbyTest, TheIntroHandsOverToTheDerbyWithItsHudCarsAndMinimap) {
  EXPECT_TRUE(Shown("IntroCutScene"));
  EXPECT_FALSE(Shown("PreIntro"));
  EXPECT_FALSE(Shown("DerbyCanvas"));
  EXPECT_FALSE(player->enabled());
  engine->RunFor(3.5);
  EXPECT_FALSE(Shown("IntroCutScene"));
  EXPECT_TRUE(Shown("DerbyCanvas"));
  EXPECT_TRUE(Shown("DerbyCanvas/MiniMap"));
  EXPECT_TRUE(Shown("DerbyCarCamera"));
  EXPECT_TRUE(player->enabled());
  EXPECT_TRUE(player->carController->engineRunning());
  EXPECT_GE(ai.size(), 5u);
  for (AI_DerbyCar* car : ai) {
    EXPECT_TRUE(car->enabled());
    EXPECT_TRUE(car->carAIController->enabled());
    // The starting health is checked as a range, from 80 up to the car's own maximum, not as one
    // fixed value.
    EXPECT_GE(car->health, 80.f);
    EXPECT_LE(car->health, car->maxHealth);
  }
  // A second after a car first ran its tyre guards ride on its tyres.
  engine->RunFor(1);
  // Guards and tyres are paired by index, so both lists must keep the same order.
  for (std::size_t i = 0; i < player->tyreGuards.size(); ++i) {
    EXPECT_EQ(player->tyreGuards[i]->parent(), player->tyres[i].get());
  }
}

// The first view of the derby: the camera behind the player's car stands inside the walls, where
// it looked at the car through the back of the south wall and the flags on it.
TEST_F(DerbyTest, TheCarCameraStartsInsideTheArenaBehindThePlayersCar) {
  PastIntro();
  // Half a second more lets the follow camera take its place before it is measured.
  engine->RunFor(0.5);
  const engine::Transform& camera = Find("DerbyCarCamera")->transform();
  const engine::Transform& car = player->transform();
  // The walls' inner faces stand 35.5 m out from the centre.
  constexpr float kInside = 35.5f;
  EXPECT_LT(std::abs(camera.position().x), kInside);
  EXPECT_LT(std::abs(camera.position().z), kInside) << "camera at z " << camera.position().z;
  // A smaller z means behind only because the player's car starts out facing along +z.
  EXPECT_LT(camera.position().z, car.position().z) << "the camera follows from behind";
}

// The clock starts at 75 s with the scene load and runs through the intro, so this test can't
// begin with PastIntro. The samples add up to 1.05, 4.05, 60.05, 61.05, 75.05 and 76.05 s; the
// extra 0.05 keeps each reading clear of the tick at the whole second.
TEST_F(DerbyTest, TheCountdownShowsItsSecondsTurnsRedAndOpensTheOutOfTimeOfferAfterZero) {
  engine->RunFor(1.05);
  EXPECT_EQ(arena->timeText->text, "01:14");
  engine->RunFor(3);
  // The AI is parked as soon as the intro is over, so that no ram opens another dialog and stops
  // the time during the long wait.
  ParkTheAi();
  EXPECT_EQ(arena->timeText->text, "01:11");
  engine->RunFor(56);
  EXPECT_EQ(arena->timeText->text, "00:15");
  // The colour changes between 15 and 14: at 00:15 the text is not yet red.
  EXPECT_NE(arena->timeText->color, engine::Color::red());
  engine->RunFor(1);
  EXPECT_EQ(arena->timeText->text, "00:14");
  EXPECT_EQ(arena->timeText->color, engine::Color::red());
  engine->RunFor(14);
  EXPECT_EQ(arena->timeText->text, "00:00");
  EXPECT_FALSE(Shown("DerbyDialogs/OutOfTimeDialog"));
  // The offer comes one second after 00:00 is shown, not together with it.
  engine->RunFor(1);
  EXPECT_TRUE(Shown("DerbyDialogs/OutOfTimeDialog"));
  EXPECT_EQ(engine->time().timeScale, 0.f);

  // Extra time for an ad: 1:45, white again, the game running.
  Find("DerbyDialogs/OutOfTimeDialog")->GetComponent<DerbyOutOfTime>()->OnRewardedAdDone();
  EXPECT_FALSE(Shown("DerbyDialogs/OutOfTimeDialog"));
  EXPECT_EQ(engine->time().timeScale, 1.f);
  EXPECT_EQ(arena->timeText->color, engine::Color::white());
  engine->RunFor(1.05);
  EXPECT_EQ(arena->timeText->text, "01:44");

  // Turning the offer down is the failure.
  engine->RunFor(106);
  ASSERT_TRUE(Shown("DerbyDialogs/OutOfTimeDialog"));
  Find("DerbyDialogs/OutOfTimeDialog")->GetComponent<DerbyOutOfTime>()->NoButton();
  EXPECT_TRUE(Shown("DerbyDialogs/MissionFailedDialog"));
  EXPECT_EQ(engine->time().timeScale, 0.f);
}

// Calls the trigger handler directly, so a capture counts wherever the car and the point are at
// that moment.
TEST_F(DerbyTest, AiCapturesMoveThePointButOnlyTenPlayerCapturesWin) {
  PastIntro();
  physics::Collider& point = ZoneOf(*arena->checkPoint);
  bool moved = false;
  for (int i = 0; i < 12; ++i) {
    const Vector3 before = arena->checkPoint->position();
    ai[0]->OnTriggerEnter(point);
    // Gathered over twelve captures, so a single capture that leaves the point in place does not
    // fail the test.
    moved = moved || arena->checkPoint->position() != before;
  }
  EXPECT_TRUE(moved);
  EXPECT_EQ(arena->captureCount, 0);
  EXPECT_EQ(arena->captureText->text, "0/10");
  EXPECT_FALSE(Shown("DerbyDialogs/MissionCompleteDialog"));

  // Nine captures stop one short of the goal, which shows that the win comes with the tenth and
  // not before.
  for (int i = 1; i <= 9; ++i) player->OnTriggerEnter(point);
  EXPECT_EQ(arena->captureText->text, "9/10");
  EXPECT_FALSE(Shown("DerbyDialogs/MissionCompleteDialog"));
  player->OnTriggerEnter(point);
  EXPECT_EQ(arena->captureText->text, "10/10");
  EXPECT_TRUE(Shown("DerbyDialogs/MissionCompleteDialog"));
}

// Each capture pulses the count: a capture during the last one's pulse cuts it short, so the count
// always ends at its own size; the two pulses ran together and left it three times as large, over
// the health bar.
TEST_F(DerbyTest, TheCountsPulseEndsAtItsOwnSizeWhenCapturesComeCloseTogether) {
  PastIntro();
  physics::Collider& point = ZoneOf(*arena->checkPoint);
  const engine::Transform& count = arena->captureText->transform();
  // Three rounds of two captures make six, below the ten that would open the win panel and stop
  // the time.
  for (const double gap : {0.05, 0.1, 0.25}) {
    SCOPED_TRACE(gap);
    player->OnTriggerEnter(point);
    engine->RunFor(gap);
    player->OnTriggerEnter(point);
    // One second is enough for the second pulse to finish, so the scale read next is the resting
    // one.
    engine->RunFor(1);
    EXPECT_EQ(count.localScale(), Vector3::one());
  }
}

TEST_F(DerbyTest, WithoutSpotsThePointAndThePickupsStayWhereTheyAre) {
  PastIntro();
  // With both lists empty there is no spot to choose from, and the updates have to cope with that
  // instead of picking from nothing.
  arena->pointSpawnPoint.clear();
  arena->healthSpawnPoint.clear();
  const Vector3 point = arena->checkPoint->position();
  const Vector3 rockets = arena->rocketPickUp->position();
  // False marks the capture as the player's: the count goes from 0 to 1 although the point has
  // nowhere to go.
  arena->UpdateCheckPoint(false);
  arena->UpdateHealthPickUp(false);
  arena->UpdateRockets(1);
  EXPECT_EQ(arena->checkPoint->position(), point);
  EXPECT_EQ(arena->rocketPickUp->position(), rockets);
  EXPECT_EQ(arena->captureCount, 1);
  // The launcher starts with 3 rockets, so one more makes 4 even though the pickup could not move.
  EXPECT_EQ(arena->dFR->rocketCount, 4);
}

TEST_F(DerbyTest, TheFirstFallBelowTenOffersTheRefillAndOnlyTheNextDamagingHitWrecksTheCarOnce) {
  PastIntro();
  // 12 - 12 = 0 is below 10 and would already be a wreck, but the first fall opens the offer
  // instead and leaves the car alive at 0.
  player->health = 12;
  player->TakeDamage(12);
  EXPECT_EQ(player->health, 0.f);
  EXPECT_TRUE(Shown("DerbyDialogs/RefillHealthDialog"));
  EXPECT_EQ(engine->time().timeScale, 0.f);
  EXPECT_TRUE(player->IsAlive());
  EXPECT_TRUE(Shown("PlayerDerbyCar/DarkSmoke"));
  Find("DerbyDialogs/RefillHealthDialog")->GetComponent<DerbyRefillHealth>()->NoButton();
  EXPECT_EQ(engine->time().timeScale, 1.f);
  EXPECT_EQ(player->health, 0.f) << "turned down, the car keeps its health";

  // A pickup brings nothing back from the wreck line, and a zero hit wrecks nothing.
  player->OnTriggerEnter(ZoneOf(*arena->healtPickUp));
  EXPECT_EQ(player->health, 0.f);
  player->TakeDamage(0);
  EXPECT_TRUE(player->IsAlive());

  // The lethal hit, then more collisions in the same frame: one wreck, one failed dialog.
  const std::size_t inPlay = arena->vehicles.size();
  player->TakeDamage(3);
  player->TakeDamage(5);
  player->OnCollisionEnter(RamBy(*ai[0], 20));
  EXPECT_FALSE(player->IsAlive());
  EXPECT_TRUE(Shown("DerbyDialogs/MissionFailedDialog"));
  EXPECT_EQ(arena->vehicles.size(), inPlay - 1);
  // The wrecked car leaves the scene with this frame. From here on the player pointer must not be
  // used, so the car is looked up by its path.
  engine->RunFrames(1);
  EXPECT_EQ(Wrecks(), 1);
  EXPECT_EQ(Find("PlayerDerbyCar"), nullptr);
}

TEST_F(DerbyTest, TheRefillAdRestoresFullHealthBarAndSmoke) {
  PastIntro();
  // 100 - 95 = 5, which is below 10 and brings the offer.
  player->TakeDamage(95);
  ASSERT_TRUE(Shown("DerbyDialogs/RefillHealthDialog"));
  Find("DerbyDialogs/RefillHealthDialog")->GetComponent<DerbyRefillHealth>()->OnRewardedAdDone();
  EXPECT_EQ(player->health, 100.f);
  EXPECT_EQ(player->healthBar->fillAmount(), 1.f);
  EXPECT_FALSE(Shown("PlayerDerbyCar/DarkSmoke"));
  EXPECT_FALSE(Shown("DerbyDialogs/RefillHealthDialog"));
  EXPECT_EQ(engine->time().timeScale, 1.f);
  // The offer is made once: the next fall below 10 goes straight on to the wreck.
  player->TakeDamage(95);
  EXPECT_FALSE(Shown("DerbyDialogs/RefillHealthDialog"));
  player->TakeDamage(10);
  EXPECT_FALSE(player->IsAlive());
}

TEST_F(DerbyTest, TwoRamsWithinHalfASecondDoDamageOnce) {
  PastIntro();
  player->OnCollisionEnter(RamBy(*ai[0], 5));
  // A second rammer at the same moment changes nothing: the half second belongs to the car that is
  // hit, not to each attacker.
  player->OnCollisionEnter(RamBy(*ai[1], 5));
  EXPECT_FLOAT_EQ(player->health, 95);
  EXPECT_TRUE(Shown("PlayerDerbyCar/Audio"));
  // The ram at 0.4 s is ignored and must not restart the wait. The one at 0.6 s counts, though it
  // comes only 0.2 s after the ignored one, and takes 95 to 90.
  engine->RunFor(0.4);
  player->OnCollisionEnter(RamBy(*ai[0], 5));
  EXPECT_FLOAT_EQ(player->health, 95);
  engine->RunFor(0.2);
  player->OnCollisionEnter(RamBy(*ai[0], 5));
  EXPECT_FLOAT_EQ(player->health, 90);
  // Only bodies tagged "Player" hurt: a barrel sounds and does nothing.
  engine->RunFor(0.6);
  physics::Collision barrel;
  barrel.collider = Find("Barrel")->GetComponent<physics::BoxCollider>();
  barrel.rigidbody = Find("Barrel")->GetComponent<physics::Rigidbody>();
  barrel.rigidbody->SetVelocity({0, 0, 30});
  player->OnCollisionEnter(barrel);
  EXPECT_FLOAT_EQ(player->health, 90);
}

TEST_F(DerbyTest, APartFliesOffOnlyAboveSevenMetresASecondForThePlayerAndTenForTheAi) {
  PastIntro();
  struct Case {
    bool playerCar;
    float speed;
    bool detaches;
  };
  // Each pair takes the limit itself and a value half a metre a second above it, so a hit at
  // exactly 7 or 10 must leave the parts on.
  const Case cases[] = {{true, 7, false}, {true, 7.5f, true}, {false, 10, false}, {false, 10.5f, true}};
  for (const Case& c : cases) {
    // The cast gives both branches the common base type; a DerbyCar and an AI_DerbyCar could not
    // share one conditional expression otherwise.
    DerbyCarBase& hit = c.playerCar ? static_cast<DerbyCarBase&>(*player) : *ai[2];
    // Past the half second in which a further ram is ignored, and with full health again, so that
    // no row depends on the damage of the one before.
    engine->RunFor(0.6);
    hit.health = 100;
    const std::size_t parts = hit.breakAbleObjects.size();
    hit.OnCollisionEnter(RamBy(*ai[3], c.speed));
    EXPECT_EQ(hit.breakAbleObjects.size(), c.detaches ? parts - 1 : parts) << c.speed << " m/s";
  }
  // The loose part leaves the car and falls with a body of its own.
  engine->RunFor(0.5);
  // A loose part has no parent any more, while those still on a car do. Two of the rows throw one
  // off, and the last match is the one that is checked.
  engine::GameObject* loose = nullptr;
  for (engine::GameObject* object : engine->AllObjects()) {
    if (object->transform().parent() == nullptr && object->GetComponent<physics::Rigidbody>() &&
        (object->name() == "FrontBumper" || object->name() == "RearBumper" || object->name() == "Spoiler" ||
         object->name() == "Hood")) {
      loose = object;
    }
  }
  ASSERT_NE(loose, nullptr);
  EXPECT_FALSE(loose->GetComponent<physics::Rigidbody>()->isKinematic());
  EXPECT_TRUE(loose->GetComponent<physics::BoxCollider>()->enabled());
}

TEST_F(DerbyTest, HealthPickupsHealTheHurtAndStayForTheHealthy) {
  PastIntro();
  // The pickup is the same for all cars and its collider is fetched once, as it moves to another
  // place instead of being replaced.
  physics::Collider& pickup = ZoneOf(*arena->healtPickUp);
  const Vector3 at = arena->healtPickUp->position();
  player->OnTriggerEnter(pickup);
  EXPECT_EQ(player->health, 100.f);
  EXPECT_EQ(arena->healtPickUp->position(), at);

  player->TakeDamage(50);
  EXPECT_TRUE(Shown("PlayerDerbyCar/WhiteSmoke"));
  // One pickup brings 20: 50 becomes 70, and two more would make 110 but stop at 100.
  player->OnTriggerEnter(pickup);
  EXPECT_EQ(player->health, 70.f);
  EXPECT_FALSE(Shown("PlayerDerbyCar/WhiteSmoke"));
  player->OnTriggerEnter(pickup);
  player->OnTriggerEnter(pickup);
  EXPECT_EQ(player->health, 100.f);

  AI_DerbyCar& car = *ai[0];
  // Five short of the maximum, so the 20 of a pickup have to be cut off at the AI car's own
  // maxHealth.
  car.health = car.maxHealth - 5;
  car.OnTriggerEnter(pickup);
  EXPECT_EQ(car.health, car.maxHealth);
  EXPECT_FLOAT_EQ(car.healthBar->localScale().x, 1);
}

TEST_F(DerbyTest, WithTwoCarsLeftTheAiNeverChoosesACar) {
  PastIntro();
  arena->vehicles.resize(2);
  // The choice is random, so the rule is checked over many draws and not on one.
  for (int i = 0; i < 200; ++i) {
    engine::Transform* target = arena->GetTarget(50);
    EXPECT_TRUE(target == arena->checkPoint.get() || target == arena->healtPickUp.get());
  }
  // Three vehicles in play again, which makes cars eligible as targets.
  arena->vehicles.resize(1);
  arena->vehicles.push_back(ai[0]->transform());
  arena->vehicles.push_back(ai[1]->transform());
  int cars = 0;
  int pickups = 0;
  for (int i = 0; i < 400; ++i) {
    engine::Transform* target = arena->GetTarget(100);
    // Counts everything that is not the capture point, the pickup included. Only the zero pickups
    // checked below make this a count of cars; 40 % of 400 draws is 160, so 100 leaves room for
    // chance.
    if (target != arena->checkPoint.get()) ++cars;
    if (target == arena->healtPickUp.get()) ++pickups;
  }
  EXPECT_GT(cars, 100) << "at full health about 40 % go for a car";
  EXPECT_EQ(pickups, 0) << "and none for the pickup";
}

TEST_F(DerbyTest, AnAiCarWhoseTargetIsWreckedTakesANewOne) {
  // Only the intro is run here and the AI is left switched on, because the hunter has to choose
  // for itself.
  engine->RunFor(3.5);
  AI_DerbyCar& hunter = *ai[0];
  hunter.carAIController->target = ai[1]->transform();
  // 1000 is far more than the car's health, so it is wrecked at once and the hunter's target
  // disappears.
  ai[1]->TakeDamage(1000);
  engine->RunFor(0.1);
  EXPECT_TRUE(static_cast<bool>(hunter.carAIController->target));
}

TEST_F(DerbyTest, AnAiCarBacksOffAfterRammingWhatItChasesForTheNextRun) {
  engine->RunFor(3.5);
  AI_DerbyCar& hunter = *ai[0];
  hunter.carAIController->target = ai[1]->transform();
  // At speed 0 it matters only which car was touched, not how hard.
  physics::Collision other = RamBy(*ai[2], 0);
  hunter.OnCollisionEnter(other);
  EXPECT_FALSE(hunter.carAIController->backingOut()) << "only its own target";
  engine->RunFor(0.6);
  hunter.OnCollisionEnter(RamBy(*ai[1], 0));
  EXPECT_TRUE(hunter.carAIController->backingOut());
  // The 0.2 s on top let the hunter get past the end of its backing off before the check.
  engine->RunFor(AI_DerbyCar::kBackOffSeconds + 0.2);
  EXPECT_FALSE(hunter.carAIController->backingOut());
}

TEST_F(DerbyTest, TheLastRocketHidesBothFireButtonsAndAPickupBringsTheLauncherBack) {
  PastIntro();
  // Of the 3 rockets two shots leave 1 and the third leaves none; a fourth must not take the count
  // below 0.
  DerbyFireRocket& launcher = *arena->dFR;
  EXPECT_TRUE(Shown("DerbyCanvas/LeftFireButton"));
  launcher.Fire();
  launcher.Fire();
  EXPECT_EQ(launcher.rightCountText->text, "1");
  EXPECT_TRUE(launcher.gameObject().activeSelf());
  launcher.Fire();
  launcher.Fire();  // the same frame: nothing more to fire
  EXPECT_EQ(launcher.rocketCount, 0);
  EXPECT_EQ(launcher.leftCountText->text, "0");
  EXPECT_FALSE(Shown("DerbyCanvas/FireButton"));
  EXPECT_FALSE(Shown("DerbyCanvas/LeftFireButton"));

  // The pickup has to work while the buttons are hidden, and it takes the count from 0 to 1.
  player->OnTriggerEnter(ZoneOf(*arena->rocketPickUp));
  EXPECT_EQ(launcher.rocketCount, 1);
  EXPECT_EQ(launcher.rightCountText->text, "1");
  EXPECT_TRUE(Shown("DerbyCanvas/FireButton"));
  EXPECT_TRUE(Shown("DerbyCanvas/LeftFireButton"));
}

TEST_F(DerbyTest, ARocketHurtsTheAiCarItHitsAndGoesBackToItsPool) {
  PastIntro();
  // An AI car parked square in front of the player's car.
  AI_DerbyCar& target = *ai[4];
  engine::Transform& car = target.transform();
  const Vector3 ahead = player->transform().position() + player->transform().forward() * 20.f;
  // The body is put to sleep before the move, so that the car stays where it is placed, 20 m ahead
  // and turned by 90 degrees.
  target.gameObject().GetComponent<physics::Rigidbody>()->Sleep();
  car.SetPositionAndRotation({ahead.x, 0.1f, ahead.z}, engine::Quaternion::Euler({0, 90, 0}));
  engine->RunFor(0.5);
  // Set high enough to survive: the rocket takes 100 and leaves 50. A wreck would take away the
  // car that is checked.
  target.health = 150;
  arena->dFR->Fire();
  // Idle rockets are children of the pool, so the number of children tells how many are waiting
  // for reuse.
  EXPECT_EQ(arena->redRocketObjectPool->childCount(), 0) << "an empty pool: a new rocket";
  engine->RunFor(1);
  EXPECT_FLOAT_EQ(target.health, 50);
  EXPECT_EQ(arena->redRocketObjectPool->childCount(), 1) << "the rocket is back in its pool";
  int effects = 0;
  for (engine::GameObject* object : engine->AllObjects()) {
    if (object->name() == "DerbyRocketHit(Clone)" && object->activeInHierarchy()) ++effects;
  }
  EXPECT_EQ(effects, 1);
  engine->RunFor(1.1);
  EXPECT_EQ(arena->hitPrefabObjectPool->childCount(), 1) << "the effect is back in its pool";

  // The next shot reuses the pooled rocket.
  arena->dFR->Fire();
  // The count falls from 1 to 0 only if the pooled rocket was taken; a newly made one would leave
  // it at 1.
  EXPECT_EQ(arena->redRocketObjectPool->childCount(), 0);
}

TEST_F(DerbyTest, ARocketOnThePlayersOwnCarShowsItsEffectAndDoesNoHarm) {
  PastIntro();
  arena->dFR->Fire();
  // The rocket just fired, taken before the engine runs on, so it has not hit anything yet.
  engine::Transform* rocket = arena->dFR->tempRocket.get();
  ASSERT_NE(rocket, nullptr);
  physics::Collision hit;
  hit.collider = player->gameObject().GetComponent<physics::BoxCollider>();
  hit.rigidbody = player->gameObject().GetComponent<physics::Rigidbody>();
  physics::ContactPoint contact;
  contact.point = player->transform().position() + Vector3{0, 1.4f, 0};
  contact.normal = {0, 1, 0};
  // Unlike a ram, this hit carries a contact point, 1.4 m above the car's origin and facing up.
  hit.contacts.push_back(contact);
  rocket->gameObject().GetComponent<DerbyProjectileMoveScript>()->OnCollisionEnter(hit);
  EXPECT_EQ(player->health, 100.f);
  // The rocket is switched off and not destroyed, so it can still be read here.
  EXPECT_FALSE(rocket->gameObject().activeSelf());
  int effects = 0;
  for (engine::GameObject* object : engine->AllObjects()) {
    if (object->name() == "DerbyRocketHit(Clone)" && object->activeInHierarchy()) ++effects;
  }
  EXPECT_EQ(effects, 1);
}

TEST_F(DerbyTest, AWreckedAiCarLeavesPlayAndItsWreckBlowsApart) {
  PastIntro();
  const std::size_t inPlay = arena->vehicles.size();
  ai[0]->TakeDamage(1000);
  // A second lethal hit before the frame ends: the car must leave the list once and leave one
  // wreck.
  ai[0]->TakeDamage(1000);
  EXPECT_EQ(arena->vehicles.size(), inPlay - 1);
  engine->RunFrames(1);
  EXPECT_EQ(Wrecks(), 1);
  engine->RunFor(0.5);
  for (engine::GameObject* object : engine->AllObjects()) {
    if (object->name() != "DerbyWreck(Clone)") continue;
    auto* wreck = object->GetComponent<DerbyDestructiveCar>();
    // The blast force varies from wreck to wreck between 2 and 9 times the basic force, so only
    // its limits are checked.
    EXPECT_GE(wreck->force, 2 * wreck->basicForce);
    EXPECT_LE(wreck->force, 9 * wreck->basicForce);
    // A tyre was thrown off the hull.
    const Vector3 hull = wreck->objects[0]->position();
    float farthest = 0;
    for (std::size_t i = 1; i < wreck->objects.size(); ++i) {
      farthest = std::max(farthest, Vector3::Distance(hull, wreck->objects[i]->position()));
    }
    EXPECT_GT(farthest, 1.5f);
  }
}

// ---- The win panel and its coins ----

struct WinCase {
  // False leaves the saved coins untouched, so the game's own starting amount counts and the field
  // before is not used.
  bool stored;
  std::int32_t before;
  std::int32_t afterWin;
  std::int32_t afterDoubling;
};

class DerbyWinTest : public DerbyTest, public ::testing::WithParamInterface<WinCase> {};

TEST_P(DerbyWinTest, TheWinPaysTheRewardAndOneAdDoublesItOnce) {
  const WinCase& c = GetParam();
  // Saved after the fixture has loaded the scene and before the win, which has to add its reward
  // to this amount.
  if (c.stored) engine->prefs().SetInt("coins", c.before);
  PastIntro();
  for (int i = 0; i < 10; ++i) arena->UpdateCheckPoint(false);
  auto* won = Find("DerbyDialogs/MissionCompleteDialog")->GetComponent<DerbyMissionComplete>();
  ASSERT_TRUE(won->isActiveAndEnabled());
  EXPECT_EQ(won->rewardText->text, "Reward : $10000");
  EXPECT_EQ(engine->prefs().GetInt("coins"), c.afterWin);
  EXPECT_EQ(won->earning->text, "$" + std::to_string(c.afterWin));
  EXPECT_EQ(engine->time().timeScale, 0.f);
  // The win switches the AI cars' objects off but does not destroy them, so the pointers still
  // hold.
  for (AI_DerbyCar* car : ai) EXPECT_FALSE(car->gameObject().activeSelf());

  won->OnRewardedAdDone();
  // The text names the full doubled reward in every row, even where the coins have reached their
  // limit and don't grow.
  EXPECT_EQ(won->rewardText->text, "Reward : $20000");
  EXPECT_EQ(engine->prefs().GetInt("coins"), c.afterDoubling);
  won->OnRewardedAdDone();
  EXPECT_EQ(engine->prefs().GetInt("coins"), c.afterDoubling) << "one doubling a win";
  EXPECT_EQ(won->rewardText->text, "Reward : $20000");

  // The win stopped the countdown: no out-of-time offer comes over the panel.
  engine->RunFor(80);
  EXPECT_FALSE(Shown("DerbyDialogs/OutOfTimeDialog"));
}

// The last row starts 5000 below this limit: adding 10000 would overflow, so the balance has to
// stop at the limit and stay there when doubled.
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
// The win adds 10000 and the ad another 10000: 500 becomes 10500, then 20500.
INSTANTIATE_TEST_SUITE_P(Coins, DerbyWinTest,
                         ::testing::Values(WinCase{true, 500, 10500, 20500},
                                           WinCase{false, 0, 11000, 21000},  // none saved: the starting 1000
                                           WinCase{true, kMax - 5000, kMax, kMax}));

}  // namespace
