#pragma once

#include "platform/engine/Object.h"

namespace character {
class Health;
}
namespace engine {
class ParticleSystem;
}
namespace physics {
class CapsuleCollider;
}

namespace scenes::mainplay {

// A person's health: the attribute set to `value` (its most and its start too) and the health
// trait that reads it. The caller says what the person's death does.
character::Health& AddPersonHealth(engine::GameObject& root, float value);

// A person's body for shots, cars and the ground: an upright capsule 1.8 m tall from his feet,
// of the given radius.
physics::CapsuleCollider& AddPersonCapsule(engine::GameObject& root, float radius = 0.3f);

// The streak a person's shot leaves from his muzzle: a short burst of fast, warm sparks played
// with each shot.
engine::ParticleSystem& AddShotTrail(engine::GameObject& muzzle);

}  // namespace scenes::mainplay
