/*
 * Runs trigger volumes in a loaded slim city by moving bodies into and out of them and reading the
 * result. The yard's gate and shed are judged by whether their leaves stand open. The general
 * trigger is judged by counting its enter and exit events. The dialogue zone is judged by the
 * objects it switches and by the engine's time scale. Bodies are placed directly by position, and
 * frames must run afterwards before physics reports the contact.
 */
#include <gtest/gtest.h>

#include <string>

#include "city/SceneTriggers.h"
#include "core/hub/KorvinController.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "scenes/mainplay/ParkPieces.h"
#include "tests/city/SteppedCityFixture.h"

// The yard's gate and shed in a slim city with its player, and the general trigger's rules.
namespace {

using engine::GameObject;
using engine::Vector3;

class SceneTriggersTest : public testsupport::SteppedCityFixture {
 protected:
  // With the vehicles' ground for the player to stand on.
  void SetUp() override { hub = &LoadCityWith({"SceneTriggers", "Vehicles"}); }

  // A body of a name and tag that floats at a place until it is moved.
  GameObject& Visitor(const std::string& name, const std::string& tag, const Vector3& at) {
    GameObject& visitor = engine->activeScene()->CreateObject(name);
    visitor.SetTag(tag);
    visitor.transform().SetPosition(at);
    visitor.AddComponent<physics::BoxCollider>();
    visitor.AddComponent<physics::Rigidbody>().SetUseGravity(false);
    return visitor;
  }
  // The leaves component must sit on the named holder itself, since its pointer is used unchecked.
  bool Open(const std::string& holder) { return At(holder).GetComponent<scenes::mainplay::AnimatedLeaves>()->isOpen(); }

  KorvinController* hub = nullptr;
};

TEST_F(SceneTriggersTest, TheGateLiftsForThePlayerOnFootAndNotForTheCarHeDrives) {
  const Vector3 gate = At("Gate").transform().position() + Vector3{0, 1, 0};
  GameObject& car = Visitor("PlayerCar(Clone)", "Player", gate);  // the vehicle he drives is tagged Player too
  Seconds(0.3f);
  EXPECT_FALSE(Open("Gate"));
  // The car is taken 30 m aside first, so the gate opening later can be put down to the player
  // alone.
  car.transform().SetPosition(gate + Vector3{30, 0, 0});
  Seconds(0.3f);

  ASSERT_NE(hub->player.get(), nullptr);
  GameObject& hero = hub->player->gameObject();
  hero.transform().SetPosition(At("Gate").transform().position());
  Seconds(0.3f);
  EXPECT_TRUE(Open("Gate"));
  // Leaving the volume is what closes the gate again, so the hero is put 20 m beyond it.
  hero.transform().SetPosition(gate + Vector3{0, 0, 20});
  Seconds(0.3f);
  EXPECT_FALSE(Open("Gate"));
}

TEST_F(SceneTriggersTest, TheShedsDoubleDoorOpensForAnythingThatComesThrough) {
  const Vector3 way = At("Shed/DoorWay").transform().position() + Vector3{0, 1, 0};
  auto* sound = At("Shed/DoorWay").GetComponent<engine::AudioSource>();
  for (const char* tag : {"Untagged", "TrafficCar", "Pedestrain"}) {
    SCOPED_TRACE(tag);
    // The source's count runs on through the three rounds, so each round compares with its own
    // start.
    const int sounds = sound->oneShotCount();
    GameObject& visitor = Visitor("Visitor", tag, way);
    Seconds(0.2f);
    EXPECT_TRUE(Open("Shed"));
    visitor.transform().SetPosition(way + Vector3{0, 0, 30});
    Seconds(0.2f);
    EXPECT_FALSE(Open("Shed"));
    EXPECT_EQ(sound->oneShotCount() - sounds, 2) << "the open and the close sound";
    // The visitor is removed and a few frames pass, so the next tag meets an empty doorway.
    engine->Destroy(visitor);
    Seconds(0.1f);
  }
}

TEST_F(SceneTriggersTest, TheGeneralTriggerForwardsOnlyItsTagsAndOnlyItsKindOfContact) {
  struct Case {
    GeneralTriggerOrCollision::DetectionMode mode;
    bool trigger;  // the trigger's own collider is a trigger
    std::vector<std::string> tags;
    int expected;  // enters and exits heard
  };
  using Mode = GeneralTriggerOrCollision::DetectionMode;
  // Expected is 2 when both the enter and the exit are heard and 0 when the contact is filtered
  // out; the tags, the mode and the collider kind must all agree.
  const Case cases[] = {
      {Mode::Trigger, true, {"Player"}, 2},
      {Mode::Trigger, true, {}, 0},                       // no tags: nothing counts
      {Mode::Trigger, true, {"Enemy"}, 0},                // another tag
      {Mode::Collision, true, {"Player"}, 0},             // a trigger contact in collision mode
      {Mode::Collision, false, {"Player"}, 2},
      {Mode::Trigger, false, {"Player"}, 0},              // a collision in trigger mode
  };
  float x = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "case at x = " << x);
    GameObject& holder = engine->activeScene()->CreateObject("General");
    // Each case gets its own place, 20 m along x from the last, so that no holder meets another
    // case's visitor.
    holder.transform().SetPosition({x, 50, 100});
    auto& box = holder.AddComponent<physics::BoxCollider>();
    box.SetSize({2, 2, 2});
    box.SetIsTrigger(c.trigger);
    auto& general = holder.AddComponent<GeneralTriggerOrCollision>();
    general.detectionMode = c.mode;
    general.targetTags = c.tags;
    int heard = 0;
    general.OnEnter.AddListener([&heard] { ++heard; });
    general.OnExit.AddListener([&heard] { ++heard; });

    GameObject& visitor = Visitor("Visitor", "Player", {x, 50, 96});
    auto* body = visitor.GetComponent<physics::Rigidbody>();
    engine->RunFrame(kStep);
    // The holder's box reaches from z = 99 to 101. From z = 96 at 6 m/s, half a second carries the
    // visitor 3 m, to the near face at 99, so it touches a solid box as well as a trigger.
    body->SetVelocity({0, 0, 6});
    Seconds(0.5f);
    // The jump to z = 120 ends the contact, which gives the exit; the speed is cleared so that the
    // body stays there.
    visitor.transform().SetPosition({x, 50, 120});
    body->SetVelocity({0, 0, 0});
    Seconds(0.2f);
    EXPECT_EQ(heard, c.expected);
    engine->Destroy(visitor);
    engine->Destroy(holder);
    engine->RunFrame(kStep);
    x += 20;
  }
}

TEST_F(SceneTriggersTest, ADialogueSlowsTimeUntilSomethingElsePutsItBack) {
  GameObject& panel = engine->activeScene()->CreateObject("Dialogue");
  panel.SetActive(false);
  GameObject& other = engine->activeScene()->CreateObject("OtherTrigger");
  GameObject& zone = engine->activeScene()->CreateObject("DialogueZone");
  zone.transform().SetPosition({0, 50, 150});
  zone.AddComponent<physics::BoxCollider>().SetIsTrigger(true);
  auto& line = zone.AddComponent<diascript>();
  line.dialouge = panel;
  line.trigggers = {engine::Handle<GameObject>(other), engine::Handle<GameObject>()};  // an unset entry is passed over
  Visitor("Hero", "Player", {0, 50, 150});
  engine->RunFrame(kStep);
  engine->RunFrame(kStep);
  EXPECT_TRUE(panel.activeSelf());
  EXPECT_FALSE(other.activeSelf());
  EXPECT_FLOAT_EQ(engine->time().timeScale, 0.1f);
  // Thirty more frames show that the slow time does not run out by itself.
  Seconds(1);
  EXPECT_FLOAT_EQ(engine->time().timeScale, 0.1f);
  // The zone has left the scale at 0.1, so the test puts it back.
  engine->time().timeScale = 1;
}

}  // namespace
