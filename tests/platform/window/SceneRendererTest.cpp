#include "platform/window/SceneRenderer.h"

#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/carphysics/Skidmarks.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Rendering.h"
#include "platform/engine/SkinnedMesh.h"
#include "platform/minimap/Minimap.h"
#include "platform/window/Screenshot.h"
#include "tests/platform/window/GlFixture.h"
#include "tests/support/TempFolder.h"

namespace {

using engine::Color;
using engine::GameObject;
using engine::Quaternion;
using engine::Vector3;

struct Rgb {
  int r, g, b;
};

std::ostream& operator<<(std::ostream& out, const Rgb& c) {
  return out << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

Rgb Expected(const Color& c) {
  return Rgb{static_cast<int>(std::lround(c.r * 255)), static_cast<int>(std::lround(c.g * 255)),
             static_cast<int>(std::lround(c.b * 255))};
}

// Each channel within tolerance of the colour's 0..1 value.
bool Close(const Rgb& seen, const Rgb& want, int tolerance) {
  return std::abs(seen.r - want.r) <= tolerance && std::abs(seen.g - want.g) <= tolerance &&
         std::abs(seen.b - want.b) <= tolerance;
}

::testing::AssertionResult Near(const Rgb& seen, const Color& expected, int tolerance = 40) {
  if (Close(seen, Expected(expected), tolerance)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "saw " << seen << ", wanted about " << Expected(expected);
}

constexpr Color kSky{0, 0, 1, 1};
constexpr Color kRed{1, 0, 0, 1};

// A scene drawn into the hidden context: a camera at the origin looking along +z, a sun shining
// the same way, a blue sky. The frame is kept, and written out as a PNG when a test fails.
class SceneRendererTest : public windowtest::GlFixture {
 protected:
  SceneRendererTest() : engine_(std::make_unique<engine::Engine>(engine::EngineOptions{folder_.path()})) {}

  void SetUp() override {
    GlFixture::SetUp();
    if (IsSkipped()) return;
    engine::Screen::SetResolution(kWidth, kHeight);
    engine_->Service<engine::RenderSettings>().skyColor = kSky;
    renderer_ = std::make_unique<window::SceneRenderer>();
    engine_->RegisterScene("Test", [this](engine::Scene& scene) {
      GameObject& eye = scene.CreateObject("Eye");
      camera_ = &eye.AddComponent<engine::Camera>();
      GameObject& sun = scene.CreateObject("Sun");
      sun.AddComponent<engine::Light>().type = engine::LightType::Directional;
      if (build_) build_(scene);
    });
  }

  void TearDown() override {
    if (HasFailure() && !pixels_.empty()) {
      const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
      std::string name = std::string(info->test_suite_name()) + "-" + info->name() + ".png";
      for (char& c : name) {
        if (c == '/') c = '_';
      }
      const auto folder = std::filesystem::temp_directory_path() / "korvin-window-failures";
      std::filesystem::create_directories(folder);
      if (window::WritePng(folder / name, kWidth, kHeight, pixels_)) {
        std::printf("the frame is in %s\n", (folder / name).string().c_str());
      }
    }
    renderer_.reset();
    engine_.reset();
    GlFixture::TearDown();
  }

  engine::Scene& Load(std::function<void(engine::Scene&)> build) {
    build_ = std::move(build);
    engine::Scene* scene = engine_->LoadSceneNow("Test");
    EXPECT_NE(scene, nullptr);
    return *scene;
  }

  static GameObject& Shape(engine::Scene& scene, const std::string& name, engine::Shape shape, const Vector3& at,
                           const Vector3& size, const Color& color) {
    GameObject& object = scene.CreateObject(name);
    object.transform().SetPosition(at);
    object.transform().SetLocalScale(size);
    auto& renderer = object.AddComponent<engine::Renderer>();
    renderer.shape = shape;
    auto material = std::make_shared<engine::Material>(name);
    material->color = color;
    renderer.SetSharedMaterial(material);
    return object;
  }

  void Draw() {
    renderer_->Draw(*engine_, kWidth, kHeight);
    pixels_ = gl_->ReadPixels();
  }

  // x, y in pixels from the bottom left, as the engine's screen points are.
  Rgb Pixel(int x, int y) const {
    x = std::clamp(x, 0, kWidth - 1);
    y = std::clamp(y, 0, kHeight - 1);
    const std::size_t at = (static_cast<std::size_t>(kHeight - 1 - y) * kWidth + static_cast<std::size_t>(x)) * 4;
    return Rgb{pixels_[at], pixels_[at + 1], pixels_[at + 2]};
  }
  Rgb Centre() const { return Pixel(kWidth / 2, kHeight / 2); }
  Rgb At(const Vector3& screen) const {
    return Pixel(static_cast<int>(std::lround(screen.x)), static_cast<int>(std::lround(screen.y)));
  }
  // How many pixels are close to the colour.
  int Count(const Color& color, int tolerance = 40) const {
    const Rgb want = Expected(color);
    int count = 0;
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) count += Close(Pixel(x, y), want, tolerance) ? 1 : 0;
    }
    return count;
  }

  testsupport::TempFolder folder_;
  std::unique_ptr<engine::Engine> engine_;
  std::unique_ptr<window::SceneRenderer> renderer_;
  std::function<void(engine::Scene&)> build_;
  engine::Camera* camera_ = nullptr;
  std::vector<std::uint8_t> pixels_;
};

TEST_F(SceneRendererTest, ARedBoxInFrontOfTheCameraOnABlueSky) {
  Load([](engine::Scene& scene) { Shape(scene, "Box", engine::Shape::Box, {0, 0, 5}, {2, 2, 2}, kRed); });
  Draw();
  EXPECT_TRUE(Near(Centre(), kRed));
  EXPECT_TRUE(Near(Pixel(2, 2), kSky));
  EXPECT_TRUE(Near(Pixel(kWidth - 3, kHeight - 3), kSky));
  EXPECT_EQ(renderer_->stats().shapes, 1);
}

// Every shape fills the middle of the view in its colour, a mirrored box included (its faces
// turn round), and the nearer of two boxes hides the farther.
TEST_F(SceneRendererTest, EveryShapeShowsInItsColour) {
  struct Case {
    const char* name;
    engine::Shape shape;
    Vector3 size;
    Vector3 euler;
  };
  const Case cases[] = {
      {"box", engine::Shape::Box, {1, 1, 1}, {0, 0, 0}},
      {"mirrored box", engine::Shape::Box, {-1, 1, 1}, {0, 0, 0}},
      {"sphere", engine::Shape::Sphere, {1, 1, 1}, {0, 0, 0}},
      {"capsule", engine::Shape::Capsule, {1, 1, 1}, {0, 0, 0}},
      {"cylinder", engine::Shape::Cylinder, {1, 1, 1}, {0, 0, 0}},
      {"plane turned to the camera", engine::Shape::Plane, {0.1f, 1, 0.1f}, {-90, 0, 0}},
      {"mesh by its bounds", engine::Shape::Mesh, {1, 1, 1}, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::Scene& scene = Load([&](engine::Scene& s) {
      GameObject& object = Shape(s, "Thing", c.shape, {0, 0, 3}, c.size, kRed);
      object.transform().SetEulerAngles(c.euler);
      Shape(s, "Behind", engine::Shape::Box, {0, 0, 8}, {20, 20, 1}, {0, 1, 0, 1});
    });
    (void)scene;
    Draw();
    EXPECT_TRUE(Near(Centre(), kRed));
    EXPECT_TRUE(Near(Pixel(4, 4), {0, 1, 0, 1}));
  }
}

TEST_F(SceneRendererTest, ASeeThroughMaterialShowsWhatIsBehindIt) {
  Load([](engine::Scene& scene) {
    Shape(scene, "Glass", engine::Shape::Box, {0, 0, 3}, {1, 1, 1}, {1, 0, 0, 0.5f});
    Shape(scene, "Wall", engine::Shape::Box, {0, 0, 8}, {20, 20, 1}, {0, 1, 0, 1});
  });
  Draw();
  EXPECT_TRUE(Near(Centre(), {0.5f, 0.5f, 0, 1}, 30));
}

// A view into part of the window leaves the rest as it was: an inset such as a minimap.
TEST_F(SceneRendererTest, AViewDrawsOnlyIntoItsRectangle) {
  Load([](engine::Scene& scene) { Shape(scene, "Box", engine::Shape::Box, {0, 0, 5}, {1, 1, 1}, kRed); });
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  renderer_->DrawView(*engine_, *camera_, 0, 0, kWidth / 2, kHeight);
  pixels_ = gl_->ReadPixels();
  EXPECT_TRUE(Near(Pixel(kWidth / 4, kHeight / 2), kRed));
  EXPECT_TRUE(Near(Pixel(2, 2), kSky));
  EXPECT_TRUE(Near(Pixel(kWidth * 3 / 4, kHeight / 2), Color::black(), 2));
  EXPECT_TRUE(Near(Pixel(kWidth - 2, 2), Color::black(), 2));
}

TEST_F(SceneRendererTest, FogTintsAFarBoxTowardsTheFogColour) {
  const Color fog{0, 1, 0, 1};
  auto& settings = engine_->Service<engine::RenderSettings>();
  settings.fog = true;
  settings.fogColor = fog;
  struct Case {
    engine::FogMode mode;
    float start, end, density;
  };
  const Case cases[] = {
      {engine::FogMode::Linear, 0, 45, 0},
      {engine::FogMode::Exponential, 0, 0, 0.1f},
      {engine::FogMode::ExponentialSquared, 0, 0, 0.07f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    settings.fogMode = c.mode;
    settings.fogStartDistance = c.start;
    settings.fogEndDistance = c.end;
    settings.fogDensity = c.density;
    Load([](engine::Scene& scene) {
      Shape(scene, "Near", engine::Shape::Box, {-1.5f, 0, 3}, {1, 1, 1}, kRed);
      Shape(scene, "Far", engine::Shape::Box, {6, 0, 40}, {8, 8, 1}, kRed);
    });
    Draw();
    const engine::Vector3 nearPoint = camera_->WorldToScreenPoint({-1.5f, 0, 2.5f});
    const engine::Vector3 farPoint = camera_->WorldToScreenPoint({6, 0, 39.5f});
    EXPECT_TRUE(Near(At(nearPoint), {0.9f, 0.1f, 0, 1}, 60));
    EXPECT_TRUE(Near(At(farPoint), fog, 70));
    // The sky is not fogged.
    EXPECT_TRUE(Near(Pixel(2, kHeight - 3), kSky));
  }
}

// A renderer switched off, or on an object that is off or gone, is not drawn.
// Two squares side by side, one part each, hung from one bone; a shape lifts the right one.
std::shared_ptr<engine::Mesh> TwoPanels() {
  auto mesh = std::make_shared<engine::Mesh>("Panels");
  mesh->vertices = {{-1, -0.5f, 0}, {-1, 0.5f, 0}, {0, 0.5f, 0}, {0, -0.5f, 0}, {0, -0.5f, 0}, {0, 0.5f, 0}, {1, 0.5f, 0}, {1, -0.5f, 0}};
  mesh->normals.assign(8, {0, 0, -1});
  mesh->submeshes = {{0, 1, 2, 0, 2, 3}, {4, 5, 6, 4, 6, 7}};
  mesh->boneWeights.assign(8, engine::BoneWeight{{0, 0, 0, 0}, {1, 0, 0, 0}});
  mesh->bindPoses = {engine::BindPose{}};
  engine::BlendShape lift{"Lift_Morph", std::vector<Vector3>(8, Vector3::zero()), {}};
  for (std::size_t i = 4; i < 8; ++i) lift.deltaVertices[i] = {0, 3, 0};
  mesh->blendShapes = {lift};
  return mesh;
}

TEST_F(SceneRendererTest, ASkinnedMeshIsDrawnWhereItsBonesAndShapesPutItInItsPartsColours) {
  const std::shared_ptr<engine::Mesh> mesh = TwoPanels();
  engine::SkinnedMeshRenderer* panels = nullptr;
  GameObject* bone = nullptr;
  Load([&](engine::Scene& scene) {
    bone = &scene.CreateObject("Bone");
    bone->transform().SetPosition({0, 0, 4});
    panels = &scene.CreateObject("Panels").AddComponent<engine::SkinnedMeshRenderer>();
    panels->SetSharedMesh(mesh);
    panels->bones = {&bone->transform()};
    auto red = std::make_shared<engine::Material>("Red");
    red->color = kRed;
    auto green = std::make_shared<engine::Material>("Green");
    green->color = {0, 1, 0, 1};
    panels->SetSharedMaterials({red, green});
  });
  const Vector3 left = camera_->WorldToScreenPoint({-0.5f, 0, 4});
  const Vector3 right = camera_->WorldToScreenPoint({0.5f, 0, 4});
  Draw();
  EXPECT_TRUE(Near(At(left), kRed));
  EXPECT_TRUE(Near(At(right), {0, 1, 0, 1}));
  EXPECT_EQ(renderer_->stats().skinnedMeshes, 1);

  panels->SetBlendShapeWeight(0, 100);
  Draw();
  EXPECT_TRUE(Near(At(left), kRed));
  EXPECT_TRUE(Near(At(right), kSky));

  bone->transform().SetPosition({0, 5, 4});  // the whole mesh goes up out of view
  Draw();
  EXPECT_TRUE(Near(At(left), kSky));
  panels->SetEnabled(false);
  Draw();
  EXPECT_EQ(renderer_->stats().skinnedMeshes, 0);
}

// A skinned mesh keeps to its layer's distance, counted from its root bone as a shape's from its
// centre, and a see-through material blends it with what lies behind it, in turn with the
// see-through shapes by their distance.
TEST_F(SceneRendererTest, ASkinnedMeshKeepsToItsLayersDistanceAndItsMaterialsTransparency) {
  struct Case {
    const char* name;
    float layerDistance;
    float alpha;
    float glassZ;  // a half see-through green box before or behind the mesh; 0: none
    Color expected;
    bool drawn;
  };
  const Case cases[] = {
      {"no distance", 0, 1, 0, kRed, true},
      {"within its layer's distance", 5, 1, 0, kRed, true},
      {"beyond its layer's distance", 3, 1, 0, kSky, false},
      {"see-through over the sky", 0, 0.5f, 0, {0.5f, 0, 0.5f, 1}, true},
      {"see-through behind a see-through box", 0, 0.5f, 2, {0.25f, 0.5f, 0.25f, 1}, true},
      {"see-through before a see-through box", 0, 0.5f, 6, {0.5f, 0.25f, 0.25f, 1}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Load([&](engine::Scene& scene) {
      GameObject& bone = scene.CreateObject("Bone");
      bone.transform().SetPosition({0, 0, 4});
      GameObject& object = scene.CreateObject("Panels");
      object.SetLayer(30);
      auto& panels = object.AddComponent<engine::SkinnedMeshRenderer>();
      panels.SetSharedMesh(TwoPanels());
      panels.bones = {&bone.transform()};
      panels.rootBone = &bone.transform();
      auto red = std::make_shared<engine::Material>("Red");
      red->color = {1, 0, 0, c.alpha};
      panels.SetSharedMaterials({red});
      if (c.glassZ > 0) Shape(scene, "Glass", engine::Shape::Box, {0, 0, c.glassZ}, {6, 6, 0.2f}, {0, 1, 0, 0.5f});
    });
    camera_->layerCullDistances[30] = c.layerDistance;
    Draw();
    EXPECT_TRUE(Near(At(camera_->WorldToScreenPoint({-0.5f, 0, 4})), c.expected, 30));
    EXPECT_EQ(renderer_->stats().skinnedMeshes, c.drawn ? 1 : 0);
  }
}

// A skinned mesh out of the view is left out before it is bent, by the box its bones and shapes
// put it in, not by its root bone alone: a mesh hanging from a bone behind the eye still shows
// the part another bone holds in view.
TEST_F(SceneRendererTest, ASkinnedMeshOutOfViewIsLeftOutByItsBounds) {
  const Color green{0, 1, 0, 1};
  struct Case {
    const char* name;
    Vector3 leftBone, rightBone;  // the bones holding the two panels; the left one is the root
    float lift;                   // the shape's weight
    bool bones;                   // without, the panels go with their own object
    Vector3 objectAt;
    bool drawn;
    Vector3 probe;  // a point of a panel, when drawn
    Color seen;
  };
  const Case cases[] = {
      {"in view", {0, 0, 4}, {0, 0, 4}, 0, true, {}, true, {-0.5f, 0, 4}, kRed},
      {"beside the view", {8, 0, 4}, {8, 0, 4}, 0, true, {}, false, {}, {}},
      {"behind the eye", {0, 0, -4}, {0, 0, -4}, 0, true, {}, false, {}, {}},
      {"root behind the eye, a part in view", {0, 0, -4}, {0, 0, 4}, 0, true, {}, true, {0.5f, 0, 4}, green},
      {"below the view", {0, -3.5f, 4}, {0, -3.5f, 4}, 0, true, {}, false, {}, {}},
      {"below the view, a part lifted into it", {0, -3.5f, 4}, {0, -3.5f, 4}, 100, true, {}, true, {0.5f, -0.5f, 4}, green},
      {"no bones, its object in view", {}, {}, 0, false, {0, 0, 4}, true, {-0.5f, 0, 4}, kRed},
      {"no bones, its object beside the view", {}, {}, 0, false, {8, 0, 4}, false, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Load([&](engine::Scene& scene) {
      GameObject& left = scene.CreateObject("LeftBone");
      left.transform().SetPosition(c.leftBone);
      GameObject& right = scene.CreateObject("RightBone");
      right.transform().SetPosition(c.rightBone);
      GameObject& object = scene.CreateObject("Panels");
      object.transform().SetPosition(c.objectAt);
      auto& panels = object.AddComponent<engine::SkinnedMeshRenderer>();
      std::shared_ptr<engine::Mesh> mesh = TwoPanels();
      for (std::size_t i = 4; i < 8; ++i) mesh->boneWeights[i].bone[0] = 1;
      mesh->bindPoses.push_back(engine::BindPose{});
      panels.SetSharedMesh(mesh);
      if (c.bones) panels.bones = {&left.transform(), &right.transform()};
      panels.rootBone = &left.transform();
      panels.SetBlendShapeWeight(0, c.lift);
      auto red = std::make_shared<engine::Material>("Red");
      red->color = kRed;
      auto greenMaterial = std::make_shared<engine::Material>("Green");
      greenMaterial->color = green;
      panels.SetSharedMaterials({red, greenMaterial});
    });
    Draw();
    EXPECT_EQ(renderer_->stats().skinnedMeshes, c.drawn ? 1 : 0);
    if (c.drawn) {
      EXPECT_TRUE(Near(At(camera_->WorldToScreenPoint(c.probe)), c.seen));
    } else {
      EXPECT_EQ(Count(kRed) + Count(green), 0);
    }
  }
}

// See-through things blend far to near whatever they are: a line, a skid mark or a puff of smoke
// behind a half see-through green pane shows through it tinted, one before the pane veils it; a
// solid line behind the pane is hidden behind its tint as a solid box would be.
TEST_F(SceneRendererTest, SeeThroughThingsBlendFarToNearWhateverTheyAre) {
  const Color halfRed{1, 0, 0, 0.5f};
  const Color magenta{1, 0, 1, 1};
  const Vector3 aloft{0, 0.5f, 6};
  const Vector3 onTheRoad{0, -1, 6};
  auto line = [](const Color& color) {
    return [color](engine::Scene& scene, const Vector3& at) {
      auto& strip = scene.CreateObject("Line").AddComponent<engine::LineRenderer>();
      strip.SetWidth(0.4f);
      strip.SetColors(color, color);
      strip.SetPositions({at + Vector3{-2, 0, 0}, at + Vector3{2, 0, 0}});
    };
  };
  auto skids = [](engine::Scene& scene, const Vector3& at) {
    auto& marks = scene.CreateObject("Skidmarks").AddComponent<carphysics::Skidmarks>();
    int last = -1;
    for (float dz = -2; dz <= 2; dz += 0.5f) last = marks.AddSkidMark(at + Vector3{0, 0, dz}, Vector3::up(), 1, last);
  };
  auto smoke = [magenta](engine::Scene& scene, const Vector3& at) {
    GameObject& emitter = scene.CreateObject("Smoke");
    emitter.transform().SetPosition(at);
    auto& puffs = emitter.AddComponent<engine::ParticleSystem>();
    puffs.startColor = magenta;
    puffs.startSpeed = 0;  // stacked on the emitter: all but opaque in the middle
    puffs.playOnAwake = false;
    puffs.Emit(10);
  };
  struct Case {
    const char* name;
    std::function<void(engine::Scene&, const Vector3&)> build;
    Vector3 at;
    float pane;  // where the pane stands on the way from the eye to the thing: before it below 1
    Color expected;
  };
  const Color skid{0.05f, 0.05f, 0.05f, 0.85f};
  const Color skidOverSky = Color::Lerp(kSky, skid, skid.a);
  const Case cases[] = {
      {"see-through line behind the pane", line(halfRed), aloft, 0.5f, {0.25f, 0.5f, 0.25f, 1}},
      {"see-through line before the pane", line(halfRed), aloft, 1.6f, {0.5f, 0.25f, 0.25f, 1}},
      {"solid line behind the pane", line(kRed), aloft, 0.5f, {0.5f, 0.5f, 0, 1}},
      {"solid line before the pane", line(kRed), aloft, 1.6f, kRed},
      {"skid mark behind the pane", skids, onTheRoad, 0.5f, Color::Lerp(skidOverSky, {0, 1, 0, 1}, 0.5f)},
      {"skid mark before the pane", skids, onTheRoad, 1.6f, Color::Lerp(Color::Lerp(kSky, {0, 1, 0, 1}, 0.5f), skid, skid.a)},
      {"smoke behind the pane", smoke, aloft, 0.5f, {0.5f, 0.5f, 0.5f, 1}},
      {"smoke before the pane", smoke, aloft, 1.6f, magenta},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Vector3 eye{0, 2, 0};
    Load([&](engine::Scene& scene) {
      c.build(scene, c.at);
      Shape(scene, "Pane", engine::Shape::Box, eye + (c.at - eye) * c.pane, {6, 6, 0.1f}, {0, 1, 0, 0.5f});
    });
    camera_->transform().SetPosition(eye);
    camera_->transform().SetEulerAngles({20, 0, 0});
    Draw();
    EXPECT_TRUE(Near(At(camera_->WorldToScreenPoint(c.at)), c.expected, 30));
  }
}

TEST_F(SceneRendererTest, WhatIsOffOrGoneIsNotDrawn) {
  struct Case {
    const char* name;
    std::function<void(GameObject& parent, GameObject& box)> change;
  };
  const Case cases[] = {
      {"shown", [](GameObject&, GameObject&) {}},
      {"renderer disabled", [](GameObject&, GameObject& box) { box.GetComponent<engine::Renderer>()->SetEnabled(false); }},
      {"object inactive", [](GameObject&, GameObject& box) { box.SetActive(false); }},
      {"parent inactive", [](GameObject& parent, GameObject&) { parent.SetActive(false); }},
      {"destroyed", [this](GameObject&, GameObject& box) { engine_->Destroy(box); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject* parent = nullptr;
    GameObject* box = nullptr;
    Load([&](engine::Scene& scene) {
      parent = &scene.CreateObject("Parent");
      box = &Shape(scene, "Box", engine::Shape::Box, {0, 0, 5}, {2, 2, 2}, kRed);
      box->transform().SetParent(&parent->transform());
    });
    c.change(*parent, *box);
    Draw();
    const bool shown = std::string(c.name) == "shown";
    EXPECT_TRUE(Near(Centre(), shown ? kRed : kSky));
    EXPECT_EQ(renderer_->stats().shapes, shown ? 1 : 0);
  }
}

// Where the box lands on screen is where the camera's own projection puts it; turning the camera
// or narrowing its view takes it out.
TEST_F(SceneRendererTest, TheCamerasPoseAndFieldOfViewDecideWhatIsSeen) {
  struct Case {
    const char* name;
    Vector3 cameraAt;
    Vector3 cameraEuler;
    float fieldOfView;
    bool orthographic;
    bool seen;
  };
  const Case cases[] = {
      {"off centre, in view", {0, 0, 0}, {0, 0, 0}, 60, false, true},
      {"narrow view leaves it out", {0, 0, 0}, {0, 0, 0}, 20, false, false},
      {"turned towards it", {0, 0, 0}, {0, 16.7f, 0}, 20, false, true},
      {"turned away", {0, 0, 0}, {0, 180, 0}, 60, false, false},
      {"moved past it", {0, 0, 20}, {0, 0, 0}, 60, false, false},
      {"from above, orthographic", {3, 30, 10}, {90, 0, 0}, 60, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Load([](engine::Scene& scene) { Shape(scene, "Box", engine::Shape::Box, {3, 0, 10}, {1.5f, 1.5f, 1.5f}, kRed); });
    camera_->transform().SetPosition(c.cameraAt);
    camera_->transform().SetEulerAngles(c.cameraEuler);
    camera_->fieldOfView = c.fieldOfView;
    camera_->orthographic = c.orthographic;
    engine_->Find("Sun")->transform().SetEulerAngles(c.cameraEuler);  // lit from where it is seen
    Draw();
    const engine::Vector3 screen = camera_->WorldToScreenPoint({3, 0, 10});
    if (c.seen) {
      ASSERT_GT(screen.z, 0);
      EXPECT_TRUE(Near(At(screen), kRed));
    }
    EXPECT_EQ(Count(kRed) > 0, c.seen);
  }
}

TEST_F(SceneRendererTest, ALineShowsItsColourAlongItself) {
  const Color yellow{1, 1, 0, 1};
  for (bool worldSpace : {true, false}) {
    SCOPED_TRACE(worldSpace ? "world space" : "object space");
    engine::LineRenderer* line = nullptr;
    Load([&](engine::Scene& scene) {
      GameObject& holder = scene.CreateObject("Line");
      holder.transform().SetPosition({0, worldSpace ? 5.f : -0.5f, 0});  // only an object-space line moves with it
      line = &holder.AddComponent<engine::LineRenderer>();
      line->SetWidth(0.3f);
      line->SetColors(yellow, yellow);
      line->useWorldSpace = worldSpace;
      line->SetPositions({{-3, 1, 6}, {0, 1, 6}, {3, 1, 6}});
    });
    Draw();
    for (float x : {-2.5f, -1.f, 0.5f, 2.5f}) {
      EXPECT_TRUE(Near(At(camera_->WorldToScreenPoint({x, worldSpace ? 1.f : 0.5f, 6})), yellow)) << x;
    }
    EXPECT_TRUE(Near(Centre(), kSky));
    line->SetEnabled(false);
    Draw();
    EXPECT_EQ(Count(yellow), 0);
  }
}

TEST_F(SceneRendererTest, SkidMarksAndParticlesShowWhereTheyAre) {
  carphysics::Skidmarks* skids = nullptr;
  engine::ParticleSystem* smoke = nullptr;
  Load([&](engine::Scene& scene) {
    Shape(scene, "Ground", engine::Shape::Plane, {0, -1, 0}, {4, 1, 4}, Color::white());
    skids = &scene.CreateObject("Skidmarks").AddComponent<carphysics::Skidmarks>();
    GameObject& emitter = scene.CreateObject("Smoke");
    emitter.transform().SetPosition({2, 1, 8});
    emitter.transform().SetEulerAngles({-90, 0, 0});
    smoke = &emitter.AddComponent<engine::ParticleSystem>();
    smoke->startColor = {1, 0, 1, 1};
    smoke->startSpeed = 0.5f;
    smoke->playOnAwake = false;
  });
  camera_->transform().SetPosition({0, 2, 0});
  camera_->transform().SetEulerAngles({20, 0, 0});
  engine_->Find("Sun")->transform().SetEulerAngles({60, 0, 0});  // light the ground from above
  int last = -1;
  for (float z = 3; z <= 9; z += 0.5f) last = skids->AddSkidMark({-1, -1, z}, Vector3::up(), 1, last);
  Draw();
  EXPECT_EQ(Count({1, 0, 1, 1}), 0);  // nothing emitted yet
  EXPECT_TRUE(Near(At(camera_->WorldToScreenPoint({-1, -0.98f, 6})), {0.1f, 0.1f, 0.1f, 1}, 50));
  EXPECT_FALSE(Near(At(camera_->WorldToScreenPoint({1, -0.98f, 6})), {0.1f, 0.1f, 0.1f, 1}, 50));

  smoke->Emit(10);
  Draw();
  EXPECT_GT(Count({1, 0, 1, 1}, 80), 20);
}

// With the game's time stopped (a paused dialog, a won panel), a system asked to run on unscaled
// time goes on puffing; one on the game's time stands still with it.
TEST_F(SceneRendererTest, ParticlesOnUnscaledTimeGoOnPuffingWhileTheGameIsStopped) {
  for (const bool unscaled : {true, false}) {
    SCOPED_TRACE(unscaled ? "unscaled" : "scaled");
    engine::ParticleSystem* smoke = nullptr;
    Load([&](engine::Scene& scene) {
      GameObject& emitter = scene.CreateObject("Smoke");
      emitter.transform().SetPosition({-1, 0, 6});
      emitter.transform().SetEulerAngles({0, 90, 0});  // puffing to the right, across the view
      smoke = &emitter.AddComponent<engine::ParticleSystem>();
      smoke->startColor = {1, 0, 1, 1};
      smoke->startSpeed = 1;
      smoke->startLifetime = 2;
      smoke->playOnAwake = false;
      smoke->useUnscaledTime = unscaled;
    });
    smoke->Emit(10);
    engine_->time().timeScale = 0;
    Draw();
    ASSERT_GT(Count({1, 0, 1, 1}, 80), 20);
    const std::vector<std::uint8_t> before = pixels_;
    engine_->RunFor(0.3);
    Draw();
    EXPECT_EQ(pixels_ != before, unscaled);
    EXPECT_EQ(smoke->particleCount(), 10);
    engine_->time().timeScale = 1;
  }
}

// The camera drawn from: the highest depth among enabled cameras on active objects, the later one
// of equal depths, never a minimap's.
TEST_F(SceneRendererTest, TheActiveCameraIsTheDeepestEnabledOneButNotTheMinimaps) {
  struct Case {
    const char* name;
    std::function<void(engine::Camera& first, engine::Camera& second, GameObject& map)> change;
    const char* expected;
  };
  const Case cases[] = {
      {"equal depths: the later", [](engine::Camera&, engine::Camera&, GameObject&) {}, "Second"},
      {"higher depth", [](engine::Camera& first, engine::Camera&, GameObject&) { first.depth = 2; }, "First"},
      {"disabled skipped", [](engine::Camera&, engine::Camera& second, GameObject&) { second.SetEnabled(false); }, "First"},
      {"inactive skipped",
       [](engine::Camera&, engine::Camera& second, GameObject&) { second.gameObject().SetActive(false); }, "First"},
      {"the minimap's camera is not it, even when deepest",
       [](engine::Camera&, engine::Camera&, GameObject& map) {
         map.GetComponent<engine::Camera>()->depth = 5;
         map.GetComponent<engine::Camera>()->orthographic = false;
       },
       "Second"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::Camera* first = nullptr;
    engine::Camera* second = nullptr;
    GameObject* map = nullptr;
    Load([&](engine::Scene& scene) {
      camera_->SetEnabled(false);
      first = &scene.CreateObject("First").AddComponent<engine::Camera>();
      second = &scene.CreateObject("Second").AddComponent<engine::Camera>();
      map = &scene.CreateObject("MinimapCamera");
      map->AddComponent<engine::Camera>().depth = 1;
      scene.CreateObject("Minimap").AddComponent<minimap::MinimapController>().mapCamera = map->transform();
    });
    c.change(*first, *second, *map);
    engine::Camera* active = window::ActiveCamera(*engine_);
    ASSERT_NE(active, nullptr);
    EXPECT_EQ(active->gameObject().name(), c.expected);
  }
}

// The culling mask leaves a layer out however near; a layer's distance hides it beyond, counted
// along the view or straight from the camera as it says: a box's from its centre, puffs' from
// their emitter.
TEST_F(SceneRendererTest, TheMaskAndTheLayerDistancesDecideWhatIsDrawn) {
  struct Case {
    const char* name;
    std::uint32_t mask;
    float distance;
    bool spherical;
    bool seen;
  };
  // The box and the emitter stand 6 m ahead and 3 m aside: 6 m along the view, 6.7 m straight.
  const Color puff{1, 0, 1, 1};
  const Case cases[] = {
      {"every layer, no distance", 0xFFFFFFFFu, 0, false, true},
      {"its layer masked off", ~(1u << 30), 0, false, false},
      {"another layer masked off", ~(1u << 5), 0, false, true},
      {"6.5 m along the view", 0xFFFFFFFFu, 6.5f, false, true},
      {"6.5 m straight", 0xFFFFFFFFu, 6.5f, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Load([&](engine::Scene& scene) {
      Shape(scene, "Box", engine::Shape::Box, {3, 0, 6}, {1, 1, 1}, kRed).SetLayer(30);
      GameObject& emitter = scene.CreateObject("Smoke");
      emitter.SetLayer(30);
      emitter.transform().SetPosition({-3, 0, 6});
      auto& smoke = emitter.AddComponent<engine::ParticleSystem>();
      smoke.startColor = puff;
      smoke.startSpeed = 0;  // the puffs stay on their emitter
      smoke.playOnAwake = false;
      smoke.Emit(10);
    });
    camera_->cullingMask = c.mask;
    camera_->layerCullDistances[30] = c.distance;
    camera_->layerCullSpherical = c.spherical;
    Draw();
    EXPECT_EQ(Count(kRed) > 0, c.seen);
    EXPECT_EQ(renderer_->stats().shapes, c.seen ? 1 : 0);
    EXPECT_EQ(Count(puff, 80) > 0, c.seen);
  }
}

// A camera with a target texture draws into it, not on the screen, and is never the one the
// world is seen from.
TEST_F(SceneRendererTest, ACameraWithATargetTextureDrawsIntoItNotOnTheScreen) {
  auto picture = std::make_shared<engine::RenderTexture>(engine::RenderTexture{"MapPicture", 64, 32});
  engine::Camera* inset = nullptr;
  Load([&](engine::Scene& scene) {
    Shape(scene, "Box", engine::Shape::Box, {0, 0, 5}, {2, 2, 2}, kRed);
    GameObject& eye = scene.CreateObject("InsetEye");
    inset = &eye.AddComponent<engine::Camera>();
    inset->depth = 5;
    inset->targetTexture = picture;
  });
  camera_->transform().SetEulerAngles({0, 180, 0});  // the screen's camera looks away from the box
  EXPECT_EQ(window::ActiveCamera(*engine_), camera_);
  EXPECT_EQ(renderer_->TextureOf(*picture), 0u);

  renderer_->DrawTargets(*engine_);
  Draw();
  EXPECT_EQ(Count(kRed), 0);  // the screen shows the sky only
  const unsigned texture = renderer_->TextureOf(*picture);
  ASSERT_NE(texture, 0u);
  std::vector<std::uint8_t> texels(64 * 32 * 4);
  glBindTexture(GL_TEXTURE_2D, texture);
  glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
  glBindTexture(GL_TEXTURE_2D, 0);
  const std::size_t middle = (16 * 64 + 32) * 4;
  EXPECT_TRUE(Near(Rgb{texels[middle], texels[middle + 1], texels[middle + 2]}, kRed));
  EXPECT_TRUE(Near(Rgb{texels[0], texels[1], texels[2]}, kSky));

  // Resized, it is drawn again at its new size.
  picture->width = 16;
  renderer_->DrawTargets(*engine_);
  glBindTexture(GL_TEXTURE_2D, renderer_->TextureOf(*picture));
  GLint width = 0;
  glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
  glBindTexture(GL_TEXTURE_2D, 0);
  EXPECT_EQ(width, 16);
}

TEST_F(SceneRendererTest, ASceneWithoutLightsIsLitFromTheEye) {
  Load([](engine::Scene& scene) { Shape(scene, "Box", engine::Shape::Box, {0, 0, 5}, {2, 2, 2}, kRed); });
  engine_->Find("Sun")->GetComponent<engine::Light>()->SetEnabled(false);
  camera_->transform().SetPosition({-4, 3, 0});
  camera_->transform().LookAt({0, 0, 5});
  Draw();
  EXPECT_TRUE(Near(Centre(), kRed, 70));
}

TEST_F(SceneRendererTest, WithoutACameraTheScreenIsBlack) {
  Load([](engine::Scene& scene) { Shape(scene, "Box", engine::Shape::Box, {0, 0, 5}, {2, 2, 2}, kRed); });
  camera_->SetEnabled(false);
  Draw();
  EXPECT_EQ(window::ActiveCamera(*engine_), nullptr);
  EXPECT_TRUE(Near(Centre(), Color::black(), 2));
}

TEST_F(SceneRendererTest, TheSkyMaterialFadesFromItsFirstFaceSetToItsSecondByItsBlend) {
  auto sky = std::make_shared<engine::Material>("Sky");
  const auto red = std::make_shared<const engine::Texture>(engine::Texture{"Red", kRed, kRed});
  const auto green = std::make_shared<const engine::Texture>(engine::Texture{"Green", {0, 1, 0, 1}, {0, 1, 0, 1}});
  for (const char* face : {"_FrontTex", "_BackTex", "_LeftTex", "_RightTex", "_UpTex", "_DownTex"}) {
    sky->SetTexture(face, red);
    sky->SetTexture(std::string(face) + "2", green);
  }
  engine_->Service<engine::RenderSettings>().skybox = sky;
  Load([](engine::Scene&) {});
  struct Case {
    float blend, exposure;
    Color expected;
  };
  const Case cases[] = {{0, 1, kRed}, {1, 1, {0, 1, 0, 1}}, {0.5f, 1, {0.5f, 0.5f, 0, 1}}, {0, 0.5f, {0.5f, 0, 0, 1}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.blend);
    sky->SetFloat("_Blend", c.blend);
    sky->SetFloat("_Exposure", c.exposure);
    Draw();
    // Every way the eye looks: ahead, up, down and to the side.
    EXPECT_TRUE(Near(Centre(), c.expected, 8));
    EXPECT_TRUE(Near(Pixel(kWidth / 2, kHeight - 1), c.expected, 8));
    EXPECT_TRUE(Near(Pixel(0, 0), c.expected, 8));
  }
  // Without a sky material the plain sky colour is back.
  engine_->Service<engine::RenderSettings>().skybox = nullptr;
  Draw();
  EXPECT_TRUE(Near(Centre(), kSky, 2));
}

// A camera asking for a plain colour shows it behind the world, whatever sky the scene has; one
// asking for the sky shows the sky, plain or a material's. Into a target texture as on the screen.
TEST_F(SceneRendererTest, ACamerasClearFlagsChooseBetweenTheSkyAndItsOwnBackgroundColour) {
  const Color background{0.1f, 0.8f, 0.3f, 1};
  auto skyMaterial = std::make_shared<engine::Material>("Sky");
  const auto red = std::make_shared<const engine::Texture>(engine::Texture{"Red", kRed, kRed});
  for (const char* face : {"_FrontTex", "_BackTex", "_LeftTex", "_RightTex", "_UpTex", "_DownTex"}) {
    skyMaterial->SetTexture(face, red);
  }
  struct Case {
    const char* name;
    engine::CameraClearFlags flags;
    bool skyMaterial;
    Color expected;
  };
  const Case cases[] = {
      {"plain sky", engine::CameraClearFlags::Skybox, false, kSky},
      {"sky material", engine::CameraClearFlags::Skybox, true, kRed},
      {"solid over the plain sky", engine::CameraClearFlags::SolidColor, false, background},
      {"solid over a sky material", engine::CameraClearFlags::SolidColor, true, background},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine_->Service<engine::RenderSettings>().skybox = c.skyMaterial ? skyMaterial : nullptr;
    Load([](engine::Scene& scene) {
      Shape(scene, "Box", engine::Shape::Box, {0, 0, 5}, {1, 1, 1}, {1, 1, 0, 1});
    });
    camera_->clearFlags = c.flags;
    camera_->backgroundColor = background;
    Draw();
    EXPECT_TRUE(Near(Centre(), {1, 1, 0, 1}));
    EXPECT_TRUE(Near(Pixel(2, 2), c.expected, 8));
    EXPECT_TRUE(Near(Pixel(kWidth - 3, kHeight - 3), c.expected, 8));

    // The same camera drawing into a picture.
    auto picture = std::make_shared<engine::RenderTexture>(engine::RenderTexture{"Picture", 32, 32});
    camera_->targetTexture = picture;
    renderer_->DrawTargets(*engine_);
    std::vector<std::uint8_t> texels(32 * 32 * 4);
    glBindTexture(GL_TEXTURE_2D, renderer_->TextureOf(*picture));
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
    glBindTexture(GL_TEXTURE_2D, 0);
    EXPECT_TRUE(Near(Rgb{texels[0], texels[1], texels[2]}, c.expected, 8));
  }
}

// A lower resolution scaling draws the world coarser and stretches it over the whole screen: the
// box keeps its place, and its edges blur where the full size has none.
TEST_F(SceneRendererTest, TheResolutionScalingDrawsTheWorldSmallerAndStretchesItOverTheScreen) {
  Load([](engine::Scene& scene) { Shape(scene, "Box", engine::Shape::Box, {0, 0, 5}, {2, 2, 2}, kRed); });
  struct Case {
    float factor;
    bool blurred;
  };
  const Case cases[] = {{1, false}, {0.25f, true}, {std::nanf(""), false}, {0, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.factor);
    engine_->Service<engine::ResolutionScaling>().fixedDpiFactor = c.factor;
    Draw();
    EXPECT_TRUE(Near(Centre(), kRed));
    EXPECT_TRUE(Near(Pixel(2, 2), kSky));
    EXPECT_TRUE(Near(Pixel(kWidth - 3, kHeight - 3), kSky));
    const int between = kWidth * kHeight - Count(kRed) - Count(kSky);
    if (c.blurred) {
      EXPECT_GT(between, 100);
    } else {
      EXPECT_EQ(between, 0);
    }
  }
}

TEST_F(SceneRendererTest, AFaceGradientRunsFromItsBottomToItsTopAndTurnsWithTheSky) {
  auto sky = std::make_shared<engine::Material>("Sky");
  const auto dark = std::make_shared<const engine::Texture>(engine::Texture{"Dark", Color::black(), Color::black()});
  for (const char* face : {"_FrontTex", "_BackTex", "_LeftTex", "_RightTex", "_UpTex", "_DownTex"}) sky->SetTexture(face, dark);
  sky->SetTexture("_FrontTex", std::make_shared<const engine::Texture>(engine::Texture{"Front", kRed, {1, 1, 1, 1}}));
  engine_->Service<engine::RenderSettings>().skybox = sky;
  Load([](engine::Scene&) {});
  Draw();
  // Looking at the middle of the front face: half way; nearer its top, whiter.
  EXPECT_TRUE(Near(Centre(), {1, 0.5f, 0.5f, 1}, 10));
  EXPECT_GT(Pixel(kWidth / 2, kHeight * 7 / 8).g, Centre().g + 20);
  sky->SetFloat("_Rotation", 180);  // the front face goes behind the eye
  Draw();
  EXPECT_TRUE(Near(Centre(), Color::black(), 4));
}

TEST_F(SceneRendererTest, AGlowingMaterialShowsInTheDarkAndTheAmbientFollowsItsIntensity) {
  Load([](engine::Scene& scene) {
    Shape(scene, "Glow", engine::Shape::Box, {-1.5f, 0, 5}, {2, 2, 1}, {0.5f, 0.5f, 0.5f, 1});
    Shape(scene, "Plain", engine::Shape::Box, {1.5f, 0, 5}, {2, 2, 1}, {1, 1, 1, 1});
  });
  auto& settings = engine_->Service<engine::RenderSettings>();
  settings.ambientLight = {0.4f, 0.4f, 0.4f, 1};
  settings.ambientIntensity = 0;
  engine_->Find("Sun")->GetComponent<engine::Light>()->intensity = 1e-4f;  // a scene with a light, but dark
  auto glow = engine_->Find("Glow")->GetComponent<engine::Renderer>()->sharedMaterial();
  glow->SetColor("_EmissionColor", {1, 0.5f, 0, 1});
  const engine::Vector3 glowAt = camera_->WorldToScreenPoint({-1.5f, 0, 5});
  const engine::Vector3 plainAt = camera_->WorldToScreenPoint({1.5f, 0, 5});
  Draw();
  EXPECT_TRUE(Near(At(glowAt), Color::black(), 4));  // no light, no glow yet
  EXPECT_TRUE(Near(At(plainAt), Color::black(), 4));
  glow->SetFloat("_EmissionIntensity", 0.8f);
  settings.ambientIntensity = 1;
  Draw();
  // The grey lit by the ambient from the side (0.5 x 0.4 x 1.5), and the glow over it.
  EXPECT_TRUE(Near(At(glowAt), {1, 0.7f, 0.3f, 1}, 10));
  const Rgb lit = At(plainAt);
  EXPECT_GT(lit.r, 100);
  settings.ambientIntensity = 0.5f;
  Draw();
  EXPECT_NEAR(At(plainAt).r, lit.r / 2, 6);
}

}  // namespace
