#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/hub/MGameManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Ui.h"
#include "platform/loading/LoadingScreen.h"
#include "scenes/Scenes.h"
#include "services/FirebaseInit.h"
#include "services/MaxAdManager.h"
#include "services/SolarEnginManager.h"
#include "services/Starter.h"
#include "platform/window/UiLayout.h"
#include "tests/support/TempFolder.h"

namespace {

using Strings = std::vector<std::string>;

Strings EventNames(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  Strings names;
  for (std::string line; std::getline(in, line);) {
    const auto event = nlohmann::json::parse(line, nullptr, false);
    if (event.contains("event")) names.push_back(event["event"].get<std::string>());
  }
  return names;
}

// A fresh app run with every scene of the game, started the way the player starts it.
class BootTest : public ::testing::Test {
 protected:
  BootTest() {
    MGameManager::DiscardForTests();
    MaxAdManager::OnRewardedAdCompletedEvent.Clear();
    scenes::RegisterAll(*engine);
    engine->LoadSceneNow("Boot");
  }
  ~BootTest() override {
    MaxAdManager::OnRewardedAdCompletedEvent.Clear();
    MGameManager::DiscardForTests();
  }

  engine::ScopedLogEnabled logRestored{true};  // the city turns the log off
  testsupport::TempFolder folder;
  std::unique_ptr<engine::Engine> engine = std::make_unique<engine::Engine>(engine::EngineOptions{folder.path()});
};

// Not a black window while the menu loads: from the first frame the whole window is covered by
// an opaque picture with the game's name on it.
TEST_F(BootTest, TheBootSceneShowsTheGamesNameFromTheFirstFrame) {
  const std::vector<window::UiNode> nodes = window::LayOutCanvases(*engine, 1280, 720);
  bool covered = false;
  std::vector<std::string> words;
  for (const window::UiNode& node : nodes) {
    if (const auto* image = node.object->GetComponent<engine::Image>(); image && image->color.a == 1) {
      const window::PixelRect& at = node.rect;
      covered = covered || (at.left <= 0 && at.top <= 0 && at.right >= 1280 && at.bottom >= 720);
    }
    if (const auto* text = node.object->GetComponent<engine::Text>()) words.push_back(text->text);
  }
  EXPECT_TRUE(covered);
  EXPECT_EQ(words, (Strings{"KORVIN CITY", "LOADING..."}));
}

TEST_F(BootTest, TheBootSceneHandsOverToTheMenuAfterASecondAndItsServicesStay) {
  engine::Handle<Starter> starter(engine->FindObjectOfType<Starter>());
  ASSERT_TRUE(starter);
  EXPECT_EQ(starter->sceneName, "MainMenu");
  engine->RunFor(1);
  EXPECT_EQ(engine->activeSceneName(), "Boot");
  engine->RunFrame();
  EXPECT_EQ(engine->Service<loading::LoadingScreen>().requestedScene(), "MainMenu");
  EXPECT_EQ(engine->activeSceneName(), "MainMenu");
  EXPECT_FALSE(starter);

  ASSERT_TRUE(MaxAdManager::Instance);
  EXPECT_TRUE(MaxAdManager::Instance->gameObject().scene().isPersistent());
  ASSERT_TRUE(FirebaseInit::Instance);
  EXPECT_TRUE(FirebaseInit::Instance->gameObject().scene().isPersistent());
  EXPECT_NE(engine->FindObjectOfType<SolarEnginManager>(), nullptr);

  // Back at the boot scene: a new starter, but still one set of services.
  engine->LoadScene("Boot");
  engine->RunFrame();
  EXPECT_NE(engine->FindObjectOfType<Starter>(), nullptr);
  EXPECT_EQ(engine->FindObjectsOfType<MaxAdManager>().size(), 1u);
  EXPECT_EQ(engine->FindObjectsOfType<FirebaseInit>().size(), 1u);
}

TEST_F(BootTest, ARunFromTheBootSceneWritesTheGamesEventsToAnalyticsAndAttribution) {
  engine->RunFor(2);
  ASSERT_EQ(engine->activeSceneName(), "MainMenu");
  engine->LoadScene("MainPlay");
  engine->RunFor(1);
  ASSERT_EQ(engine->activeSceneName(), "MainPlay");

  // Everything the game logged since start-up reached the file, in order: the menu's start
  // once the menu logs it, then the city's.
  ASSERT_TRUE(FirebaseInit::Instance);
  const Strings logged = FirebaseInit::Instance->loggedEvents();
  EXPECT_EQ(EventNames(folder.path() / "analytics.jsonl"), logged);
  EXPECT_NE(std::find(logged.begin(), logged.end(), "GameplayStart"), logged.end());
  EXPECT_EQ(EventNames(folder.path() / "attribution.jsonl"), (Strings{"GameplayStart_"}));
}

}  // namespace
