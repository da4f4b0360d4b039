#pragma once

#include "platform/engine/Handle.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/navigation/NavMesh.h"
#include "platform/physics/PhysicsTypes.h"

namespace carphysics {

class CarController;

// Drives a CarController of the same object after a target: along the navigation mesh's path to
// it when there is one (straight at it otherwise), slowing for sharp corners and for obstacles a
// sphere cast finds ahead, braking to a stand near the target, and backing out when the car
// stays stuck with the gas down. It writes the car's inputs each physics step; whoever enables it
// puts the car under external control (CarController::externalController).
class CarAIController : public engine::Component {
  KORVIN_COMPONENT(CarAIController, engine::Component)
  static void Describe(engine::ClassBuilder<CarAIController>& c);

  // What to drive after; missing, the car stops (Stop()).
  engine::Handle<engine::Transform> target;

  // Switches.
  bool useNavMesh = true;        // follow the mesh's path; off: head straight at the target
  bool limitSpeed = false;       // hold maxSpeed below the car's own top speed
  bool useObstacleCasts = true;  // look ahead for obstacles
  float maxSpeed = 100;          // km/h, while limitSpeed is set
  // Drives into the target at speed instead of closing in on it and standing near it: a
  // demolition-derby car rams what it chases.
  bool rams = false;

  float stopDistance = 6;         // brake to a stand this near the target
  float approachDeceleration = 4; // m/s², the braking it plans with as it closes in on the target
  float cornerSpeed = 25;         // km/h at a turn of 90 degrees or more
  float obstacleDistance = 20;    // how far ahead the cast looks, metres
  float obstacleRadius = 1;       // the cast sphere's radius
  float castOrigin = 2.5f;        // metres ahead of the car's pivot where the cast starts
  physics::LayerMask obstacleLayers = physics::kDefaultRaycastLayers;
  float waypointReach = 5;        // a path corner this near counts as passed
  float cornerClearance = 2.5f;   // a corner is passed this far out from what the path turns round
  float repathSeconds = 0.5f;
  float stuckSeconds = 2;         // standing this long with the gas down means stuck
  float reverseSeconds = 1.5f;    // then back out for this long
  // Drives round what holds it at a stand: an obstacle that stays ahead for stuckSeconds (a car
  // standing in a queue across its way), or one it is stuck against, makes it back out and pass
  // the obstacle on its clearer side. Off, it waits behind the obstacle for as long as it stands.
  bool passesStandingObstacles = false;
  // Metres beside where it met the obstacle's near face that it drives past: clear of the end of
  // a car standing across its way, wherever along it the car met it.
  float passSideOffset = 8;
  float passSeconds = 6;          // gives up on the way past after this long

  // What the driver did in the last step.
  engine::Vector3 waypoint() const { return waypoint_; }
  bool obstacleAhead() const { return obstacleAhead_; }
  float obstacleDistanceAhead() const { return obstacleHitDistance_; }
  bool backingOut() const { return reverseLeft_ > 0; }
  // On its way round an obstacle that held it.
  bool passingObstacle() const { return passLeft_ > 0; }
  const navigation::NavMeshPath& path() const { return path_; }

  // Lets go of the gas and brakes fully; runs whenever the target is missing.
  virtual void Stop();
  // Backs out for a while as a stuck car does, then drives after the target again: a car that
  // rams what it chases draws back for the next run at it.
  void BackOut(float seconds);

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void FixedUpdate() override;

 protected:
  // The package's steps, which a game's driver may wrap: the way to the target, the look ahead
  // and the inputs from both.
  void Navigate(float dt);
  void CastForObstacles();
  void FeedInputs(float dt);

 private:
  CarController* car() const;
  // Path corner i as the car drives it.
  engine::Vector3 Corner(std::size_t i) const;
  // Whether a cast from the front, turned this many degrees off the heading, finds the way clear.
  bool ClearTowards(float degrees);
  // Backs out, then drives past an obstacle whose near face lies there.
  void StartPassing(const engine::Vector3& obstacleFace, physics::Collider* obstacle);
  // What the car is pressed against at its front, that the cast from there cannot see.
  physics::Collider* PressedAgainst();
  bool OwnOrTarget(const engine::Transform* hit);

  engine::Handle<CarController> car_;
  navigation::NavMeshPath path_;
  std::size_t corner_ = 0;
  float repathLeft_ = 0;
  engine::Vector3 waypoint_;
  bool obstacleAhead_ = false;
  float obstacleHitDistance_ = 0;
  engine::Vector3 obstacleHitPoint_;
  engine::Handle<physics::Collider> obstacleCollider_;
  engine::Handle<physics::Collider> passedObstacle_;  // no obstacle while the car drives round it
  float heldFor_ = 0;
  engine::Vector3 passPoint_;
  float passLeft_ = 0;
  float stuckFor_ = 0;
  float reverseLeft_ = 0;
};

}  // namespace carphysics
