#pragma once

#include "platform/engine/Object.h"
#include "platform/physics/ContactHandler.h"

// A fist of a pedestrian who fights: a trigger that hurts the player it touches, once a second.
class CombatHitCollider : public engine::Component, public physics::ContactHandler {
  KORVIN_COMPONENT(CombatHitCollider, engine::Component)
  static void Describe(engine::ClassBuilder<CombatHitCollider>& c);

  bool isHit = true;  // a punch may land now

  static constexpr float kDamage = 3;

  void OnTriggerEnter(physics::Collider& other) override;
  void HitDelay();
};
