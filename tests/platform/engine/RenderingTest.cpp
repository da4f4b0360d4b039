/*
 * Builds small scenes through the engine fixture and checks the numbers and states that rendering
 * components report. Cameras are treated as arithmetic: projection to pixels, the way back to a
 * ray, the culling decision and the choice of the main camera. The other tests cover materials,
 * global settings, line positions and particle counts. Scenes are filled inside a LoadScene
 * callback that stores raw pointers for use after loading, and game time advances through
 * engine->RunFor.
 */
#include "platform/engine/Rendering.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/TempFolder.h"

namespace {

using engine::Camera;
using engine::GameObject;
using engine::Material;
using engine::Quaternion;
using engine::Renderer;
using engine::Scene;
using engine::Vector3;

class RenderingTest : public testsupport::EngineFixture {
 protected:
  // The callback fills camera, so LoadScene has to run it before returning. The reference belongs
  // to the scene loaded by this call, which is why the table tests fetch a new camera for each
  // case.
  Camera& LoadCamera(const Vector3& position, const Vector3& euler, bool orthographic = false) {
    Camera* camera = nullptr;
    LoadScene([&](Scene& scene) {
      GameObject& object = scene.CreateObject("Camera");
      object.transform().SetPositionAndRotation(position, Quaternion::Euler(euler));
      camera = &object.AddComponent<Camera>();
      camera->orthographic = orthographic;
    });
    return *camera;
  }
};

TEST_F(RenderingTest, WorldToScreenPointMapsCentreEdgesAndMirrorsPointsBehind) {
  const float up = 10 * std::tan(30 * engine::mathf::Deg2Rad);  // half the view height at depth 10
  const float side = up * 1280.f / 720.f;
  struct Case {
    const char* name;
    Vector3 cameraAt;
    Vector3 cameraEuler;
    bool orthographic;
    Vector3 world;
    Vector3 screen;
  };
  // Screen x and y count from the bottom left of a 1280 by 720 view, and z is the depth along the
  // view. Dividing by a negative depth flips both axes, so the top-right offset at depth -10 lands
  // on (0, 0). Turned 90 degrees about y, the camera at (0, 2, -5) looks along +x and has (10, 2,
  // -5) straight ahead at depth 10. Without perspective, a height of 5 reaches the top edge at any
  // depth.
  const std::vector<Case> cases = {
      {"centre", {}, {}, false, {0, 0, 10}, {640, 360, 10}},
      {"top edge", {}, {}, false, {0, up, 10}, {640, 720, 10}},
      {"right edge", {}, {}, false, {side, 0, 10}, {1280, 360, 10}},
      {"bottom-left corner", {}, {}, false, {-side, -up, 10}, {0, 0, 10}},
      {"behind, mirrored", {}, {}, false, {side, up, -10}, {0, 0, -10}},
      {"camera moved and turned right", {0, 2, -5}, {0, 90, 0}, false, {10, 2, -5}, {640, 360, 10}},
      {"orthographic top edge", {}, {}, true, {0, 5, 3}, {640, 720, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Camera& camera = LoadCamera(c.cameraAt, c.cameraEuler, c.orthographic);
    const Vector3 screen = camera.WorldToScreenPoint(c.world);
    EXPECT_NEAR(screen.x, c.screen.x, 0.01f);
    EXPECT_NEAR(screen.y, c.screen.y, 0.01f);
    EXPECT_NEAR(screen.z, c.screen.z, 1e-4f);
  }
}

TEST_F(RenderingTest, ScreenPointToRayLeavesTheNearPlaneThroughThePixel) {
  engine::Screen::SetResolution(800, 600);
  Camera& camera = LoadCamera({1, 2, 3}, {10, 30, 0});
  EXPECT_EQ(camera.pixelWidth(), 800);

  const engine::Ray centre = camera.ScreenPointToRay({400, 300, 0});
  EXPECT_TRUE(engine::Approximately(centre.direction, camera.transform().forward(), 1e-5f));
  // The ray starts on the near plane, 0.3 ahead of the camera, and not at the camera's own
  // position.
  const Vector3 onNearPlane = camera.transform().position() + camera.transform().forward() * 0.3f;
  EXPECT_TRUE(engine::Approximately(centre.origin, onNearPlane, 1e-5f));

  for (Vector3 pixel : {Vector3{0, 0, 0}, Vector3{800, 600, 0}, Vector3{123, 456, 0}}) {
    // A point 25 units along the ray must project back to the pixel it came from. Its depth is not
    // 25, since the ray starts at the near plane and may slant away from the view direction, so
    // only the sign is checked.
    const Vector3 back = camera.WorldToScreenPoint(camera.ScreenPointToRay(pixel).GetPoint(25));
    EXPECT_NEAR(back.x, pixel.x, 0.01f);
    EXPECT_NEAR(back.y, pixel.y, 0.01f);
    EXPECT_GT(back.z, 0.f);
  }
}

// A layer's distance counts along the view unless the camera measures it spherically; a masked
// layer is never drawn, near or far; 0 leaves the layer to the far plane.
TEST_F(RenderingTest, ALayerIsCulledByItsMaskBitAndItsDistanceAlongTheViewOrStraight) {
  struct Case {
    const char* name;
    bool spherical;
    std::uint32_t mask;
    int layer;
    Vector3 point;
    bool culled;
  };
  // Layer 30 is drawn to 10 m; a point 8 m ahead and 8 m aside is 11.3 m away but 8 m deep.
  const Case cases[] = {
      {"near, in view", false, 0xFFFFFFFFu, 30, {0, 0, 8}, false},
      {"beyond its distance", false, 0xFFFFFFFFu, 30, {0, 0, 12}, true},
      {"aside: 8 m deep along the view", false, 0xFFFFFFFFu, 30, {8, 0, 8}, false},
      {"aside: 11.3 m straight", true, 0xFFFFFFFFu, 30, {8, 0, 8}, true},
      {"a layer without a distance: the far plane", false, 0xFFFFFFFFu, 2, {0, 0, 500}, false},
      {"masked off, however near", false, ~(1u << 30), 30, {0, 0, 1}, true},
      {"another layer masked off", false, ~(1u << 2), 30, {0, 0, 1}, false},
      {"a layer outside 0 to 31", false, 0xFFFFFFFFu, 40, {0, 0, 1}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Camera& camera = LoadCamera({}, {});
    camera.layerCullDistances[30] = 10;
    camera.layerCullSpherical = c.spherical;
    camera.cullingMask = c.mask;
    // For layer 40 the range has to be checked before any shift, as shifting a 32-bit value by 40
    // is undefined in C++.
    EXPECT_EQ(camera.Culls(c.layer, c.point), c.culled);
  }
}

TEST_F(RenderingTest, MainCameraIsTheFirstEnabledTaggedCameraOnAnActiveObject) {
  Camera* disabled = nullptr;
  Camera* inactive = nullptr;
  Camera* first = nullptr;
  Camera* second = nullptr;
  LoadScene([&](Scene& scene) {
    scene.CreateObject("Untagged").AddComponent<Camera>();
    // The two unusable cameras are created ahead of First, so a lookup that simply took the
    // earliest tagged camera would fail.
    auto tagged = [&](const char* name) {
      GameObject& object = scene.CreateObject(name);
      object.SetTag("MainCamera");
      return &object.AddComponent<Camera>();
    };
    disabled = tagged("Disabled");
    disabled->SetEnabled(false);
    inactive = tagged("Inactive");
    inactive->gameObject().SetActive(false);
    first = tagged("First");
    second = tagged("Second");
  });
  EXPECT_EQ(Camera::main(), first);
  // No frame runs before the next check, so a destroyed camera has to drop out of the lookup at
  // once.
  engine->Destroy(first->gameObject());
  EXPECT_EQ(Camera::main(), second);
  second->SetEnabled(false);
  EXPECT_EQ(Camera::main(), nullptr);
  // This camera's own enabled flag was never cleared, so activating its object is enough to make
  // it the main one.
  inactive->gameObject().SetActive(true);
  EXPECT_EQ(Camera::main(), inactive);
}

TEST_F(RenderingTest, RenderersShareAMaterialUntilOneAsksForItsOwn) {
  Renderer* car = nullptr;
  Renderer* van = nullptr;
  Renderer* bare = nullptr;
  LoadScene([&](Scene& scene) {
    auto paint = std::make_shared<Material>("Police");
    car = &scene.CreateObject("Car").AddComponent<Renderer>();
    van = &scene.CreateObject("Van").AddComponent<Renderer>();
    bare = &scene.CreateObject("Crate").AddComponent<Renderer>();
    car->SetSharedMaterial(paint);
    van->SetSharedMaterial(paint);
  });
  // The change goes through car but lands in the one material both renderers point to, so van
  // shows it too.
  car->sharedMaterial()->color = engine::Color::blue();
  car->sharedMaterial()->SetFloat("Gloss", 0.8f);
  EXPECT_EQ(van->sharedMaterial()->color, engine::Color::blue());

  // The first call copies the shared material and puts the copy in car's shared slot as well.
  // Edits to the copy leave van at blue and 0.8.
  std::shared_ptr<Material> own = car->material();
  own->color = engine::Color::red();
  own->SetFloat("Gloss", 0.1f);
  EXPECT_EQ(car->material(), own);  // one copy, made once
  EXPECT_EQ(car->sharedMaterial(), own);
  EXPECT_TRUE(car->hasOwnMaterial());
  EXPECT_EQ(own->name, "Police (Instance)");
  EXPECT_EQ(van->sharedMaterial()->color, engine::Color::blue());
  EXPECT_EQ(van->sharedMaterial()->GetFloat("Gloss"), 0.8f);
  EXPECT_FALSE(van->hasOwnMaterial());

  EXPECT_EQ(bare->sharedMaterial(), nullptr);
  EXPECT_EQ(bare->material()->name, "Default");
}

TEST_F(RenderingTest, GlobalSettingsBelongToOneRun) {
  engine::RenderSettings::current().fog = true;
  engine::RenderSettings::current().fogDensity = 0.05f;
  // Sizes below 1 are raised to 1, which keeps a width to height ratio from dividing by zero.
  engine::Screen::SetResolution(0, -5);
  EXPECT_EQ(engine::Screen::width(), 1);
  EXPECT_EQ(engine::Screen::height(), 1);
  {
    testsupport::TempFolder otherFolder;
    // While this second engine lives, its default settings are the current ones; when the block
    // ends, the fixture's values show again. The folder is declared first so that it outlives the
    // engine using it.
    engine::Engine other(engine::EngineOptions{otherFolder.path()});
    EXPECT_FALSE(engine::RenderSettings::current().fog);
    EXPECT_EQ(engine::Screen::width(), 1280);
    EXPECT_EQ(engine::Screen::height(), 720);
    EXPECT_EQ(Camera::main(), nullptr);
  }
  EXPECT_TRUE(engine::RenderSettings::current().fog);
  EXPECT_EQ(engine::RenderSettings::current().fogDensity, 0.05f);
}

TEST_F(RenderingTest, LinePositionsAreBoundsChecked) {
  engine::LineRenderer* line = nullptr;
  LoadScene([&](Scene& scene) { line = &scene.CreateObject("Route").AddComponent<engine::LineRenderer>(); });
  // New positions start at zero, which is why index 0 reads (0, 0, 0) below although only index 1
  // is set.
  line->SetPositionCount(2);
  line->SetPosition(1, {4, 0, 4});
  // Capturing starts after the valid calls, so the two warnings belong to index 2, one past the
  // end, and index -1.
  engine::LogCapture log;
  line->SetPosition(2, {9, 9, 9});
  line->SetPosition(-1, {9, 9, 9});
  EXPECT_EQ(log.Count(engine::LogLevel::Warning), 2u);
  EXPECT_EQ(line->positions(), (std::vector<Vector3>{{0, 0, 0}, {4, 0, 4}}));
  EXPECT_EQ(line->GetPosition(5), Vector3::zero());
  line->SetPositionCount(-3);
  EXPECT_EQ(line->positionCount(), 0);
}

TEST_F(RenderingTest, ParticleSystemEmitsWhilePlayingAndStopsAfterItsDurationInScaledTime) {
  engine::ParticleSystem* smoke = nullptr;
  LoadScene([&](Scene& scene) {
    smoke = &scene.CreateObject("Smoke").AddComponent<engine::ParticleSystem>();
    smoke->loop = false;
    smoke->duration = 1;
    // At 20 per second for 1 second the total is 20, and with a lifetime of 0.5 the last particle
    // is gone by 1.5 seconds of scaled time.
    smoke->emissionRate = 20;
    smoke->startLifetime = 0.5f;
  });
  ASSERT_TRUE(smoke->isPlaying());  // plays on awake

  engine->time().timeScale = 0;
  engine->RunFor(2);
  EXPECT_TRUE(smoke->isPlaying());
  EXPECT_EQ(smoke->emittedCount(), 0);

  engine->time().timeScale = 1;
  engine->RunFor(0.5);
  EXPECT_TRUE(smoke->isPlaying());
  EXPECT_NEAR(static_cast<double>(smoke->emittedCount()), 10, 1);
  // Scaled time reaches 1.1 here. The frame that crosses the end may emit only for the part inside
  // the duration, or the total would pass 20.
  engine->RunFor(0.6);
  EXPECT_FALSE(smoke->isPlaying());
  EXPECT_EQ(smoke->emittedCount(), 20);  // exactly the duration's worth
  engine->RunFor(0.6);
  EXPECT_EQ(smoke->particleCount(), 0);  // the last ones lived out their lifetime

  // The first burst fills 5 of 8 places and the second finds room for 3. Particles that do not fit
  // are not counted as emitted, so the total goes from 20 to 28.
  smoke->maxParticles = 8;
  smoke->Emit(5);
  EXPECT_TRUE(smoke->CallMethod("Emit", engine::Value{5}));
  EXPECT_EQ(smoke->particleCount(), 8);
  EXPECT_EQ(smoke->emittedCount(), 28);
  smoke->CallMethod("Clear");
  EXPECT_EQ(smoke->particleCount(), 0);
  smoke->CallMethod("Play");
  EXPECT_TRUE(smoke->isPlaying());
}

}  // namespace
