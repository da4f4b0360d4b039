/*
 * Brings up the real main menu on its customiser screen and lets tests work it by object path or
 * through the components behind its pages. Open comes first in a test, since the lookups search
 * the active scene. State that outlives a scene is cleared before and after each test, and the
 * save files can be written and read directly in the test's own folder.
 */
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "core/hub/BlackBlend.h"
#include "core/hub/MGameManager.h"
#include "core/menu/CharacterCustmization.h"
#include "core/menu/MenueScreen.h"
#include "customiser/DemoUI.h"
#include "customiser/DressingPages.h"
#include "customiser/RuntimeSaveManager.h"
#include "platform/ads/MediationSdk.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "scenes/Scenes.h"
#include "services/MaxAdManager.h"
#include "tests/support/EngineFixture.h"

namespace customisertest {

// The menu with its customiser screen open, as the player reaches it from the main panel; with
// an ad manager whose ads load at once and grant after five seconds, when asked for.
class CustomiserFixture : public testsupport::EngineFixture {
 protected:
  static constexpr const char* kPanel = "Canvas/CustomiserPanel";

  CustomiserFixture() { Reset(); }
  ~CustomiserFixture() override { Reset(); }
  // The manager and the two events are static, so what one test leaves would reach the next.
  // Clearing in the constructor too keeps a test independent of whatever ran before it.
  static void Reset() {
    MGameManager::DiscardForTests();
    MaxAdManager::OnRewardedAdCompletedEvent.Clear();
    BlackBlend::OnDone.Clear();
  }

  void Open(bool withAds = false) {
    scenes::RegisterAll(*engine);
    ads::MediationSettings quick;
    quick.loadSeconds = 0;
    // Configured before the ad manager is created, so its first load already takes no time.
    engine->Service<ads::MediationSdk>().Configure(quick);
    engine->LoadSceneNow("MainMenu");
    engine->RunFrames(2);
    if (withAds) {
      engine::GameObject& holder = engine->activeScene()->CreateObject("Ads");
      holder.AddComponent<MaxAdManager>();
      engine->RunFrames(3);
    }
    MenueScreensController::instance->OpenNewScreen(MenueScreenType::ItemSelectionScreen);
    // Gives the change of screen time to finish before the test presses anything.
    engine->RunFor(1);
  }

  engine::GameObject& At(const std::string& path) {
    engine::GameObject* found = engine->activeScene()->FindByPath(path);
    if (!found) ADD_FAILURE() << "no object " << path;
    return *found;
  }
  // A path that finds nothing counts as not shown, so a missing object satisfies EXPECT_FALSE as
  // well.
  bool Shown(const std::string& path) {
    engine::GameObject* found = engine->activeScene()->FindByPath(path);
    return found && found->activeInHierarchy();
  }
  void Press(const std::string& path) {
    auto* button = At(path).GetComponent<engine::Button>();
    // A failed ASSERT leaves this helper only; the calling test goes on.
    ASSERT_NE(button, nullptr) << path;
    button->Press();
  }
  // Wear("CLOTHES", "CHEST", "Jacket") presses TopCategories/CLOTHESButton, then
  // CLOTHESMenu/CHESTButton, then Rows/CHESTRow/Content/Jacket.
  void Wear(const std::string& top, const std::string& category, const std::string& item) {
    const std::string body = std::string(kPanel) + "/WearablePage/PageBody/";
    Press(body + "TopCategories/" + top + "Button");
    Press(body + top + "Menu/" + category + "Button");
    engine->RunFrames(2);  // the row's buttons get their unsaved hooks when the row first shows
    Press(body + "Rows/" + category + "Row/Content/" + item);
  }

  Vantor::RuntimeSaveManager& Saves() { return *At(std::string(kPanel) + "/Slots").GetComponent<Vantor::RuntimeSaveManager>(); }
  Vantor::SaveSlot& Slot(int i) {
    return *At(std::string(kPanel) + "/Slots/Slot" + std::to_string(i)).GetComponent<Vantor::SaveSlot>();
  }
  Vantor::Demos::CosmeticPage& Cosmetics() {
    return *At(std::string(kPanel) + "/CosmeticPage").GetComponent<Vantor::Demos::CosmeticPage>();
  }
  Vantor::Demos::WearablePage& Wearables() {
    return *At(std::string(kPanel) + "/WearablePage").GetComponent<Vantor::Demos::WearablePage>();
  }
  Vantor::ModularCharacter& Model() {
    return *At("CustomiserStage/Stylized Male").GetComponent<Vantor::ModularCharacter>();
  }
  std::string Worn(int slot) {
    const Vantor::WearableRef item = Model().currentSet.ItemAt(slot);
    return item ? item->wearableName : "";
  }
  std::filesystem::path SaveFolder() const { return folder.path() / "SavedModularCharacters"; }
  void WriteFile(const std::string& name, const std::string& text) {
    // A test may write a save before the game has made the folder.
    std::filesystem::create_directories(SaveFolder());
    std::ofstream(SaveFolder() / name, std::ios::binary) << text;
  }
  // The city turns the engine's log off; each test starts and ends with it on.
  engine::ScopedLogEnabled logOn_{true};

  std::string ReadFile(const std::string& name) const {
    // Binary here and in WriteFile, so line ends compare byte for byte. A file that is not there
    // reads as an empty string.
    std::ifstream in(SaveFolder() / name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }
};

}  // namespace customisertest
