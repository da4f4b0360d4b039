#include <string>

#include "city/StreetProps.h"
#include "core/hub/KorvinController.h"
#include "platform/engine/Audio.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Rendering.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "scenes/mainplay/CityBuild.h"
#include "scenes/SceneKit.h"

namespace scenes::mainplay {

namespace {

constexpr int kPooledBrokenLights = 4;

// A knocked-down lamp post, lying on the pavement in two parts, which it gathers back into this
// shape before it goes back to the pool.
void BuildBrokenLight(GameObject& root) {
  Scene& scene = root.scene();
  auto& light = root.AddComponent<StreetLightBreaked>();
  const struct {
    const char* name;
    Vector3 at;
    Vector3 size;
  } parts[] = {{"Post", {0, 0.15f, 0}, {0.25f, 0.25f, 5}}, {"Lamp", {0.3f, 0.2f, 2.7f}, {0.5f, 0.4f, 0.6f}}};
  for (const auto& part : parts) {
    GameObject& piece = kit::Shape(scene, part.name, engine::Shape::Box, part.at, part.size, {0.35f, 0.35f, 0.38f},
                                   &root.transform());
    light.breakedObjs.emplace_back(piece);
    light.resetPositions.emplace_back(kit::Place(scene, std::string(part.name) + "Rest", part.at, &root.transform()).transform());
  }
}

// Something a car sets loose: at rest until hit, then a body of its own.
void LooseProp(Scene& scene, Transform& parent, const std::string& name, const char* tag, const Vector3& at,
               const Vector3& size, const Color& colour) {
  GameObject& prop = kit::Shape(scene, name, engine::Shape::Box, at + Vector3{0, size.y / 2, 0}, size, colour, &parent);
  prop.SetTag(tag);
  prop.AddComponent<physics::BoxCollider>();
  auto& body = prop.AddComponent<physics::Rigidbody>();
  body.SetMass(tag == std::string("Hydrant") ? 80.f : 20.f);
  body.SetIsKinematic(true);
}

// The spray over a knocked hydrant: one for the whole city, which the next knocked hydrant moves.
void BuildHydrantStream(CityBuild& city) {
  GameObject& stream = kit::Place(city.scene, "HydrantWaterStream", {0, 0, 0});
  auto& spray = stream.AddComponent<engine::ParticleSystem>();
  spray.playOnAwake = false;
  spray.startColor = {0.7f, 0.85f, 1, 0.8f};
  spray.startSpeed = 6;
  spray.startSize = 0.3f;
  auto& hiss = stream.AddComponent<engine::AudioSource>();
  hiss.clip = "HydrantSpray";
  hiss.loop = true;
  hiss.playOnAwake = false;
  stream.SetActive(false);
  city.hub.hydrantWaterStream = spray;
}

}  // namespace

void BuildStreetProps(CityBuild& city) {
  Scene& scene = city.scene;
  KorvinController& hub = city.hub;
  scene.engine().RegisterTemplate("BreakedLight", BuildBrokenLight);
  hub.breakedLight = {"BreakedLight"};

  GameObject& pool = scene.CreateObject("BrokenLightPool");
  for (int i = 0; i < kPooledBrokenLights; ++i) {
    if (GameObject* broken = scene.engine().Instantiate("BreakedLight", &pool.transform())) broken->SetActive(false);
  }
  hub.streeLightPool = pool.transform();

  BuildHydrantStream(city);
  GameObject& props = scene.CreateObject("StreetProps");
  // Behind the north road's south pavement, the bins between it and the hydrants: on its kerb the
  // bins stood on the road's asphalt.
  const Vector3 hydrants[] = {{150, 0, 148}, {154, 0, 148}, {158, 0, 148}};
  for (std::size_t i = 0; i < std::size(hydrants); ++i) {
    LooseProp(scene, props.transform(), "Hydrant" + std::to_string(i), "Hydrant", hydrants[i], {0.4f, 0.8f, 0.4f},
              {0.8f, 0.1f, 0.1f});
  }
  const Vector3 bins[] = {{150, 0, 150.5f}, {154, 0, 150.5f}};
  for (std::size_t i = 0; i < std::size(bins); ++i) {
    LooseProp(scene, props.transform(), "Bin" + std::to_string(i), "Probs", bins[i], {0.6f, 1, 0.6f}, {0.2f, 0.4f, 0.2f});
  }
}

}  // namespace scenes::mainplay
