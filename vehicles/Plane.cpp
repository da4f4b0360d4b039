/*
 * Switches a plane between rolling on the ground and arcade flight, crashes it on hard contact and
 * places its camera. While the ground ray hits, ControlSwitch uses the hub's thrust slider to
 * choose between the car controller and Airplane. Airplane gathers look input and throttle in
 * LateUpdate and turns them into forces in FixedUpdate; its enabling and disabling tells JetCamera
 * which rotation to use. Explode records the speed at each physics step and judges a later contact
 * by it.
 */
#include "vehicles/Plane.h"

#include <algorithm>

#include "core/hub/KorvinController.h"
#include "platform/character/Health.h"
#include "platform/engine/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "vehicles/PartSwitch.h"

using engine::Quaternion;
using engine::Vector3;
namespace mathf = engine::mathf;

namespace {

// The layers the gear's extra wheel colliders are on, out and folded away.
constexpr int kGearOutLayer = 0;
constexpr int kGearFoldedLayer = 2;

// Ground mode rolls a heavy plane; air mode flies a light one on its own forces.
constexpr float kGroundMass = 1000;
constexpr float kGroundDrag = 0.01f;
constexpr float kParkedDrag = 1;
constexpr float kGroundAngularDrag = 0.5f;
// At mass 1 Airplane's power and liftPower act directly as accelerations; another mass would
// rescale that tuning.
constexpr float kAirMass = 1;
constexpr float kAirDrag = 2;
constexpr float kAirAngularDrag = 4;

// Null without a hub, without a plane camera, or when that camera is another kind of FollowCamera,
// so callers test the result.
JetCamera* HubPlaneCamera() {
  KorvinController* hub = KorvinController::manager.get();
  return hub ? dynamic_cast<JetCamera*>(hub->planeCamera.get()) : nullptr;
}

void TakeHubSlider(engine::Handle<engine::Slider>& slider) {
  if (slider) return;
  if (KorvinController* hub = KorvinController::manager.get()) slider = hub->thurstSlider;
}

void SetBody(physics::Rigidbody* body, float mass, float drag, float angularDrag) {
  if (!body) return;
  body->SetMass(mass);
  body->SetDrag(drag);
  body->SetAngularDrag(angularDrag);
}

}  // namespace

// ---- ControlSwitch --------------------------------------------------------------------------

void ControlSwitch::Describe(engine::ClassBuilder<ControlSwitch>& c) {
  c.Method("DisableConstrollers", &ControlSwitch::DisableConstrollers);
  c.Method("ToggleTyre", &ControlSwitch::ToggleTyre);
}

float ControlSwitch::Thrust() {
  TakeHubSlider(thurstSlider);
  const engine::Slider* slider = thurstSlider.get();
  return slider ? slider->value() : 0.f;
}

// The car controller's enabled flag stands for the current mode, so with a car each switch runs
// once, when thrust and flag disagree. With no car, the ground settings are applied again on each
// grounded frame below the threshold, and the switch to air mode cannot happen.
void ControlSwitch::Update() {
  if (const engine::Transform* from = onSurfaceCheckPoint.get()) {
    onSurface = physics::Physics::Raycast(from->position(), Vector3::down(), groundDistance);
  }
  const float thrust = Thrust();
  if (hasPropeller) {
    if (engine::Transform* blade = propeller.get()) {
      // The lower clamp keeps the blade turning at idle: with propellerSpeed 100, thrust 0 still
      // gives 10 degrees a frame.
      blade->Rotate({0, 0, -propellerSpeed * mathf::Clamp(thrust, 0.1f, 1)});
    }
  }
  if (engine::AudioSource* sound = audio.get()) sound->pitch = minPitch + (maxPitch - minPitch) * mathf::Clamp01(thrust);
  // In the air a low slider must not give the body its ground mass and drag, so the mode holds
  // until the ray hits again.
  if (!onSurface) return;
  carphysics::CarController* car = rcc.get();
  const bool rolling = car && car->enabled();
  if (thrust < kTakeOffThrust && !rolling) {
    Enable(airPlaneController.get(), false);
    SetBody(rigid.get(), kGroundMass, kGroundDrag, kGroundAngularDrag);
    engine::SetActive(surfaceController, true);
    engine::SetActive(airController, false);
    engine::SetActive(wheelCollider, true);
    if (car) {
      car->SetEnabled(true);
      car->canControl = true;
      car->StartEngine();
    }
  } else if (thrust >= kTakeOffThrust && rolling) {
    // rolling is true only when car is set, so this branch uses car unchecked.
    SetBody(rigid.get(), kAirMass, kAirDrag, kAirAngularDrag);
    engine::SetActive(wheelCollider, false);
    engine::SetActive(surfaceController, false);
    engine::SetActive(airController, true);
    car->SetEnabled(false);
    car->canControl = false;
    car->gasInput = 0;
    Enable(airPlaneController.get(), true);
  }
}

void ControlSwitch::SetPlayerInputHeld(bool held) {
  HeldControls::SetPlayerInputHeld(held);
  if (carphysics::CarController* car = rcc.get()) car->playerInputHeld = held;
  if (Airplane* flight = airPlaneController.get()) {
    flight->playerInputHeld = held;
    // What the look axes last asked for is dropped at once, before the next physics step.
    if (held) flight->x = flight->y = 0;
  }
}

// Leaves both the car controller and Airplane off. If this component is enabled, its next grounded
// Update with thrust below 0.55 finds the car off and starts it; if disabled, the plane stays
// parked.
void ControlSwitch::DisableConstrollers() {
  KorvinController* hub = KorvinController::manager.get();
  TakeHubSlider(thurstSlider);
  if (hub) {
    if (!surfaceController) surfaceController = hub->surfaceController;
    if (!airController) airController = hub->airController;
  }
  // -1 is below any range: the slider rests at its minimum.
  if (engine::Slider* slider = thurstSlider.get()) slider->SetValue(-1);
  Enable(airPlaneController.get(), false);
  SetBody(rigid.get(), kGroundMass, kParkedDrag, kGroundAngularDrag);
  engine::SetActive(surfaceController, true);
  engine::SetActive(airController, false);
  engine::SetActive(wheelCollider, true);
  if (carphysics::CarController* car = rcc.get()) {
    car->SetEnabled(false);
    car->canControl = false;
    car->KillEngine();
  }
}

// open picks the trigger and is flipped afterwards. From its initial false, the first call sends
// Close and moves the extra wheels to the folded layer; the second sends Open and moves them back.
void ControlSwitch::ToggleTyre() {
  if (open) {
    for (const Object& gear : extraWheelCollider) {
      if (engine::GameObject* object = gear.get()) object->SetLayer(kGearOutLayer);
    }
    if (engine::Animator* animator = tyreAnim.get()) animator->SetTrigger("Open");
  } else {
    if (engine::Animator* animator = tyreAnim.get()) animator->SetTrigger("Close");
    for (const Object& gear : extraWheelCollider) {
      if (engine::GameObject* object = gear.get()) object->SetLayer(kGearFoldedLayer);
    }
  }
  open = !open;
}

// ---- Airplane -------------------------------------------------------------------------------

void Airplane::Describe(engine::ClassBuilder<Airplane>& c) { c.Method("ToggleTyre", &Airplane::ToggleTyre); }

void Airplane::Awake() {
  if (!rb) rb = gameObject().GetComponent<physics::Rigidbody>();
}

void Airplane::OnEnable() {
  if (JetCamera* camera = HubPlaneCamera()) camera->onSurface = false;
}

void Airplane::OnDisable() {
  if (JetCamera* camera = HubPlaneCamera()) camera->onSurface = true;
}

float Airplane::SteeringScale(float speed) { return std::min(speed / kFullSteeringSpeed, 1.f); }

// Only collects input: the next FixedUpdate reads x, y and currentThrottle and sets pitch and yaw
// from them. The rest moves the cursor and the visual model, not the body.
void Airplane::LateUpdate() {
  TakeHubSlider(thurstSlider);
  const float dt = engine().time().deltaTime;
  const engine::Input& input = engine().input();
  const float thrust = thurstSlider ? thurstSlider->value() : 0.f;
  if (playerInputHeld) {
    x = 0;
    y = 0;
  } else {
    x += input.GetAxis("Mouse X") * dt * leftRightSmoothness;
    y += input.GetAxis("Mouse Y") * dt * upDownSmoothness;
  }
  // The slider sets a rate, not a level: at 0.5 with acceleration 1 the throttle gains 0.5 a
  // second, and at 0 it stays where it is.
  currentThrottle += thrust * dt * acceleration;

  // Draws x and y back to the centre, 6% of the way in a 0.02 s frame, so steering fades once the
  // look axes rest.
  const float settle = mathf::Clamp01(3 * dt);
  x = mathf::Clamp(mathf::Lerp(x, 0, settle), -maxCursorRange, maxCursorRange);
  y = mathf::Clamp(mathf::Lerp(y, 0, settle), -maxCursorRange, maxCursorRange);
  currentThrottle = mathf::Clamp01(currentThrottle);

  if (engine::RectTransform* shown = cursor.get()) {
    const float follow = mathf::Clamp01(20 * dt);
    const Vector3 at = shown->transform().localPosition();
    shown->transform().SetLocalPosition(
        {mathf::Lerp(at.x, x * 3000, follow), mathf::Lerp(at.y, y * 3000, follow), 0});
  }

  engine::Transform* model = graphics.get();
  if (!model) return;
  const float throttle = currentThrottle;
  // This turn adds up from frame to frame, while the Slerp after it pulls the model back to level.
  // The two balance at a tilt that grows with steering and throttle.
  model->Rotate(Vector3{pitch * graphicsTurnAngle * throttle, yaw * 0.5f * graphicsTurnAngle * throttle,
                        -throttle * yaw * graphicsBankAngle} *
                dt * 100);
  model->SetLocalRotation(Quaternion::Slerp(model->localRotation(), Quaternion::identity(), 5 * dt));
  const float move = mathf::Clamp01(dt);
  // Full cursor at full throttle shifts the model by graphicsDisplacement, against the steering.
  // Backwards it settles at half of that times throttle squared: an eighth of graphicsDisplacement
  // at half throttle.
  const float shift = maxCursorRange != 0 ? graphicsDisplacement / maxCursorRange : 0.f;
  const Vector3 at = model->localPosition();
  model->SetLocalPosition({mathf::Lerp(at.x, -x * shift * throttle, move), mathf::Lerp(at.y, -y * shift * throttle, move),
                           mathf::Lerp(at.z, throttle * (-0.5f * graphicsDisplacement * throttle), move)});
}

void Airplane::FixedUpdate() {
  physics::Rigidbody* body = rb.get();
  if (!body || body->isKinematic()) return;
  pitch = invertY ? -y : y;
  yaw = x;
  const float throttle = currentThrottle;
  body->AddRelativeForce({0, throttle * liftPower, throttle * power});
  const float steering = SteeringScale(body->velocity().magnitude());
  body->AddRelativeTorque({pitch * turnPower * steering, yaw * turnPower * steering, 0});
  // Gives 0.5 at zero throttle and reaches the cap of 2 at throttle 0.5, replacing the drag
  // ControlSwitch set.
  body->SetDrag(mathf::Clamp(throttle * 3 + 0.5f, 0.1f, 2));
  // Keeps the forward direction but turns the up side skywards, so the blend takes out roll and
  // leaves heading and climb alone.
  const Quaternion upright = Quaternion::LookRotation(transform().forward(), Vector3::up());
  body->SetRotation(Quaternion::Slerp(body->rotation(), upright, uprightStrength * engine().time().fixedDeltaTime));
}

void Airplane::ToggleTyre() {
  if (engine::Animator* animator = tyreAnim.get()) animator->SetTrigger(open ? "Open" : "Close");
  open = !open;
}

// ---- Explode --------------------------------------------------------------------------------

void Explode::Describe(engine::ClassBuilder<Explode>& c) { c.Method("DestroyThis", &Explode::DestroyThis); }

void Explode::Awake() {
  if (!rb) rb = gameObject().GetComponent<physics::Rigidbody>();
}

// FixedUpdate runs before the physics step and OnCollisionEnter after it, when the velocity
// already shows the impact.
void Explode::FixedUpdate() {
  const physics::Rigidbody* body = rb.get();
  speedBeforeStep_ = body ? body->velocity().magnitude() : 0.f;
}

bool Explode::IsCrash(float speed, const engine::GameObject* other) const {
  return speed > collideVelocity && other && other->tag() != "Player";
}

// The plane's own Health dies whether or not it is flown. The flying flag is cleared before the
// pilot dies, so a further contact does not kill him twice. The camera is unparented so that it
// does not go with the plane.
void Explode::OnCollisionEnter(const physics::Collision& collision) {
  const engine::Transform* hit = collision.transform();
  if (!IsCrash(speedBeforeStep_, hit ? &hit->gameObject() : collision.gameObject())) return;
  if (character::Health* own = health.get()) own->Die(transform().position(), Vector3::zero(), &gameObject());
  KorvinController* hub = KorvinController::manager.get();
  if (!hub) return;
  if (hub->isPlayerFlyingInPlane) {
    hub->isPlayerFlyingInPlane = false;
    if (engine::Transform* player = hub->player.get()) {
      if (auto* pilot = player->gameObject().GetComponent<character::Health>()) {
        pilot->Die(transform().position(), Vector3::zero(), &gameObject());
      }
    }
  }
  if (FollowCamera* camera = hub->planeCamera.get()) camera->transform().SetParent(nullptr);
}

// Destroying the plane takes its children along, so a camera under it, even an inactive one, is
// released first.
void Explode::DestroyThis() {
  if (auto* camera = gameObject().GetComponentInChildren<engine::Camera>(true)) camera->transform().SetParent(nullptr);
  if (!explosion.empty()) engine().Instantiate(explosion.name, transform().position(), transform().rotation());
  engine().Destroy(gameObject());
}

// ---- JetCamera ------------------------------------------------------------------------------

void JetCamera::Describe(engine::ClassBuilder<JetCamera>& c) { c.Method("IsOnSurface", &JetCamera::IsOnSurface); }

// While the camera is parented to the plane, an identity local rotation looks along the plane's
// nose; on the ground the model's local tilt is added by copying it.
void JetCamera::LateUpdate() {
  const engine::Transform* model = graphics.get();
  transform().SetLocalRotation(onSurface && model ? model->localRotation() : Quaternion::identity());
  if (const engine::Transform* followed = target.get()) transform().SetPosition(followed->position());
}

// Searches upwards from the seat view; null once target is cleared on leaving the plane.
HeldControls* JetCamera::FollowedControls() const {
  const engine::Transform* seat = target.get();
  return seat ? seat->gameObject().GetComponentInParent<ControlSwitch>() : nullptr;
}

void JetCamera::ResetTransform() {
  transform().SetParent(nullptr);
  transform().SetPositionAndRotation(Vector3::zero(), Quaternion::identity());
}
