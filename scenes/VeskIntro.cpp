/*
 * Builds the intro scene and runs it from a single component. The builder lays out street,
 * buildings, light, camera and canvas, then gives the timeline handles to the camera, the text
 * line and the cut-scene handler. From there the timeline's Update does the work each frame,
 * adding up elapsed time to move the camera, pick the line and finally call EndIntro. The black
 * cover runs on its own component and its own time.
 */
#include "scenes/VeskIntro.h"

#include "core/hud/TimedOverlays.h"
#include "core/menu/CharacterCustmization.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Rendering.h"
#include "platform/engine/Ui.h"
#include "scenes/SceneKit.h"

namespace scenes {

namespace {

constexpr float kIntroSeconds = 4;
constexpr float kOpeningBlack = 0.6f;  // seconds

// The intro's timeline: the camera drifts down the street and the lines follow each other; at
// its end it raises the cut-scene's end event.
class IntroTimeline : public engine::Component {
  KORVIN_COMPONENT(IntroTimeline, engine::Component)

  float length = kIntroSeconds;
  engine::Handle<CutSceneHandler> handler;
  engine::Handle<engine::Transform> camera;
  engine::Handle<engine::Text> line;

  void Update() override {
    elapsed_ += engine().time().deltaTime;
    // Scaled by the frame's time, so the speed is 2 units a second at any frame rate: about 8
    // units over the 4 seconds. The drift goes on after the end for as long as the scene stays up.
    if (engine::Transform* eye = camera.get()) eye->Translate({0, 0, 2.f * engine().time().deltaTime}, true);
    if (engine::Text* text = line.get()) {
      // The lines change at half the length, so with 4 seconds the second one appears at 2.
      text->SetText(elapsed_ < length / 2 ? "KORVIN CITY. 6:00 AM." : "OFFICER VESK, YOUR FIRST SHIFT STARTS NOW.");
    }
    if (elapsed_ >= length && !ended_) {
      // Update keeps running past the end, so without this flag EndIntro would be called again on
      // each later frame.
      ended_ = true;
      if (CutSceneHandler* end = handler.get()) end->EndIntro();
    }
  }

 private:
  float elapsed_ = 0;
  bool ended_ = false;
};

void BuildVeskIntro(engine::Scene& scene) {
  engine::RenderSettings& settings = scene.engine().Service<engine::RenderSettings>();
  settings.skyColor = {0.85f, 0.6f, 0.45f, 1};
  kit::Shape(scene, "Ground", engine::Shape::Plane, {0, 0, 0}, {20, 1, 20}, {0.3f, 0.32f, 0.3f, 1});
  // Centred at 0.01 and 0.02 thick, the street's top lies just above the ground plane, so the two
  // surfaces do not flicker into each other.
  kit::Shape(scene, "Street", engine::Shape::Box, {0, 0.01f, 0}, {12, 0.02f, 200}, {0.25f, 0.25f, 0.27f, 1});
  for (int i = 0; i < 6; ++i) {
    // Left blocks stand at z = 20, 45 and so on to 145, the right ones 10 further along, so the
    // two rows are staggered. Each is 14 deep, which leaves gaps of 11.
    const float z = 20.f + 25.f * static_cast<float>(i);
    kit::Shape(scene, "BuildingL" + std::to_string(i), engine::Shape::Box, {-14, 8, z}, {10, 16, 14},
               {0.45f, 0.4f, 0.5f, 1});
    kit::Shape(scene, "BuildingR" + std::to_string(i), engine::Shape::Box, {14, 6, z + 10}, {10, 12, 14},
               {0.5f, 0.45f, 0.4f, 1});
  }
  engine::GameObject& sun = scene.CreateObject("Sun");
  sun.transform().SetEulerAngles({12, 20, 0});
  sun.AddComponent<engine::Light>().type = engine::LightType::Directional;
  engine::GameObject& eye = kit::Place(scene, "IntroCamera", {0, 3, 0});
  eye.SetTag("MainCamera");
  eye.AddComponent<engine::Camera>();
  eye.transform().SetEulerAngles({5, 0, 0});

  engine::GameObject& canvas = kit::Canvas(scene, "Canvas");
  engine::Text& line = kit::Label(scene, "Line", canvas.transform(), "", {0.5f, 0}, {0, 80}, 34);
  // The intro opens from black: the cover goes after its moment, however slow the first frames.
  engine::GameObject& cover = kit::AnchoredRect(scene, "BgBlack", &canvas.transform(), {0, 0}, {0, 0}, {0, 0});
  // With the lower anchor at {0, 0} and no size of its own, this stretches the cover over the
  // whole canvas at any resolution.
  cover.GetComponent<engine::RectTransform>()->anchorMax = {1, 1};
  auto& black = cover.AddComponent<engine::Image>();
  black.color = {0, 0, 0, 1};
  black.raycastTarget = false;
  cover.AddComponent<BgBlack>().time = kOpeningBlack;
  engine::GameObject& timeline = scene.CreateObject("IntroTimeline");
  auto& clock = timeline.AddComponent<IntroTimeline>();
  // The handler shares the timeline's object.
  clock.handler = timeline.AddComponent<CutSceneHandler>();
  clock.camera = eye.transform();
  clock.line = line;
}

}  // namespace

void RegisterVeskIntro(engine::Engine& engine) { engine.RegisterScene("VeskIntro", BuildVeskIntro); }

}  // namespace scenes
