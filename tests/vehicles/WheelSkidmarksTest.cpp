/*
 * Checks how a wheel turns sideways slip into skid strips, first with hand-made contacts passed to
 * Mark and then with a real handbrake turn in the city scene. A strip is a chain: each mark holds
 * the index of the one before it, and the wheel's lastSkidmark is the newest end, or -1 while no
 * strip is open. A second fixture builds a scene without a Skidmarks object, where the wheel must
 * stay at -1.
 */
#include "vehicles/WheelSkidmarks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "platform/carphysics/Skidmarks.h"
#include "platform/engine/Log.h"
#include "tests/support/EngineFixture.h"
#include "tests/vehicles/VehicleCityFixture.h"

namespace {

using engine::Vector3;

class WheelSkidmarksTest : public testsupport::VehicleCityFixture {
 protected:
  WheelSkidmarksTest() {
    marks = engine->FindObjectOfType<carphysics::Skidmarks>();
    rearLeft = testCar->transform().Find("Wheels/RearLeft")->gameObject().GetComponent<WheelSkidmarks>();
  }
  // A contact a metre further on at each call.
  physics::WheelHit Sliding(float slip) {
    physics::WheelHit hit;
    // The counter is raised before use, so a test's first contact lies at z = 1 and its next at z
    // = 2.
    hit.point = {1, 0, static_cast<float>(++contacts)};
    hit.normal = Vector3::up();
    hit.sidewaysSlip = slip;
    return hit;
  }

  carphysics::Skidmarks* marks = nullptr;
  WheelSkidmarks* rearLeft = nullptr;
  int contacts = 0;
};

TEST_F(WheelSkidmarksTest, EachWheelKnowsItsCarItsColliderAndTheScenesMarks) {
  ASSERT_NE(rearLeft, nullptr);
  EXPECT_EQ(rearLeft->skidCaller.get(), testCar);
  EXPECT_EQ(rearLeft->wheel_col.get(), rearLeft->gameObject().GetComponent<physics::WheelCollider>());
  EXPECT_EQ(rearLeft->skidmarks.get(), marks);
  EXPECT_EQ(rearLeft->lastSkidmark, -1);
  EXPECT_EQ(marks->addedCount(), 0);  // standing still marks nothing
}

TEST_F(WheelSkidmarksTest, OnlyASlipAboveTheStartValueMarksAndAGripEndsTheStrip) {
  // The body has to move for the forward shift of the marks to show: at 5 along z it is 10 *
  // kStep.
  body->SetVelocity({0, 0, 5});
  struct Case {
    float slip;
    bool marks;
  };
  // The order matters, as each case starts from the strip the last one left. 0.4 and -0.4 lie on
  // the limit and mark nothing; 0.40001 opens a strip, so its mark links to -1; -0.9 counts by its
  // size and links to that mark; 0.1 ends the strip.
  const Case cases[] = {{0.4f, false}, {-0.4f, false}, {0.40001f, true}, {-0.9f, true}, {0.1f, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.slip);
    // Read before Mark, which replaces it with the new mark's index.
    const int before = rearLeft->lastSkidmark;
    const std::int64_t added = marks->addedCount();
    const physics::WheelHit hit = Sliding(c.slip);
    rearLeft->Mark(hit);
    if (!c.marks) {
      EXPECT_EQ(rearLeft->lastSkidmark, -1);
      EXPECT_EQ(marks->addedCount(), added);
      continue;
    }
    ASSERT_EQ(marks->addedCount(), added + 1);
    const carphysics::Skidmarks::Mark* mark = marks->MarkAt(rearLeft->lastSkidmark);
    ASSERT_NE(mark, nullptr);
    EXPECT_EQ(mark->lastIndex, before);
    EXPECT_FLOAT_EQ(mark->intensity, 0.5f * std::fabs(c.slip));
    // Put ahead of the contact by where the car will be two steps on.
    const Vector3 ahead = hit.point + body->velocity() * (2 * kStep);
    // Stored marks lie groundOffset above the contact, so that height is taken off first.
    EXPECT_TRUE(engine::Approximately(mark->position - Vector3::up() * marks->groundOffset, ahead, 1e-4f));
  }
}

TEST_F(WheelSkidmarksTest, AHandbrakeTurnLaysOneStripPerSlidingRearWheel) {
  TakeTheWheel();
  engine->input().SetAxis("Vertical", 1);
  Seconds(4);
  ASSERT_GT(car->speed(), 40.f);
  EXPECT_EQ(marks->addedCount(), 0);  // straight ahead the tyres grip
  engine->input().SetAxis("Vertical", 0);
  engine->input().SetAxis("Horizontal", 1);
  engine->input().SetKey("Handbrake", true);
  Seconds(1);
  ASSERT_GT(marks->addedCount(), 10);
  // Follow the rear left strip back from its last mark: every link is a mark of this strip.
  int at = rearLeft->lastSkidmark;
  ASSERT_GE(at, 0);
  // The set stops the walk if the links form a loop; `at` then rests on a mark already seen
  // instead of -1, and the check below fails.
  std::set<int> seen;
  while (at >= 0 && seen.insert(at).second) at = marks->MarkAt(at)->lastIndex;
  EXPECT_EQ(at, -1);
  EXPECT_GT(seen.size(), 5u);
}

class WheelSkidmarksWithoutMarksTest : public testsupport::EngineFixture {};

TEST_F(WheelSkidmarksWithoutMarksTest, ASceneWithoutMarksSaysSoAndDrawsNone) {
  // Has to exist before LoadScene, because the message is logged during the load.
  engine::LogCapture log;
  WheelSkidmarks* wheel = nullptr;
  LoadScene([&](engine::Scene& scene) {
    engine::GameObject& car = scene.CreateObject("Car");
    engine::GameObject& object = scene.CreateObject("Wheel", &car.transform());
    object.AddComponent<physics::WheelCollider>();
    wheel = &object.AddComponent<WheelSkidmarks>();
  });
  EXPECT_TRUE(log.Contains("No skidmarks object found. Skidmarks will not be drawn"));
  EXPECT_EQ(wheel->skidCaller->name(), "Car");
  physics::WheelHit hit;
  // Far above the 0.4 limit, so too little slip can't be why nothing is marked.
  hit.sidewaysSlip = 2;
  wheel->Mark(hit);  // a car without a body of its own, and nowhere to draw
  EXPECT_EQ(wheel->lastSkidmark, -1);
}

}  // namespace
