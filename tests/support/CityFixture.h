#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/hub/KorvinController.h"
#include "core/hub/MGameManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "scenes/MainPlay.h"
#include "scenes/Scenes.h"
#include "tests/support/CityWithoutStory.h"
#include "tests/support/TempFolder.h"

namespace testsupport {

// Stands the player this far from a vehicle on the ground plane, towards the city's middle, so he
// stands inside the border walls wherever the vehicle was left.
inline void StandAwayFrom(engine::Transform& player, const engine::Vector3& vehicle, float distance) {
  player.SetPosition(vehicle + engine::Vector3{vehicle.x > 0 ? -distance : distance, 0, 0});
}

// Puts the camera 3 m above the player, looking at a point or straight away from it.
inline void LookFromAbove(engine::Camera& camera, const engine::Vector3& player, const engine::Vector3& at,
                          bool away = false) {
  const engine::Vector3 eye = player + engine::Vector3{0, 3, 0};
  camera.transform().SetPosition(eye);
  camera.transform().SetRotation(engine::Quaternion::LookRotation(away ? eye - at : at - eye));
}

// Stands the player this far from a vehicle he left, as StandAwayFrom does, his camera turned
// from it: a left vehicle goes back only once he does not see it.
inline void WalkOffFrom(KorvinController& hub, const engine::Vector3& vehicle, float distance) {
  StandAwayFrom(*hub.player, vehicle, distance);
  if (engine::Camera* camera = hub.GetCurrentActiveCamera()) LookFromAbove(*camera, hub.player->position(), vehicle, true);
}

// A fresh app run with the game's scenes registered, the city without its story; the city is
// loaded on demand so a test can prepare saved progress first.
class CityFixture : public ::testing::Test {
 protected:
  CityFixture() {
    MGameManager::DiscardForTests();
    RegisterWithoutStory(*engine);
  }
  ~CityFixture() override { MGameManager::DiscardForTests(); }

  KorvinController& LoadCity() {
    engine->LoadSceneNow("MainPlay");
    KorvinController* hub = KorvinController::manager.get();
    EXPECT_NE(hub, nullptr);
    return *hub;
  }

  // The city with a player who is a bare figure, without his abilities: for tests that play the
  // abilities' part themselves.
  KorvinController& LoadCityWithBareFigure() {
    engine->RegisterTemplate("BoyPlayer", [](engine::GameObject& root) { root.SetTag("Player"); });
    return LoadCity();
  }

  // The city with only the named parts of its table, and the parts they need, in place of the
  // whole city: a test of one subsystem builds what it needs and nothing of the jobs or the
  // traffic it does not touch.
  KorvinController& LoadCityWith(const std::vector<std::string>& parts) {
    scenes::RegisterMainPlayWith(*engine, parts);
    return LoadCity();
  }

  engine::ScopedLogEnabled logRestored{true};  // the city turns the log off
  TempFolder folder;
  std::unique_ptr<engine::Engine> engine = std::make_unique<engine::Engine>(engine::EngineOptions{folder.path()});
};

}  // namespace testsupport
