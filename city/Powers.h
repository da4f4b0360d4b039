#pragma once

#include "platform/engine/Handle.h"
#include "platform/engine/Object.h"
#include "platform/engine/Scene.h"
#include "platform/physics/ContactHandler.h"
#include "platform/physics/PhysicsTypes.h"

// The two powers the player can cast: short-lived balls that wait, fly straight ahead and kill
// what they reach by sending "ImmediateDeath" up its hierarchy (whatever has a health trait
// answers it; anything else is untouched).

// The fields both powers share.
struct PowerFlight {
  float DelayMove = 1;  // seconds before it starts to fly
  float zSpeed = 1;  // forward speed, metres per second
  float zDistance = 10;  // kept from the scene; the flight does not use it
  physics::LayerMask Explodelayer = 0;  // what a direct hit reacts to
  float radius = 5;  // the area sweep's reach
  physics::LayerMask ExplosionTriggerLayers = 0;  // what the area sweep kills
  bool Flag = false;  // flying

  bool OnExplodeLayer(int layer) const { return (Explodelayer & physics::LayerBit(layer)) != 0; }
};

// Kills everything on the sweep layers within radius of a point.
void AreaSweep(const engine::Vector3& centre, float radius, physics::LayerMask layers);

// A fire ball: it bursts 0.15 s after it starts to fly, killing all around it, or earlier where
// it hits something on its layers, and is gone 2 s after it was made.
class FireBallHandler : public engine::Component, public physics::ContactHandler, public PowerFlight {
  KORVIN_COMPONENT(FireBallHandler, engine::Component)

  static constexpr float kLife = 2;
  static constexpr float kBurstAfterStart = 0.15f;

  engine::TemplateRef Explosion;  // the burst's effect

  void Start() override;
  void Update() override;
  void OnCollisionEnter(const physics::Collision& collision) override;

 private:
  engine::Routine<> Fly();
};

// A spirit bomb: once it flies, whatever on its layers it touches dies, and it flies on; gone
// 3 s after it was made.
class SpiritBombHandler : public engine::Component, public physics::ContactHandler, public PowerFlight {
  KORVIN_COMPONENT(SpiritBombHandler, engine::Component)

  static constexpr float kLife = 3;

  void Start() override;
  void Update() override;
  void OnTriggerEnter(physics::Collider& other) override;
  // The same sweep as the fire ball's, around the bomb; nothing calls it.
  void AreaSweepAroundMe() const;

 private:
  engine::Routine<> Fly();
};
