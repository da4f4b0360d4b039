#pragma once

#include "core/hub/KorvinController.h"
#include "platform/physics/Rigidbody.h"
#include "tests/support/CityFixture.h"
#include "vehicles/MCarController.h"

namespace testsupport {

// The city with its parked test car, settled on its wheels.
class VehicleCityFixture : public CityFixture {
 protected:
  static constexpr float kStep = 0.02f;  // one physics step a frame

  VehicleCityFixture() : hub(LoadCity()) {
    engine::GameObject* found = engine->Find("TestCar");
    EXPECT_NE(found, nullptr);
    testCar = found;
    car = found->GetComponent<MCarController>();
    body = found->GetComponent<physics::Rigidbody>();
    Steps(50);
  }

  void Steps(int count) {
    for (int i = 0; i < count; ++i) engine->RunFrame(kStep);
  }
  void Seconds(float seconds) { Steps(static_cast<int>(seconds / kStep + 0.5f)); }
  // Somebody sits in the car: its controller takes the player's input with the engine running.
  void TakeTheWheel() {
    car->SetEnabled(true);
    car->StartEngine();
  }

  KorvinController& hub;
  engine::GameObject* testCar = nullptr;
  MCarController* car = nullptr;
  physics::Rigidbody* body = nullptr;
};

}  // namespace testsupport
