#include <gtest/gtest.h>

#include "core/hub/KorvinController.h"
#include "core/hud/CameraScripts.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Rendering.h"
#include "platform/engine/Ui.h"
#include "platform/vcam/VirtualCamera.h"
#include "tests/support/CityFixture.h"

namespace {

class CityCamerasTest : public testsupport::CityFixture {
 protected:
  engine::GameObject& At(const char* path) {
    engine::GameObject* object = engine->activeScene()->FindByPath(path);
    EXPECT_NE(object, nullptr) << path;
    return *object;
  }
  void Press(const char* path) { At(path).GetComponent<engine::Button>()->Press(); }
};

// The big map puts the on-foot camera away while it is open, and brings it back however the map
// goes away.
TEST_F(CityCamerasTest, TheBigMapPutsTheGameplayCameraAwayWhileItIsOpen) {
  KorvinController& hub = LoadCity();
  engine->RunFrames(2);
  engine::GameObject& onFoot = hub.Camera_Player->gameObject();
  Press("HUD/MapButton");
  engine->RunFrame();
  EXPECT_FALSE(onFoot.activeSelf());
  Press("HUD/BigMap/CloseButton");
  engine->RunFrame();
  EXPECT_TRUE(onFoot.activeSelf());

  Press("HUD/MapButton");
  engine->RunFrame();
  ASSERT_FALSE(onFoot.activeSelf());
  At("HUD/BigMap").SetActive(false);
  EXPECT_TRUE(onFoot.activeSelf());
  Press("HUD/MapButton");
  engine->RunFrame();
  EXPECT_TRUE(At("HUD/BigMap/CloseButton").activeSelf());
}

// The minimap's road line is out of every gameplay view, drawn only by the minimap's camera; the
// crosshair shows; the look hint goes after its seconds; the objective camera waits switched off.
TEST_F(CityCamerasTest, TheCitysCamerasAndOverlaysStartAsTheyShould) {
  KorvinController& hub = LoadCity();
  engine->RunFrame();
  for (const auto& camera : {hub.Camera_Player, hub.Camera_Car, hub.Camera_Bike, hub.drone_Camera}) {
    EXPECT_FALSE(camera->DrawsLayer(30));
    EXPECT_TRUE(camera->DrawsLayer(0));
  }
  EXPECT_TRUE(At("MinimapCamera").GetComponent<engine::Camera>()->DrawsLayer(30));
  EXPECT_TRUE(At("HUD/CrossHair").activeSelf());
  EXPECT_TRUE(At("HUD/LookHint").activeSelf());
  engine->RunFor(2.6);
  EXPECT_FALSE(At("HUD/LookHint").activeSelf());

  engine::GameObject& objective = At("ObjectiveCamera");
  EXPECT_FALSE(objective.activeSelf());
  objective.SetActive(true);
  engine->RunFrame();
  EXPECT_TRUE(engine::Approximately(objective.transform().position(), {18, 9, -30}, 1e-4f));
  const engine::Vector3 toTarget = (engine::Vector3{0, 4, -60} - objective.transform().position()).normalized();
  EXPECT_NEAR(engine::Vector3::Dot(objective.transform().forward(), toTarget), 1, 1e-4f);
}

// In the whole city, story and all, the minimap's road line is drawn by the two map cameras
// alone: the mission intros', cut scenes', courses' and jobs' cameras leave its layer out as the
// gameplay ones do, so no view of the city shows it hanging over the streets.
TEST_F(CityCamerasTest, OnlyTheMapCamerasDrawTheMinimapsRoadLine) {
  scenes::RegisterMainPlay(*engine);
  LoadCity();
  int others = 0;
  for (const auto& object : engine->activeScene()->objects()) {
    for (const engine::Camera* camera : object->GetComponents<engine::Camera>()) {
      SCOPED_TRACE(object->name());
      const bool map = object->name() == "MinimapCamera" || object->name() == "MapCamera";
      EXPECT_EQ(camera->DrawsLayer(30), map);
      EXPECT_TRUE(camera->DrawsLayer(0));
      others += map ? 0 : 1;
    }
  }
  EXPECT_GT(others, 15);  // the intros' and cut scenes' among them
}

// The police station's camera draws its room and nothing of the default layer beyond 30 m.
TEST_F(CityCamerasTest, ThePoliceStationsCameraTakesItsTable) {
  engine->LoadSceneNow("PoliceStation");
  engine->RunFrame();
  auto* camera = At("StationCamera").GetComponent<engine::Camera>();
  EXPECT_EQ(camera->CullDistance(0), 30);
  EXPECT_EQ(camera->CullDistance(5), camera->farClipPlane);
}

}  // namespace

namespace {

// In the city, taking up the rifle the player has not unlocked opens the lock panel with its ads
// and price; buying it there unlocks and equips it.
TEST_F(CityCamerasTest, TheCitysLockPanelOpensForALockedWeaponAndSellsIt) {
  engine->prefs().SetInt("SniperAd", 3);
  engine->prefs().SetInt("SniperPrice", 800);
  engine->prefs().SetInt("coins", 1000);
  KorvinController& hub = LoadCity();
  engine->RunFrames(2);
  engine::GameObject& player = hub.player->gameObject();
  player.SendMessage("EquipItemSet", engine::Value{4});
  engine->RunFrame();
  ASSERT_TRUE(At("DialogCanvas/LockedPanel").activeSelf());
  EXPECT_EQ(At("DialogCanvas/LockedPanel/ItemIsLocked").GetComponent<engine::Text>()->text,
            "Sniper : ITEM IS LOCKED");
  EXPECT_EQ(At("DialogCanvas/LockedPanel/AdCount").GetComponent<engine::Text>()->text,
            " WATCH <color=green>3</color> VIDEO ADS TO UNLOCK");
  EXPECT_EQ(At("DialogCanvas/LockedPanel/WeaponPrice").GetComponent<engine::Text>()->text, "PRICE:$800");

  Press("DialogCanvas/LockedPanel/BuyButton");
  engine->RunFrames(30);
  EXPECT_FALSE(At("DialogCanvas/LockedPanel").activeSelf());
  EXPECT_EQ(engine->prefs().GetInt("SniperUnlocked", 0), 1);
  EXPECT_EQ(engine->prefs().GetInt("coins", 0), 200);
  EXPECT_TRUE(At("BoyPlayer(Clone)/RightHand/Sniper").activeInHierarchy());
}

}  // namespace

namespace {

// The intro opens from black, and the cover goes after its moment of real time.
TEST_F(CityCamerasTest, TheIntroOpensFromBlack) {
  engine->LoadSceneNow("VeskIntro");
  engine->RunFrame();
  EXPECT_TRUE(At("Canvas/BgBlack").activeSelf());
  engine->RunFor(0.7);
  EXPECT_FALSE(At("Canvas/BgBlack").activeSelf());
}

}  // namespace

namespace {

// On the weapon screen a drag turns the menu's camera round the weapon box, at its distance.
TEST_F(CityCamerasTest, TheWeaponScreensDragTurnsTheCameraRoundTheWeaponBox) {
  engine->LoadSceneNow("MainMenu");
  engine->RunFrames(2);
  At("Canvas/WeaponPanel").SetActive(true);
  engine->RunFrames(10);
  engine::Transform& camera = At("MainCamera").transform();
  const engine::Vector3 box = At("WeaponDisplay").transform().position();
  const engine::Vector3 before = camera.position();
  const float distance = engine::Vector3::Distance(before, box);

  engine::Input& input = engine->input();
  input.SetMousePosition({900, 300});
  input.SetKey("Mouse0", true);
  engine->RunFrame();
  input.SetMousePosition({1000, 300});
  engine->RunFrame();
  input.SetKey("Mouse0", false);
  engine->RunFrame();
  EXPECT_GT(engine::Vector3::Distance(camera.position(), before), 0.3f);
  EXPECT_NEAR(engine::Vector3::Distance(camera.position(), box), distance, 1e-3f);
  const engine::Vector3 toBox = (box - camera.position()).normalized();
  EXPECT_NEAR(engine::Vector3::Dot(camera.forward(), toBox), 1, 1e-4f);
}

// Stepping the character carousel swings the menu's camera over to the next character's shot over
// a second, eased, instead of cutting to it.
TEST_F(CityCamerasTest, TheCharacterCarouselBlendsTheMenuCameraToTheNextShot) {
  engine->LoadSceneNow("MainMenu");
  engine->RunFrames(2);
  Press("Canvas/MainMenuPanel/PlayButton");
  engine->RunFrames(90);  // through the black blend
  ASSERT_TRUE(At("Canvas/CharacterPanel").activeInHierarchy());
  engine::Transform& camera = At("MainCamera").transform();
  const auto* boy = At("Characters/Holder_BoyPlayer/CM_BoyPlayer").GetComponent<vcam::VirtualCamera>();
  const auto* girl = At("Characters/Holder_GirlPlayer/CM_GirlPlayer").GetComponent<vcam::VirtualCamera>();
  ASSERT_TRUE(boy->IsLive());
  EXPECT_NEAR(engine::Vector3::Distance(camera.position(), boy->ShotPosition()), 0, 1e-4f);
  const engine::Vector3 from = camera.position();

  Press("Canvas/CharacterPanel/NextButton");
  engine->RunFrame();
  ASSERT_TRUE(girl->IsLive());
  const float apart = engine::Vector3::Distance(from, girl->ShotPosition());
  ASSERT_GT(apart, 0.5f);
  // Eased: the first frame of the second barely leaves the old shot.
  EXPECT_LT(engine::Vector3::Distance(camera.position(), from), 0.05f * apart);
  const float start = engine->time().time;
  float halfway = -1;
  while (engine->time().time - start < 1.1f) {
    engine->RunFrame();
    if (halfway < 0 && engine->time().time - start >= 0.5f) {
      halfway = engine::Vector3::Distance(camera.position(), girl->ShotPosition()) / apart;
    }
  }
  EXPECT_GT(halfway, 0.3f);
  EXPECT_LT(halfway, 0.7f);
  EXPECT_NEAR(engine::Vector3::Distance(camera.position(), girl->ShotPosition()), 0, 1e-4f);
  const engine::Vector3 toHead = (girl->lookAt->position() - camera.position()).normalized();
  EXPECT_NEAR(engine::Vector3::Dot(camera.forward(), toHead), 1, 1e-4f);
}

}  // namespace
