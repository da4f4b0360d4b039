#include <gtest/gtest.h>

#include "platform/engine/Rendering.h"
#include "tests/jobs/TaxiCityFixture.h"

namespace {

using engine::GameObject;
using engine::Transform;

// The top and the bottom of a rendered shape: capsules are two units high, the others one.
float Top(const Transform& shape, engine::Shape kind) {
  const float half = (kind == engine::Shape::Capsule ? 1.f : 0.5f) * shape.lossyScale().y;
  return shape.position().y + half;
}
float Bottom(const Transform& shape, engine::Shape kind) {
  const float half = (kind == engine::Shape::Capsule ? 1.f : 0.5f) * shape.lossyScale().y;
  return shape.position().y - half;
}

using TaxiCabinTest = testsupport::TaxiCityFixture;

TEST_F(TaxiCabinTest, TheSeatedDriverStaysUnderTheTaxisRoof) {
  GetIn(*jobTaxi);
  GameObject* twin = hub->CarDrive.get();
  ASSERT_NE(twin, nullptr);
  ASSERT_TRUE(twin->activeInHierarchy());
  const Transform* body = jobTaxi->transform().Find("Body");
  ASSERT_NE(body, nullptr);
  const float roof = Top(*body, engine::Shape::Box);
  const float floor = Bottom(*body, engine::Shape::Box);
  int shapes = 0;
  for (const engine::Renderer* shape : twin->GetComponentsInChildren<engine::Renderer>()) {
    ++shapes;
    EXPECT_LT(Top(shape->transform(), shape->shape), roof) << shape->gameObject().name();
    EXPECT_GE(Bottom(shape->transform(), shape->shape), floor - 0.01f) << shape->gameObject().name();
  }
  EXPECT_EQ(shapes, 2);
}

// A call answered (or not) gives way to the job's own panel as soon as that opens.
TEST_F(TaxiCabinTest, ThePoliceRadioClosesWhenAJobsPanelOpens) {
  hub->ActivePoliceRadio();
  Run(0.5f);
  ASSERT_TRUE(Shown("HUD/PoliceRadio"));
  GetIn(*jobTaxi);
  EXPECT_TRUE(Shown("HUD/TaxiStartPanel"));
  EXPECT_FALSE(Shown("HUD/PoliceRadio"));
}

}  // namespace
