#pragma once

#include "platform/engine/Handle.h"
#include "platform/engine/Object.h"

namespace carphysics {

class CarController;

// The camera behind the car being driven: it stays `distance` behind and `height` above the
// car, swings round after the car's heading and looks at a point `yOffset` above it. The
// defaults are what a new car is framed with when autoFocus is set; a car's own camera settings
// change both.
class CarCamera : public engine::Component {
  KORVIN_COMPONENT(CarCamera, engine::Component)

  float distance = 6;
  float height = 2;
  float yOffset = 0;
  float defaultDistance = 6;
  float defaultHeight = 2;
  float defaultYOffset = 0;
  // Frame each new car from the defaults.
  bool autoFocus = true;
  // How fast the camera swings round after the car's heading, per second.
  float rotationDamping = 3;

  CarController* target() const { return target_.get(); }
  // Follows a car from behind at once; null follows nothing.
  void SetTarget(CarController* car);
  void RemoveTarget() { SetTarget(nullptr); }

  void LateUpdate() override;

 private:
  void Place(float yaw);
  engine::Handle<CarController> target_;
  float yaw_ = 0;
};

}  // namespace carphysics
