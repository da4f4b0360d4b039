#pragma once

#include <string>
#include <vector>

#include "platform/carphysics/CarWheel.h"
#include "platform/engine/Audio.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Object.h"
#include "platform/engine/Rendering.h"
#include "platform/physics/ContactHandler.h"

namespace physics {
class Rigidbody;
}

namespace carphysics {

// A car on its wheel colliders: an engine with automatic gears, throttle, brake, steering, a
// handbrake and nitro, all applied in the physics step through the car's CarWheels.
//
// While canControl is set the car takes its driver's commands: the player's input axes and
// buttons, or, with externalController set, whatever someone else (an AI, a script) writes into
// the inputs. Without canControl every command reads as released and the wheels brake fully, so
// a car whose driver may not drive it comes to a stand. The engine has to run for
// the wheels to be driven; brakes and steering work either way.
//
// A game adds to every car by deriving from this class: OnEngineStep runs at the end of each
// physics step the car drives in, OnCarCollision for each collision the car starts while the
// component is enabled.
class CarController : public engine::Component, public physics::ContactHandler {
  KORVIN_COMPONENT(CarController, engine::Component)
  static void Describe(engine::ClassBuilder<CarController>& c);

  // Who drives.
  bool canControl = true;
  bool externalController = false;
  // The player's keys are held (a cut-scene plays): none is read, and the car stands on its
  // brakes as without canControl. What an external driver writes is not the player's and goes on.
  bool playerInputHeld = false;

  // The player's controls: the throttle axis brakes below zero and, once the car stands, backs
  // it up; the buttons are held like keys.
  std::string throttleAxis = "Vertical";
  std::string steerAxis = "Horizontal";
  std::string handbrakeButton = "Handbrake";
  std::string boostButton = "Boost";

  // The commands of this step: gas, brake, handbrake and boost in 0..1, steer in -1..1.
  float gasInput = 0;
  float brakeInput = 0;
  float steerInput = 0;
  float handbrakeInput = 0;
  float boostInput = 0;
  // Under external control: drive backwards, the gas backing the car up.
  bool reverseInput = false;

  // Engine and gears.
  float engineTorque = 350;  // newton-metres at the crank, full throttle
  float minEngineRPM = 800;
  float maxEngineRPM = 7000;
  std::vector<float> gearRatios{3.2f, 2.1f, 1.5f, 1.15f, 0.9f};
  float reverseRatio = 3.2f;
  float finalRatio = 3.6f;
  float shiftUpRPM = 6000;
  float shiftDownRPM = 2800;
  // The engine's sound: a loop on the car while the engine runs, its pitch from idle at the
  // lowest rpm to top at the highest.
  std::string engineClip = "CarEngine";
  float engineVolume = 0.6f;
  float idlePitch = 0.6f;
  float topPitch = 2.f;
  float maxSpeed = 200;        // km/h
  float maxReverseSpeed = 40;  // km/h

  // Brakes and steering.
  float brakeTorque = 2500;      // per braking wheel, full brake
  float handbrakeTorque = 6000;  // per handbrake wheel, fully pulled
  float steerAngle = 35;         // degrees at a standstill
  float highSpeedSteerAngle = 12;
  float highSpeedSteerAngleAtSpeed = 120;  // km/h

  // Nitro: a tank of 100 that boosts the engine while the boost button is held.
  bool useNOS = true;
  float NoS = 100;
  float nosConsumption = 25;   // per second while boosting
  float nosRegeneration = 10;  // per second while the button is let go
  float nosTorqueMultiplier = 1.6f;
  // The flame behind the exhaust, playing while the car boosts.
  engine::Handle<engine::ParticleSystem> nosFlame;

  bool engineRunning() const { return engineRunning_; }
  void StartEngine();
  // Stops the engine and lets go of every command.
  void KillEngine();
  // Lets go of every command but the brake, which it holds in full, and ends a reverse: the car
  // stands until its driver asks. Switching the car off does it, so that one put in its pool, or
  // handed to a new driver, does not drive on as its last driver asked.
  void StandOnBrakes();

  // The body's speed in km/h, whichever way it moves.
  float speed() const;
  // 0 for first gear; the gear stays put while reversing.
  int currentGear() const { return gear_; }
  bool reversing() const { return reversing_; }
  float engineRPM() const { return engineRPM_; }
  bool boosting() const { return boosting_; }

  physics::Rigidbody* rigid() const { return rigid_.get(); }
  // Every wheel under the car, in hierarchy order, found when the car is created.
  const std::vector<engine::Handle<CarWheel>>& wheels() const { return wheels_; }

  void Awake() override;
  void FixedUpdate() override;
  void OnDisable() override;
  void OnCollisionEnter(const physics::Collision& collision) override;

 protected:
  virtual void OnEngineStep() {}
  virtual void OnCarCollision(const physics::Collision& /*collision*/) {}

 private:
  void ReadPlayerInput();
  void ReleaseInputs();
  float GearRatio() const;
  void UpdateEngine(float forwardSpeed, float throttle);
  void UpdateNitro(float throttle);
  void ShowFlame(bool on);
  void UpdateEngineSound();

  engine::Handle<physics::Rigidbody> rigid_;
  std::vector<engine::Handle<CarWheel>> wheels_;
  engine::Handle<engine::AudioSource> engineSound_;
  bool engineRunning_ = false;
  bool reversing_ = false;
  bool boosting_ = false;
  int gear_ = 0;
  float engineRPM_ = 0;
};

}  // namespace carphysics
