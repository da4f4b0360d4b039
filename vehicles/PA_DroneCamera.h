#pragma once

#include "core/hub/HubSlots.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Math.h"

class PA_DroneController;

// The follow camera of the hover flight (the hub's heliCamera): behind the flown vehicle at a
// distance and height, turning with its yaw on a damped spring and looking down at a fixed pitch.
class PA_DroneCamera : public FollowCamera {
  KORVIN_COMPONENT(PA_DroneCamera, FollowCamera)
  static void Describe(engine::ClassBuilder<PA_DroneCamera>& c);

  // The flown vehicle.
  engine::Handle<PA_DroneController> target;
  // The scene's "FPSView", taken on enable; nothing reads it.
  engine::Handle<engine::Transform> fpsPosition;
  // On enable, take the first flying vehicle as the target, and measure the offsets from it.
  bool autoTarget = true;
  bool autoPosition = true;
  float height = 1;
  float distance = 2;
  // Pitch in degrees.
  float angle = 18;
  float followSmoothing = 0.1f;
  // The velocities of the position and yaw springs.
  engine::Vector3 distV;
  float angleV = 0;

  void OnEnable() override;
  void LateUpdate() override;
  void ResetTransform() override;
  HeldControls* FollowedControls() const override;
};
