/*
 * When the fist touches the player, the hub's hit effect plays at its place and his health loses
 * kDamage; isHit then stays false until HitDelay sets it again a second later.
 */
#include "city/CombatHitCollider.h"

#include "core/hub/KorvinController.h"
#include "platform/character/Health.h"
#include "platform/engine/Rendering.h"
#include "platform/physics/Collider.h"

void CombatHitCollider::Describe(engine::ClassBuilder<CombatHitCollider>& c) {
  // Invoke in OnTriggerEnter asks for the method by this name, so the two strings must stay the
  // same.
  c.Method("HitDelay", &CombatHitCollider::HitDelay);
}

void CombatHitCollider::OnTriggerEnter(physics::Collider& other) {
  if (!enabled() || !isHit || !other.gameObject().CompareTag("Player")) return;
  isHit = false;
  KorvinController* hub = KorvinController::manager.get();
  if (hub) {
    if (engine::ParticleSystem* effect = hub->hitEffect.get()) {
      effect->transform().SetPosition(transform().position());
      for (engine::ParticleSystem* part : effect->gameObject().GetComponentsInChildren<engine::ParticleSystem>(true)) {
        part->Play();
      }
    }
    if (engine::Transform* player = hub->player.get()) {
      if (auto* health = player->gameObject().GetComponent<character::Health>()) health->Damage(kDamage);
    }
  }
  Invoke("HitDelay", 1);
}

void CombatHitCollider::HitDelay() { isHit = true; }
