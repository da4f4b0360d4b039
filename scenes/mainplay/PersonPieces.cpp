/*
 * Adds ready-tuned components to a person's object or his muzzle and returns a reference to each,
 * so the caller can finish the set-up, as the officer's builder does by disabling his capsule
 * while he is seated.
 */
#include "scenes/mainplay/PersonPieces.h"

#include "platform/character/Health.h"
#include "platform/engine/Rendering.h"
#include "platform/physics/Collider.h"
#include "scenes/SceneKit.h"

namespace scenes::mainplay {

character::Health& AddPersonHealth(engine::GameObject& root, float value) {
  auto& attributes = root.AddComponent<character::AttributeManager>();
  // Without an attribute of this name, `value` goes unused and the health trait is still added.
  if (character::Attribute* health = attributes.GetAttribute("Health")) {
    health->maxValue = value;
    health->startValue = value;
    health->SetValue(value);
  }
  return root.AddComponent<character::Health>();
}

physics::CapsuleCollider& AddPersonCapsule(engine::GameObject& root, float radius) {
  constexpr float kHeight = 1.8f;
  auto& capsule = root.AddComponent<physics::CapsuleCollider>();
  capsule.SetRadius(radius);
  capsule.SetHeight(kHeight);
  // The root sits at the feet: a centre at 0.9 makes the capsule span 0 to 1.8.
  capsule.SetCenter({0, kHeight / 2, 0});
  return capsule;
}

engine::ParticleSystem& AddShotTrail(engine::GameObject& muzzle) {
  // About 200 * 0.05 = 10 sparks a shot, each flying up to 60 * 0.15 = 9 m.
  return kit::OneShotBurst(muzzle, {.duration = 0.05f,
                                   .emissionRate = 200,
                                   .lifetime = 0.15f,
                                   .speed = 60,
                                   .size = 0.06f,
                                   .color = {1, 0.85f, 0.4f, 1}});
}

}  // namespace scenes::mainplay
