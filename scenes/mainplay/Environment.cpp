#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "city/Enviroment.h"
#include "city/EnviromentManager.h"
#include "city/SampleScript.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Rendering.h"
#include "platform/physics/Collider.h"
#include "scenes/mainplay/CityBuild.h"
#include "scenes/mainplay/ParkPieces.h"
#include "scenes/SceneKit.h"

namespace scenes::mainplay {

namespace {

// One mood of the city: its sky from the horizon up, the ground below the horizon, the fog and
// the sun, and how much ambient light there is.
struct Mood {
  const char* name;
  Color horizon;
  Color zenith;
  Color ground;
  Color fog;
  float fogStart;
  float fogEnd;
  Color sun;
  float sunIntensity;
  float ambient;
};

constexpr Mood kMoods[] = {
    {"Day", {0.78f, 0.87f, 0.96f, 1}, {0.3f, 0.55f, 0.92f, 1}, {0.42f, 0.45f, 0.42f, 1}, {0.75f, 0.82f, 0.9f, 1}, 80,
     520, {1, 0.97f, 0.9f, 1}, 1.1f, 1},
    {"Mid", {0.98f, 0.62f, 0.36f, 1}, {0.36f, 0.3f, 0.55f, 1}, {0.3f, 0.24f, 0.22f, 1}, {0.78f, 0.55f, 0.42f, 1}, 50,
     360, {1, 0.62f, 0.36f, 1}, 0.65f, 0.7f},
    {"Night", {0.07f, 0.09f, 0.2f, 1}, {0.01f, 0.01f, 0.05f, 1}, {0.03f, 0.03f, 0.04f, 1}, {0.04f, 0.05f, 0.1f, 1}, 25,
     230, {0.45f, 0.55f, 0.9f, 1}, 0.1f, 0.45f},
};

// A step of the cycle lasts this long (a whole turn of day, dusk and night is 2.5 times it).
constexpr float kStepSeconds = 60;

// Lamp posts beside the two crossing streets of the centre, on both sides in turn. The main
// street (along z at x = 0, from the police station's front to the traffic's road along z = 80)
// has grass beside it; the cross street is the traffic's road along z = 0, whose posts stand on
// its pavements by the kerb, clear of the lanes and of the walkers, who keep half a metre either
// side of the pavement's middle. None stands at a crossing, where lanes turn and walkers cross.
struct LampSpot {
  float along;  // the street's way: z on the main street, x on the cross street
  float side;   // which side of it, +1 or -1 on the other axis
};
constexpr LampSpot kMainStreetLamps[] = {{-40, -1}, {40, 1}};
constexpr LampSpot kCrossStreetLamps[] = {{-160, -1}, {-100, 1}, {-60, -1}, {-20, 1}, {20, -1},
                                          {60, 1},    {100, -1}, {140, 1},  {180, -1}};
constexpr float kMainStreetLampOffset = 7.5f;  // from the street's middle, 1.5 m off its edge
constexpr float kCrossStreetLampOffset = 6.25f;  // the kerb is 6 m from the middle, the nearer walkers 7 m
constexpr float kLampHeight = 6;
constexpr Color kPoleColour{0.18f, 0.18f, 0.2f, 1};
constexpr Color kBulbColour{1, 0.9f, 0.65f, 1};
constexpr Color kLampLight{1, 0.82f, 0.55f, 1};

// Bands of windows on every floor of the buildings; they glow warm when the city lights come on.
// A band stands for a row of windows, so that the city draws a few hundred of them, not
// thousands.
constexpr Color kGlassColour{0.16f, 0.19f, 0.26f, 1};
constexpr Color kWindowGlow{3.2f, 2.6f, 1.3f, 1};
constexpr float kBandLength = 16;  // at most, along a wall
constexpr float kPaneHeight = 1.6f;
constexpr float kFloorHeight = 3.5f;

std::shared_ptr<const engine::Texture> Face(const std::string& name, const Color& bottom, const Color& top) {
  return std::make_shared<const engine::Texture>(engine::Texture{name, bottom, top});
}

// Sides fade from the horizon to the zenith; the top is the zenith, the bottom the ground.
Enviroment::SidedSkyboxPreset SkyOf(const Mood& mood) {
  const std::string name = mood.name;
  const Color halfway = Color::Lerp(mood.horizon, mood.zenith, 0.5f);
  Enviroment::SidedSkyboxPreset sky;
  sky.FrontTex = Face(name + "Front", mood.horizon, halfway);
  sky.BackTex = Face(name + "Back", mood.horizon, halfway);
  sky.LeftTex = Face(name + "Left", mood.horizon, halfway);
  sky.RightTex = Face(name + "Right", mood.horizon, halfway);
  sky.UpTex = Face(name + "Up", halfway, mood.zenith);
  sky.DownTex = Face(name + "Down", mood.ground, mood.ground);
  return sky;
}

std::shared_ptr<Enviroment::EnviromentPreset> PresetOf(const Mood& mood) {
  auto preset = std::make_shared<Enviroment::EnviromentPreset>(mood.name);
  preset->SidedSkyboxPreset = SkyOf(mood);
  preset->FogPreset = Enviroment::FogPreset{mood.fogStart, mood.fogEnd, mood.fog};
  preset->SunPreset = Enviroment::SunPreset{mood.sunIntensity, mood.sun};
  preset->LightningIntensityMultiplier = mood.ambient;
  preset->ReflectionsIntensityMultiplier = mood.ambient;
  return preset;
}

// The scene's own look before any blend: the day's sky in both face sets, its fog and light.
void SetUpRenderSettings(engine::Engine& engine, GameObject* sun) {
  const Mood& day = kMoods[0];
  const Enviroment::SidedSkyboxPreset faces = SkyOf(day);
  auto sky = std::make_shared<engine::Material>("CitySky");
  for (int i = 0; i < 6; ++i) {
    sky->SetTexture(Enviroment::kSkyFaces[i], faces.*Enviroment::kFaceFields[i]);
    sky->SetTexture(Enviroment::kSkyFaces2[i], faces.*Enviroment::kFaceFields[i]);
  }
  sky->SetFloat("_Blend", 0);
  sky->SetFloat("_Rotation", 0);
  engine::RenderSettings& settings = engine.Service<engine::RenderSettings>();
  settings.skybox = std::move(sky);
  settings.skyColor = day.horizon;
  settings.fog = true;
  settings.fogMode = engine::FogMode::Linear;
  settings.fogColor = day.fog;
  settings.fogStartDistance = day.fogStart;
  settings.fogEndDistance = day.fogEnd;
  settings.ambientLight = {0.36f, 0.38f, 0.44f, 1};
  settings.ambientIntensity = day.ambient;
  settings.reflectionIntensity = day.ambient;
  if (engine::Light* light = sun ? sun->GetComponent<engine::Light>() : nullptr) {
    light->color = day.sun;
    light->intensity = day.sunIntensity;
  }
}

// A post with its arm, and under "lights" the bulb and the light it throws, shown at night.
void LampPost(Scene& scene, Transform& posts, Transform& lights, const Vector3& foot, float towardStreetX,
              float towardStreetZ, int index) {
  const std::string name = "Lamp" + std::to_string(index);
  GameObject& post = kit::Place(scene, name, foot, &posts);
  // A car that runs into the post knocks it down (a broken light takes its place).
  post.SetTag("StreetLight");
  auto& pole = post.AddComponent<physics::BoxCollider>();
  pole.SetCenter({0, kLampHeight / 2, 0});
  pole.SetSize({0.3f, kLampHeight, 0.3f});
  kit::Shape(scene, "Pole", engine::Shape::Cylinder, {0, kLampHeight / 2, 0}, {0.22f, kLampHeight / 2, 0.22f},
             kPoleColour, &post.transform());
  const Vector3 head{towardStreetX * 1.2f, kLampHeight, towardStreetZ * 1.2f};
  kit::Shape(scene, "Arm", engine::Shape::Box, head * 0.5f + Vector3{0, kLampHeight * 0.5f, 0},
             {std::abs(towardStreetX) * 1.2f + 0.15f, 0.12f, std::abs(towardStreetZ) * 1.2f + 0.15f}, kPoleColour,
             &post.transform());
  GameObject& bulb = kit::Shape(scene, name + "Bulb", engine::Shape::Sphere, foot + head - Vector3{0, 0.15f, 0},
                                {0.55f, 0.35f, 0.55f}, kBulbColour, &lights);
  std::shared_ptr<engine::Material> glow = bulb.GetComponent<engine::Renderer>()->sharedMaterial();
  glow->SetColor("_EmissionColor", kBulbColour);
  glow->SetFloat("_EmissionIntensity", 1.6f);
  GameObject& shine = kit::Place(scene, name + "Light", foot + head - Vector3{0, 0.4f, 0}, &lights);
  auto& light = shine.AddComponent<engine::Light>();
  light.type = engine::LightType::Point;
  light.color = kLampLight;
  light.intensity = 2.6f;
  light.range = 22;
  post.AddComponent<LampPostLights>().parts = {bulb, shine};
}

void BuildStreetLights(Scene& scene, SampleScript& cycle) {
  GameObject& posts = scene.CreateObject("StreetLamps");
  GameObject& lights = scene.CreateObject("StreetLights");
  int index = 0;
  for (const LampSpot& lamp : kMainStreetLamps) {
    LampPost(scene, posts.transform(), lights.transform(), {lamp.side * kMainStreetLampOffset, 0, lamp.along},
             -lamp.side, 0, index++);
  }
  for (const LampSpot& lamp : kCrossStreetLamps) {
    LampPost(scene, posts.transform(), lights.transform(), {lamp.along, 0, lamp.side * kCrossStreetLampOffset}, 0,
             -lamp.side, index++);
  }
  lights.SetActive(false);  // the day has none
  cycle.streetLights = lights;
}

// Bands of windows on the four sides of a building, on every floor above the ground floor.
// The panes that glow at night are put in glowing, when there is one.
void AddWindows(Scene& scene, Transform& building, const std::shared_ptr<engine::Material>& glass,
                std::vector<engine::Handle<engine::Renderer>>* glowing) {
  const Vector3 size = building.localScale();
  const Vector3 centre = building.position();
  GameObject& panes = scene.CreateObject(building.gameObject().name() + "Windows");
  const int floors = static_cast<int>((size.y - kFloorHeight) / kFloorHeight);
  struct Side {
    float normalX, normalZ;  // which way the wall faces
  };
  for (const Side side : {Side{0, -1}, Side{0, 1}, Side{-1, 0}, Side{1, 0}}) {
    const bool facesZ = side.normalZ != 0;
    const float wallLength = facesZ ? size.x : size.z;
    const float wallOffset = (facesZ ? size.z : size.x) / 2 + 0.06f;
    const int columns = std::max(1, static_cast<int>(wallLength / kBandLength));
    const float paneWidth = wallLength / static_cast<float>(columns) * 0.7f;
    for (int floor = 0; floor < floors; ++floor) {
      for (int column = 0; column < columns; ++column) {
        const float along = ((static_cast<float>(column) + 0.5f) / static_cast<float>(columns) - 0.5f) * wallLength * 0.9f;
        const float y = kFloorHeight * (static_cast<float>(floor) + 1.4f);
        const Vector3 at = facesZ ? Vector3{centre.x + along, y, centre.z + side.normalZ * wallOffset}
                                  : Vector3{centre.x + side.normalX * wallOffset, y, centre.z + along};
        const Vector3 paneSize = facesZ ? Vector3{paneWidth, kPaneHeight, 0.08f} : Vector3{0.08f, kPaneHeight, paneWidth};
        GameObject& pane = kit::Shape(scene, "Pane", engine::Shape::Box, at, paneSize, kGlassColour, &panes.transform());
        auto* renderer = pane.GetComponent<engine::Renderer>();
        renderer->SetSharedMaterial(glass);
        if (glowing) glowing->emplace_back(*renderer);
      }
    }
  }
}

void BuildLitWindows(Scene& scene, SampleScript& cycle) {
  auto lit = std::make_shared<engine::Material>("LitWindows");
  lit->color = kGlassColour;
  lit->SetColor("_EmissionColor", kWindowGlow);
  lit->SetFloat("_EmissionIntensity", 0);
  auto dark = std::make_shared<engine::Material>("DarkWindows");
  dark->color = kGlassColour;
  // The named buildings and the blocks of the traffic's grid; every third block is offices,
  // whose windows stay dark at night.
  int i = 0;
  for (const char* group : {"Buildings", "TrafficBuildings"}) {
    GameObject* holder = scene.engine().Find(group);
    if (!holder) continue;
    for (Transform* building : holder->transform().children()) {
      const bool offices = i++ % 3 == 2;
      AddWindows(scene, *building, offices ? dark : lit, offices ? nullptr : &cycle.renderer);
    }
  }
}

}  // namespace

void BuildEnvironment(CityBuild& city) {
  Scene& scene = city.scene;
  engine::Engine& engine = scene.engine();
  GameObject* sun = engine.Find("Directional Light");
  SetUpRenderSettings(engine, sun);

  GameObject& managerObject = scene.CreateObject("EnviromentManager");
  auto& manager = managerObject.AddComponent<EnviromentManager>();
  if (sun) manager.mDirectionalLight = sun->GetComponent<engine::Light>();
  for (const Mood& mood : kMoods) manager.mEnviromentPresets.push_back(PresetOf(mood));

  GameObject& cycleObject = scene.CreateObject("DayNightCycle");
  auto& cycle = cycleObject.AddComponent<SampleScript>();
  cycle.time = kStepSeconds;
  BuildStreetLights(scene, cycle);
  BuildLitWindows(scene, cycle);
}

}  // namespace scenes::mainplay
