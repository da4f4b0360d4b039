/*
 * Lets the car camera do its follow first, then adds the bike's roll on top; without a bike
 * nothing is added.
 */
#include "platform/bikephysics/BikeCamera.h"

#include "platform/bikephysics/BikeControl.h"

namespace bikephysics {

BikeCamera::BikeCamera() {
  distance = defaultDistance = 5;
  height = defaultHeight = 2.2f;
  yOffset = defaultYOffset = 0.7f;
}

BikeControl* BikeCamera::bike() const { return dynamic_cast<BikeControl*>(target()); }

void BikeCamera::SetBike(BikeControl* bike) { SetTarget(bike); }

void BikeCamera::LateUpdate() {
  CarCamera::LateUpdate();
  const BikeControl* followed = bike();
  if (!followed) return;
  // Multiplying on the right rolls about the camera's own forward axis; lean 30 at 0.3 gives -9
  // degrees.
  transform().SetRotation(transform().rotation() *
                          engine::Quaternion::AngleAxis(-followed->lean() * leanShare, engine::Vector3::forward()));
}

}  // namespace bikephysics
