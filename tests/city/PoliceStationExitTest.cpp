#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/Runner.h"
#include "city/PoliceStationExit.h"
#include "core/hub/KorvinController.h"
#include "core/hub/MGameManager.h"
#include "core/hub/SavedKeys.h"
#include "platform/engine/Audio.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Ui.h"
#include "platform/loading/LoadingScreen.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "scenes/Scenes.h"
#include "tests/support/TempFolder.h"

namespace {

using engine::GameObject;

// A fresh app run that enters the station the way the menu's start button does.
class PoliceStationExitTest : public ::testing::Test {
 protected:
  PoliceStationExitTest() {
    MGameManager::DiscardForTests();
    scenes::RegisterAll(*engine);
  }
  ~PoliceStationExitTest() override { MGameManager::DiscardForTests(); }

  void EnterStation() {
    engine->Service<loading::LoadingScreen>().LoadScene("PoliceStation");
    engine->RunFrame();
    ASSERT_EQ(engine->activeSceneName(), "PoliceStation");
  }
  GameObject& At(const std::string& path) {
    GameObject* found = engine->activeScene()->FindByPath(path);
    if (!found) throw std::runtime_error("no object at " + path);
    return *found;
  }
  GameObject& Player() { return At("PlayerSpawn").transform().GetChild(0)->gameObject(); }
  GameObject& ExitButton() { return At("StationCanvas/ExitButton"); }
  engine::Text& Toast() { return *At("StationCanvas/MessageDialog/Bg/Message").GetComponent<engine::Text>(); }
  bool ToastShown() { return At("StationCanvas/MessageDialog/Bg").activeSelf(); }
  void WalkTo(GameObject& walker, const engine::Vector3& where) {
    walker.transform().SetPosition(where);
    engine->RunFrames(2);
  }

  engine::ScopedLogEnabled logRestored{true};  // the city turns the log off
  testsupport::TempFolder folder;
  std::unique_ptr<engine::Engine> engine = std::make_unique<engine::Engine>(engine::EngineOptions{folder.path()});
};

TEST_F(PoliceStationExitTest, UntilTheExitIsUsedAHintPointsToItTwoSecondsIn) {
  EnterStation();
  engine->RunFor(1.9);
  EXPECT_FALSE(ToastShown());
  engine->RunFor(0.2);
  ASSERT_TRUE(ToastShown());
  EXPECT_EQ(Toast().text, "Exit From Police Station");
  engine->RunFor(3.7);  // three seconds on screen, then its close animation
  EXPECT_FALSE(ToastShown());

  engine->prefs().SetInt(saved_keys::kPoliceStation, 1);
  EnterStation();
  engine->RunFor(3);
  EXPECT_FALSE(ToastShown());
}

TEST_F(PoliceStationExitTest, TheExitButtonShowsWhileThePlayerStandsAtTheDoor) {
  EnterStation();
  GameObject& player = Player();
  ASSERT_TRUE(player.CompareTag("Player"));
  const engine::Vector3 start = player.transform().position();
  const engine::Vector3 door = At("PoliceStationExit").transform().position() - engine::Vector3{0, 1, 0};
  engine->RunFrames(2);
  EXPECT_FALSE(ExitButton().activeSelf());
  WalkTo(player, door);
  EXPECT_TRUE(ExitButton().activeSelf());
  WalkTo(player, start);
  EXPECT_FALSE(ExitButton().activeSelf());

  // Anyone else at the door is no reason to show it.
  engine->BeginConstruction();
  GameObject& visitor = engine->activeScene()->CreateObject("Visitor");
  visitor.transform().SetPosition(start);
  visitor.AddComponent<physics::SphereCollider>().SetRadius(0.3f);
  visitor.AddComponent<physics::Rigidbody>().SetIsKinematic(true);
  engine->EndConstruction();
  WalkTo(visitor, door);
  EXPECT_FALSE(ExitButton().activeSelf());
}

TEST_F(PoliceStationExitTest, TheExitLetsTheGameRunAgainAndLeadsToTheCityWithTheChosenCharacter) {
  MGameManager::Instance().playerName = "GirlPlayer";
  EnterStation();
  EXPECT_EQ(Player().name(), "GirlPlayer(Clone)");
  WalkTo(Player(), At("PoliceStationExit").transform().position() - engine::Vector3{0, 1, 0});
  // Whatever paused the game before, the exit lets it run at the chosen volume.
  MGameManager::Instance().volume = 0.6f;
  MGameManager::Instance().isInMission = true;
  MGameManager::Instance().MissionType = "IntroMission";
  engine->time().timeScale = 0;
  engine::AudioListener::SetVolume(0);
  ExitButton().GetComponent<engine::Button>()->Press();
  EXPECT_TRUE(engine->prefs().HasKey(saved_keys::kPoliceStation));
  EXPECT_EQ(engine->time().timeScale, 1.f);
  EXPECT_FLOAT_EQ(engine::AudioListener::volume(), 0.6f);
  EXPECT_FALSE(MGameManager::Instance().isInMission);
  EXPECT_EQ(MGameManager::Instance().MissionType, "");
  EXPECT_EQ(engine->Service<loading::LoadingScreen>().requestedScene(), "MainPlay");
  engine->RunFrame();
  ASSERT_EQ(engine->activeSceneName(), "MainPlay");
  ASSERT_TRUE(KorvinController::manager && KorvinController::manager->player);
  EXPECT_EQ(KorvinController::manager->player->gameObject().name(), "GirlPlayer(Clone)");
  ASSERT_TRUE(KorvinController::manager->CarDrive);
  EXPECT_EQ(KorvinController::manager->CarDrive->name(), "GirlPlayerCarDriver(Clone)");
}

// The exit's mark is on disk from the press on: a game that ends right after it (killed, or
// crashed while the city is built) finds it on its next run, which shows no hint any more.
TEST_F(PoliceStationExitTest, TheExitIsWrittenToDiskAtThePressSoTheNextRunAfterACrashKnowsIt) {
  EnterStation();
  WalkTo(Player(), At("PoliceStationExit").transform().position() - engine::Vector3{0, 1, 0});
  ExitButton().GetComponent<engine::Button>()->Press();
  ASSERT_EQ(engine->Service<loading::LoadingScreen>().requestedScene(), "MainPlay");

  // The game stops here, before the frame that builds the city: the next run starts from the
  // data folder as this one left it on disk (a clean quit would save once more on its way out).
  const std::filesystem::path nextData = folder.path() / "next";
  std::filesystem::create_directories(nextData);
  std::filesystem::copy_file(folder.path() / "prefs.json", nextData / "prefs.json");
  engine.reset();
  MGameManager::DiscardForTests();

  const std::filesystem::path dumpFile = folder.path() / "next-run.json";
  const std::vector<std::string> args{"--headless", "--data",  nextData.string(), "--scene",
                                      "PoliceStation", "--seconds", "3",            "--dump",
                                      dumpFile.string()};
  std::ostringstream out;
  std::ostringstream err;
  ASSERT_EQ(app::RunKorvin(args, out, err, scenes::RegisterAll), 0) << err.str();
  std::ifstream in(dumpFile, std::ios::binary);
  const nlohmann::json dump = nlohmann::json::parse(in, nullptr, false);
  ASSERT_FALSE(dump.is_discarded());
  EXPECT_TRUE(dump["prefs"].contains(saved_keys::kPoliceStation));
  bool hintShown = false;
  for (const nlohmann::json& object : dump["objects"]) {
    if (object["path"] == "StationCanvas/MessageDialog/Bg") hintShown = object["activeInHierarchy"];
  }
  EXPECT_FALSE(hintShown);  // it would be on screen from 2 seconds in
}

TEST_F(PoliceStationExitTest, ComingFromTheCityTheExitShowsTheHubsDialogCanvas) {
  engine->LoadSceneNow("MainPlay");
  KorvinController& hub = *KorvinController::manager;
  ASSERT_TRUE(hub.dialogCanvas);
  hub.dialogCanvas->SetActive(false);
  // The station loaded beside the city, as a hub still running finds it.
  engine->LoadSceneAdditive("PoliceStation");
  engine->RunFrame();
  PoliceStationExit* exit = engine->FindObjectOfType<PoliceStationExit>();
  ASSERT_NE(exit, nullptr);
  exit->SwitchScene();
  EXPECT_TRUE(hub.dialogCanvas->activeSelf());
}

}  // namespace
