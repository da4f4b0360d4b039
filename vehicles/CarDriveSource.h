#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/carphysics/CarCamera.h"
#include "platform/carphysics/CarController.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Object.h"
#include "platform/engine/Rendering.h"
#include "platform/engine/Scene.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "vehicles/DriveSources.h"
#include "vehicles/HeldMarkers.h"
#include "vehicles/SpawnReservation.h"

namespace traffic {
class SimpleCar;
class TrafficAI;
}  // namespace traffic

class CarCameraConfig;

// The drive source of every car. It switches the hub's panels and the car camera, seats the
// hub's driver twin, takes a traffic car out of the traffic and lets its driver out, and once the
// player has walked away sends the car back to its traffic slot, its job or its pool.
class CarDriveSource : public engine::Component, public DriveSourceOf<IDriveSource, CarDriveSource>, public SpawnReservation {
  KORVIN_COMPONENT(CarDriveSource, engine::Component)
  static void Describe(engine::ClassBuilder<CarDriveSource>& c);

  using Object = engine::Handle<engine::GameObject>;
  using TransformRef = engine::Handle<engine::Transform>;

  TransformRef m_DriverLocation;
  std::int32_t m_AnimatorID = 0;
  bool m_UseCarCameraController = true;
  float m_EnteringDelay = 0;
  Object m_GameObject;
  TransformRef m_Transform;
  std::vector<engine::Handle<physics::Collider>> m_IgnoreColliders;
  engine::Handle<engine::Animator> m_Animator;
  engine::Handle<carphysics::CarController> m_CarController;
  engine::Handle<traffic::SimpleCar> m_TSSimpleCar;
  engine::Handle<traffic::TrafficAI> m_TSTrafficAI;
  engine::Handle<physics::BoxCollider> m_SensorBoxCollider;
  engine::Handle<physics::Collider> m_MeshCollider;
  Object trafficCarObject;
  engine::Handle<carphysics::CarCamera> m_Camera;
  Object m_Character;
  bool m_AutoFocus = true;
  TransformRef trafficDriverLocation;
  bool m_OpenedDoor = false;
  bool isTrafficCar = true;
  bool isPoliceCar = false;
  TransformRef reservedPos;
  engine::Handle<physics::Rigidbody> rigid;
  engine::Handle<CarCameraConfig> rcc_Config;
  Object tDriver;
  TransformRef enterLocation;
  bool IsMyPolice = false;
  bool hasSiren = false;
  Object PoliceArea;
  Object PoliceSiran;
  Object siranbtn;
  Object policelights;
  float midWait = 1;
  bool enableInterior = false;
  bool enableDriver = false;
  Object interior;
  Object brakeSensor;
  engine::Handle<physics::BoxCollider> bottomCollider;
  bool changeShader = true;
  std::shared_ptr<engine::Material> reflectShader;
  std::shared_ptr<engine::Material> diffuseShader;
  std::vector<engine::Handle<engine::Renderer>> bodyRenderer;
  Object banner;
  bool isTaxi = false;
  bool isJobVehicle = false;
  // A parked car of the player's waits frozen until driven; off, it rests on its springs.
  bool freezeWhenParked = true;
  bool isLightOn = false;
  Object headLight;
  // The nitro flame behind the exhaust, handed to the car physics.
  engine::Handle<engine::ParticleSystem> nosFlame;
  // Job hooks, wired per job vehicle by name on this object.
  std::vector<std::string> onEnterEvent;
  std::vector<std::string> onExitEvent;
  std::vector<std::string> resetPositionEvent;

  // Beyond this the left car goes back once the player does not see it, and the speed above which
  // leaving it screeches.
  static constexpr float kReturnDistance = 100;
  // Below this height a left car has fallen out of the world.
  static constexpr float kLostBelow = -20;
  static constexpr float kFrictionSpeed = 15;
  // Where a traffic car waits, switched off, until the traffic puts it on the road again.
  static constexpr engine::Vector3 kParkedAt{50000, 50000, 50000};

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  void EnterVehicle(engine::GameObject& character) override;
  void EnteredVehicle(engine::GameObject& character) override;
  void ExitVehicle(engine::GameObject& character) override;
  void ExitedVehicle(engine::GameObject& character) override;

  void ReservePoint(engine::Transform* point) override;
  void DeReservedPos() override;
  void Isin_Forklifter(bool on);
  void Isin_taxi(bool on);
  void Isin_Bus(bool on);
  void Isin_Ambulance(bool on);
  void DestrutivePooler();
  void DisableCarController();
  void OpenCloseDoor();
  void ResetCarPosition();
  void OnNightTime();
  void OnDayTime();

  // A distance check is waiting for its next look.
  bool distanceCheckRunning() const { return distanceCheck_ != 0; }

 private:
  void SetMyCar();
  void AddToTrafficSpawner();
  void EnableDisableVehicle(bool on);
  void SwitchWheels(bool on);
  void IgnoreCharacter(engine::GameObject& character, bool ignore);
  void SeatDriver(const engine::Handle<engine::Transform>& pool, const std::vector<engine::TemplateRef>& templates,
                  bool hidden);
  void SetBodyMaterial(const std::shared_ptr<engine::Material>& material);
  void CallHooks(const std::vector<std::string>& methods);
  void BeginDistanceCheck();
  engine::Routine<> DistanceCheck();
  engine::Routine<> PoliceAreaFollow();
  void ReleaseHeldMarker();

  engine::RoutineId distanceCheck_ = 0;
  engine::RoutineId policeArea_ = 0;
  // Markers held when the car was switched off, each freed after a delay in turn.
  HeldMarkers heldMarkers_;
};
