#pragma once

#include "platform/engine/Object.h"

namespace character {
class Health;
}
namespace engine {
class ParticleSystem;
}

namespace scenes::mainplay {

// A person's health: the attribute set to `value` (its most and its start too) and the health
// trait that reads it. The caller says what the person's death does.
character::Health& AddPersonHealth(engine::GameObject& root, float value);

// The streak a person's shot leaves from his muzzle: a short burst of fast, warm sparks played
// with each shot.
engine::ParticleSystem& AddShotTrail(engine::GameObject& muzzle);

}  // namespace scenes::mainplay
