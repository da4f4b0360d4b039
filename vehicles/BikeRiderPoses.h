#pragma once

#include "platform/bikephysics/BikeControl.h"
#include "platform/character/LimbIK.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Object.h"
#include "vehicles/TrafficBikerAnimation.h"

// On the player character: while a bike holds him, his hands go to its grips in every
// inverse-kinematics pass, in place of the character's own foot placement.
class BikeHandleIK : public engine::Component, public character::AnimatorIKHandler {
  KORVIN_COMPONENT(BikeHandleIK, engine::Component)

  engine::Handle<engine::Transform> leftHand;
  engine::Handle<engine::Transform> rightHand;
  engine::Handle<character::CharacterIK> characterIK;
  engine::Handle<engine::Animator> animator;
  bool activeIK = false;

  void UpdateBikeHanks(engine::Transform* lHand, engine::Transform* rHand);

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnAnimatorIK(int layerIndex) override;
};

// Beside the BikeControl of a bike ridden with the player's own character on it: enabled, it puts
// the player's hands on the grips; disabled, it stops the bike where it is and lets go of them.
class BikeGripHook : public engine::Component {
  KORVIN_COMPONENT(BikeGripHook, engine::Component)

  engine::Handle<engine::Transform> leftHandPosition;
  engine::Handle<engine::Transform> rightHandPosition;

  void OnEnable() override;
  void OnDisable() override;
};

// On a rider model of a bike ridden that way: it follows the bike's speed and steer and holds
// the hands and feet on their points; the left foot only goes to its peg once the bike moves.
class MyBiker : public engine::Component, public character::AnimatorIKHandler {
  KORVIN_COMPONENT(MyBiker, engine::Component)

  engine::Handle<engine::Animator> animator;
  engine::Handle<engine::Transform> myBike;
  engine::Handle<engine::Transform> player;
  IKPointsClass IKPoints;
  bool ikActive = true;
  float steer = 0;
  float speed = 0;
  bool grounded = true;
  engine::Handle<bikephysics::BikeControl> rmc;

  void Update() override;
  void OnAnimatorIK(int layerIndex) override;
};
