/*
 * Drives the menu's spawn map through its buttons and checks what the player sees against what is
 * stored: the accept dialog, the SpawnPoint key, the scene asked for and the icons' screen
 * positions. Each test loads the menu and goes to the spawn screen first. Two of them then reach
 * into the map component itself, moving its camera or altering its lists between frames.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/hub/MGameManager.h"
#include "core/menu/SpawnPointSelection.h"
#include "platform/engine/Rendering.h"
#include "platform/loading/LoadingScreen.h"
#include "tests/core/menu/MenuFixture.h"

namespace {

using Strings = std::vector<std::string>;

class SpawnPointSelectionTest : public testsupport::MenuFixture {
 protected:
  SpawnPointSelection& Map() { return On<SpawnPointSelection>("Canvas/SpawnPanel"); }
};

TEST_F(SpawnPointSelectionTest, AnIconOpensTheAcceptDialogAndIsKeptOnlyAfterTheIntro) {
  struct Case {
    bool introPlayed;
    bool stored;
  };
  for (const Case& c : {Case{false, false}, Case{true, true}}) {
    SCOPED_TRACE(c.introPlayed);
    // Cleared before the menu loads, so that neither the intro flag nor a point stored in the
    // previous round decides this one.
    engine->prefs().DeleteAll();
    if (c.introPlayed) engine->prefs().SetInt("IntroMission", 1);
    LoadMenu();
    GoTo("spawn");
    ASSERT_EQ(ShownPanels(), Strings{"Canvas/SpawnPanel"});
    EXPECT_FALSE(Shown("Canvas/SpawnPanel/AcceptDialog"));
    Press("Canvas/SpawnPanel/Icons/Icon2");
    EXPECT_TRUE(Shown("Canvas/SpawnPanel/AcceptDialog"));
    EXPECT_EQ(engine->prefs().HasKey("SpawnPoint"), c.stored);
    if (c.stored) {
      EXPECT_EQ(engine->prefs().GetInt("SpawnPoint"), 2);
    }
    Press("Canvas/SpawnPanel/AcceptDialog/CloseButton");
    EXPECT_FALSE(Shown("Canvas/SpawnPanel/AcceptDialog"));
  }
}

TEST_F(SpawnPointSelectionTest, TheStartButtonLoadsThePoliceStation) {
  LoadMenu();
  GoTo("spawn");
  Press("Canvas/SpawnPanel/Icons/Icon0");
  Press("Canvas/SpawnPanel/AcceptDialog/StartButton");
  // The request is already there after the press; the active scene follows one frame later.
  EXPECT_EQ(engine->Service<loading::LoadingScreen>().requestedScene(), "PoliceStation");
  engine->RunFrame();
  EXPECT_EQ(engine->activeSceneName(), "PoliceStation");
}

TEST_F(SpawnPointSelectionTest, TheIconsStandWhereTheMapCameraSeesTheirPointsEveryFrame) {
  LoadMenu();
  GoTo("spawn");
  SpawnPointSelection& map = Map();
  // placed() indexes the icons by the number of points, so unequal lists must stop the test here.
  ASSERT_EQ(map.iconsButton.size(), map.spawnPoints.size());
  auto placed = [&] {
    for (std::size_t i = 0; i < map.spawnPoints.size(); ++i) {
      const engine::Vector3 expected = map.cam->WorldToScreenPoint(map.spawnPoints[i]->position());
      if (!(map.iconsButton[i]->position() == expected)) return false;
    }
    return true;
  };
  EXPECT_TRUE(placed());
  // Moving the camera makes the old positions wrong, so the next check holds only if the frame
  // placed the icons anew.
  map.cam->transform().Translate({30, 0, 0}, true);
  engine->RunFrame();
  EXPECT_TRUE(placed());

  // A mission in progress holds them where they are.
  MGameManager::Instance().isInMission = true;
  const engine::Vector3 held = map.iconsButton[0]->position();
  map.cam->transform().Translate({30, 0, 0}, true);
  engine->RunFrame();
  EXPECT_EQ(map.iconsButton[0]->position(), held);
}

TEST_F(SpawnPointSelectionTest, MorePointsThanIconsPlacesTheIconsThereAre) {
  LoadMenu();
  GoTo("spawn");
  SpawnPointSelection& map = Map();
  map.iconsButton.pop_back();
  // From n of each, n - 1 icons now face n + 1 points, hence the difference of two below.
  map.spawnPoints.emplace_back(At("LargeMap").transform());
  engine->RunFrame();
  EXPECT_EQ(map.iconsButton.size() + 2, map.spawnPoints.size());
}

}  // namespace
