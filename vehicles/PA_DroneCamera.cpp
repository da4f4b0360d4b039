/*
 * Picks the flown vehicle on enable, then trails it in LateUpdate with damped springs for yaw and
 * position. The spring velocities distV and angleV carry over from frame to frame. Without a
 * target the camera stays where it is.
 */
#include "vehicles/PA_DroneCamera.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "vehicles/PA_DroneController.h"

using engine::Quaternion;
using engine::Vector3;
namespace mathf = engine::mathf;

void PA_DroneCamera::Describe(engine::ClassBuilder<PA_DroneCamera>& c) {
  c.Method("ResetTransform", &PA_DroneCamera::ResetTransform);
}

void PA_DroneCamera::OnEnable() {
  if (autoTarget) {
    // The flown one: a parked vehicle's flight model is switched off.
    target.Reset();
    for (PA_DroneController* flight : engine().FindObjectsOfType<PA_DroneController>()) {
      if (flight->isActiveAndEnabled()) {
        target = flight;
        break;
      }
    }
    if (engine::GameObject* view = engine().Find("FPSView")) fpsPosition = view->transform();
    if (PA_DroneController* flown = target.get(); flown && autoPosition) {
      const Vector3 offset = flown->transform().position() - transform().position();
      // The larger of the two horizontal gaps, not the diagonal: an offset of (3, -2, -8) gives
      // distance 8 and height 2.
      distance = std::max(std::abs(offset.x), std::abs(offset.z));
      height = std::abs(offset.y);
      angle = transform().eulerAngles().x;
    }
  }
  // Has to come last, since the offsets above are measured from the pose this wipes.
  ResetTransform();
}

// Defined here because the conversion to HeldControls needs the complete PA_DroneController type.
HeldControls* PA_DroneCamera::FollowedControls() const { return target.get(); }

void PA_DroneCamera::ResetTransform() {
  transform().SetPositionAndRotation(Vector3::zero(), Quaternion::identity());
}

void PA_DroneCamera::LateUpdate() {
  const PA_DroneController* flown = target.get();
  if (!flown) return;
  const engine::Time& time = engine().time();
  const engine::Transform& followed = flown->transform();
  const float targetYaw = followed.eulerAngles().y;
  const float yaw = transform().eulerAngles().y;
  // Takes the shorter way round: from yaw 10 to 350 the difference of 340 becomes -20.
  float turn = mathf::Repeat(targetYaw - yaw, 360);
  if (turn > 180) turn -= 360;
  const float smoothing = followSmoothing * time.fixedDeltaTime * 60;
  const float newYaw = mathf::SmoothDamp(yaw, yaw + turn, angleV, smoothing, time.deltaTime);

  const Vector3 desired =
      followed.position() - Quaternion::Euler(0, newYaw, 0) * Vector3::forward() * distance + Vector3::up() * height;
  Vector3 position = Vector3::SmoothDamp(transform().position(), desired, distV, followSmoothing, time.deltaTime);
  // A NaN spring velocity spoils the sprung position too, so the camera jumps straight to its
  // goal.
  if (std::isnan(distV.x) || std::isnan(distV.y) || std::isnan(distV.z)) position = desired;
  transform().SetPosition(position);
  // Built from yaw and the fixed pitch alone, so the vehicle's own tilt does not rock the view.
  transform().SetRotation(Quaternion::Slerp(transform().rotation(), Quaternion::Euler(angle, targetYaw, 0), smoothing));
}
