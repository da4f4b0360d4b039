#pragma once

#include <string>

#include "platform/engine/Audio.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Object.h"
#include "platform/physics/ContactHandler.h"
#include "platform/physics/PhysicsTypes.h"

namespace physics {
class Rigidbody;
}

namespace traffic {

class TrafficAI;

// The simple physics of a traffic car: it holds the body on the ground with a spring under its
// middle and keeps it upright, and turns the AI's steering, brake and throttle into motion of the
// body on the physics layer. The drive forces (engine, grip and steering) act only while the car
// is not crashed, uses the simple physics and is not upside down; without them a car on the ground
// rolls to a stop. A car held with addBrake keeps its grip and steering and brakes in full with
// its engine off, so it stops on the path it was taking, in its shortest distance.
//
// The car's root sits where its wheels touch the ground; its colliders must clear the ground.
class SimpleCar final : public engine::Component, public physics::ContactHandler {
  KORVIN_COMPONENT(SimpleCar, engine::Component)

  // Engine and brakes, metres per second squared at full pedal.
  float maxAcceleration = 4;
  float brakeDeceleration = 9;
  float maxSpeed = 20;
  float drag = 0.05f;            // per second: rolling and air resistance
  float rollingFriction = 6;     // metres per second squared: a car on the ground without drive
  float maxSteerAngle = 35;      // degrees of the front wheels at full steering
  float wheelBase = 2.6f;
  float grip = 10;               // per second: how fast sideways sliding dies out
  // The spring under the car: stiffness and damping per unit mass, and how far it reaches.
  float spring = 150;
  float damper = 24;
  float suspensionReach = 0.6f;
  float probeHeight = 1.0f;      // where the ground probe starts above the root
  physics::LayerMask groundMask = physics::kDefaultRaycastLayers;
  // A hit at this relative speed or more crashes the car.
  float crashSpeed = 7;
  // The engine's sound while the car drives in the traffic: a loop whose pitch goes from idle
  // standing to top at maxSpeed.
  std::string engineClip = "TrafficEngine";
  float engineVolume = 0.4f;
  float idlePitch = 0.6f;
  float topPitch = 1.6f;

  // Flags: the game holds the car with addBrake; crashed and isUpSideDown are the car's own.
  bool useSimplePhysics = true;
  bool crashed = false;
  bool isUpSideDown = false;
  bool addBrake = false;

  // The pedals and the wheel, as the AI last set them; switching the car off lets go of them, its
  // brake on in full.
  float steering = 0;
  float brake = 0;
  float throttle = 0;
  void SetInput(float steering, float brake, float throttle);

  bool grounded() const { return grounded_; }
  // The body's velocity, or zero without one.
  engine::Vector3 velocity() const;
  // How much its path bends per metre at the wheel angle last set: positive to the right.
  float pathCurvature() const;
  // How far it runs, braking in full from this speed, before it stands.
  float StoppingDistance(float speed) const;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void FixedUpdate() override;
  void OnCollisionEnter(const physics::Collision& collision) override;

 private:
  void UpdateEngineSound(float speed);

  engine::Handle<physics::Rigidbody> body_;
  engine::Handle<engine::AudioSource> engineSound_;
  bool grounded_ = false;
};

}  // namespace traffic
