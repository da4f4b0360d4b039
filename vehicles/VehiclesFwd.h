#pragma once

// Vehicle components that the hub and others refer to by handle.
class PA_DroneCamera;
class JetCamera;

// The drive sources that the spawners reserve markers through (see SpawnReservation.h).
class CarDriveSource;
class TankDriveSource;
class RMCDriveSource;
class JetPackDriveSource;
class PlaneDriveSource;
class BoatDriveSource;
