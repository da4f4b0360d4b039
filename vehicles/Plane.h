#pragma once

#include <vector>

#include "core/hub/HubSlots.h"
#include "platform/carphysics/CarController.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Audio.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Object.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Ui.h"
#include "platform/physics/ContactHandler.h"
#include "platform/physics/Rigidbody.h"

namespace character {
class Health;
}

class Airplane;

// Whether the plane rolls on its car controller (ground mode) or flies under its Airplane (air
// mode): on the ground, the hub's thrust slider at 0.55 or more lifts it into air mode, below
// that it rolls. Off the ground nothing switches.
class ControlSwitch : public HeldControls {
  KORVIN_COMPONENT(ControlSwitch, HeldControls)
  static void Describe(engine::ClassBuilder<ControlSwitch>& c);

  using Object = engine::Handle<engine::GameObject>;

  // The slider value from which the plane flies.
  static constexpr float kTakeOffThrust = 0.55f;

  // The ground mode's controller.
  engine::Handle<carphysics::CarController> rcc;
  engine::Handle<Airplane> airPlaneController;
  engine::Handle<physics::Rigidbody> rigid;
  // The ground ray starts here and looks straight down groundDistance.
  engine::Handle<engine::Transform> onSurfaceCheckPoint;
  float groundDistance = 1;
  // The last ground ray found something.
  bool onSurface = false;
  // The gear's wheel colliders, shown in ground mode.
  Object wheelCollider;
  std::vector<Object> extraWheelCollider;
  engine::Handle<engine::Animator> tyreAnim;
  // The hub's thrust slider and its ground and air control panels, taken from the hub when unset.
  engine::Handle<engine::Slider> thurstSlider;
  Object surfaceController;
  Object airController;
  bool hasPropeller = false;
  engine::Handle<engine::Transform> propeller;
  float propellerSpeed = 100;  // degrees a frame at full thrust
  // The engine's sound, its pitch following the thrust.
  engine::Handle<engine::AudioSource> audio;
  float minPitch = 0.65f;
  float maxPitch = 1.1f;
  bool open = false;  // the gear's state
  // Where the plane's follow camera sits while it is flown.
  engine::Handle<engine::Transform> cameraTarget;

  void Update() override;
  // Held, neither mode's controller reads a key: the rolling plane stands on its brakes, the
  // flying one flies straight on at its throttle.
  void SetPlayerInputHeld(bool held) override;

  // The plane parked: thrust at its minimum, rolling on the ground with its engine off.
  void DisableConstrollers();
  void ToggleTyre();

 private:
  float Thrust();
};

// The arcade flight of air mode: the thrust slider drives the throttle, the look axes steer
// through a small cursor, and the plane is kept upright.
class Airplane : public engine::Component {
  KORVIN_COMPONENT(Airplane, engine::Component)
  static void Describe(engine::ClassBuilder<Airplane>& c);

  // How far the cursor may stray each way.
  static constexpr float maxCursorRange = 0.03f;
  // From this speed on the steering has its full strength.
  static constexpr float kFullSteeringSpeed = 20;

  engine::Handle<physics::Rigidbody> rb;
  float currentThrottle = 0;
  float x = 0;
  float y = 0;
  float pitch = 0;
  float yaw = 0;
  bool open = false;
  engine::Handle<engine::Slider> thurstSlider;

  // Tuning of the flight, set on the plane.
  float power = 0;         // forward force at full throttle
  float acceleration = 0;  // how fast the throttle follows the slider
  float liftPower = 0;     // upward force at full throttle
  float turnPower = 0;     // torque at full cursor
  float graphicsTurnAngle = 0;
  float graphicsBankAngle = 0;
  float graphicsDisplacement = 0;
  float uprightStrength = 0;
  bool invertY = false;
  float upDownSmoothness = 0.1f;
  float leftRightSmoothness = 0.3f;
  // The visual model, turned and shifted with the steering.
  engine::Handle<engine::Transform> graphics;
  engine::Handle<engine::RectTransform> cursor;
  engine::Handle<engine::Animator> tyreAnim;
  // The player's keys are held (its ControlSwitch's hold): the look axes are not read and the
  // cursor is centred.
  bool playerInputHeld = false;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void FixedUpdate() override;
  void LateUpdate() override;

  void ToggleTyre();
  // The steering's strength at a speed: none at a standstill, full from kFullSteeringSpeed.
  static float SteeringScale(float speed);
};

// Kills the plane and its pilot when it hits anything but the player's own things too fast.
class Explode : public engine::Component, public physics::ContactHandler {
  KORVIN_COMPONENT(Explode, engine::Component)
  static void Describe(engine::ClassBuilder<Explode>& c);

  engine::Handle<physics::Rigidbody> rb;
  // Speeds above this crash.
  float collideVelocity = 0;
  engine::TemplateRef explosion;
  engine::Handle<character::Health> health;

  void Awake() override;
  void FixedUpdate() override;
  void OnCollisionEnter(const physics::Collision& collision) override;

  // Whether a hit at speed against other kills.
  bool IsCrash(float speed, const engine::GameObject* other) const;
  void DestroyThis();

 private:
  // The plane's speed as the step began, before a contact took it away.
  float speedBeforeStep_ = 0;
};

// The plane's follow camera, the hub's planeCamera: it sits on its target and, on the ground,
// turns with the plane's model.
class JetCamera : public FollowCamera {
  KORVIN_COMPONENT(JetCamera, FollowCamera)
  static void Describe(engine::ClassBuilder<JetCamera>& c);

  engine::Handle<engine::Transform> target;
  bool onSurface = true;
  engine::Handle<engine::Transform> graphics;

  void LateUpdate() override;
  void IsOnSurface(bool on) { onSurface = on; }
  void ResetTransform() override;
  // The plane whose seat view it sits on.
  HeldControls* FollowedControls() const override;
};
