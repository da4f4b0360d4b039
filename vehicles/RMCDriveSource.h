#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/bikephysics/BikeCamera.h"
#include "platform/bikephysics/BikeControl.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Object.h"
#include "platform/engine/Rendering.h"
#include "platform/engine/Scene.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "vehicles/DriveSources.h"
#include "vehicles/SpawnReservation.h"

namespace traffic {
class SimpleCar;
class TrafficAI;
}  // namespace traffic

// The drive source of every motorbike: traffic bikes with a seated rider, police bikes with an
// officer, the pizza bike and the player's pooled bikes. It switches the hub's panels and the
// bike camera, takes a traffic bike out of the traffic and throws its rider off, and once the
// player has walked away sends the bike back to its traffic slot, its job or its pool.
class RMCDriveSource : public engine::Component, public DriveSourceOf<IBikeDriveSource, RMCDriveSource>, public SpawnReservation {
  KORVIN_COMPONENT(RMCDriveSource, engine::Component)
  static void Describe(engine::ClassBuilder<RMCDriveSource>& c);

  using Object = engine::Handle<engine::GameObject>;
  using TransformRef = engine::Handle<engine::Transform>;

  TransformRef m_DriverLocation;
  std::int32_t m_AnimatorID = 0;
  bool m_UseCarCameraController = true;
  float m_EnteringDelay = 0;
  Object m_GameObject;
  TransformRef m_Transform;
  // Every collider under the bike, kept from pushing the rider while he rides.
  std::vector<engine::Handle<physics::Collider>> m_IgnoreColliders;
  engine::Handle<bikephysics::BikeControl> m_BikeController;
  engine::Handle<traffic::SimpleCar> m_TSSimpleCar;
  engine::Handle<traffic::TrafficAI> m_TSTrafficAI;
  // The traffic's sensor box, off while the bike is ridden.
  engine::Handle<physics::BoxCollider> m_SensorBoxCollider;
  // Parts only a traffic bike shows.
  Object trafficCarObject;
  engine::Handle<bikephysics::BikeCamera> m_Camera;
  Object m_Character;
  // Seat of the traffic rider or officer.
  TransformRef trafficDriverLocation;
  bool isTrafficCar = true;
  bool isPoliceCar = false;
  // The spawn marker the bike was put on.
  TransformRef reservedPos;
  engine::Handle<physics::Rigidbody> rigid;
  // The seated traffic rider or officer.
  Object tDriver;
  float midWait = 1;
  // Job hooks (the pizza bike), wired per job vehicle by name on this object.
  std::vector<std::string> onEnterEvent;
  std::vector<std::string> onExitEvent;
  std::vector<std::string> resetPositionEvent;
  bool isJobVehicle = false;
  bool isLightOn = false;
  Object headLight;
  static const std::int32_t s_OpenCloseDoorParameter;

  // Beyond this the left bike goes back once the player does not see it, and the speed above which
  // leaving it screeches.
  static constexpr float kReturnDistance = 50;
  static constexpr float kFrictionSpeed = 15;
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
  void Isin_Pizabike(bool on);
  void DestrutivePooler();
  void DisableCarController();
  void OpenCloseDoor();
  // Takes the bike out of the traffic simulation: the hand-over to physics.
  void DisableBikeAIComponent();
  // Knocked over off the traffic and nobody on it: it goes back as a left bike does, once the
  // player is away and does not see it. A bike he rides waits for him to leave it.
  void ReturnWhenLeftLying();
  void OnNightTime();
  void OnDayTime();

  bool distanceCheckRunning() const { return distanceCheck_ != 0; }
  // Times the bike went back to the traffic.
  int returnsToTraffic() const { return returnsToTraffic_; }

 private:
  void SetMyBike();
  void AddToTrafficSpawner();
  void EnableDisableVehicle(bool on);
  void SwitchWheels(bool on);
  void SeatDriver(const TransformRef& pool, const std::vector<engine::TemplateRef>& templates, bool traffic);
  void CallHooks(const std::vector<std::string>& methods);
  void BeginDistanceCheck();
  engine::Routine<> DistanceCheck();
  // The rider model's animation, a second after getting on.
  engine::Routine<> EnableRiderScript();

  engine::RoutineId distanceCheck_ = 0;
  engine::RoutineId riderScript_ = 0;
  // The character's own figure, hidden while the bike's rider model rides in his place.
  std::vector<engine::Handle<engine::Renderer>> hiddenFigure_;
  void HideFigure(engine::GameObject& character, bool hide);
  // Going back to the traffic switches the bike off, which would send it back again.
  bool returning_ = false;
  int returnsToTraffic_ = 0;
};
