#pragma once

#include <vector>

#include "platform/bikephysics/BikeControl.h"
#include "platform/character/LimbIK.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Object.h"

// The four pose targets of a rider, in this order.
struct IKPointsClass {
  engine::Handle<engine::Transform> rightHand;
  engine::Handle<engine::Transform> leftHand;
  engine::Handle<engine::Transform> rightFoot;
  engine::Handle<engine::Transform> leftFoot;
};

// A rider seated on a traffic bike: pinned to the bike's grips and pegs in one inverse-kinematics
// pass, then his animator and this component go off and he keeps that pose while the bike drives.
class TrafficBikerAnimation : public engine::Component, public character::AnimatorIKHandler {
  KORVIN_COMPONENT(TrafficBikerAnimation, engine::Component)

  engine::Handle<engine::Animator> animator;
  IKPointsClass IKPoints;
  // The bike he sits on; set by the bike's drive source before it enables this.
  engine::Handle<engine::Transform> myBike;
  engine::Handle<bikephysics::BikeControl> BikeScript;

  void OnEnable() override;
  void OnAnimatorIK(int layerIndex) override;
};

// One wheelie pose: where the rider's spine and feet go, and how fast they get there.
struct WheeliPoint {
  engine::Handle<engine::Transform> spinPoint;
  engine::Handle<engine::Transform> leftFootPoint;
  engine::Handle<engine::Transform> rightFootPoint;
  float speed = 10;
};

// On a bike beside its BikeControl: while the wheelie runs it moves the rider model through a set
// of poses, a new one drawn every 5 to 14 seconds (the first held for 10).
class WheeliStuntControls : public engine::Component {
  KORVIN_COMPONENT(WheeliStuntControls, engine::Component)

  engine::Handle<engine::Transform> spinIKPoint;
  engine::Handle<engine::Transform> leftFootIKPoint;
  engine::Handle<engine::Transform> rightFootIKPoint;
  std::vector<WheeliPoint> wheeliPoints;
  engine::Handle<bikephysics::BikeControl> BikeScript;
  // Index of the current pose.
  std::int32_t stuntNumber = 0;
  // Seconds until the next pose is drawn, and seconds spent in this one.
  float nextStuntTime = 10;
  float stuntTime = 0;

  void OnEnable() override;
  void LateUpdate() override;

 private:
  std::int32_t DrawPose() const;
};
