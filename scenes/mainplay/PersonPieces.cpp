#include "scenes/mainplay/PersonPieces.h"

#include "platform/character/Health.h"
#include "platform/engine/Rendering.h"

namespace scenes::mainplay {

character::Health& AddPersonHealth(engine::GameObject& root, float value) {
  auto& attributes = root.AddComponent<character::AttributeManager>();
  if (character::Attribute* health = attributes.GetAttribute("Health")) {
    health->maxValue = value;
    health->startValue = value;
    health->SetValue(value);
  }
  return root.AddComponent<character::Health>();
}

engine::ParticleSystem& AddShotTrail(engine::GameObject& muzzle) {
  auto& trail = muzzle.AddComponent<engine::ParticleSystem>();
  trail.playOnAwake = false;
  trail.loop = false;
  trail.duration = 0.05f;
  trail.emissionRate = 200;
  trail.startLifetime = 0.15f;
  trail.startSpeed = 60;
  trail.startSize = 0.06f;
  trail.startColor = {1, 0.85f, 0.4f, 1};
  return trail;
}

}  // namespace scenes::mainplay
