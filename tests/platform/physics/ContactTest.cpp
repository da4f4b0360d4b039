#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/engine/Log.h"
#include "platform/physics/Collider.h"
#include "platform/physics/ContactHandler.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "tests/platform/physics/PhysicsFixture.h"

namespace {

using engine::GameObject;
using engine::Vector3;
using physics::BoxCollider;
using physics::Physics;
using physics::Rigidbody;
using physics::SphereCollider;
using testsupport::ContactLog;
using Story = std::vector<std::string>;

class ContactTest : public testsupport::PhysicsFixture {
 protected:
  // A static trigger box with a log.
  ContactLog& Zone(const std::string& name, const Vector3& position, const Vector3& size = {2, 2, 2}) {
    ContactLog* log = nullptr;
    Build([&] {
      GameObject& zone = Object(name, position);
      auto& box = zone.AddComponent<BoxCollider>();
      box.SetSize(size);
      box.SetIsTrigger(true);
      log = &zone.AddComponent<ContactLog>();
    });
    return *log;
  }
  // A ball body with a log, floating unless told to fall.
  Rigidbody& Ball(const std::string& name, const Vector3& position, bool gravity = false) {
    Rigidbody* body = nullptr;
    Build([&] {
      GameObject& ball = Object(name, position);
      ball.AddComponent<SphereCollider>().SetRadius(0.25f);
      body = &ball.AddComponent<Rigidbody>();
      body->SetUseGravity(gravity);
      ball.AddComponent<ContactLog>();
    });
    return *body;
  }
  static ContactLog& LogOf(const engine::Component& component) {
    return *component.gameObject().GetComponent<ContactLog>();
  }
};

TEST_F(ContactTest, TriggerEnterAndExitArriveExactlyOnceAsABodyPassesThrough) {
  for (float speed : {1.f, 10.f, 40.f}) {
    SCOPED_TRACE(speed);
    ContactLog& zone = Zone("Zone", {0, 0, 0});
    Rigidbody& ball = Ball("Ball", {-3, 0, 0});
    ball.SetVelocity({speed, 0, 0});
    Steps(static_cast<int>(8 / speed / kStep) + 10);
    ASSERT_GT(ball.transform().position().x, 2.f);
    EXPECT_EQ(zone.Story(), (Story{"TriggerEnter:Ball", "TriggerExit:Ball"}));
    EXPECT_EQ(LogOf(ball).Story(), (Story{"TriggerEnter:Zone", "TriggerExit:Zone"}));
    EXPECT_GT(zone.Count("TriggerStay"), 0);
    EXPECT_EQ(zone.Count("TriggerStay"), LogOf(ball).Count("TriggerStay"));
    EXPECT_EQ(ball.velocity().x, speed);  // a trigger does not push
    engine->Destroy(zone.gameObject());
    engine->Destroy(ball.gameObject());
    Steps(1);
  }
}

// A walker's capsule and a turned car's box pass through a zone, deep inside it halfway.
TEST_F(ContactTest, AWalkerAndACarPassingThroughAZoneEnterAndLeaveItOnce) {
  for (const bool walker : {true, false}) {
    for (float speed : {1.5f, 10.f}) {
      SCOPED_TRACE(std::string(walker ? "walker" : "car") + " at " + std::to_string(speed));
      ContactLog& zone = Zone("Zone", {0, 0, 0}, {3, 2.5f, 3});
      Rigidbody* body = nullptr;
      Build([&] {
        GameObject& mover = Object("Mover", {-4, 0.1f, 0.3f});
        if (walker) {
          auto& capsule = mover.AddComponent<physics::CapsuleCollider>();
          capsule.SetRadius(0.3f);
          capsule.SetHeight(1.8f);
        } else {
          mover.AddComponent<BoxCollider>().SetSize({1.8f, 1.2f, 4});
          mover.transform().SetEulerAngles({0, 30, 0});
        }
        body = &mover.AddComponent<Rigidbody>();
        body->SetUseGravity(false);
        mover.AddComponent<ContactLog>();
      });
      body->SetVelocity({speed, 0, 0});
      Steps(static_cast<int>(12 / speed / kStep));
      ASSERT_GT(body->transform().position().x, 6.f);
      EXPECT_EQ(zone.Story(), (Story{"TriggerEnter:Mover", "TriggerExit:Mover"}));
      EXPECT_EQ(LogOf(*body).Story(), (Story{"TriggerEnter:Zone", "TriggerExit:Zone"}));
      EXPECT_GT(zone.Count("TriggerStay"), 0);
      EXPECT_EQ(zone.Count("TriggerStay"), LogOf(*body).Count("TriggerStay"));
      engine->Destroy(zone.gameObject());
      engine->Destroy(body->gameObject());
      Steps(1);
    }
  }
}

TEST_F(ContactTest, LayerMatrixPerPairIgnoresAndBodyKindsDecideWhatMeets) {
  struct Case {
    const char* name;
    int crateLayer;
    bool ignoreLayers;
    bool ignorePair;
    bool kinematic;
    bool restsOnGround;
  };
  const std::vector<Case> cases{
      {"same layer", 0, false, false, false, true},
      {"other layer, matrix allows", 9, false, false, false, true},
      {"layers ignore each other", 9, true, false, false, false},
      {"pair ignored", 0, false, true, false, false},
      {"kinematic on static", 0, false, false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject& ground = StaticBox();
    ground.SetLayer(8);
    ground.AddComponent<ContactLog>();
    Rigidbody* crate = nullptr;
    Build([&] {
      GameObject& object = Object("Crate", {0, 0.45f, 0});
      object.SetLayer(c.crateLayer);
      object.AddComponent<BoxCollider>();
      crate = &object.AddComponent<Rigidbody>();
      crate->SetIsKinematic(c.kinematic);
      object.AddComponent<ContactLog>();
    });
    Physics::IgnoreLayerCollision(8, 9, c.ignoreLayers);
    if (c.ignorePair) {
      Physics::IgnoreCollision(*ground.GetComponent<BoxCollider>(), *crate->gameObject().GetComponent<BoxCollider>());
    }
    Steps(30);
    const bool touched = LogOf(*crate).Count("CollisionEnter", "Ground") == 1;
    EXPECT_EQ(touched, c.restsOnGround);
    EXPECT_EQ(ground.GetComponent<ContactLog>()->Count("CollisionEnter", "Crate"), touched ? 1 : 0);
    if (!c.kinematic) {
      EXPECT_EQ(crate->transform().position().y > 0.4f, c.restsOnGround);
    }

    // Lifting the ignore lets the two meet again.
    if (c.ignorePair && !c.kinematic) {
      crate->transform().SetPosition({0, 0.45f, 0});
      crate->SetVelocity(Vector3::zero());
      Physics::IgnoreCollision(*ground.GetComponent<BoxCollider>(), *crate->gameObject().GetComponent<BoxCollider>(),
                               false);
      Steps(30);
      EXPECT_NEAR(crate->transform().position().y, 0.5f, 0.02f);
      EXPECT_EQ(LogOf(*crate).Count("CollisionEnter", "Ground"), 1);
    }
    Physics::IgnoreLayerCollision(8, 9, false);
    engine->Destroy(ground);
    engine->Destroy(crate->gameObject());
    Steps(1);
  }
}

TEST_F(ContactTest, LayerMatricesAndIgnoresHoldForTriggersToo) {
  ContactLog& zone = Zone("Zone", {0, 0, 0});
  zone.gameObject().SetLayer(8);
  Rigidbody& onIgnoredLayer = Ball("Ignored", {-3, 0, -0.6f});
  onIgnoredLayer.gameObject().SetLayer(9);
  Rigidbody& ignoredPair = Ball("Paired", {-3, 0, 0.6f});
  Physics::IgnoreLayerCollision(8, 9);
  Physics::IgnoreCollision(*zone.gameObject().GetComponent<BoxCollider>(),
                           *ignoredPair.gameObject().GetComponent<SphereCollider>());
  onIgnoredLayer.SetVelocity({5, 0, 0});
  ignoredPair.SetVelocity({5, 0, 0});
  Steps(80);
  EXPECT_TRUE(zone.calls.empty());
  EXPECT_TRUE(LogOf(onIgnoredLayer).calls.empty());
  EXPECT_TRUE(LogOf(ignoredPair).calls.empty());
}

TEST_F(ContactTest, DeactivatingAnObjectInsideATriggerEndsTheContact) {
  ContactLog& zone = Zone("Zone", {0, 0, 0});
  Rigidbody& ball = Ball("Ball", {0, 0, 0});
  Steps(3);
  ASSERT_EQ(zone.Story(), (Story{"TriggerEnter:Ball"}));

  ball.gameObject().SetActive(false);
  EXPECT_EQ(zone.Story(), (Story{"TriggerEnter:Ball", "TriggerExit:Ball"}));  // at once, not a step later
  Steps(5);
  EXPECT_EQ(zone.Count("TriggerExit"), 1);
  EXPECT_EQ(LogOf(ball).Story(), (Story{"TriggerEnter:Zone"}));  // the inactive side hears nothing

  ball.gameObject().SetActive(true);
  Steps(1);
  EXPECT_EQ(zone.Story(), (Story{"TriggerEnter:Ball", "TriggerExit:Ball", "TriggerEnter:Ball"}));

  // Disabling only the collider ends it too; the object stays active and its log hears the rest.
  ball.gameObject().GetComponent<SphereCollider>()->SetEnabled(false);
  EXPECT_EQ(zone.Count("TriggerExit"), 2);
  Steps(3);
  EXPECT_EQ(zone.Count("TriggerEnter"), 2);
}

// Bullet judges only pairs with an awake side; a zone moved by hand over sleeping bodies is
// judged again on the next step all the same, and leaves the bodies asleep.
TEST_F(ContactTest, AZoneMovedByHandOverSleepingBodiesTellsEachChangeOnTheNextStep) {
  StaticBox();
  std::vector<Rigidbody*> balls;
  for (int i = 0; i < 8; ++i) balls.push_back(&Ball("Ball" + std::to_string(i), {i * 2.f, 0.25f, 0}, true));
  ContactLog& zone = Zone("Zone", {0, 0.5f, 0}, {1, 1, 1});
  Build([&] { Object("Post", {0, 0.5f, 5}).AddComponent<BoxCollider>(); });  // a static the zone passes
  Steps(150);
  for (const Rigidbody* ball : balls) ASSERT_TRUE(ball->IsSleeping());
  ASSERT_EQ(zone.Story(), (Story{"TriggerEnter:Ball0"}));

  Story want{"TriggerEnter:Ball0"};
  auto moveTo = [&](const Vector3& at) {
    zone.transform().SetPosition(at);
    Steps(1);
    SCOPED_TRACE(at.x);
    EXPECT_EQ(zone.Story(), want);
    for (const Rigidbody* ball : balls) EXPECT_TRUE(ball->IsSleeping());
  };
  for (int i = 0; i < 7; ++i) {
    SCOPED_TRACE(i);
    // Along, still around the ball: it stays inside.
    const int stays = zone.Count("TriggerStay");
    moveTo({i * 2 + 0.3f, 0.5f, 0});
    EXPECT_EQ(zone.Count("TriggerStay"), stays + 1);
    // Off it: out on the next step. Onto the next one: in on the next step.
    want.push_back("TriggerExit:Ball" + std::to_string(i));
    moveTo({i * 2 + 1.f, 2, 0});
    want.push_back("TriggerEnter:Ball" + std::to_string(i + 1));
    moveTo({i * 2 + 2.f, 0.5f, 0});
  }
  // Onto a static and off it: two statics meet no more than they did.
  want.push_back("TriggerExit:Ball7");
  moveTo({0, 0.5f, 5});
  moveTo({0, 0.5f, 8});
}

TEST_F(ContactTest, CollisionCallbacksSeeTheImpactVelocityAndTheFirstContact) {
  GameObject& ground = StaticBox();
  ContactLog& groundLog = ground.AddComponent<ContactLog>();
  Rigidbody& ball = Ball("Ball", {1, 5, 2}, true);
  Steps(80);
  const ContactLog::Call* enter = LogOf(ball).First("CollisionEnter");
  ASSERT_NE(enter, nullptr);
  const physics::Collision& hit = enter->collision;
  // Dropped from 4.75 m above its resting height: about sqrt(2 g h) on impact.
  EXPECT_NEAR(hit.relativeVelocity.y, std::sqrt(2 * 9.81f * 4.75f), 0.3f);
  EXPECT_NEAR(hit.relativeVelocity.x, 0.f, 1e-4f);
  ASSERT_GE(hit.contactCount(), 1);
  const physics::ContactPoint first = hit.GetContact(0);
  EXPECT_TRUE(engine::Approximately(first.point, {1, 0, 2}, 0.05f));
  EXPECT_TRUE(engine::Approximately(first.normal, Vector3::up(), 1e-3f));  // from the ground towards the ball
  EXPECT_EQ(first.thisCollider.get(), ball.gameObject().GetComponent<SphereCollider>());
  EXPECT_EQ(first.otherCollider.get(), ground.GetComponent<BoxCollider>());
  EXPECT_EQ(hit.collider.get(), ground.GetComponent<BoxCollider>());
  EXPECT_FALSE(hit.rigidbody);
  EXPECT_EQ(hit.transform(), &ground.transform());
  {
    engine::LogCapture log;
    EXPECT_EQ(hit.GetContact(5).otherCollider.get(), nullptr);
    EXPECT_TRUE(log.Contains("outside"));
  }

  const ContactLog::Call* seen = groundLog.First("CollisionEnter");
  ASSERT_NE(seen, nullptr);
  EXPECT_TRUE(engine::Approximately(seen->collision.relativeVelocity, -hit.relativeVelocity, 1e-4f));
  EXPECT_TRUE(engine::Approximately(seen->collision.GetContact(0).normal, Vector3::down(), 1e-3f));
  EXPECT_EQ(seen->collision.rigidbody.get(), &ball);
  // The other side of the same pair has the two colliders the other way round.
  EXPECT_EQ(seen->collision.GetContact(0).thisCollider.get(), ground.GetComponent<BoxCollider>());
  EXPECT_EQ(seen->collision.GetContact(0).otherCollider.get(), ball.gameObject().GetComponent<SphereCollider>());
  EXPECT_EQ(seen->collision.collider.get(), ball.gameObject().GetComponent<SphereCollider>());

  // It stays in contact while it rests, asleep or not, and leaves once when thrown up.
  Steps(150);
  EXPECT_TRUE(ball.IsSleeping());
  EXPECT_EQ(LogOf(ball).Story(), (Story{"CollisionEnter:Ground"}));
  EXPECT_GT(LogOf(ball).Count("CollisionStay"), 150);
  ball.SetVelocity({0, 8, 0});
  Steps(20);
  EXPECT_EQ(LogOf(ball).Story(), (Story{"CollisionEnter:Ground", "CollisionExit:Ground"}));
  EXPECT_EQ(groundLog.Story(), (Story{"CollisionEnter:Ball", "CollisionExit:Ball"}));
}

// Contacts nobody hears are still kept: a listener added later hears them go on, and one added
// by a handler during the step hears its pair that very step, with the velocity of the impact.
TEST_F(ContactTest, AContactNobodyHearsIsKeptForAListenerAddedLaterOrMidStep) {
  StaticBox();
  auto quietBall = [&](const std::string& name, float x) {
    Rigidbody* body = nullptr;
    Build([&] {
      GameObject& ball = Object(name, {x, 2, 0});
      ball.AddComponent<SphereCollider>().SetRadius(0.25f);
      body = &ball.AddComponent<Rigidbody>();
    });
    return body;
  };
  // In the step's pair order the quiet ball comes first, then the heard one, then the late one.
  Rigidbody& quiet = *quietBall("Quiet", -2);
  Rigidbody& heard = Ball("Heard", {0, 2, 0}, true);
  Rigidbody& late = *quietBall("Late", 2);
  ContactLog* lateLog = nullptr;
  LogOf(heard).then = [&](const ContactLog::Call& call) {
    if (call.kind == "CollisionEnter" && !lateLog) lateLog = &late.gameObject().AddComponent<ContactLog>();
  };
  for (int i = 0; i < 100 && !lateLog; ++i) Steps(1);
  ASSERT_NE(lateLog, nullptr);
  // The three landed together: the late listener heard its own landing in the same step.
  ASSERT_EQ(lateLog->Story(), (Story{"CollisionEnter:Ground"}));
  const physics::Collision& landing = lateLog->First("CollisionEnter")->collision;
  EXPECT_NEAR(landing.relativeVelocity.y, LogOf(heard).First("CollisionEnter")->collision.relativeVelocity.y, 1e-4f);
  EXPECT_GT(landing.relativeVelocity.y, 4.f);

  Steps(10);
  ContactLog& quietLog = quiet.gameObject().AddComponent<ContactLog>();
  Steps(5);
  EXPECT_TRUE(quietLog.Story().empty());  // no enter: the ball has rested there all along
  EXPECT_EQ(quietLog.Count("CollisionStay", "Ground"), 5);
  EXPECT_EQ(lateLog->Story(), (Story{"CollisionEnter:Ground"}));
}

// Resting bodies sit at zero separation, where rounding opens and closes gaps of a hair: a hop
// of a few millimetres is one contact going on, a jump ends it and the landing starts another.
TEST_F(ContactTest, AHopOfAFewMillimetresKeepsTheContactAndAJumpEndsIt) {
  struct Case {
    const char* name;
    bool ball;
    float upSpeed;
    Story story;
  };
  const std::vector<Case> cases{
      {"crate hops", false, 0.3f, {"CollisionEnter:Ground"}},
      {"ball hops", true, 0.3f, {"CollisionEnter:Ground"}},
      {"crate jumps", false, 3, {"CollisionEnter:Ground", "CollisionExit:Ground", "CollisionEnter:Ground"}},
      {"ball jumps", true, 3, {"CollisionEnter:Ground", "CollisionExit:Ground", "CollisionEnter:Ground"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject& ground = StaticBox();
    Rigidbody* body = nullptr;
    if (c.ball) {
      body = &Ball("Body", {0, 0.3f, 0}, true);
    } else {
      body = &BoxBody("Body", {0, 0.55f, 0});
      body->gameObject().AddComponent<ContactLog>();
    }
    Steps(60);
    ContactLog& log = LogOf(*body);
    ASSERT_EQ(log.Story(), (Story{"CollisionEnter:Ground"}));

    body->SetVelocity({0, c.upSpeed, 0});
    const float restingHeight = body->transform().position().y;
    float highest = restingHeight;
    const int staysBefore = log.Count("CollisionStay");
    for (int i = 0; i < 100; ++i) {
      Steps(1);
      highest = std::max(highest, body->transform().position().y);
    }
    EXPECT_GT(highest - restingHeight, c.upSpeed < 1 ? 0.001f : 0.3f);  // it did leave the ground
    EXPECT_EQ(log.Story(), c.story);
    if (c.story.size() == 1) {
      EXPECT_EQ(log.Count("CollisionStay"), staysBefore + 100);  // a stay in every step
    }
    EXPECT_NEAR(body->transform().position().y, restingHeight, 0.01f);
    engine->Destroy(ground);
    engine->Destroy(body->gameObject());
    Steps(1);
  }

  // Told to ignore each other, a resting pair ends at once, near as it still is.
  GameObject& ground = StaticBox();
  Rigidbody& crate = BoxBody("Crate", {0, 0.55f, 0});
  ContactLog& log = crate.gameObject().AddComponent<ContactLog>();
  Steps(60);
  Physics::IgnoreCollision(*ground.GetComponent<BoxCollider>(), *crate.gameObject().GetComponent<BoxCollider>());
  Steps(1);
  EXPECT_EQ(log.Story(), (Story{"CollisionEnter:Ground", "CollisionExit:Ground"}));
}

TEST_F(ContactTest, TheBodyObjectAndTheColliderObjectBothHearEvenWithTheHandlerDisabled) {
  GameObject& ground = StaticBox();
  ContactLog& groundLog = ground.AddComponent<ContactLog>();
  ContactLog* carLog = nullptr;
  ContactLog* bumperLog = nullptr;
  Rigidbody* car = nullptr;
  Build([&] {
    GameObject& root = Object("Car", {0, 1, 0});
    car = &root.AddComponent<Rigidbody>();
    carLog = &root.AddComponent<ContactLog>();
    GameObject& bumper = Object("Bumper", {0, 1, 0}, &root.transform());
    bumper.AddComponent<BoxCollider>().SetSize({2, 0.5f, 1});
    bumperLog = &bumper.AddComponent<ContactLog>();
    bumperLog->SetEnabled(false);  // the handler reads its own flag when it cares
    GameObject& cab = Object("Cab", {0, 2, 0}, &root.transform());
    cab.AddComponent<BoxCollider>();
  });
  Steps(60);
  EXPECT_EQ(carLog->Story(), (Story{"CollisionEnter:Ground"}));
  EXPECT_EQ(bumperLog->Story(), (Story{"CollisionEnter:Ground"}));
  ASSERT_EQ(groundLog.Story(), (Story{"CollisionEnter:Bumper"}));
  const physics::Collision& seen = groundLog.First("CollisionEnter")->collision;
  EXPECT_EQ(seen.gameObject()->name(), "Bumper");
  EXPECT_EQ(seen.transform(), &car->transform());  // the body's object
  EXPECT_EQ(seen.rigidbody.get(), car);
  EXPECT_EQ(ground.GetComponent<BoxCollider>()->attachedRigidbody(), nullptr);
}

TEST_F(ContactTest, AColliderDestroyedInsideAHandlerHearsNothingMoreThatStep) {
  GameObject& ground = StaticBox();
  ContactLog& groundLog = ground.AddComponent<ContactLog>();
  ContactLog& zone = Zone("Zone", {0, 0, 0}, {4, 4, 4});
  Rigidbody& ball = Ball("Ball", {0, 0.24f, 0}, true);  // on the ground and in the zone at once
  std::vector<std::string> heard;  // the ball's log goes with the ball
  LogOf(ball).then = [&](const ContactLog::Call& call) {
    heard.push_back(call.kind + ":" + call.other);
    engine->Destroy(ball.gameObject());
  };
  Steps(20);
  // The ground's pair came first: the ball heard its enter, then went.
  EXPECT_EQ(heard, (Story{"CollisionEnter:Ground"}));
  // The exit comes when the ball is freed, and its handle reads as missing by then.
  EXPECT_EQ(groundLog.Story(), (Story{"CollisionEnter:Ball", "CollisionExit:(gone)"}));
  EXPECT_TRUE(zone.calls.empty());  // a dying collider starts no new contact
}

TEST_F(ContactTest, AHandlerMayDisableAnotherColliderMidStep) {
  ContactLog& first = Zone("First", {0, 0, 0});
  ContactLog& second = Zone("Second", {0, 0, 0.5f});
  Rigidbody& ball = Ball("Ball", {0, 0, 0.2f});
  // On its first enter the ball switches the second zone off: that pair neither enters nor exits.
  LogOf(ball).then = [&](const ContactLog::Call& call) {
    if (call.kind == "TriggerEnter") second.gameObject().GetComponent<BoxCollider>()->SetEnabled(false);
  };
  Steps(3);
  EXPECT_EQ(first.Story(), (Story{"TriggerEnter:Ball"}));
  EXPECT_TRUE(second.calls.empty());
  EXPECT_EQ(LogOf(ball).Story(), (Story{"TriggerEnter:First"}));
}

TEST_F(ContactTest, ContactsEndedByAHandlerLeaveTheStepsOtherPairsTheirCalls) {
  ContactLog& first = Zone("First", {0, 0, 0});
  ContactLog& second = Zone("Second", {0, 0, 0.5f});
  ContactLog& third = Zone("Third", {0, 0, -0.5f});
  Rigidbody& ball = Ball("Ball", {0, 0, 0.2f});
  // On its first enter the ball switches the first zone off, ending a pair before the others.
  LogOf(ball).then = [&](const ContactLog::Call& call) {
    if (call.kind == "TriggerEnter" && call.other == "First") first.gameObject().GetComponent<BoxCollider>()->SetEnabled(false);
  };
  Steps(3);
  EXPECT_EQ(first.Story(), (Story{"TriggerEnter:Ball"}));
  EXPECT_EQ(second.Story(), (Story{"TriggerEnter:Ball"}));
  EXPECT_EQ(third.Story(), (Story{"TriggerEnter:Ball"}));
  EXPECT_EQ(LogOf(ball).Story(),
            (Story{"TriggerEnter:First", "TriggerExit:First", "TriggerEnter:Second", "TriggerEnter:Third"}));
  // The two left keep hearing their stays.
  const auto stays = [](const ContactLog& log) {
    return std::count_if(log.calls.begin(), log.calls.end(), [](const ContactLog::Call& c) { return c.kind == "TriggerStay"; });
  };
  EXPECT_EQ(stays(second), 2);
  EXPECT_EQ(stays(third), 2);
}

}  // namespace

// The broadphase pairs objects by bounds wider than their shapes; a trigger hears of a fast car
// only on the step their shapes truly meet, both for a car driving into a zone and for a zone
// riding a car into the zone and into a post.
TEST_F(ContactTest, AFastCarMeetsTriggersOnTheStepItsShapesOverlapNotBefore) {
  constexpr float kSpeed = 20;  // 0.4 m a step
  ContactLog& zone = Zone("Zone", {10, 0.5f, 0}, {2, 2, 2});  // from x = 9
  Rigidbody* car = nullptr;
  Build([&] {
    GameObject& body = Object("Car", {0, 0.5f, 0});
    body.AddComponent<BoxCollider>().SetSize({4, 1.2f, 1.8f});  // its front 2 m ahead of it
    GameObject& brakeZone = Object("BrakeZone", {3.5f, 0, 0}, &body.transform());  // front 5 m ahead
    auto& sensor = brakeZone.AddComponent<BoxCollider>();
    sensor.SetSize({3, 1, 1.8f});
    sensor.SetIsTrigger(true);
    brakeZone.AddComponent<ContactLog>();
    car = &body.AddComponent<Rigidbody>();
    car->SetUseGravity(false);
  });
  Build([&] { Object("Post", {30, 0.5f, 0}).AddComponent<BoxCollider>().SetSize({1, 2, 1}); });  // from x = 29.5
  ContactLog& brakeZone = *car->transform().Find("BrakeZone")->gameObject().GetComponent<ContactLog>();
  car->SetVelocity({kSpeed, 0, 0});

  struct Enter {
    std::string heard;  // "Zone:Car" for the zone hearing the car
    float start = 0;        // the car's position as the step began: a step's contacts are found there
    float startBefore = 0;  // and as the step before began
  };
  std::vector<Enter> enters;
  std::size_t zoneSeen = 0;
  std::size_t brakeSeen = 0;
  float start = 0;
  float startBefore = -0.4f;
  for (int step = 0; step < 66; ++step) {  // stops short of ramming the post
    Steps(1);
    for (; zoneSeen < zone.calls.size(); ++zoneSeen) {
      if (zone.calls[zoneSeen].kind == "TriggerEnter") enters.push_back({"Zone:" + zone.calls[zoneSeen].other, start, startBefore});
    }
    for (; brakeSeen < brakeZone.calls.size(); ++brakeSeen) {
      const auto& call = brakeZone.calls[brakeSeen];
      if (call.kind == "TriggerEnter") enters.push_back({"BrakeZone:" + call.other, start, startBefore});
    }
    startBefore = start;
    start = car->transform().position().x;
  }
  ASSERT_EQ(car->velocity().x, kSpeed);  // nothing pushed it
  // Where the car stands when each leading edge reaches each surface: the first step that begins
  // with the shapes meeting is the one that tells, within the boxes' margins, which a step of
  // 0.4 m does not blur.
  struct Want {
    const char* heard;
    float x;
  };
  const std::vector<Want> wants{{"Zone:BrakeZone", 9 - 5}, {"BrakeZone:Zone", 9 - 5}, {"Zone:Car", 9 - 2},
                                {"BrakeZone:Post", 29.5f - 5}};
  ASSERT_EQ(enters.size(), wants.size());
  constexpr float kMargin = 0.1f;
  for (const Want& want : wants) {
    SCOPED_TRACE(want.heard);
    const auto enter = std::find_if(enters.begin(), enters.end(), [&](const Enter& e) { return e.heard == want.heard; });
    ASSERT_NE(enter, enters.end());
    EXPECT_GE(enter->start, want.x - kMargin);
    EXPECT_LT(enter->startBefore, want.x + kMargin);
  }
  EXPECT_EQ(zone.Count("TriggerExit"), 2);
}
