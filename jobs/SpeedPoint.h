#pragma once

#include <string>

#include "platform/engine/Handle.h"
#include "platform/engine/Object.h"
#include "platform/engine/Rendering.h"
#include "platform/engine/Ui.h"
#include "platform/physics/Collider.h"
#include "platform/physics/ContactHandler.h"

// A speed gate in the city: crossed faster than its required speed, it pays twice that speed in
// coins and rests for a while; crossed slower, it says how far short the player was.
class SpeedPoint : public engine::Component, public physics::ContactHandler {
  KORVIN_COMPONENT(SpeedPoint, engine::Component)
  static void Describe(engine::ClassBuilder<SpeedPoint>& c);

  float speedToCapture = 100;  // km/h; drawn again each time the gate is enabled
  engine::Handle<engine::Renderer> sp;
  engine::Handle<physics::Collider> col;

  static constexpr float kRestSeconds = 30;
  static constexpr float kLowSpeedSeconds = 5;

  // "SPEED IS LOW <color>S</color>, REQUIRED SPEED <color>R</color>", both whole numbers.
  static std::string LowSpeedMessage(int speed, int required);

  void OnEnable() override;
  void OnTriggerEnter(physics::Collider& other) override;
  // The gate armed again after its rest.
  void Show();
  // Fixes the required speed until the gate is next enabled, in place of the draw.
  void RequireSpeed(float speed);
  // The required speed, drawn now if it was not yet since the gate was enabled.
  float RequiredSpeed();

 private:
  void SwitchGate(bool on);
  // The draw waits for the first vehicle at the gate: drawn as the city starts, it would shift
  // every later random number of the city's life.
  bool drawn_ = false;
};

// The hub's panel that shows a speed reward: the speed reached and the coins paid, for 3 s.
class SpeedReward : public engine::Component {
  KORVIN_COMPONENT(SpeedReward, engine::Component)
  static void Describe(engine::ClassBuilder<SpeedReward>& c);

  engine::Handle<engine::Text> rewardText;

  static constexpr float kShownSeconds = 3;

  void OnEnable() override;
  void DisableAfterTime();
};
