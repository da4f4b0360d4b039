/*
 * Runs physics collisions between a moving vehicle and an obstacle, then reads the outcome from
 * health, active state, parents, the hub's kill counter and crash counts. Obstacle places the
 * target and DriveThrough then sends a car down the same lane, so the target has to exist first.
 * The motorbike test builds its own bike and also hands the handler a collision made by hand.
 * Loops take a new lane for each case and compare the hub's counter with a value read just before,
 * since the hub lives through the whole test. The last test takes its lamp and pool from the
 * loaded city.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/hub/KorvinController.h"
#include "platform/character/Health.h"
#include "platform/engine/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "tests/support/CityFixture.h"
#include "platform/engine/Rendering.h"
#include "vehicles/MCarController.h"
#include "platform/physics/ContactHandler.h"
#include "platform/physics/VehicleKnockable.h"
#include "vehicles/ResetPosition.h"
#include "vehicles/RunOver.h"

// A city car sliding through what stands in its way, high above the slim city's ground: each
// thing reacts by its tag.
namespace {

using engine::GameObject;
using engine::Vector3;

// A motorbike's controller as the bike physics will carry it: every collision goes to the
// motorbike's handler.
class TestBike : public engine::Component, public physics::ContactHandler {
  KORVIN_COMPONENT(TestBike, engine::Component)
  engine::Handle<engine::AudioSource> lowCrash;
  void OnCollisionEnter(const physics::Collision& collision) override {
    run_over::OnMotorbikeCollision(transform(), collision, lowCrash.get());
  }
};

// Falls over its own way when a car knocks it.
class TestKnockable : public engine::Component, public physics::VehicleKnockable {
  KORVIN_COMPONENT(TestKnockable, engine::Component)
  int hits = 0;
  Vector3 from;
  // Keeps the count and the last direction, so a test can tell both that the knock arrived and
  // which way it pointed.
  void IAmHit(const Vector3& direction) override {
    ++hits;
    from = direction;
  }
};

using engine::Vector3;

class CarRunOverTest : public testsupport::CityFixture {
 protected:
  static constexpr float kStep = 1.f / 30;

  void SetUp() override { hub = &LoadCityWith({"PauseDialogs"}); }

  // Something tagged so, 6 m ahead of where the car starts in its own lane.
  GameObject& Obstacle(const std::string& name, const std::string& tag, float lane) {
    GameObject& object = engine->activeScene()->CreateObject(name);
    object.SetTag(tag);
    object.transform().SetPosition({lane, 60, 6});
    // 1.8 m tall around y = 60, so it spans 59.1 to 60.9 and the car's box, 59.5 to 60.5, meets it
    // squarely.
    object.AddComponent<physics::BoxCollider>().SetSize({0.6f, 1.8f, 0.6f});
    object.AddComponent<character::AttributeManager>();
    object.AddComponent<character::Health>();
    return object;
  }
  // Drives a car at 12 m/s through the lane for a second.
  MCarController& DriveThrough(float lane, bool byPlayer = false) {
    GameObject& root = engine->activeScene()->CreateObject("Car");
    root.transform().SetPosition({lane, 60, 0});
    auto& body = root.AddComponent<physics::Rigidbody>();
    body.SetMass(1200);
    // Without gravity the car stays at y = 60 and slides straight on, with no ground or wheels
    // needed.
    body.SetUseGravity(false);
    root.AddComponent<physics::BoxCollider>().SetSize({1.8f, 1, 4});
    auto& car = root.AddComponent<MCarController>();
    car.canControl = byPlayer;
    engine->RunFrame(kStep);
    // The speed is given once and not renewed, so the car coasts. Its nose starts at z = 2 and the
    // obstacle's near face is at 5.7: at 12 m/s the 3.7 m gap closes in about 0.31 s, which leaves
    // some 0.7 s for the reaction.
    body.SetVelocity({0, 0, 12});
    for (int i = 0; i < 30; ++i) engine->RunFrame(kStep);
    return car;
  }
  static bool Dead(GameObject& person) { return !person.GetComponent<character::Health>()->alive(); }

  KorvinController* hub = nullptr;
};

TEST_F(CarRunOverTest, PeopleOfTheStreetAreCountedAndKilledAGangsterIsOnlyKilled) {
  struct Case {
    const char* tag;
    // How much the hub's count of killed people should rise for this tag; the gangster dies as
    // well but adds 0.
    int counted;
  };
  const Case cases[] = {{"Pedestrain", 1}, {"FemalePedestrain", 1}, {"TDriverMale", 1}, {"Enemy", 0}};
  float lane = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tag);
    const int before = hub->normalPeopleKilled;
    GameObject& person = Obstacle(c.tag, c.tag, lane);
    DriveThrough(lane);
    EXPECT_TRUE(Dead(person));
    EXPECT_EQ(hub->normalPeopleKilled - before, c.counted);
    // 20 m to the side, well clear of the car and the body left by the case before.
    lane += 20;
  }
}

TEST_F(CarRunOverTest, AStreetLightBreaksIntoOneFromThePool) {
  GameObject& pool = engine->activeScene()->CreateObject("BrokenLights");
  GameObject& broken = engine->activeScene()->CreateObject("BrokenLight", &pool.transform());
  // Starts hidden, as a spare in the pool, so that being active afterwards shows the collision
  // brought it out.
  broken.SetActive(false);
  hub->streeLightPool = pool.transform();
  GameObject& light = Obstacle("Light", "StreetLight", 0);
  DriveThrough(0);
  EXPECT_FALSE(light.activeSelf());
  EXPECT_TRUE(broken.activeSelf());
  // It has to leave the pool, or the same light could be handed out again while it lies in the
  // street.
  EXPECT_EQ(broken.transform().parent(), nullptr);
  EXPECT_LT(Vector3::Distance(broken.transform().position(), {0, 60, 6}), 0.01f);
}

TEST_F(CarRunOverTest, ATrafficCarIsShovedAndASoccerBallIsNoCrash) {
  int crashes = 0;
  MCarController::onPlayerCollision.Add("count", [&crashes](MCarController&, const physics::Collision&) { ++crashes; });
  GameObject& traffic = Obstacle("Traffic", "TrafficCar", 0);
  auto& body = traffic.AddComponent<physics::Rigidbody>();
  // Frozen at first: a kinematic body takes no push, so the collision has to release it before it
  // can gain the speed checked below.
  body.SetIsKinematic(true);
  body.SetUseGravity(false);
  DriveThrough(0);
  EXPECT_FALSE(body.isKinematic());
  EXPECT_GT(body.velocity().z, 0.5f);

  GameObject& ball = Obstacle("Ball", "Soccer", 20);
  DriveThrough(20, true);
  EXPECT_EQ(crashes, 0);
  EXPECT_TRUE(ball.GetComponent<character::Health>()->alive());
  // The counterpart to the ball: also hit under player control, it raises the count to exactly 1,
  // which shows that the listener works and that the ball's 0 was no accident.
  Obstacle("Wall", "Untagged", 40);
  DriveThrough(40, true);
  EXPECT_EQ(crashes, 1);
  // The event is shared by all cars and the callback holds a reference to the local counter, so it
  // must be taken off before the test returns.
  MCarController::onPlayerCollision.Remove("count");
}

TEST_F(CarRunOverTest, AKnockedHydrantSpraysAndStandsAgainTenSecondsAfterTheFirstKnock) {
  GameObject& water = engine->activeScene()->CreateObject("HydrantWater");
  auto& stream = water.AddComponent<engine::ParticleSystem>();
  // With this off, a playing stream can only have been started by the knock.
  stream.playOnAwake = false;
  water.SetActive(false);
  hub->hydrantWaterStream = stream;

  struct Case {
    const char* tag;
    bool sprays;
  };
  const Case cases[] = {{"Hydrant", true}, {"Probs", false}};
  float lane = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tag);
    // Hidden again for each case, otherwise the water from the hydrant would still be showing when
    // the plain prop is checked.
    water.SetActive(false);
    GameObject& prop = Obstacle(c.tag, c.tag, lane);
    auto& body = prop.AddComponent<physics::Rigidbody>();
    body.SetIsKinematic(true);
    body.SetUseGravity(false);
    const Vector3 stood = prop.transform().position();
    DriveThrough(lane);  // one second
    // The test never adds this component; the knock does, and it carries the wait and the pose to
    // restore.
    auto* reset = prop.GetComponent<ResetPosition>();
    ASSERT_NE(reset, nullptr);
    EXPECT_TRUE(reset->enabled());
    EXPECT_FALSE(body.isKinematic());
    EXPECT_GT(Vector3::Distance(prop.transform().position(), stood), 0.1f);
    EXPECT_EQ(water.activeSelf(), c.sprays);
    if (c.sprays) {
      EXPECT_TRUE(stream.isPlaying());
      EXPECT_LT(Vector3::Distance(water.transform().position(), stood), 0.01f);
    }

    // A second knock during the wait neither moves the reset nor the pose it restores.
    for (int i = 0; i < 4 * 30; ++i) engine->RunFrame(kStep);
    // Stands in for the second knock, about 4.7 s after the first: 0.7 s left over from the drive
    // plus 4 s here. The same component must come back, not a second one.
    EXPECT_EQ(&ResetPosition::EnableOn(prop), reset);
    for (int i = 0; i < 4 * 30; ++i) engine->RunFrame(kStep);
    // About 8.7 s after the first knock, so still waiting.
    EXPECT_TRUE(reset->enabled());
    for (int i = 0; i < 2 * 30; ++i) engine->RunFrame(kStep);
    // Now about 10.7 s after the first knock. Had the second one restarted the ten seconds, the
    // wait would run to about 14.7 s and this would fail.
    EXPECT_FALSE(reset->enabled());
    EXPECT_TRUE(body.isKinematic());
    EXPECT_LT(Vector3::Distance(prop.transform().position(), stood), 0.01f);
    lane += 20;
  }
}

TEST_F(CarRunOverTest, AMotorbikeKillsPeopleUncountedAndIgnoresItsOwnParts) {
  const char* tags[] = {"Pedestrain", "FemalePedestrain", "TDriverMale", "Enemy"};
  GameObject& pool = engine->activeScene()->CreateObject("Drivers");
  // Needed for the driver's case, where the person struck is moved under this pool.
  hub->trafficDriverPool = pool.transform();
  float lane = 0;
  for (const char* tag : tags) {
    SCOPED_TRACE(tag);
    GameObject& person = Obstacle(tag, tag, lane);
    GameObject& bike = engine->activeScene()->CreateObject("Bike");
    bike.transform().SetPosition({lane, 60, 0});
    auto& body = bike.AddComponent<physics::Rigidbody>();
    body.SetMass(200);
    body.SetUseGravity(false);
    bike.AddComponent<physics::BoxCollider>().SetSize({0.6f, 1, 2});
    // A part of its own that the bike touches all the time.
    GameObject& rider = engine->activeScene()->CreateObject("Rider", &bike.transform());
    rider.SetTag("Pedestrain");
    // Sits above the bike's box and carries a tag that would otherwise get it killed, so it
    // survives only if the handler knows it as part of the bike.
    rider.transform().SetLocalPosition({0, 0.9f, 0});
    auto& riderCollider = rider.AddComponent<physics::BoxCollider>();
    riderCollider.SetSize({0.5f, 1, 0.5f});
    rider.AddComponent<character::AttributeManager>();
    auto& riderHealth = rider.AddComponent<character::Health>();
    auto& crash = bike.AddComponent<engine::AudioSource>();
    // Silent at the start, so that the play count holds crash sounds and nothing else.
    crash.playOnAwake = false;
    crash.clip = "BikeLowCrash";
    bike.AddComponent<TestBike>().lowCrash = crash;
    const int before = hub->normalPeopleKilled;
    engine->RunFrame(kStep);
    body.SetVelocity({0, 0, 12});
    for (int i = 0; i < 30; ++i) engine->RunFrame(kStep);
    EXPECT_TRUE(Dead(person));
    // Calls the handler directly with the rider's collider, so the check doesn't depend on the
    // physics reporting a contact between a body and its own child.
    physics::Collision ownPart;
    ownPart.collider = riderCollider;
    const int crashesBefore = crash.playCount();
    run_over::OnMotorbikeCollision(bike.transform(), ownPart, &crash);
    EXPECT_TRUE(riderHealth.alive());
    EXPECT_EQ(crash.playCount(), crashesBefore);
    EXPECT_EQ(hub->normalPeopleKilled, before);
    // This one comes from the person struck during the slide, since the hand-made collision added
    // no sound.
    EXPECT_GE(crash.playCount(), 1);
    // Compares two truths, so it also checks that the other three tags are not moved into the
    // pool.
    EXPECT_EQ(person.transform().parent() == &pool.transform(), std::string(tag) == "TDriverMale");
    lane += 20;
  }
}

TEST_F(CarRunOverTest, SomethingKnockableIsToldTheCarsForwardAndCrashes) {
  int crashes = 0;
  MCarController::onPlayerCollision.Add("count", [&crashes](MCarController&, const physics::Collision&) { ++crashes; });
  GameObject& parked = Obstacle("ParkedBike", "TrafficCar", 0);
  auto& knockable = parked.AddComponent<TestKnockable>();
  auto& body = parked.AddComponent<physics::Rigidbody>();
  body.SetIsKinematic(true);
  DriveThrough(0, true);
  EXPECT_GE(knockable.hits, 1);
  // The car drives along +z, so its forward is (0, 0, 1).
  EXPECT_LT(Vector3::Distance(knockable.from, {0, 0, 1}), 0.01f);
  EXPECT_TRUE(body.isKinematic());  // no traffic shove: it reacts its own way
  EXPECT_GE(crashes, 1);
  MCarController::onPlayerCollision.Remove("count");
}

// The city's own lamp posts and broken-light pool.
class CityLampTest : public testsupport::CityFixture {};

TEST_F(CityLampTest, ACarKnocksACityLampPostDownIntoABrokenLightFromThePool) {
  KorvinController& hub = LoadCityWith({"Environment", "StreetProps"});
  GameObject* lamp = engine->Find("Lamp0");
  ASSERT_NE(lamp, nullptr);
  EXPECT_EQ(lamp->tag(), "StreetLight");
  engine::Transform* pool = hub.streeLightPool.get();
  ASSERT_NE(pool, nullptr);
  const int pooled = pool->childCount();
  const Vector3 foot = lamp->transform().position();

  GameObject& root = engine->activeScene()->CreateObject("Car");
  // The box is 1 m high, so it passes 1 to 2 m above the lamp's foot, and its nose starts 4 m
  // short of the post, about a third of a second away at 12 m/s.
  root.transform().SetPosition(foot + Vector3{0, 1.5f, -6});
  auto& body = root.AddComponent<physics::Rigidbody>();
  body.SetMass(1200);
  body.SetUseGravity(false);
  root.AddComponent<physics::BoxCollider>().SetSize({1.8f, 1, 4});
  root.AddComponent<MCarController>();
  engine->RunFrame(1.f / 30);
  body.SetVelocity({0, 0, 12});
  for (int i = 0; i < 30; ++i) engine->RunFrame(1.f / 30);

  EXPECT_FALSE(lamp->activeSelf());
  // One fewer child means that exactly one broken light was taken out of the pool.
  EXPECT_EQ(pool->childCount(), pooled - 1);
}

}  // namespace
