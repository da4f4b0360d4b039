#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/hub/Layers.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Scene.h"
#include "platform/physics/ContactHandler.h"
#include "platform/physics/PhysicsTypes.h"
#include "vehicles/VehicleHooks.h"

namespace carphysics {
class CarAIController;
class CarController;
}  // namespace carphysics
namespace engine {
class Animator;
class AudioSource;
class Image;
class Renderer;
}  // namespace engine
namespace navigation {
class NavMeshAgent;
}
namespace physics {
class CapsuleCollider;
class Rigidbody;
}
class CarDriveSource;

// The wanted level and the chase around the player: police cars sent from spots around him, one
// per period up to the level, and the end of the chase once he has left the area.
class MPoliceController : public engine::Component {
  KORVIN_COMPONENT(MPoliceController, engine::Component)
  static void Describe(engine::ClassBuilder<MPoliceController>& c);

  std::vector<engine::TemplateRef> policeCars;
  std::vector<engine::Handle<engine::Image>> stars;
  std::vector<float> escapeDistance;  // metres, per wanted level (index = level - 1)
  float escapeTime = 60;
  std::int32_t activeStar = 1;
  float spawnRadius = 200;
  physics::LayerMask ignoreMask = physics::kAllLayers;
  engine::Handle<engine::GameObject> policeEscapeArea;
  std::vector<engine::Handle<engine::GameObject>> activePoliceCars;
  engine::Handle<engine::Transform> activePoint;
  float longWait = 5;
  float tTime = 0;

  // Spots nearer the player than this are never used for a car.
  static constexpr float kMinSpawnDistance = 50;
  // Nor is a spot where a vehicle stands within this radius: the traffic's, the player's or a
  // chasing police car.
  static constexpr float kSpotClearance = 2.5f;
  static constexpr physics::LayerMask kSpotBlockers =
      physics::LayerBit(layers::kTraffic) | physics::LayerBit(layers::kPlayerVehicle) |
      physics::LayerBit(layers::kChasingPolice);

  void OnEnable() override;
  void OnDisable() override;

  void UpdateStars(std::int32_t level);
  void RemoveFromList(engine::GameObject& car);
  // An officer out of one of this chase's cars: he leaves with them when the chase ends.
  void AddOfficer(engine::GameObject& officer);

  // One pass of each routine, as the routines run them every period.
  void SpawnPass();
  void EscapePass();

 private:
  engine::Routine<> SpawnRoutine();
  engine::Routine<> EscapeRoutine();
  void PlaceAreaAtPlayer();
  void StopRoutines();

  engine::RoutineId spawnRoutine_ = 0;
  engine::RoutineId escapeRoutine_ = 0;
  std::int32_t carsSent_ = 0;  // by this chase, kept or not
  std::vector<engine::Handle<engine::GameObject>> officers_;  // out of their cars, on foot
};

// The two police car behaviours are one design: the table of their differences.
struct PoliceCarVariant {
  float bustingSpeed;           // m/s: a player vehicle slower than this near the car is busted
  bool measuresPlayerVehicle;   // the player's car or bike; else the police car's own body
  bool activatesItself;         // schedules its own chase when enabled
  float footCheckDistance;      // a player on foot this near ends the foot check
  bool stopsForPlayerOnFoot;    // ...and the car stops for him and lets its officer out
  bool releasesExternalControl; // its stop hands the car controller back
};

// A police car: chases the player under the AI driver, keeps the hub's busting flag while it is
// near a slow player vehicle, and stops to let its officer out when the player is on foot near it.
class PoliceCarBase : public engine::Component, public VehicleHook {
  KORVIN_COMPONENT(PoliceCarBase, engine::Component)
  static void Describe(engine::ClassBuilder<PoliceCarBase>& c);

 public:
  engine::Handle<CarDriveSource> rCCDriveSource;
  engine::Handle<carphysics::CarAIController> rCC_AICarController;
  engine::Handle<carphysics::CarController> rCC_CarController;
  engine::Handle<engine::GameObject> policeObjects;
  engine::Handle<engine::Animator> anim;
  engine::Handle<engine::Transform> spawnPoint;
  bool isPoliceTrafficCar = false;
  bool isActivated = false;
  engine::Handle<physics::Rigidbody> rigid;
  engine::Handle<physics::Rigidbody> playerRigidbody;
  bool isNear = true;
  bool stop = false;

  // Within this distance of the player the car busts a slow vehicle.
  static constexpr float kBustingDistance = 20;

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  void OnPoliceActivated();
  void OnPoliceDeActivated();

  // Whether this car holds the player busted now.
  bool isBustingPlayer() const { return busting_; }

  // The player took this car: the chase no longer owns it, and the car no longer chases.
  void OnPlayerEntered(engine::GameObject& character) override;

 protected:
  explicit PoliceCarBase(const PoliceCarVariant& variant) : variant_(variant) {}
  PoliceCarBase() : PoliceCarBase(kPoliceCar) {}
  static const PoliceCarVariant kPoliceCar;
  static const PoliceCarVariant kBustingTwin;
  // After the stop: the steps that hand the car over and let the officer out; the older twin has
  // none.
  virtual void ScheduleGetOut() {}
  // The player has taken the car: of those steps only the officer's getting out still runs.
  virtual void CancelGetOut() {}
  bool takenByPlayer_ = false;  // the car is the player's since he got in

 private:
  engine::Routine<> FootCheck();
  void SetBusting(bool on);

  PoliceCarVariant variant_;
  bool busting_ = false;
  engine::RoutineId footCheck_ = 0;
};

class MPoliceCar final : public PoliceCarBase {
  KORVIN_COMPONENT(MPoliceCar, PoliceCarBase)
  static void Describe(engine::ClassBuilder<MPoliceCar>& c);

  MPoliceCar() : PoliceCarBase(kPoliceCar) {}

  void DisableCarController();
  void GetOutFromCar();
  void ChangeLayer();

 protected:
  void ScheduleGetOut() override;
  void CancelGetOut() override;
};

// The older police car: busts below 21 m/s and never stops for the player on foot.
class busting final : public PoliceCarBase {
  KORVIN_COMPONENT(busting, PoliceCarBase)

  busting() : PoliceCarBase(kBustingTwin) {}
};

// A police officer: rides in his car until it stops for the player, then walks up and shoots.
class MPoliceMan : public engine::Component {
  KORVIN_COMPONENT(MPoliceMan, engine::Component)
  static void Describe(engine::ClassBuilder<MPoliceMan>& c);

  engine::Handle<navigation::NavMeshAgent> agent;
  engine::Handle<engine::Animator> anim;
  engine::Handle<engine::Transform> target;
  float shootDelay = 1;
  float tempDelay = 0;
  engine::Handle<engine::Transform> shootPoint;
  std::string shootClip;
  std::string reloadClip;
  engine::Handle<engine::AudioSource> audioSource;
  float spreadFactor = 100;
  std::int32_t magazineSize = 30;
  std::int32_t bulletCount = 0;
  float damage = 3;
  float reloadTime = 1;
  engine::Handle<engine::GameObject> muzzleFlash;
  engine::Vector3 p;
  engine::Vector3 direction;
  bool isReloading = false;

  // Farther from the target than this he walks up to him; nearer he stands and shoots.
  static constexpr float kShootDistance = 30;
  static constexpr float kShotRange = 100;

  void OnEnable() override;
  void Update() override;

  void PoliceDriver(const engine::Vector3& position);
  void UpdateSpawnPosition();
  void Reloaded();
  // Shots fired since he left the car, for whoever watches the fight.
  std::int32_t shotsFired() const { return shotsFired_; }

 private:
  void Shoot();

  std::int32_t shotsFired_ = 0;
};

// The busted screen: its bar fills while the hub's busting flag is set and drains otherwise.
class Busted : public engine::Component {
  KORVIN_COMPONENT(Busted, engine::Component)

  static engine::Handle<Busted> Instace;
  float bustedSpeed = 0.5f;
  engine::Handle<engine::Image> bustedBar;

  void Awake() override;
  void Update() override;
};

// The door of the police station in the city: standing in it offers the trip inside.
class PoliceStationEnter : public engine::Component, public physics::ContactHandler {
  KORVIN_COMPONENT(PoliceStationEnter, engine::Component)

  void OnTriggerEnter(physics::Collider& other) override;
  void OnTriggerExit(physics::Collider& other) override;
};

// The siren and light bar of a police vehicle; the player's own police car switches them as he
// gets in and out.
class PoliceSiren : public engine::Component, public VehicleHook {
  KORVIN_COMPONENT(PoliceSiren, engine::Component)
  static void Describe(engine::ClassBuilder<PoliceSiren>& c);

  engine::Handle<engine::AudioSource> sirenSource;
  engine::Handle<engine::Animator> anim;
  engine::Handle<engine::GameObject> redSide;
  engine::Handle<engine::GameObject> blueSide;

  void ActiveSiren(bool on);

  void OnPlayerEntered(engine::GameObject& character) override;
  void OnPlayerLeft(engine::GameObject& character) override;

 private:
  bool HasSiren() const;
};

// The chase area's sprite pulses between blue and a second colour while it is shown.
class PoliceEsacpeAreaAnimation : public engine::Component {
  KORVIN_COMPONENT(PoliceEsacpeAreaAnimation, engine::Component)

  engine::Color secondColor{1, 0, 0, 0.35f};
  float pulsesPerSecond = 1;

  void Update() override;
  void OnDisable() override;

 private:
  void Paint(const engine::Color& color);
  float time_ = 0;
};

// Marks the player's own police car.
class MyPoliceCar : public engine::Component {
  KORVIN_COMPONENT(MyPoliceCar, engine::Component)

  bool ispolice = true;
};

// What starts a chase in the city: people run over. Past a few the police controller is
// switched on, and every few more raise the wanted level; a bad cop's bar starts one too.
class PoliceDispatch : public engine::Component {
  KORVIN_COMPONENT(PoliceDispatch, engine::Component)

  engine::Handle<MPoliceController> controller;
  std::int32_t killsForChase = 3;
  std::int32_t killsPerStar = 5;

  void Update() override;

  // The wanted level for a count of people run over; 0 below the chase's threshold.
  std::int32_t LevelFor(std::int32_t killed) const;
};
