#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "platform/engine/Engine.h"
#include "tests/support/TempFolder.h"

namespace testsupport {

// A running engine with its own data folder, and a one-call scene loader.
class EngineFixture : public ::testing::Test {
 protected:
  EngineFixture() : engine(std::make_unique<engine::Engine>(engine::EngineOptions{folder.path()})) {}

  // Builds and loads a scene named "Test" from the given content.
  engine::Scene& LoadScene(std::function<void(engine::Scene&)> build, const std::string& name = "Test") {
    engine->RegisterScene(name, std::move(build));
    engine::Scene* scene = engine->LoadSceneNow(name);
    EXPECT_NE(scene, nullptr);
    return *scene;
  }

  TempFolder folder;
  std::unique_ptr<engine::Engine> engine;
};

}  // namespace testsupport
