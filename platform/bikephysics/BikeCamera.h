#pragma once

#include "platform/carphysics/CarCamera.h"
#include "platform/engine/Object.h"

namespace bikephysics {

class BikeControl;

// The camera behind the bike being ridden: the car camera's follow, framed closer and lower for
// a bike, and rolled a share of the bike's lean so a turn reads on screen.
class BikeCamera : public carphysics::CarCamera {
  KORVIN_COMPONENT(BikeCamera, carphysics::CarCamera)

  // The share of the bike's lean the camera rolls with.
  float leanShare = 0.3f;

  BikeCamera();

  BikeControl* bike() const;
  // Follows a bike from behind at once; null follows nothing.
  void SetBike(BikeControl* bike);

  void LateUpdate() override;
};

}  // namespace bikephysics
