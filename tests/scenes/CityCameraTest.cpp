#include <gtest/gtest.h>

#include "core/hub/KorvinController.h"
#include "core/hub/PlayerControls.h"
#include "platform/character/CameraController.h"
#include "platform/character/CharacterLocomotion.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Rendering.h"
#include "tests/support/CityFixture.h"
#include "vehicles/MPlayerCarSpawner.h"

namespace {

using engine::Vector3;

// The city without traffic or the cars spawned round the player, so nothing stands in his way.
class CityCameraTest : public testsupport::CityFixture {
 protected:
  CityCameraTest() {
    engine->prefs().SetInt("TrafficDenisty", 0);
    hub = &LoadCity();
    for (MPlayerCarSpawner* spawner : engine->FindObjectsOfType<MPlayerCarSpawner>()) spawner->gameObject().SetActive(false);
  }

  static Vector3 Flat(const Vector3& v) { return {v.x, 0, v.z}; }

  KorvinController* hub = nullptr;
};

TEST_F(CityCameraTest, TheOnFootCameraStaysBehindThePlayerWhileHeWalksTwentyMetres) {
  struct Case {
    const char* walk;
    float lookPerFrame;  // turns the view first, for thirty frames
    Vector3 heading;     // where he then walks, pushing ahead
  };
  const Case cases[] = {
      {"ahead, as he spawned", 0, {0, 0, 1}},
      {"after turning the view right", 3, {1, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.walk);
    ASSERT_TRUE(hub->player);
    engine::Transform& body = *hub->player;
    body.SetPositionAndRotation(hub->playerSpawnPoint[0]->position(), hub->playerSpawnPoint[0]->rotation());
    auto* follow = hub->playerCamera->GetComponent<character::CameraController>();
    ASSERT_NE(follow, nullptr);
    follow->SetAngles(body.eulerAngles().y, 0);
    engine->RunFrame();

    // It follows the player the hub placed, who walks relative to it, and it is the one drawn.
    auto* walker = body.gameObject().GetComponent<character::CharacterLocomotion>();
    ASSERT_EQ(follow->character(), walker);
    EXPECT_EQ(walker->lookSource.get(), &follow->transform());
    EXPECT_EQ(engine::Camera::main(), hub->Camera_Player.get());

    hub->playerInput->SetLookSensitivity({1, 1});  // the saved sensitivity would turn it farther
    engine->input().SetAxis("Mouse X", c.lookPerFrame);
    engine->RunFrames(30);
    engine->input().SetAxis("Mouse X", 0);

    const float reach = follow->activeViewType()->lookOffset.magnitude();
    const Vector3 from = body.position();
    const Vector3 cameraFrom = follow->transform().position();
    engine->input().SetAxis("Vertical", 1);
    for (int frame = 0; frame < 300 && Vector3::Distance(body.position(), from) < 20; ++frame) {
      engine->RunFrame();
      const Vector3 toAnchor = follow->AnchorPosition() - follow->transform().position();
      ASSERT_LE(toAnchor.magnitude(), reach + 0.05f) << "frame " << frame;
      ASSERT_GE(toAnchor.magnitude(), 1.f) << "frame " << frame;
      ASSERT_GT(Vector3::Dot(Flat(toAnchor), c.heading), 2.5f) << "frame " << frame;  // behind him
    }
    engine->input().SetAxis("Vertical", 0);
    EXPECT_GE(Vector3::Distance(body.position(), from), 20.f);
    EXPECT_GT(Vector3::Dot(Flat(body.position() - from), c.heading), 19.f);  // along the view
    EXPECT_GT(Vector3::Distance(follow->transform().position(), cameraFrom), 19.f);
  }
}

}  // namespace
