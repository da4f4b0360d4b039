/*
 * Copies this car's framing into the camera's current and default values when enabled, falling
 * back to the hub's camera; without one, nothing happens.
 */
#include "vehicles/CarCameraConfig.h"

#include "core/hub/KorvinController.h"

void CarCameraConfig::OnEnable() {
  if (!cam) {
    if (KorvinController* hub = KorvinController::manager.get()) cam = hub->rccCarCamera;
  }
  carphysics::CarCamera* camera = cam.get();
  if (!camera) return;
  camera->distance = camera->defaultDistance = distance;
  camera->height = camera->defaultHeight = height;
  camera->yOffset = camera->defaultYOffset = yOffset;
}
