/*
 * Builds the small objects that scenes are assembled from: placed and coloured shapes, particle
 * bursts, canvases and text labels. The helpers stack on each other: Shape and DoorSpot start from
 * Place, and Label from AnchoredRect. They return references into the scene, so a caller can go on
 * to add components or change settings.
 */
#include "scenes/SceneKit.h"

#include <memory>
#include <utility>

#include "platform/character/Ability.h"

namespace scenes::kit {

engine::GameObject& Place(engine::Scene& scene, std::string name, const engine::Vector3& position,
                          engine::Transform* parent) {
  engine::GameObject& object = scene.CreateObject(std::move(name), parent);
  object.transform().SetLocalPosition(position);
  return object;
}

engine::GameObject& Shape(engine::Scene& scene, std::string name, engine::Shape shape, const engine::Vector3& position,
                          const engine::Vector3& size, const engine::Color& color, engine::Transform* parent) {
  // The name is copied here, not moved, because the material below takes it too.
  engine::GameObject& object = Place(scene, name, position, parent);
  // The size is a scale on the primitive, not always a length: the police station's 20 m floor is
  // a Plane scaled by 2, while its walls are Boxes scaled by their metres.
  object.transform().SetLocalScale(size);
  auto& renderer = object.AddComponent<engine::Renderer>();
  renderer.shape = shape;
  // A material of its own, so that what is set on one shape's material (a glow, a paint) reaches
  // no other shape.
  auto material = std::make_shared<engine::Material>(name);
  material->color = color;
  renderer.SetSharedMaterial(std::move(material));
  return object;
}

void Glow(engine::GameObject& shape) {
  // Needs an object with a Renderer and a material, such as one made by Shape; neither is checked.
  // Since Shape gives each object its own material, only this one lights up.
  shape.GetComponent<engine::Renderer>()->sharedMaterial()->SetFloat("_EmissionIntensity", 1);
}

engine::GameObject& DoorSpot(engine::Scene& scene, std::string name, const engine::Vector3& position, float yaw,
                             engine::Transform& starts) {
  engine::GameObject& object = Place(scene, std::move(name), position, &starts);
  object.AddComponent<character::StartLocation>();
  object.transform().SetLocalEulerAngles({0, yaw, 0});
  return object;
}

engine::ParticleSystem& OneShotBurst(engine::GameObject& object, const BurstLook& look) {
  auto& burst = object.AddComponent<engine::ParticleSystem>();
  // With this and looping both off, nothing shows until the caller's code plays the burst.
  burst.playOnAwake = false;
  burst.loop = false;
  burst.duration = look.duration;
  burst.emissionRate = look.emissionRate;
  burst.startLifetime = look.lifetime;
  burst.startSpeed = look.speed;
  burst.startSize = look.size;
  burst.startColor = look.color;
  return burst;
}

engine::GameObject& Canvas(engine::Scene& scene, std::string name, int sortOrder) {
  engine::GameObject& object = scene.CreateObject(std::move(name));
  object.AddComponent<engine::Canvas>().sortOrder = sortOrder;
  object.AddComponent<engine::RectTransform>();
  return object;
}

engine::GameObject& AnchoredRect(engine::Scene& scene, std::string name, engine::Transform* parent,
                                 const engine::Vector2& anchor, const engine::Vector2& offset,
                                 const engine::Vector2& size) {
  engine::GameObject& object = scene.CreateObject(std::move(name), parent);
  auto& rect = object.AddComponent<engine::RectTransform>();
  // Equal minimum and maximum anchors pin the rectangle to one point, so it does not stretch with
  // its parent. With the pivot there too, anchor {0, 0} and offset {20, 20} put its bottom left
  // corner 20 right of and 20 above the parent's.
  rect.anchorMin = anchor;
  rect.anchorMax = anchor;
  rect.pivot = anchor;
  rect.anchoredPosition = offset;
  rect.sizeDelta = size;
  return object;
}

namespace {

// A label reads from the side it is anchored to: one pinned to a right edge is right-aligned,
// one in the middle is centred.
engine::TextAnchor AlignmentFor(const engine::Vector2& anchor) {
  // The comparison with exactly 0.5 is deliberate: only a truly centred anchor gives the middle
  // column or row.
  const int column = anchor.x < 0.5f ? 0 : (anchor.x > 0.5f ? 2 : 1);
  const int row = anchor.y > 0.5f ? 0 : (anchor.y < 0.5f ? 2 : 1);
  // Relies on the enum running row by row from the top, left to right. Anchor {1, 1} gives row 0,
  // column 2, so 2; {0.5, 0} gives row 2, column 1, so 7.
  return static_cast<engine::TextAnchor>(row * 3 + column);
}

}  // namespace

engine::Text& Label(engine::Scene& scene, std::string name, engine::Transform& parent, std::string text,
                    const engine::Vector2& anchor, const engine::Vector2& offset, int fontSize) {
  // The box is 320 by 48 whatever the text or font size.
  engine::GameObject& object = AnchoredRect(scene, std::move(name), &parent, anchor, offset, {320, 48});
  auto& label = object.AddComponent<engine::Text>();
  label.SetText(std::move(text));
  label.fontSize = fontSize;
  label.alignment = AlignmentFor(anchor);
  return label;
}

void DebugSceneLabel(engine::Scene& scene, engine::Transform& canvas, std::string sceneName) {
#ifdef NDEBUG
  (void)scene;
  (void)canvas;
  (void)sceneName;
#else
  Label(scene, "SceneName", canvas, std::move(sceneName), {0, 0}, {20, 20}, 16);
#endif
}

}  // namespace scenes::kit
