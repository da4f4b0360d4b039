#pragma once

#include <array>
#include <string>

#include "platform/carphysics/CarController.h"
#include "platform/character/LimbIK.h"
#include "platform/engine/Audio.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Object.h"

namespace bikephysics {

// How the rider's input drives the bike: `touch` takes the throttle and steer axes as they are;
// `simple` rolls on by itself and the throttle axis only brakes.
enum class ControlMode { simple = 0, touch = 1 };

// The rider model's animation on a bike: its hands and feet go to the bike's pose targets in
// every inverse-kinematics pass, and it shows the wheelie stunt while its flags are set.
class BikeRiderAnimation : public engine::Component, public character::AnimatorIKHandler {
  KORVIN_COMPONENT(BikeRiderAnimation, engine::Component)

  engine::Handle<engine::Transform> rightHand;
  engine::Handle<engine::Transform> leftHand;
  engine::Handle<engine::Transform> rightFoot;
  engine::Handle<engine::Transform> leftFoot;
  engine::Handle<engine::Transform> spine;
  engine::Handle<engine::Transform> defaultRightFoot;
  engine::Handle<engine::Transform> defaultLeftFoot;
  // Where a crash throws the rider from, and the sound it makes.
  engine::Handle<engine::Transform> eventPoint;
  engine::Handle<engine::AudioSource> crashSound;
  // The wheelie runs, and the rider has been moved into one of its poses.
  bool stunt = false;
  bool stuntPose = false;

  void Awake() override;
  void OnAnimatorIK(int layerIndex) override;

 private:
  engine::Handle<engine::Animator> animator_;
};

// A motorbike on two wheel colliders of the car package: the car's engine, gears, throttle,
// brakes, steering and boost, and on top of them the bike's own: it leans into its turns and,
// while the upright hold is on, keeps itself from falling over about its forward axis. Entered,
// it seats a rider model made once from a template; boosting fast for long enough starts a
// wheelie stunt.
class BikeControl : public carphysics::CarController {
  KORVIN_COMPONENT(BikeControl, carphysics::CarController)
  static void Describe(engine::ClassBuilder<BikeControl>& c);

  // The rider model, made once from `riderTemplate` at `enterLocation` the first time the bike is
  // enabled.
  engine::Handle<engine::GameObject> player;
  std::string riderTemplate;
  engine::Handle<engine::Transform> enterLocation;
  // The bike takes the player's input.
  bool activeControl = false;
  // The bike's drive source, set on the template.
  engine::Handle<engine::Component> rmcDriveSource;
  // Pose targets handed to the rider model.
  engine::Handle<engine::Transform> leftHandIKPoint;
  engine::Handle<engine::Transform> rightHandIKPoint;
  engine::Handle<engine::Transform> leftFootIKPoint;
  engine::Handle<engine::Transform> rightFootIKPoint;
  engine::Handle<engine::Transform> spinIKPoint;
  engine::Handle<engine::Transform> _defaultLeftFootIKPoint;
  engine::Handle<engine::Transform> _defaultRightFootIKPoint;
  engine::Handle<engine::Transform> eventPoint;
  engine::Handle<engine::AudioSource> crashSound;
  // The bike offers the boost button.
  bool hasNitro = true;
  // Boost time counted for the wheelie, once per wheel in each step.
  float wheeliTime = 0;
  bool isWheeling = false;
  // The rider's stunt-pose driver, switched on while the wheelie runs.
  engine::Handle<engine::Component> wheeliStuntControls;
  ControlMode controlMode = ControlMode::touch;

  // The boost flames shown and the engine's idle, low and high sounds switched on when enabled.
  std::array<engine::Handle<engine::GameObject>, 2> boostParticles;
  std::array<engine::Handle<engine::AudioSource>, 3> engineSounds;

  // Leaning: degrees at full steer once the bike is at `fullLeanSpeed` (km/h), and how fast
  // (per second) the hold turns the body toward its lean.
  float maxLean = 25;
  float fullLeanSpeed = 40;
  float leanResponse = 8;
  // The upright hold about the bike's forward axis; off, the bike falls over like any body.
  bool uprightHold = false;

  // The wheelie: counted boost time beyond which it starts, and what a boost needs to count.
  float wheelieAfter = 4;
  float wheelieSpeed = 50;  // km/h
  int wheelieGear = 2;      // counted from 1

  // The body's lean to the right now, in degrees (negative to the left, 180 on its back).
  float lean() const;
  // The boost runs: held, in a high enough gear, fast enough, with boost left.
  bool boostRuns() const;
  BikeRiderAnimation* riderAnimation() const { return riderAnimation_.get(); }

  // Hides the rider model, stops the engine and lets go of every input.
  void KillEngine();
  // Switches the rider model's animation on.
  void EnableDriverScript();

  void OnEnable() override;
  void FixedUpdate() override;

 protected:
  void OnEngineStep() override;

 private:
  void SpawnRider();
  void HoldUpright();
  void CountWheelie();
  void EndWheelie();

  engine::Handle<BikeRiderAnimation> riderAnimation_;
};

}  // namespace bikephysics
