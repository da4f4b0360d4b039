#pragma once

#include <gtest/gtest.h>

#include "core/hub/KorvinController.h"
#include "platform/engine/Engine.h"
#include "tests/support/CityFixture.h"

namespace testsupport {

// The city's gangsters on the vehicles' ground, run through frames of a thirtieth of a second,
// with an open yard far from the player.
class GangsterFixture : public CityFixture {
 protected:
  static constexpr float kStep = 1.f / 30;
  // An open stretch of the ground, north-east of the mafia house, facing north.
  const engine::Vector3 kYard{120, 0, 90};

  void SetUp() override {
    hub = &LoadCityWith({"Gangsters", "Vehicles"});
    hero = &hub->player->gameObject();
    Seconds(0.5f);
  }
  void Seconds(float seconds) {
    for (int i = 0; i < static_cast<int>(seconds / kStep + 0.5f); ++i) engine->RunFrame(kStep);
  }

  KorvinController* hub = nullptr;
  engine::GameObject* hero = nullptr;
};

}  // namespace testsupport
