#include <gtest/gtest.h>

#include "platform/character/LocomotionDriver.h"
#include "platform/engine/Engine.h"
#include "platform/engine/PortableMath.h"
#include "tests/support/EngineFixture.h"

namespace {

class LocomotionDriverTest : public testsupport::EngineFixture {};

// The damped parameters follow a first-order lag of the tuned times, frame by frame, and a change
// of the frame time or of a damping time takes effect on the very next frame.
TEST_F(LocomotionDriverTest, DampedParametersFollowTheirLagThroughChangesOfFrameAndDampingTime) {
  engine::Scene& scene = LoadScene([](engine::Scene&) {});
  engine::Animator& animator = scene.CreateObject("Walker").AddComponent<engine::Animator>();
  character::LocomotionDriver driver(animator);
  const auto lag = [](float value, float target, float damp, float dt) {
    return value + (target - value) * (1.f - engine::mathf::Exp(-dt / damp));
  };
  float speed = 0;
  float direction = 0;
  float angular = 0;
  struct Frame {
    float dt;
    float speedDamp;
    float angularDamp;
  };
  const Frame frames[] = {{1.f / 30, 0.1f, 0.25f}, {1.f / 30, 0.1f, 0.25f}, {1.f / 60, 0.1f, 0.25f},
                          {1.f / 60, 0.3f, 0.25f}, {1.f / 60, 0.3f, 0.05f}, {1.f / 30, 0.1f, 0.25f}};
  for (const Frame& frame : frames) {
    driver.speedDampTime = frame.speedDamp;
    driver.angularSpeedDampTime = frame.angularDamp;
    driver.Do(3, 20, frame.dt);
    speed = lag(speed, 3, frame.speedDamp, frame.dt);
    direction = lag(direction, 20, frame.speedDamp, frame.dt);
    angular = lag(angular, 20 / driver.directionResponseTime, frame.angularDamp, frame.dt);
    EXPECT_FLOAT_EQ(animator.GetFloat("Speed"), speed);
    EXPECT_FLOAT_EQ(animator.GetFloat("Direction"), direction);
    EXPECT_FLOAT_EQ(animator.GetFloat("AngularSpeed"), angular);
  }
  driver.Do(0, 0, 0);  // a paused frame moves nothing
  EXPECT_FLOAT_EQ(animator.GetFloat("Speed"), speed);
}

}  // namespace
