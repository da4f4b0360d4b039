#pragma once

#include <memory>

#include "platform/character/LocomotionDriver.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/physics/Rigidbody.h"

// A walker of the traffic: its traffic AI steers it along the sidewalks and crossings, and this
// turns the AI's pedals and steering into a walking speed and direction for its animator.
class PedestrianController : public engine::Component {
  KORVIN_COMPONENT(PedestrianController, engine::Component)
  static void Describe(engine::ClassBuilder<PedestrianController>& c);

  engine::Handle<engine::Animator> animator;  // taken from the object when it starts
  float speed = 0;                            // the walking speed handed to the animator
  float speedMultiplier = 1.5f;               // the speed at full throttle
  float direction = 0;                        // the AI's steering, -1 .. 1
  std::unique_ptr<character::LocomotionDriver> locomotion;
  engine::Handle<physics::Rigidbody> body;    // taken from the object when it starts
  bool isHit = false;                         // hit, and running for a while
  engine::WaitForSeconds longWait{10};        // how long a hit pedestrian runs

  // The speed a hit pedestrian runs at.
  static constexpr float kHitSpeed = 5;

  void Start() override;
  void OnEnable() override;
  void Update() override;

  void OnAIUpdate(float steering, float brake, float throttle, bool isUpSideDown);
  engine::Vector3 UpdateSpeed() const;
  // The scene calls it when the pedestrian takes a hit.
  void IAmHit();

 private:
  engine::Routine<> RunAfterHit();
};
