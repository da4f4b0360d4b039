// Where the player and the shown characters stand: every start leaves the player on open
// ground, the menu's characters stay where the camera looks, the station holds him in, and a
// fall below the world ends back at his spawn point.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/Runner.h"
#include "core/hub/FallRescue.h"
#include "core/hub/KorvinController.h"
#include "core/hub/MGameManager.h"
#include "platform/engine/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "services/MaxAdManager.h"
#include "tests/support/CityFixture.h"
#include "tests/support/CityWithoutStory.h"
#include "tests/support/TempFolder.h"

namespace {

using engine::Vector3;
using nlohmann::json;

float Flat(const Vector3& a, const Vector3& b) { return std::hypot(a.x - b.x, a.z - b.z); }

// A headless run of korvin on a script written for the case, from a folder of its own.
class ScriptedRun : public ::testing::Test {
 protected:
  ScriptedRun() {
    MGameManager::DiscardForTests();
    MaxAdManager::OnRewardedAdCompletedEvent.Clear();
  }
  ~ScriptedRun() override {
    MaxAdManager::OnRewardedAdCompletedEvent.Clear();
    MGameManager::DiscardForTests();
  }

  std::filesystem::path At(const std::string& name) const { return folder.path() / name; }

  int Run(const std::string& scene, const std::string& script) {
    std::ofstream(At("run.script"), std::ios::binary) << script;
    const std::vector<std::string> args{"--headless", "--scene", scene, "--data", At("data").string(),
                                        "--script",   At("run.script").string()};
    std::ostringstream out;
    return app::RunKorvin(args, out, err, testsupport::RegisterWithoutStory);
  }

  // An object's position in a dump; fails the test when the dump has no such object.
  Vector3 Position(const std::string& dump, const std::string& path) const {
    std::ifstream in(At(dump), std::ios::binary);
    const json root = json::parse(in, nullptr, false);
    if (!root.is_discarded()) {
      for (const json& object : root["objects"]) {
        if (object["path"] != path) continue;
        const json& p = object["position"];
        return {p[0].get<float>(), p[1].get<float>(), p[2].get<float>()};
      }
    }
    ADD_FAILURE() << "no " << path << " in " << dump;
    return {};
  }

  testsupport::TempFolder folder;
  std::ostringstream err;
};

TEST_F(ScriptedRun, TheSelectionCharactersStayInViewForThirtySecondsEach) {
  const std::string script = "1 press Canvas/MainMenuPanel/PlayButton\n"
                             "31 dump " + At("first.json").string() + "\n"
                             "31 press Canvas/CharacterPanel/NextButton\n"
                             "61 dump " + At("second.json").string() + "\n"
                             "61 quit\n";
  ASSERT_EQ(Run("MainMenu", script), 0) << err.str();
  // Where their holders put them: on the stage, in front of the character camera.
  const struct {
    const char* dump;
    const char* figure;
  } shown[] = {{"first.json", "Characters/Holder_BoyPlayer/BoyPlayer"},
               {"second.json", "Characters/Holder_GirlPlayer/GirlPlayer"}};
  for (const auto& c : shown) {
    SCOPED_TRACE(c.figure);
    const Vector3 at = Position(c.dump, c.figure);
    EXPECT_NEAR(at.y, 0, 0.05f);
    EXPECT_LT(Flat(at, Vector3::zero()), 0.05f);
  }
}

TEST_F(ScriptedRun, APlayerHoldingForwardInTheStationForThirtySecondsStaysInsideIt) {
  const std::string player = "PlayerSpawn/BoyPlayer(Clone)";
  const std::string script = "0 axis Vertical 1\n"
                             "10 dump " + At("10.json").string() + "\n"
                             "30 dump " + At("30.json").string() + "\n"
                             "30 quit\n";
  ASSERT_EQ(Run("PoliceStation", script), 0) << err.str();
  const Vector3 start{0, 0, -3};
  for (const char* dump : {"10.json", "30.json"}) {
    SCOPED_TRACE(dump);
    const Vector3 at = Position(dump, player);
    // He walked off his start, up to the front wall and no further, still on the floor.
    EXPECT_GT(Flat(at, start), 5);
    EXPECT_LT(std::abs(at.x), 9.8f);
    EXPECT_LT(std::abs(at.z), 9.8f);
    EXPECT_NEAR(at.y, 0, 0.2f);
  }
}

class SafeGroundTest : public testsupport::CityFixture {
 protected:
  SafeGroundTest() { engine->prefs().SetInt("TrafficDenisty", 0); }
};

// Each spawn point, chosen as a player's progress chooses it: after some seconds he stands where
// he started, on the ground, touching nothing but the ground.
TEST_F(SafeGroundTest, EverySpawnPointLeavesThePlayerStandingOnOpenGround) {
  const struct {
    int spawnPoint;
    std::vector<const char*> progress;
  } cases[] = {
      {0, {}},
      {1, {"IntroMission"}},
      {2, {"IntroMission", "MafiaHouseSold"}},
      {3, {"IntroMission", "MensionSold"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("spawn point " + std::to_string(c.spawnPoint));
    engine.reset();
    MGameManager::DiscardForTests();
    engine = std::make_unique<engine::Engine>(
        engine::EngineOptions{folder.path() / std::to_string(c.spawnPoint)});
    scenes::RegisterAll(*engine);
    engine->prefs().SetInt("TrafficDenisty", 0);
    for (const char* key : c.progress) engine->prefs().SetInt(key, 1);

    KorvinController& hub = LoadCity();
    ASSERT_EQ(hub.randPlayerPosition, c.spawnPoint);
    const Vector3 spawn = hub.playerSpawnPoint[static_cast<std::size_t>(c.spawnPoint)]->position();
    engine->RunFor(5);
    const engine::Transform* player = hub.player.get();
    ASSERT_NE(player, nullptr);
    const Vector3 at = player->position();
    EXPECT_NEAR(at.y, 0, 0.1f);
    EXPECT_LT(Flat(at, spawn), 0.5f);
    // The room his body takes, a little above the ground: nothing solid but himself is in it.
    for (physics::Collider* collider :
         physics::Physics::OverlapBox(at + Vector3{0, 1, 0}, {0.5f, 0.8f, 0.5f}, engine::Quaternion::identity(),
                                      physics::kAllLayers, physics::QueryTriggerInteraction::Ignore)) {
      EXPECT_EQ(&collider->gameObject(), &player->gameObject()) << engine::PathOf(collider->gameObject());
    }
  }
}

TEST_F(SafeGroundTest, APlayerDroppedBelowTheWorldIsBackAtHisSpawnPoint) {
  KorvinController& hub = LoadCity();
  engine->RunFor(1);
  engine::Transform* player = hub.player.get();
  ASSERT_NE(player, nullptr);
  const Vector3 spawn = hub.playerSpawnPoint[static_cast<std::size_t>(hub.randPlayerPosition)]->position();
  // Off the edge of the city's ground, where there is nothing to land on.
  player->SetPosition({400, 2, 400});
  engine->RunFor(1);
  EXPECT_LT(player->position().y, 0);
  engine->RunFor(10);
  const auto* net = player->gameObject().GetComponent<FallRescue>();
  ASSERT_NE(net, nullptr);
  EXPECT_EQ(net->rescues(), 1);
  EXPECT_LT(Flat(player->position(), spawn), 0.5f);
  EXPECT_NEAR(player->position().y, spawn.y, 0.1f);
}

}  // namespace
