#pragma once

#include "vehicles/CarPhysicsSource.h"
#include "vehicles/DriveAbilities.h"
#include "vehicles/DriveSources.h"

class TankWheels;

// The tank's drive source: the car physics with the car camera, and the cannon's controls handed
// to the hub while it is driven (its muzzle as the hub's fire point, its turret's gun reference,
// its aim threshold, the fire
// buttons and the aim cursor), the turret and tracks turning with it. Left behind more than 50
// units away, it waits inactive under the hub's car pool.
class TankDriveSource : public CarPhysicsSource, public DriveSourceOf<ITankDriveSource, TankDriveSource> {
  KORVIN_COMPONENT(TankDriveSource, CarPhysicsSource)

  TransformRef firingPoint;
  // The turret's reference the cannon aims along: the hub's gun reference while this tank is driven.
  TransformRef gunReference;
  float threshold = 1;
  engine::Handle<TankWheels> tankWheels;
  Object cursor;
  Object fireButtonParent;
  Object brakeButton;
  // The underbody collider, off while driven.
  engine::Handle<physics::BoxCollider> bottomCollider;

  void Awake() override;

  void EnterVehicle(engine::GameObject& character) override;
  void EnteredVehicle(engine::GameObject& character) override;
  void ExitVehicle(engine::GameObject& character) override;
  void ExitedVehicle(engine::GameObject& character) override;
  void GoingForVehicle(engine::GameObject& character) override;

  // A distance check is waiting for its next look.
  bool distanceCheckRunning() const { return distanceCheck_ != 0; }

 private:
  engine::Routine<> DistanceCheck();
  engine::Routine<> ApproachEnds();
  engine::RoutineId distanceCheck_ = 0;
  engine::RoutineId approach_ = 0;
  // The drive of the character who came up to it last.
  engine::Handle<TankDrive> approacher_;
};
