/*
 * Checks how a car's own framing values reach a chase camera when the component is switched on.
 * With no camera set it takes the hub's and writes distance, height and offset both to the live
 * fields and to their defaults; with one set it writes to that one instead. Both tests start from
 * the component found on the fixture's test car.
 */
#include "vehicles/CarCameraConfig.h"

#include <gtest/gtest.h>

#include "tests/vehicles/VehicleCityFixture.h"

namespace {

class CarCameraConfigTest : public testsupport::VehicleCityFixture {
 protected:
  CarCameraConfigTest() { framing = testCar->GetComponent<CarCameraConfig>(); }
  CarCameraConfig* framing = nullptr;
};

TEST_F(CarCameraConfigTest, SwitchedOnItGivesTheHubsCarCameraItsValuesAndDefaults) {
  ASSERT_NE(framing, nullptr);
  EXPECT_FALSE(framing->cam);
  framing->distance = 7;
  framing->height = 2.5f;
  framing->yOffset = 0.8f;
  framing->SetEnabled(true);
  carphysics::CarCamera& camera = *hub.rccCarCamera;
  EXPECT_EQ(framing->cam.get(), &camera);
  EXPECT_EQ(camera.distance, 7.f);
  EXPECT_EQ(camera.defaultDistance, 7.f);
  EXPECT_EQ(camera.height, 2.5f);
  EXPECT_EQ(camera.defaultHeight, 2.5f);
  EXPECT_EQ(camera.yOffset, 0.8f);
  EXPECT_EQ(camera.defaultYOffset, 0.8f);

  // Each time it is switched on it applies itself again, to the camera it holds.
  camera.distance = 20;
  framing->SetEnabled(false);
  EXPECT_EQ(camera.distance, 20.f);
  framing->SetEnabled(true);
  EXPECT_EQ(camera.distance, 7.f);
}

TEST_F(CarCameraConfigTest, ACameraOfItsOwnIsUsedAndWithoutAnyNothingHappens) {
  engine::GameObject& object = engine->activeScene()->CreateObject("OtherCamera");
  auto& own = object.AddComponent<carphysics::CarCamera>();
  framing->cam = own;
  framing->distance = 3;
  framing->SetEnabled(true);
  EXPECT_EQ(own.distance, 3.f);
  // The hub's camera still stands at its own default, and the next line rules out that both fields
  // were overwritten with 3.
  EXPECT_EQ(hub.rccCarCamera->distance, hub.rccCarCamera->defaultDistance);
  EXPECT_NE(hub.rccCarCamera->distance, 3.f);

  // Switched off first, so that the call below is a real switch-on with no camera left to find.
  framing->SetEnabled(false);
  framing->cam = nullptr;
  hub.rccCarCamera = nullptr;
  framing->SetEnabled(true);
  EXPECT_FALSE(framing->cam);
}

}  // namespace
