#include "scenes/WheelGame.h"

#include <algorithm>
#include <string>

#include "core/hud/SpinWheel.h"
#include "core/hud/WorldLabel.h"
#include "platform/engine/Audio.h"
#include "platform/engine/Engine.h"
#include "platform/engine/PortableMath.h"
#include "platform/engine/Rendering.h"
#include "platform/engine/Ui.h"
#include "platform/physics2d/Physics2D.h"
#include "scenes/MenuKit.h"
#include "scenes/SceneKit.h"

namespace scenes {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector2;
using engine::Vector3;
using menukit::Panel;
using menukit::Picture;
using menukit::TextButton;

// Far from any scene it is loaded over, so its camera sees the wheel alone.
const Vector3 kWheelCentre{0, 5000, 0};
constexpr float kRadius = 4;
constexpr float kGapDegrees = 1.5f;  // between segments, where the pointer finds nothing

struct Segment {
  const char* value;  // the object's name: its coin value
  Color color;
};
// Clockwise from the top, as the wheel starts.
const Segment kSegments[] = {
    {"100", {0.9f, 0.25f, 0.2f, 1}},  {"500", {0.95f, 0.75f, 0.1f, 1}},  {"250", {0.2f, 0.6f, 0.9f, 1}},
    {"1000", {0.3f, 0.8f, 0.35f, 1}}, {"150", {0.85f, 0.4f, 0.8f, 1}},   {"2000", {0.95f, 0.55f, 0.15f, 1}},
    {"50", {0.3f, 0.75f, 0.75f, 1}},  {"750", {0.6f, 0.6f, 0.95f, 1}},
};

// The wheel is loaded over the running scene, whose sun and sky light it too and washed its
// colours out over the city by day: its shapes give their own colour, whatever lights them.
GameObject& SelfLit(GameObject& shape) {
  if (auto* renderer = shape.GetComponent<engine::Renderer>()) {
    engine::Material& material = *renderer->material();
    material.SetColor("_EmissionColor", material.color);
    material.SetFloat("_EmissionIntensity", 1);
    material.color = {0, 0, 0, material.color.a};
  }
  return shape;
}

Vector2 OnCircle(float degreesFromTop, float radius) {
  const float radians = degreesFromTop * engine::mathf::Deg2Rad;
  return {engine::mathf::Sin(radians) * radius, engine::mathf::Cos(radians) * radius};
}

// The wheel's own camera, far from the scene it is loaded over, with a light of its own.
engine::Camera& BuildCamera(engine::Scene& scene) {
  GameObject& cameraObject = kit::Place(scene, "WheelCamera", kWheelCentre + Vector3{0, 0.6f, -14});
  auto& camera = cameraObject.AddComponent<engine::Camera>();
  camera.depth = 50;
  camera.farClipPlane = 40;
  // Its own night-blue behind the wheel, not the sky of the city it is loaded over.
  camera.clearFlags = engine::CameraClearFlags::SolidColor;
  camera.backgroundColor = {0.05f, 0.06f, 0.12f, 1};
  scene.CreateObject("Light", &cameraObject.transform()).AddComponent<engine::Light>().type =
      engine::LightType::Directional;
  return camera;
}

// Segment `i`: its collider, which the pointer reads, its coloured face and its value's label,
// which follows a point on the face across the screen.
void BuildSegment(engine::Scene& scene, GameObject& wheel, engine::Transform& labels, engine::Camera& camera,
                  std::size_t i) {
  const float span = 360.f / static_cast<float>(std::size(kSegments));
  const float middle = span * static_cast<float>(i);
  GameObject& segment = kit::Place(scene, kSegments[i].value, {0, 0, 0}, &wheel.transform());
  auto& collider = segment.AddComponent<physics2d::PolygonCollider2D>();
  collider.points = {{0, 0}, OnCircle(middle - span / 2 + kGapDegrees, kRadius),
                     OnCircle(middle, kRadius), OnCircle(middle + span / 2 - kGapDegrees, kRadius)};
  // The segment's face: a block along its middle, as wide as the segment is near the rim.
  const Vector2 centre = OnCircle(middle, kRadius * 0.55f);
  const float width = 2 * kRadius * 0.8f * engine::mathf::Sin((span / 2 - kGapDegrees) * engine::mathf::Deg2Rad);
  GameObject& face = SelfLit(kit::Shape(scene, "Face", engine::Shape::Box, {centre.x, centre.y, 0},
                                        {width * 0.75f, kRadius * 0.85f, 0.3f}, kSegments[i].color, &segment.transform()));
  face.transform().SetLocalEulerAngles({0, 0, -middle});
  const Vector2 labelAt = OnCircle(middle, kRadius * 0.72f);
  GameObject& mark = kit::Place(scene, "LabelPoint", {labelAt.x, labelAt.y, -0.4f}, &segment.transform());
  engine::Text& label = kit::Label(scene, std::string("Value") + kSegments[i].value, labels,
                                   std::string("$") + kSegments[i].value, {0, 0}, {0, 0}, 30);
  label.alignment = engine::TextAnchor::MiddleCenter;
  label.raycastTarget = false;
  if (auto* rect = label.gameObject().GetComponent<engine::RectTransform>()) {
    rect->pivot = {0.5f, 0.5f};
    rect->sizeDelta = {140, 44};
  }
  auto& follow = label.gameObject().AddComponent<WorldLabel>();
  follow.target = mark.transform();
  follow.view = camera;
}

// The wheel: the disc behind the segments, the hub in front of them, and the segments.
GameObject& BuildWheel(engine::Scene& scene, engine::Camera& camera) {
  GameObject& wheel = kit::Place(scene, "Wheel", kWheelCentre);
  GameObject& disc = SelfLit(kit::Shape(scene, "Disc", engine::Shape::Cylinder, {0, 0, 0.3f},
                                        {2 * kRadius + 0.4f, 0.2f, 2 * kRadius + 0.4f}, {0.15f, 0.12f, 0.1f, 1},
                                        &wheel.transform()));
  disc.transform().SetLocalEulerAngles({90, 0, 0});
  GameObject& hub = SelfLit(kit::Shape(scene, "Hub", engine::Shape::Cylinder, {0, 0, -0.3f}, {1.2f, 0.2f, 1.2f},
                                       {0.9f, 0.9f, 0.9f, 1}, &wheel.transform()));
  hub.transform().SetLocalEulerAngles({90, 0, 0});

  GameObject& labels = kit::Canvas(scene, "SegmentLabels", 20);
  for (std::size_t i = 0; i < std::size(kSegments); ++i) BuildSegment(scene, wheel, labels.transform(), camera, i);
  return wheel;
}

// The pointer above the wheel; the wheel's component, with its spinning sound, sits at its tip,
// just inside the rim.
SpinWheel& BuildPointer(engine::Scene& scene, GameObject& wheel) {
  SelfLit(kit::Shape(scene, "Pointer", engine::Shape::Box, kWheelCentre + Vector3{0, kRadius + 0.35f, -0.5f},
                     {0.4f, 0.9f, 0.3f}, {1, 1, 1, 1}));
  GameObject& pointer = kit::Place(scene, "SpinWheel", kWheelCentre + Vector3{0, kRadius - 0.3f, 0});
  auto& spin = pointer.AddComponent<SpinWheel>();
  spin.wheel = wheel.transform();
  auto& sound = pointer.AddComponent<engine::AudioSource>();
  sound.SetClip("WheelSpin");
  sound.loop = true;
  sound.playOnAwake = false;
  sound.ignoreListenerVolume = true;  // the scene under the wheel is muted, the wheel is not
  spin.audioSource = sound;
  return spin;
}

// The screen over the wheel: its title, the tap that spins it, the close button and the reward
// panel shown once it stops.
void BuildWheelScreen(engine::Scene& scene, SpinWheel& spin) {
  GameObject& canvas = kit::Canvas(scene, "WheelCanvas", 30);
  engine::Transform& ui = canvas.transform();
  engine::Text& title = kit::Label(scene, "Title", ui, "SPIN THE WHEEL", {0.5f, 1}, {0, -30}, 44);
  if (auto* rect = title.gameObject().GetComponent<engine::RectTransform>()) rect->sizeDelta = {600, 64};
  // The whole screen takes the tap, under the buttons.
  GameObject& tapArea = menukit::FullScreen(scene, "TapArea", ui);
  Picture(tapArea, "", {0, 0, 0, 0});
  menukit::Wire(tapArea.AddComponent<engine::Button>(), spin, "MoveWheel");
  engine::Text& tap = kit::Label(scene, "TapText", ui, "TAP TO SPIN", {0.5f, 0}, {0, 40}, 36);
  tap.raycastTarget = false;
  spin.spinWheelTapText = tap.gameObject();
  TextButton(scene, "CloseButton", ui, "CLOSE", {1, 1}, {-140, -50}, &spin, "CloseButton");

  GameObject& panel = menukit::DialogBox(scene, "RewardPanel", ui, {560, 400}, {0.08f, 0.1f, 0.16f, 0.96f});
  auto& rewardPanel = panel.AddComponent<SpinWheelRewardPanel>();
  rewardPanel.spinWheel = spin;
  engine::Text& won = kit::Label(scene, "RewardText", panel.transform(), "", {0.5f, 1}, {0, -40}, 36);
  won.alignment = engine::TextAnchor::UpperCenter;
  if (auto* rect = won.gameObject().GetComponent<engine::RectTransform>()) rect->sizeDelta = {500, 160};
  rewardPanel.rewardText = won;
  kit::Label(scene, "TotalCaption", panel.transform(), "COINS", {0.5f, 0.5f}, {-60, -40}, 26);
  rewardPanel.TotalrewardText = kit::Label(scene, "TotalRewardText", panel.transform(), "0", {0.5f, 0.5f}, {60, -40}, 26);
  TextButton(scene, "WatchAdButton", panel.transform(), "SPIN AGAIN", {0.5f, 0}, {-130, 44}, &rewardPanel, "WatchAd");
  TextButton(scene, "CloseButton", panel.transform(), "CLOSE", {0.5f, 0}, {130, 44}, &spin, "CloseButton");
  panel.SetActive(false);
  spin.rewardPanel = panel;
}

void BuildWheelGame(engine::Scene& scene) {
  engine::Camera& camera = BuildCamera(scene);
  GameObject& wheel = BuildWheel(scene, camera);
  SpinWheel& spin = BuildPointer(scene, wheel);
  BuildWheelScreen(scene, spin);
}

}  // namespace

void RegisterWheelGame(engine::Engine& engine) { engine.RegisterScene(SpinWheel::kSceneName, BuildWheelGame); }

}  // namespace scenes
