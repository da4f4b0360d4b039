#pragma once

#include <cstdint>

#include "jobs/DockMission.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/Scene.h"
#include "platform/physics/ContactHandler.h"
#include "platform/traffic/TrafficFwd.h"

class ControlSwitch;
class JetCamera;
class ScarvelPlane;

// The flight in the historical plane: the player leaves his body behind and flies the plane
// under its own camera while the city's traffic thins out; a goal of the run wins it. Whichever
// way it ends, the player, his controls and camera, the traffic and the vehicle spawners are
// given back.
class ScarvelMission : public DockBody {
  KORVIN_COMPONENT(ScarvelMission, DockBody)
  static void Describe(engine::ClassBuilder<ScarvelMission>& c);

  // The traffic the city keeps while the plane flies.
  static constexpr int kTrafficWhileFlying = 5;

  engine::Handle<ScarvelPlane> _scarvelPlane;
  engine::Handle<traffic::TrafficSpawner> _mTSTrafficSpawner;
  engine::Handle<engine::GameObject> playerSpawnerParent;  // the player-vehicle spawners
  // The goal of a run (an MMissionCompleteEvent) and where it is placed, afresh for each run.
  engine::TemplateRef goal;
  engine::Handle<engine::Transform> goalPoint;

  // The player's switch: his body, controls and camera off, the plane's panel on.
  void DisablePlayer();

 protected:
  void SwitchPlayerOff() override { DisablePlayer(); }
  void HandOver() override;
  void BeginRun() override;
  void EndRun() override;

 private:
  engine::Handle<engine::GameObject> hiddenCamera_;  // the gameplay camera DisablePlayer hid
  int trafficAmount_ = -1;                           // the traffic's amount before the flight
};

// The historical plane's flight set-up: its follow camera and wheel colliders when the flight
// begins, and the hidden player carried along with it.
class ScarvelPlane : public engine::Component {
  KORVIN_COMPONENT(ScarvelPlane, engine::Component)

  engine::Handle<JetCamera> m_Camera;                        // the hub's plane camera when unset
  engine::Handle<engine::Transform> target;                  // what the camera follows
  engine::Handle<ControlSwitch> m_ControlSwitch;
  engine::Handle<engine::GameObject> groundWheelColliders;
  engine::Handle<engine::GameObject> extraWheelColliders;

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  // A run begins: the first finds the plane on its runway, a later one puts it back there, at rest.
  void BackToRunway();

 private:
  engine::Handle<engine::Transform> cameraParent_;  // where the camera was before the flight
  bool flying_ = false;
  bool runwayKnown_ = false;
  engine::Vector3 runwayPosition_ = engine::Vector3::zero();
  engine::Quaternion runwayRotation_ = engine::Quaternion::identity();
};

// A ring in the sky: the player's plane flying through it reaches the goal on the same object.
class FlyThroughGoal : public engine::Component, public physics::ContactHandler {
  KORVIN_COMPONENT(FlyThroughGoal, engine::Component)

  void OnTriggerEnter(physics::Collider& other) override;
};
