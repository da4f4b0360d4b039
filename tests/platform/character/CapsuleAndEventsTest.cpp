/*
 * Checks two helpers of a character: the positioner that fits its capsule between two end caps,
 * and the event bus that passes animation events to registered handlers. The capsule tests move
 * the caps or the target offset and read back the collider's height and center. In the event tests
 * an animator fires a name, the relay beside it hands that name to the character's bus, and the
 * bus calls the member functions registered for it. Listener and Quitter record those calls, also
 * after a handler was unregistered or its owner destroyed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/character/CapsulePositioner.h"
#include "platform/character/EventBus.h"
#include "tests/platform/character/CharacterFixture.h"

namespace {

using engine::Vector3;

class CapsuleAndEventsTest : public testsupport::CharacterFixture {};

// Hears the character's events.
class Listener final : public engine::Component {
  KORVIN_COMPONENT(Listener, engine::Component)
  std::vector<std::string> heard;
  void OnDoor() { heard.push_back("door"); }
  void OnEntered() { heard.push_back("entered"); }
};

TEST_F(CapsuleAndEventsTest, TheUpperEndCapMovesBySignedHeightsAndTheCapsuleFollows) {
  engine::GameObject& hero = MakeCharacter();
  auto& capsule = *hero.GetComponent<physics::CapsuleCollider>();
  auto& positioner = *hero.GetComponent<character::CapsulePositioner>();
  Steps(1);
  EXPECT_FLOAT_EQ(capsule.height(), 1.8f);
  EXPECT_TRUE(engine::Approximately(capsule.center(), Vector3{0, 0.9f, 0}, 1e-5f));

  positioner.OffsetSecondEndCapTarget(-1);
  EXPECT_FLOAT_EQ(positioner.secondEndCapTargetOffset(), -1);
  // The lower end stays on the floor: the height goes from 1.8 to 0.8, and the center sinks by
  // half as much, from 0.9 to 0.4.
  EXPECT_NEAR(capsule.height(), 0.8f, 1e-5f);
  EXPECT_TRUE(engine::Approximately(capsule.center(), Vector3{0, 0.4f, 0}, 1e-5f));
  positioner.OffsetSecondEndCapTarget(-1);  // the upper end cannot sink below the lower one
  // The shortest capsule is two radii, 2 * 0.3 = 0.6, although the offsets asked for would give
  // -0.2.
  EXPECT_NEAR(capsule.height(), 0.6f, 1e-5f);
  // The offsets add up unclamped: -1 - 1 + 2 = 0 brings back the full 1.8. Had the sum stopped at
  // the shortest capsule, at -1.2, this would end at 2.6.
  positioner.OffsetSecondEndCapTarget(2);
  EXPECT_NEAR(capsule.height(), 1.8f, 1e-5f);
  EXPECT_TRUE(engine::Approximately(capsule.center(), Vector3{0, 0.9f, 0}, 1e-5f));
}

TEST_F(CapsuleAndEventsTest, TheCapsuleIsFittedBetweenItsEndCapsEveryStep) {
  engine::GameObject& hero = MakeCharacter();
  engine::GameObject& feet = Object("Feet", {0, 0.3f, 0}, &hero.transform());
  engine::GameObject& head = Object("Head", {0, 1.5f, 0}, &hero.transform());
  auto& positioner = *hero.GetComponent<character::CapsulePositioner>();
  positioner.firstEndCap = feet.transform();
  positioner.secondEndCap = head.transform();
  positioner.secondEndCapOffset = {0, 0.1f, 0};
  Steps(1);
  auto& capsule = *hero.GetComponent<physics::CapsuleCollider>();
  // The caps are the centers of the two half spheres: 1.5 + 0.1 - 0.3 = 1.3 between them, plus a
  // radius of 0.3 at either end.
  EXPECT_NEAR(capsule.height(), 1.3f + 0.6f, 1e-4f);
  head.transform().SetLocalPosition({0, 1.0f, 0});  // ducking
  Steps(1);
  EXPECT_NEAR(capsule.height(), 0.8f + 0.6f, 1e-4f);
  // Halfway between the caps, (0.3 + 1.1) / 2 = 0.7.
  EXPECT_TRUE(engine::Approximately(capsule.center(), Vector3{0, 0.7f, 0}, 1e-4f));
}

TEST_F(CapsuleAndEventsTest, AnimationEventsReachTheHandlersRegisteredOnTheBus) {
  engine::GameObject& hero = MakeCharacter();
  auto& bus = *character::EventBus::Of(hero);
  engine::GameObject& car = Object("Car", {5, 0, 0});
  auto& listener = car.AddComponent<Listener>();
  bus.Register("OnAnimatorOpenCloseDoor", &listener, &Listener::OnDoor);
  bus.Register("OnAnimatorEnteredVehicle", &listener, &Listener::OnEntered);
  engine::Animator& animator = *hero.GetComponent<engine::Animator>();

  animator.FireEvent("OnAnimatorOpenCloseDoor");
  animator.FireEvent("OnAnimatorEnteredVehicle");
  // The relay also takes an event as a message with the name as its value, which accounts for the
  // second door in the list. The unregistered name after it is passed over without an effect.
  hero.SendMessage("OnAnimatorEvent", engine::Value{std::string("OnAnimatorOpenCloseDoor")});
  animator.FireEvent("OnAnimatorSomethingElse");
  EXPECT_EQ(listener.heard, (std::vector<std::string>{"door", "entered", "door"}));

  // Removal names the same event, object and function as the registration did; the entry for the
  // other event stays.
  bus.Unregister("OnAnimatorOpenCloseDoor", &listener, &Listener::OnDoor);
  animator.FireEvent("OnAnimatorOpenCloseDoor");
  EXPECT_EQ(bus.HandlerCount("OnAnimatorOpenCloseDoor"), 0u);
  EXPECT_EQ(listener.heard.size(), 3u);

  engine->Destroy(car);
  animator.FireEvent("OnAnimatorEnteredVehicle");  // its owner is gone
  EXPECT_EQ(listener.heard.size(), 3u);
}

TEST_F(CapsuleAndEventsTest, AnAnimatorOnAChildRaisesTheEventsOfTheCharacter) {
  // The hero is made without a relay of its own, so the event has to climb from the relay on the
  // model to the bus on its parent.
  engine::GameObject& hero = MakeCharacter("Hero", {}, {true, false, {}});
  engine::GameObject& model = Object("Model", {}, &hero.transform());
  auto& animator = model.AddComponent<engine::Animator>();
  model.AddComponent<character::AnimationEventRelay>();
  auto& listener = hero.AddComponent<Listener>();
  character::EventBus::Of(hero)->Register("OnAnimatorEnteredVehicle", &listener, &Listener::OnEntered);
  animator.FireEvent("OnAnimatorEnteredVehicle");
  EXPECT_EQ(listener.heard, std::vector<std::string>{"entered"});
  animator.SetEnabled(false);
  animator.FireEvent("OnAnimatorEnteredVehicle");
  EXPECT_EQ(listener.heard.size(), 1u);
}

// A handler that unregisters itself and the others while the event is being raised.
class Quitter final : public engine::Component {
  KORVIN_COMPONENT(Quitter, engine::Component)
  int calls = 0;
  void OnEvent() {
    ++calls;
    // Runs while the bus is still going through the handlers of Ping, so Raise must cope with its
    // list shrinking under it.
    if (auto* bus = character::EventBus::Of(gameObject())) bus->Unregister("Ping", this, &Quitter::OnEvent);
  }
};

TEST_F(CapsuleAndEventsTest, AHandlerMayUnregisterWhileTheEventIsRaised) {
  engine::GameObject& hero = MakeCharacter();
  auto& quitter = hero.AddComponent<Quitter>();
  auto& bus = *character::EventBus::Of(hero);
  bus.Register("Ping", &quitter, &Quitter::OnEvent);
  bus.Raise("Ping");
  bus.Raise("Ping");
  EXPECT_EQ(quitter.calls, 1);
}

}  // namespace
