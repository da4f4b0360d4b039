/*
 * Backs a truck into a parked trailer and checks when the trailer hooks on, how it follows and
 * when it lets go. A tagged hitch on the truck has to enter the trigger of the attach point, which
 * knows the trailer and its body. Hooking wakes the trailer: its component is switched on, its
 * body is no longer kinematic and its wheel brakes are released. Most of this is undone or kept
 * off in the tests of letting go and of wrong hitches.
 */
#include "platform/carphysics/TruckTrailer.h"

#include <gtest/gtest.h>

#include "platform/physics/FixedJoint.h"
#include "platform/physics/WheelCollider.h"
#include "tests/platform/carphysics/CarFixture.h"

namespace {

using engine::Vector3;

// The fixture's car as a truck with a hitch at its tail, and a parked trailer 2.5 m behind it
// whose attach point waits at its front.
class TruckTrailerTest : public testsupport::CarFixture {
 protected:
  TruckTrailerTest() {
    Build([&] {
      hitch = &Object("Hitch", {0, 0.6f, -2.2f}, &body->transform());
      hitch->SetTag("TrailerAttachPoint");
      hitch->AddComponent<physics::BoxCollider>().SetSize({0.4f, 0.4f, 0.4f});

      engine::GameObject& root = Object("Trailer", {0, 0.5f, -4.5f});
      trailerBody = &root.AddComponent<physics::Rigidbody>();
      trailerBody->SetMass(600);
      // Parked: a kinematic body stays put when bumped, until the trailer is hooked and has to be
      // pulled.
      trailerBody->SetIsKinematic(true);
      auto& box = root.AddComponent<physics::BoxCollider>();
      box.SetSize({2, 1, 6});
      box.SetCenter({0, 0.5f, -3.5f});
      trailer = &root.AddComponent<carphysics::TruckTrailer>();
      for (float x : {-0.9f, 0.9f}) {
        engine::GameObject& wheel = Object("TrailerWheel", {x, 0.4f, -10}, &root.transform());
        trailer->wheels.emplace_back(wheel.AddComponent<physics::WheelCollider>());
      }
      trailer->SetEnabled(false);

      attachObject = &Object("AttachPoint", {0, 0.8f, -4.5f}, &root.transform());
      auto& trigger = attachObject->AddComponent<physics::BoxCollider>();
      // The trigger reaches forward to z -3.7 and the hitch back to -2.4, so the truck has to back
      // up some 1.3 m before they meet. The trailer's box starts at -5, behind the trigger's
      // front.
      trigger.SetSize({1.6f, 1.5f, 1.6f});
      trigger.SetIsTrigger(true);
      attachPoint = &attachObject->AddComponent<carphysics::TrailerAttachPoint>();
      attachPoint->rigid = engine::Handle<physics::Rigidbody>(*trailerBody);
      attachPoint->rccTrailer = engine::Handle<carphysics::TruckTrailer>(*trailer);
    });
    Steps(5);
  }

  // Backs the truck up until the trailer takes hold, for at most five seconds.
  bool ReverseIntoTrailer() {
    car->StartEngine();
    Throttle(-1);
    for (int i = 0; i < 250 && !trailer->isAttached(); ++i) Steps(1);
    Throttle(0);
    return trailer->isAttached();
  }

  // Where the trailer stands in the truck's frame.
  Vector3 TrailerSeenFromTruck() const { return body->transform().InverseTransformPoint(trailerBody->position()); }

  engine::GameObject* hitch = nullptr;
  physics::Rigidbody* trailerBody = nullptr;
  carphysics::TruckTrailer* trailer = nullptr;
  engine::GameObject* attachObject = nullptr;
  carphysics::TrailerAttachPoint* attachPoint = nullptr;
};

TEST_F(TruckTrailerTest, TheHitchBackedIntoTheAttachPointHooksTheTrailerWhichThenFollowsTheTruck) {
  ASSERT_TRUE(ReverseIntoTrailer());
  EXPECT_EQ(trailer->attachedTruck(), car);
  EXPECT_TRUE(trailer->enabled());
  EXPECT_FALSE(trailerBody->isKinematic());
  EXPECT_FALSE(hitch->activeSelf());         // no second trailer on this truck
  EXPECT_FALSE(attachObject->activeSelf());  // the package's default once attached
  for (auto& wheel : trailer->wheels) EXPECT_EQ(wheel->brakeTorque(), 0.f);

  const Vector3 atHook = TrailerSeenFromTruck();
  // The trailer's origin and its attach point share the same z, so a trailer drawn up to the hitch
  // reads about the hitch's own -2.2 in the truck's frame.
  EXPECT_NEAR(atHook.z, -2.2f, 0.3f);  // brought to the hitch
  const Vector3 truckStart = body->position();
  const Vector3 trailerStart = trailerBody->position();
  // Steered as well as driven, so that the trailer has to turn with the truck to keep its place in
  // the truck's frame.
  Throttle(1, 0.4f);
  Seconds(4);
  Throttle(0);
  EXPECT_GT((body->position() - truckStart).magnitude(), 8.f);
  EXPECT_GT((trailerBody->position() - trailerStart).magnitude(), 6.f);
  EXPECT_LT((TrailerSeenFromTruck() - atHook).magnitude(), 0.3f);  // held where it took hold
}

TEST_F(TruckTrailerTest, OnlyATaggedHitchOnACarHooksTheTrailer) {
  struct Case {
    const char* tag;
    bool onCar;
  };
  // First a car whose hitch has the wrong tag, then the right tag on a crate that is no car. The
  // order counts: the hitch keeps its wrong tag for the second case, so a truck left standing at
  // the trigger cannot hook the trailer there.
  for (const Case& c : {Case{"Untagged", true}, Case{"TrailerAttachPoint", false}}) {
    SCOPED_TRACE(c.tag);
    physics::Rigidbody& crate = BoxBody("Crate", {0, 3, -4.5f}, {0.5f, 0.5f, 0.5f}, 5);
    crate.gameObject().SetTag(c.onCar ? "Untagged" : c.tag);
    if (c.onCar) hitch->SetTag(c.tag);
    Seconds(1);  // the crate falls through the trigger onto the ground
    if (c.onCar) {
      car->StartEngine();
      Throttle(-1);
      Seconds(2);
      Throttle(0);
    }
    EXPECT_FALSE(trailer->isAttached());
    EXPECT_FALSE(trailer->enabled());
    EXPECT_TRUE(trailerBody->isKinematic());
    EXPECT_TRUE(attachObject->activeSelf());
    engine->Destroy(crate.gameObject());
    Steps(1);
  }
}

TEST_F(TruckTrailerTest, ATrailerLetsGoWhenItsTruckIsGoneOrItIsDisabled) {
  ASSERT_TRUE(ReverseIntoTrailer());
  trailer->SetEnabled(false);
  // No step in between: switching the trailer off must let go at once.
  EXPECT_FALSE(trailer->isAttached());
  EXPECT_EQ(trailer->attachedTruck(), nullptr);
  trailer->SetEnabled(true);
  // Hooks the trailer by a direct call, without backing the hitch into the trigger again.
  trailer->AttachTrailer(*car);
  Steps(1);
  ASSERT_TRUE(trailer->isAttached());

  engine->Destroy(car->gameObject());
  Steps(2);
  EXPECT_FALSE(trailer->isAttached());
  // The joint must go along with the truck, or the trailer would stay tied to something that no
  // longer exists.
  EXPECT_EQ(trailer->gameObject().GetComponent<physics::FixedJoint>(), nullptr);
  for (auto& wheel : trailer->wheels) EXPECT_GT(wheel->brakeTorque(), 0.f);  // parked again
}

}  // namespace
