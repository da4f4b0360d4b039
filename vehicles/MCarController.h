#pragma once

#include "platform/carphysics/CarController.h"
#include "platform/engine/Events.h"

// Every car of the city: the car physics with the game's own additions. A car drifting on its
// handbrake fast enough screeches through the sound manager's skid source. What it runs into
// reacts by its tag: people are run over (those of the street counted), street lights broken,
// props set loose, traffic cars shoved; a hard enough knock crashes.
class MCarController : public carphysics::CarController {
  KORVIN_COMPONENT(MCarController, carphysics::CarController)

  // The relative speed (m/s) from which a knock is a crash.
  float minCollisionForce = 5;
  // Shoved traffic cars get the car's forward times this.
  float trafficShove = 5000;

  // Raised with the car and the collision when the player's car crashed.
  static engine::StaticEvent<MCarController&, const physics::Collision&> onPlayerCollision;

 protected:
  void OnEngineStep() override;
  void OnCarCollision(const physics::Collision& collision) override;

 private:
  void CrashCheck(const physics::Collision& collision);
  // The player drives this car himself.
  bool DrivenByPlayer() const { return canControl && !externalController; }
};
