#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/engine/Engine.h"
#include "tests/support/CityFixture.h"

namespace testsupport {

// The city fixture run through frames of a thirtieth of a second, with the scene's objects found
// by their paths.
class SteppedCityFixture : public CityFixture {
 protected:
  static constexpr float kStep = 1.f / 30;

  void Seconds(float seconds) {
    for (int i = 0; i < static_cast<int>(seconds / kStep + 0.5f); ++i) engine->RunFrame(kStep);
  }
  engine::GameObject& At(const std::string& path) {
    engine::GameObject* found = engine->activeScene()->FindByPath(path);
    EXPECT_NE(found, nullptr) << path;
    return *found;
  }
};

}  // namespace testsupport
