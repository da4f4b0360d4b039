/*
 * Tests the scripts that steer, switch and limit cameras. The two look-around rigs are built in a
 * bare scene under an inactive holder, so that their viewpoints and target are in place before
 * activation starts them. The layer table is checked first as a plain function and then through
 * the component that hands it to the city's cameras. The last tests load the city and follow what
 * the large map and a cut-scene object do to the player's camera and controls, including how both
 * come back.
 */
#include "core/hud/CameraScripts.h"

#include <gtest/gtest.h>

#include <string>

#include "core/hub/KorvinController.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "tests/support/CityFixture.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::Vector2;
using engine::Vector3;

// Fixture for the rig that moves one camera around a subject at the origin. Both viewpoints lie 10
// from it, a quarter turn apart, so a switch changes the direction but not the distance.
class OrbitRigTest : public testsupport::EngineFixture {
 protected:
  // At this frame length a speed of 30 turns the view one degree for each unit the pointer moves,
  // which keeps the expected angles easy to read.
  static constexpr float kFrame = 1.f / 30.f;

  OrbitRigTest() {
    LoadScene([](engine::Scene&) {});
    engine::Scene& scene = *engine->activeScene();
    target = &scene.CreateObject("Subject").transform();
    camera = &scene.CreateObject("MenuCamera").AddComponent<engine::Camera>();
    for (const Vector3& at : {Vector3{0, 0, -10}, Vector3{10, 0, 0}}) {
      engine::Transform& viewpoint = scene.CreateObject("Viewpoint").transform();
      viewpoint.SetPosition(at);
      viewpoints.push_back(&viewpoint);
    }
    engine::GameObject& holder = scene.CreateObject("LookAround");
    // The rig must stay inactive until Bind has filled it, because activation is what lets it
    // check its set-up and take the first viewpoint.
    holder.SetActive(false);
    rig = &holder.AddComponent<SimpleCamLookAround>();
  }

  // Fills the rig, activates it and runs its first frame. At most two entries can be asked for, as
  // only two viewpoints exist; zero leaves the list empty to provoke the set-up error.
  void Bind(int entries = 2) {
    for (int i = 0; i < entries; ++i) {
      // Both turning speeds are 30, and the pitch may run from -20 to 40.
      rig->cameras.push_back({viewpoints[static_cast<std::size_t>(i)], 30, 30, -20, 40});
    }
    rig->lookAtTarget = *target;
    rig->mainCam = *camera;
    rig->gameObject().SetActive(true);
    engine->RunFrame(kFrame);
  }

  // Holds the drag button from the pointer's place, moves it by (dx, dy) over one frame.
  void Drag(float dx, float dy) {
    engine::Input& input = engine->input();
    input.SetMousePosition({400, 300});
    input.SetKey("Mouse0", true);
    // The button is held for a frame before the pointer moves, so the jump to the starting place
    // is not part of the drag. With the release a drag takes three frames, 0.1 s, which counts
    // towards the pause after a switch.
    engine->RunFrame(kFrame);
    input.SetMousePosition({400 + dx, 300 + dy});
    engine->RunFrame(kFrame);
    input.SetKey("Mouse0", false);
    engine->RunFrame(kFrame);
  }

  engine::Transform* target = nullptr;
  engine::Camera* camera = nullptr;
  std::vector<engine::Transform*> viewpoints;
  SimpleCamLookAround* rig = nullptr;
};

TEST_F(OrbitRigTest, WithNoViewpointItDisablesItselfWithItsMessage) {
  // The capture has to exist before Bind, since the message is logged while the rig starts.
  engine::LogCapture log;
  Bind(0);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, SimpleCamLookAround::kMissingSetUp));
  EXPECT_FALSE(rig->enabled());
}

TEST_F(OrbitRigTest, InputCountsOnlyAFifthOfASecondAfterASwitchAndNeverDuringABlend) {
  Bind();
  EXPECT_TRUE(engine::Approximately(camera->transform().position(), {0, 0, -10}, 1e-4f));
  EXPECT_FLOAT_EQ(rig->distanceFromTarget, 10);
  EXPECT_TRUE(rig->ignoreNextInput);
  Drag(50, 0);  // within 0.1 s of the switch
  EXPECT_FALSE(rig->userHasMoved);

  // The same drag now counts: its movement falls on the fifth frame after Bind's own, where the
  // first drag's fell on the second.
  Drag(50, 0);
  EXPECT_TRUE(rig->userHasMoved);
  // 50 units * 30 * 1/30 s = 50 degrees of yaw.
  EXPECT_NEAR(rig->rotation.y, 50 * 30 * kFrame, 1e-3f);
  const Vector3 orbited = camera->transform().position();
  EXPECT_NEAR(Vector3::Distance(orbited, Vector3::zero()), 10, 1e-3f);
  // At yaw 50 the camera sits 10 behind its view direction, at about (-7.7, 0, -6.4).
  EXPECT_LT(orbited.x, 0);  // the view turned right, so the camera swung round to the left

  rig->SwitchToNextCamera();
  engine->RunFrames(4);  // past the input pause, still blending
  ASSERT_TRUE(rig->isBlending);
  // Read after the switch, so the comparison shows only whether the drag during the blend added
  // anything.
  const Vector2 before = rig->rotation;
  Drag(80, 80);
  EXPECT_EQ(rig->rotation, before);
  engine->RunFor(1);
  EXPECT_FALSE(rig->isBlending);
  EXPECT_TRUE(engine::Approximately(camera->transform().position(), {10, 0, 0}, 1e-3f));
  // The switch replaces the dragged yaw with the one that faces the subject from the new
  // viewpoint, and userHasMoved starts again from false.
  EXPECT_NEAR(rig->rotation.y, 270, 1e-2f);  // looking along -x
  EXPECT_FALSE(rig->userHasMoved);
}

TEST_F(OrbitRigTest, PitchStopsAtTheViewpointsLimitsYawGoesRound) {
  Bind();
  // Waits out the input pause; otherwise the first drag would be ignored.
  engine->RunFor(0.2);
  Drag(0, -100);  // the pointer down: the view tilts up to the top limit
  EXPECT_FLOAT_EQ(rig->rotation.x, 40);
  // Pitch falls as the pointer rises: 40 - 300 = -260, held at -20.
  Drag(0, 300);
  EXPECT_FLOAT_EQ(rig->rotation.x, -20);
  for (int i = 0; i < 5; ++i) Drag(300, 0);
  // Yaw is neither limited nor wrapped: five drags of 300 degrees add up to 1500, more than four
  // full turns.
  EXPECT_NEAR(rig->rotation.y, 5 * 300 * 30 * kFrame, 1e-2f);
}

// One finger turns the view as the mouse drag does; a second finger on the screen turns nothing.
TEST_F(OrbitRigTest, OneMovingFingerTurnsTheViewTwoDoNot) {
  Bind();
  engine->RunFor(0.2);
  engine::Input& input = engine->input();
  input.TouchDown(1, {400, 300});
  // The finger rests for one frame first, so the later move is measured from where it went down.
  engine->RunFrame(kFrame);
  input.TouchMove(1, {450, 300});
  engine->RunFrame(kFrame);
  EXPECT_TRUE(rig->userHasMoved);
  EXPECT_NEAR(rig->rotation.y, 50 * 30 * kFrame, 1e-3f);
  input.TouchMove(1, {450, 320});
  engine->RunFrame(kFrame);
  // 20 units up give a pitch of -20, which is also exactly the lower limit, so the limit does not
  // change the result.
  EXPECT_NEAR(rig->rotation.x, -20 * 30 * kFrame, 1e-3f);

  const Vector2 before = rig->rotation;
  input.TouchDown(2, {100, 100});
  // Finger 1 moves far in the same frame as the second finger lands, so a rig that still followed
  // the first finger would show it here.
  input.TouchMove(1, {600, 400});
  engine->RunFrame(kFrame);
  EXPECT_EQ(rig->rotation, before);
  input.TouchUp(1);
  input.TouchUp(2);
  engine->RunFrames(2);
  EXPECT_EQ(rig->rotation, before);
}

// Fixture for the rig that gives each viewpoint its own virtual camera and switches by activating
// one and deactivating the other. The subject is off the origin, so a position worked out without
// adding the subject's would be caught.
class VirtualRigTest : public testsupport::EngineFixture {
 protected:
  VirtualRigTest() {
    LoadScene([](engine::Scene&) {});
    engine::Scene& scene = *engine->activeScene();
    target = &scene.CreateObject("Subject").transform();
    target->SetPosition({1, 1, 1});
    engine::GameObject& holder = scene.CreateObject("LookAround");
    holder.SetActive(false);
    rig = &holder.AddComponent<VirtualCamLookAround>();
    // Viewpoints 5 m from the subject: behind and above, and off to its right side, level.
    for (const Vector3& at : {Vector3{1, 4, -3}, Vector3{5, 1, 4}}) {
      engine::Transform& viewpoint = scene.CreateObject("Viewpoint").transform();
      viewpoint.SetPosition(at);
      auto& shot = scene.CreateObject("Shot").AddComponent<vcam::VirtualCamera>();
      // The distance of 5 matches both viewpoints: their offsets from the subject are (0, 3, -4)
      // and (4, 0, 3). That is why the camera can orbit at this distance and still stand exactly
      // on its viewpoint.
      rig->cameras.push_back({shot, 5, 30, 30, -80, 80, viewpoint});
    }
    rig->lookAtTarget = *target;
  }

  vcam::VirtualCamera& Shot(int index) { return *rig->cameras[static_cast<std::size_t>(index)].virtualCam; }

  engine::Transform* target = nullptr;
  VirtualCamLookAround* rig = nullptr;
};

TEST_F(VirtualRigTest, ASwitchKeepsTheCameraWhereItsViewpointPutIt) {
  rig->gameObject().SetActive(true);
  engine->RunFrame();
  EXPECT_TRUE(engine::Approximately(Shot(0).transform().position(), {1, 4, -3}, 1e-3f));
  EXPECT_TRUE(engine::Approximately(Shot(0).transform().forward(), Vector3{0, -3, 4} / 5, 1e-3f));
  EXPECT_FALSE(Shot(1).gameObject().activeSelf());

  rig->SwitchToNextCamera();
  engine->RunFrame();
  EXPECT_FALSE(Shot(0).gameObject().activeSelf());
  EXPECT_TRUE(Shot(1).gameObject().activeSelf());
  EXPECT_TRUE(engine::Approximately(Shot(1).transform().position(), {5, 1, 4}, 1e-3f));

  engine::LogCapture log;
  // Two cameras make 1 the last valid index. An index of 2 is refused with a warning and the
  // current camera stays.
  rig->SwitchToCamera(2);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "Camera index out of range."));
  EXPECT_EQ(rig->currentCamIndex, 1);
}

TEST_F(VirtualRigTest, WithoutAFirstCameraItDisablesItselfWithItsMessage) {
  // Only the first entry loses its camera; the second is still complete, yet the rig must not
  // start.
  rig->cameras.front().virtualCam = {};
  engine::LogCapture log;
  rig->gameObject().SetActive(true);
  engine->RunFrame();
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, VirtualCamLookAround::kMissingSetUp));
  EXPECT_FALSE(rig->enabled());
}

// Six layers are listed against five distances. Layer 30 appears twice and ends with 60, the later
// value. The three warnings come from 32 and -1, which lie outside 0 to 31, and from 5, which has
// no partner in the distances.
TEST(LayerCullTableTest, ListedLayersTakeTheirDistanceTheLaterOfTwiceAndBadEntriesAreRefused) {
  engine::LogCapture log;
  const LayerCullTable table = BuildLayerCullTable({30, 8, 30, 32, -1, 5}, {40, 120, 60, 90, 90});
  EXPECT_EQ(table[30], 60);
  EXPECT_EQ(table[8], 120);
  EXPECT_EQ(table[5], 0);  // no distance for it
  EXPECT_EQ(table[0], 0);
  EXPECT_EQ(log.Count(engine::LogLevel::Warning), 3u);

  // The extra is added to listed layers only: 40 + 50 = 90 for layer 30, while layer 29 stays at
  // 0.
  const LayerCullTable drone = BuildLayerCullTable({30}, {40}, CameraCullDistance::kDroneExtra);
  EXPECT_EQ(drone[30], 90);
  EXPECT_EQ(drone[29], 0);
}

class CityCameraScriptsTest : public testsupport::CityFixture {};

TEST_F(CityCameraScriptsTest, TheGameplayCamerasTakeTheTableAndTheDroneSeesFiftyMetresFarther) {
  KorvinController& hub = LoadCityWith({"HubHooks"});
  auto& cull = engine->activeScene()->CreateObject("CullDistances").AddComponent<CameraCullDistance>();
  // Set after the component is added but before the next frame, in which it builds the table and
  // passes it to the cameras.
  cull.layer = {30, 12};
  cull.Disntace = {1, 80};
  engine->RunFrame();
  for (const auto& camera : {hub.Camera_Player, hub.Camera_Car, hub.Camera_Bike}) {
    EXPECT_EQ(camera->layerCullDistances[30], 1);
    EXPECT_EQ(camera->layerCullDistances[12], 80);
    EXPECT_EQ(camera->CullDistance(30), 1);  // the minimap's road line stays out of the view
  }
  // 80 from the table plus the drone's extra 50.
  EXPECT_EQ(hub.drone_Camera->layerCullDistances[12], 130);
}

TEST_F(CityCameraScriptsTest, TheLargeMapOpenedInABoatHidesTheOnFootCamera) {
  KorvinController& hub = LoadCityWith({"HubHooks"});
  engine::Scene& scene = *engine->activeScene();
  auto& map = scene.CreateObject("LargeMap").AddComponent<LargeMap>();
  engine::GameObject& large = scene.CreateObject("LargeMapCamera");
  large.transform().SetPosition({0, 300, 0});
  large.SetActive(false);
  map.largeCamera = large;
  map.closeButton = scene.CreateObject("CloseMap");
  map.closeButton->SetActive(false);
  map.playerControls = scene.CreateObject("Controls");
  hub.player->SetPosition({12, 0, -30});
  hub.isPlayerInBoat = true;
  engine::GameObject& onFoot = hub.Camera_Player->gameObject();
  engine::GameObject* carRig = &hub.Camera_Car->transform().parent()->gameObject();
  // The car camera's rig may start shown or hidden; the test asks only that opening the map in a
  // boat leaves it as it was.
  const bool carRigShown = carRig->activeSelf();

  map.OpenLargeMap();
  EXPECT_FALSE(onFoot.activeSelf());
  EXPECT_EQ(carRig->activeSelf(), carRigShown);
  EXPECT_TRUE(large.activeSelf());
  // The map camera takes x and z from the player and keeps its own height of 300.
  EXPECT_TRUE(engine::Approximately(large.transform().position(), {12, 300, -30}, 1e-4f));
  EXPECT_FALSE(map.playerControls->activeSelf());

  // Closing in a mission brings the camera back but leaves the controls hidden; the plain close
  // further down restores them as well.
  map.CloseLargeMapInMission();
  EXPECT_TRUE(onFoot.activeSelf());
  EXPECT_FALSE(map.playerControls->activeSelf());
  map.OpenLargeMap();
  map.CloseLargeMap();
  EXPECT_TRUE(map.playerControls->activeSelf());
  EXPECT_FALSE(large.activeSelf());
}

}  // namespace

namespace {

// A walk key held while a cut-scene object is shown: the player stands under it and walks on once
// it is hidden, whether hidden or destroyed.
class CutSceneSwitchTest : public testsupport::CityFixture, public ::testing::WithParamInterface<bool> {};

TEST_P(CutSceneSwitchTest, AHeldWalkKeyWaitsForTheCutScenesEnd) {
  const bool destroyed = GetParam();
  KorvinController& hub = LoadCity();
  engine->RunFor(1);  // settled on his feet
  const Vector3 walked = hub.player->position();
  engine->input().SetAxis("Vertical", 1);
  engine->RunFor(0.5);
  // Proves that the held key really moves the player; without this, standing still under the
  // cut-scene would prove nothing.
  ASSERT_GT(Vector3::Distance(hub.player->position(), walked), 0.3f);
  const Vector3 before = hub.player->position();
  engine::GameObject& cutScene = engine->activeScene()->CreateObject("CutScene");
  cutScene.AddComponent<DisableEnableCamera>();
  engine->RunFor(2);
  EXPECT_FALSE(hub.playerControls->activeSelf());
  EXPECT_LT(Vector3::Distance(hub.player->position(), before), 0.3f) << "under the cut-scene";

  // Destroying the object never calls SetActive(false) here, so the controls must come back by
  // either route.
  if (destroyed) {
    engine->Destroy(cutScene);
  } else {
    cutScene.SetActive(false);
  }
  engine->RunFrame();
  EXPECT_TRUE(hub.playerControls->activeSelf());
  // The axis has been held at 1 since the start, so the player has to walk on without a new key
  // press.
  const Vector3 freed = hub.player->position();
  engine->RunFor(1.5);
  EXPECT_GT(Vector3::Distance(hub.player->position(), freed), 1.f) << "after the cut-scene";
}

// The name generator labels the two runs Hidden and Destroyed, so a failure tells which ending
// broke.
INSTANTIATE_TEST_SUITE_P(Ends, CutSceneSwitchTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return std::string(info.param ? "Destroyed" : "Hidden");
                         });

}  // namespace
