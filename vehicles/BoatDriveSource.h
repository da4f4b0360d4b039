#pragma once

#include "core/hud/ReviveSeat.h"
#include "vehicles/CarPhysicsSource.h"
#include "vehicles/DriveSources.h"

// The drive source of every boat, the police boat among them: the car physics on the water, the
// splash shown while driven, the siren switched on a police boat, and the hub's driver twin seated
// at the helm, again after a revive. A boat left behind stays where it is, tagged the player's,
// until the boat spawner's far check puts it back in its pool.
class BoatDriveSource : public CarPhysicsSource, public DriveSourceOf<IBoatDriveSource, BoatDriveSource>, public ReviveSeat {
  KORVIN_COMPONENT(BoatDriveSource, CarPhysicsSource)
  static void Describe(engine::ClassBuilder<BoatDriveSource>& c);

  // Pose of the hub's driver twin in the boat.
  TransformRef enterLocation;
  bool hasSiren = false;
  Object waterDetector;
  Object mapIcon;

  void Awake() override;

  void EnterVehicle(engine::GameObject& character) override;
  void EnteredVehicle(engine::GameObject& character) override;
  void ExitVehicle(engine::GameObject& character) override;
  void ExitedVehicle(engine::GameObject& character) override;

  void SetFakePlayer() override;

  // A left boat could hand itself back to its pool once the player is far; the spawner's far check
  // does that instead, so nothing starts this.
  engine::Routine<> DistanceCheck();

 protected:
  void SeatDriverTwin() override { SetFakePlayer(); }
};
