#pragma once

#include "platform/carphysics/CarController.h"

// Every car of the city: the car physics with the game's own additions. A car drifting on its
// handbrake fast enough screeches through the sound manager's skid source.
class MCarController : public carphysics::CarController {
  KORVIN_COMPONENT(MCarController, carphysics::CarController)

 protected:
  void OnEngineStep() override;
};
