#pragma once

#include <string>

#include "platform/engine/Animator.h"
#include "platform/engine/Audio.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/Rendering.h"
#include "platform/engine/Ui.h"
#include "platform/physics/PhysicsTypes.h"
#include "vehicles/VehicleHooks.h"

class KorvinController;

// The guns and launchers of armed vehicles. They sit on a vehicle's control panel and shoot from
// the hub's fire point, which the drive source of the vehicle being driven sets; rockets come out
// of the hub's rocket pool.

// The aim of a helicopter's or a car's weapon: a sphere cast along a reference axis turns the
// fire point onto a target within 30 degrees of it and puts the hub's target marker on it; with
// no target the crosshair aims.
class AssistedWeapon : public engine::Component {
  KORVIN_COMPONENT(AssistedWeapon, engine::Component)

  using TransformRef = engine::Handle<engine::Transform>;

  // A target at this angle off the reference axis or more is not assisted.
  static constexpr float kAssistCone = 30;
  // How far the crosshair's ray looks for what it points at.
  static constexpr float kCrossHairRange = 500;

  // The axis the assist looks along (a child of the aiming camera).
  TransformRef orgionalFireRotation;
  float aimAssistSize = 2;
  float range = 100;
  // The layers the assist's cast hits.
  physics::LayerMask ignoreMask = physics::kDefaultRaycastLayers;
  // The crosshair on the screen, and the layers its ray hits.
  engine::Handle<engine::RectTransform> crossHair;
  physics::LayerMask ignoreMaskForCrossHair = physics::kDefaultRaycastLayers;
  // Aims through the hover camera when set, else through the car camera.
  bool isDroneFire = true;
  // How far above a target's origin the assisted aim goes; the hub's threshold when enabled.
  float hitTreshold = 1;

  // Taken from the hub: the aiming camera, the aim reference, the target marker and the muzzle.
  engine::Handle<engine::Camera> cam;
  TransformRef fireRotation;
  engine::Handle<engine::RectTransform> enemyIdicator;
  TransformRef firePoint;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  // Whether the last assist look found a target it aims at.
  bool assisted() const { return assisted_; }

 protected:
  // On every second frame, by the engine's frame number.
  void AimAssistOnItsFrames();
  void AimAssist();
  // The fire point turned from the hub's fire point towards what the crosshair shows.
  void CrossHairAim();
  void TakeFromHub(const KorvinController& hub);

  bool assisted_ = false;
};

// A helicopter's or car's machine gun: "Fire1" readies it 1.5 s after it is pressed, then every
// fireRate seconds while it is held a ray is cast from the fire point (it only logs what it hits).
class FireGun : public AssistedWeapon {
  KORVIN_COMPONENT(FireGun, AssistedWeapon)
  static void Describe(engine::ClassBuilder<FireGun>& c);

  static constexpr float kReadyDelay = 1.5f;

  float fireRate = 0.1f;
  std::string startClip;
  std::string loopShooting;
  std::string endClip;
  engine::Handle<engine::AudioSource> audioSource;

  void Update() override;
  // The delayed call after a press: the gun may fire.
  void StartDelay();

  bool ready() const { return ready_; }
  // Shots fired since the scene began.
  int shots() const { return shots_; }

 private:
  // The trigger let go as on a release, when it was pressed.
  void LetGo();

  bool ready_ = false;
  double nextShot_ = 0;
  int shots_ = 0;
};

// A helicopter's or car's rocket launcher, fired by its panel's button.
class FireRocket : public AssistedWeapon {
  KORVIN_COMPONENT(FireRocket, AssistedWeapon)
  static void Describe(engine::ClassBuilder<FireRocket>& c);

  engine::Handle<engine::AudioSource> shootingAudioSource;
  engine::Handle<engine::Animator> anim;

  void Update() override;
  void Fire();
};

// The tank's cannon: every frame a sphere cast along the hub's gun reference turns the hub's aim
// reference onto a car, person or enemy within 30 degrees; its button fires a rocket that way.
class FireTankRocket : public engine::Component {
  KORVIN_COMPONENT(FireTankRocket, engine::Component)
  static void Describe(engine::ClassBuilder<FireTankRocket>& c);

  using TransformRef = engine::Handle<engine::Transform>;

  static constexpr float kAssistCone = 30;
  // The aim goes this far above a target's origin; a scene whose cars stand on their origin aims
  // lower, at their bodies, or the rockets pass over them.
  static constexpr float kAimHeight = 4;
  float aimHeight = kAimHeight;

  float aimAssistSize = 2;
  float range = 100;
  physics::LayerMask ignoreMask = physics::kDefaultRaycastLayers;
  engine::Handle<engine::AudioSource> shootingAudioSource;

  // Taken from the hub. The marker is projected through the car camera, which the tank is seen
  // through, not the hover camera.
  engine::Handle<engine::Camera> cam;
  TransformRef fireRotation;
  engine::Handle<engine::RectTransform> enemyIdicator;
  TransformRef orgionalFireRotation;
  TransformRef firePoint;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void Fire();
};

// A turret on a vehicle, turned with the look axes: its barrel's pitch stays within clampValue
// (x the upper limit, y the lower) however far the look goes on. "Fire1" readies it 1.5 s after
// it is pressed; then it shoots every fireRate seconds while held (it only logs what it hits).
class TurretGun : public engine::Component {
  KORVIN_COMPONENT(TurretGun, engine::Component)
  static void Describe(engine::ClassBuilder<TurretGun>& c);

  static constexpr float kReadyDelay = 1.5f;

  float fireRate = 0.1f;
  float range = 100;
  engine::Handle<engine::ParticleSystem> muzzle;
  engine::Handle<engine::Animator> anim;
  std::string startClip;
  std::string loopShooting;
  std::string endClip;
  engine::Handle<engine::AudioSource> audioSource;
  engine::Handle<engine::Transform> barrel;
  // Where its ray leaves from; the barrel when empty.
  engine::Handle<engine::Transform> firePoint;
  float sensitivity = 5;
  engine::Vector2 clampValue = {30, -10};
  // The look so far, unlimited.
  float mouseX = 0;
  float mouseY = 0;

  void Update() override;
  void OnDisable() override;
  void StartDelay();

  bool ready() const { return ready_; }
  bool looping() const { return looping_; }
  int shots() const { return shots_; }

 private:
  // What letting go of "Fire1" does.
  void ReleaseTrigger();

  bool ready_ = false;
  bool looping_ = false;
  double nextShot_ = 0;
  int shots_ = 0;
};

// The plane's gun: while "Fire1" is held, a shot sound and a muzzle flash every fireRate seconds.
class PlaneGun : public engine::Component {
  KORVIN_COMPONENT(PlaneGun, engine::Component)

  float fireRate = 0.1f;
  float range = 100;
  engine::Handle<engine::ParticleSystem> muzzle;
  engine::Handle<engine::AudioSource> audioSource;
  engine::Handle<engine::RectTransform> crossHair;
  physics::LayerMask hitMask = physics::kDefaultRaycastLayers;

  void Update() override;

  int shots() const { return shots_; }

 private:
  double nextShot_ = 0;
  int shots_ = 0;
};

namespace vehicle_weapons {

// A rocket from the hub's pool at the pose, or a new one from the hub's template when the pool is
// empty; null when there is neither.
engine::GameObject* LaunchRocket(const engine::Vector3& position, const engine::Quaternion& rotation);

// The screen point of a rectangle on a screen-filling canvas: its anchor plus its offset, scaled
// as the canvas scales. The screen's middle when there is none.
engine::Vector2 ScreenPointOf(const engine::RectTransform* rect);

}  // namespace vehicle_weapons

// An armed car: on entry it hands the hub its muzzle and hit threshold, shows its weapons' panel
// and wakes its turret; it puts them away again when the player gets out.
class ArmedVehicle : public engine::Component, public VehicleHook {
  KORVIN_COMPONENT(ArmedVehicle, engine::Component)

  engine::Handle<engine::Transform> firingPoint;
  float threshold = 1;
  engine::Handle<engine::GameObject> weaponPanel;
  // A roof turret, turned by the look and fired with the gun while the car is driven.
  engine::Handle<TurretGun> turret;

  void OnPlayerEntered(engine::GameObject& character) override;
  void OnPlayerLeft(engine::GameObject& character) override;
};
