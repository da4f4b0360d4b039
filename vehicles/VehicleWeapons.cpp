#include "vehicles/VehicleWeapons.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "core/hub/KorvinController.h"
#include "core/hub/PlayerHold.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"

using engine::Quaternion;
using engine::Vector2;
using engine::Vector3;

namespace {

// Rounding of the angle's cosine must not let a target on the cone's edge count as inside it.
constexpr float kAngleSlack = 1e-4f;

void ShowMarker(engine::RectTransform* marker, bool shown) {
  if (marker) marker->gameObject().SetActive(shown);
}

// The marker over the target's screen point, seen through the camera.
void PlaceMarker(engine::RectTransform* marker, const engine::Camera* camera, const Vector3& target) {
  if (!marker) return;
  marker->gameObject().SetActive(true);
  if (!camera) return;
  const Vector3 screen = camera->WorldToScreenPoint(target);
  marker->anchoredPosition = engine::Canvas::ScreenToCanvas({screen.x, screen.y});
}

// The object a cast found: the body's when the collider belongs to one.
engine::Transform* HitObject(const physics::RaycastHit& hit) { return hit.transform(); }

void PlayClip(engine::AudioSource* source, const std::string& clip) {
  if (!source) return;
  source->SetClip(clip);
  source->Play();
}

// The gun's ray from the fire point: it only says what it hit.
void ShootRay(const engine::Transform* from, float range) {
  if (!from) return;
  physics::RaycastHit hit;
  if (physics::Physics::Raycast(from->position(), from->forward(), hit, range)) {
    if (const engine::Transform* target = HitObject(hit)) engine::Log::Info("Hit " + target->gameObject().name());
  }
}

// What a sphere of the radius sent along the axis from the origin hits first within range.
const engine::Transform* AimedAt(const Vector3& origin, const Vector3& axis, float radius, float range,
                                 physics::LayerMask mask) {
  physics::RaycastHit hit;
  if (!physics::Physics::SphereCast(origin, radius, axis, hit, range, mask)) return nullptr;
  return HitObject(hit);
}

// "Fire1" is the player's key whichever vehicle the weapon arms (the hover weapons sit on the HUD,
// not on a vehicle): while a cut-scene holds his keys, the trigger and the aim are let go.
bool TriggerHeld() { return hub::PlayerInputHeld(); }

bool OutsideCone(const Vector3& axis, const Vector3& towards, float cone) {
  return Vector3::Angle(towards, axis) + kAngleSlack >= cone;
}

}  // namespace

namespace vehicle_weapons {

engine::GameObject* LaunchRocket(const Vector3& position, const Quaternion& rotation) {
  KorvinController* hub = KorvinController::manager.get();
  if (!hub) return nullptr;
  if (engine::Transform* pool = hub->redRocketObjectPool.get()) {
    for (engine::Transform* rocket : pool->children()) {
      if (!rocket->IsAlive() || !rocket->gameObject().IsAlive()) continue;
      rocket->SetParent(nullptr);
      rocket->SetPositionAndRotation(position, rotation);
      rocket->gameObject().SetActive(true);
      return &rocket->gameObject();
    }
  }
  if (hub->rocketPrefabe.empty()) return nullptr;
  return hub->engine().Instantiate(hub->rocketPrefabe.name, position, rotation);
}

Vector2 ScreenPointOf(const engine::RectTransform* rect) {
  const Vector2 screen{static_cast<float>(engine::Screen::width()), static_cast<float>(engine::Screen::height())};
  if (!rect) return screen * 0.5f;
  const float scale = engine::Canvas::ScaleFor(engine::Screen::width(), engine::Screen::height());
  return Vector2::Scale(rect->anchorMin, screen) + rect->anchoredPosition * scale;
}

}  // namespace vehicle_weapons

// ---- Assisted aim ---------------------------------------------------------------------------

void AssistedWeapon::TakeFromHub(const KorvinController& hub) {
  if (!cam) cam = isDroneFire ? hub.drone_Camera : hub.Camera_Car;
  if (!fireRotation) fireRotation = hub.fireRotation;
  if (!enemyIdicator) enemyIdicator = hub.enemyIdicator;
}

void AssistedWeapon::Awake() {
  if (KorvinController* hub = KorvinController::manager.get()) TakeFromHub(*hub);
}

void AssistedWeapon::OnEnable() {
  KorvinController* hub = KorvinController::manager.get();
  if (!hub) return;
  TakeFromHub(*hub);
  firePoint = hub->firePoint;
  hitTreshold = hub->threshold;
}

void AssistedWeapon::OnDisable() {
  assisted_ = false;
  ShowMarker(enemyIdicator.get(), false);
}

void AssistedWeapon::AimAssistOnItsFrames() {
  if (engine().time().frameCount % 2 == 0) AimAssist();
}

void AssistedWeapon::AimAssist() {
  const engine::Transform* reference = orgionalFireRotation.get();
  if (!reference) return;
  const Vector3 origin = reference->position();
  const Vector3 axis = reference->forward();
  const engine::Transform* target = AimedAt(origin, axis, aimAssistSize, range, ignoreMask);
  if (!target) {
    assisted_ = false;
    ShowMarker(enemyIdicator.get(), false);
    return;
  }
  const Vector3 at = target->position();
  // On the cone's edge or beyond it the assist keeps what it had.
  if (OutsideCone(axis, (at - origin).normalized(), kAssistCone)) return;
  if (engine::Transform* muzzle = firePoint.get()) muzzle->LookAt(at + Vector3::up() * hitTreshold);
  PlaceMarker(enemyIdicator.get(), cam.get(), at);
  assisted_ = true;
}

void AssistedWeapon::CrossHairAim() {
  const engine::Camera* camera = cam.get();
  engine::Transform* muzzle = firePoint.get();
  if (!camera || !muzzle) return;
  const Vector2 screen = vehicle_weapons::ScreenPointOf(crossHair.get());
  const engine::Ray ray = camera->ScreenPointToRay({screen.x, screen.y, 0});
  // The ray leaves from behind the vehicle: the vehicle and the player riding it are not aimed at.
  const engine::Transform& own = muzzle->root();
  Vector3 aim = ray.GetPoint(kCrossHairRange);
  for (const physics::RaycastHit& hit : physics::Physics::RaycastAll(ray, kCrossHairRange, ignoreMaskForCrossHair)) {
    const physics::Collider* collider = hit.collider.get();
    if (!collider || &collider->transform().root() == &own) continue;
    aim = hit.point;
    break;
  }
  muzzle->LookAt(aim);
}

// ---- Machine gun ----------------------------------------------------------------------------

void FireGun::Describe(engine::ClassBuilder<FireGun>& c) { c.Method("StartDelay", &FireGun::StartDelay); }

void FireGun::StartDelay() { ready_ = true; }

void FireGun::LetGo() {
  if (!ready_ && !IsInvoking("StartDelay")) return;
  ready_ = false;
  CancelInvoke("StartDelay");
  PlayClip(audioSource.get(), endClip);
}

void FireGun::Update() {
  if (TriggerHeld()) {
    // A press held through the hold fires again only once pressed anew.
    LetGo();
    AimAssistOnItsFrames();
    return;
  }
  const engine::Input& input = engine().input();
  const double now = engine().time().time;
  if (input.GetButtonDown("Fire1")) {
    ready_ = false;
    CancelInvoke("StartDelay");
    PlayClip(audioSource.get(), startClip);
    Invoke("StartDelay", kReadyDelay);
  }
  if (ready_ && input.GetButton("Fire1") && now > nextShot_) {
    engine::AudioSource* sound = audioSource.get();
    if (sound && !sound->isPlaying()) PlayClip(sound, loopShooting);
    nextShot_ = now + fireRate;
    if (!assisted_) CrossHairAim();
    ++shots_;
    ShootRay(firePoint.get(), range);
  }
  if (input.GetButtonUp("Fire1")) {
    ready_ = false;
    PlayClip(audioSource.get(), endClip);
  }
  AimAssistOnItsFrames();
}

// ---- Rocket launcher ------------------------------------------------------------------------

void FireRocket::Describe(engine::ClassBuilder<FireRocket>& c) { c.Method("Fire", &FireRocket::Fire); }

void FireRocket::Update() { AimAssistOnItsFrames(); }

void FireRocket::Fire() {
  if (!isDroneFire) {
    if (engine::Animator* animator = anim.get()) animator->SetTrigger("Fire");
  }
  if (!assisted_) CrossHairAim();
  if (const engine::Transform* muzzle = firePoint.get()) {
    vehicle_weapons::LaunchRocket(muzzle->position(), muzzle->rotation());
  }
  if (engine::AudioSource* sound = shootingAudioSource.get()) sound->Play();
}

// ---- Tank cannon ----------------------------------------------------------------------------

namespace {

constexpr std::array<std::string_view, 4> kTankTargets{"TrafficCar", "Pedestrain", "FemalePedestrain", "Enemy"};

bool TankTarget(const engine::GameObject& object) {
  for (std::string_view tag : kTankTargets) {
    if (object.CompareTag(tag)) return true;
  }
  return false;
}

}  // namespace

void FireTankRocket::Describe(engine::ClassBuilder<FireTankRocket>& c) { c.Method("Fire", &FireTankRocket::Fire); }

void FireTankRocket::Awake() {
  KorvinController* hub = KorvinController::manager.get();
  if (!hub) return;
  if (!cam) cam = hub->Camera_Car;
  if (!fireRotation) fireRotation = hub->fireRotation;
  if (!enemyIdicator) enemyIdicator = hub->enemyIdicator;
  if (!orgionalFireRotation) orgionalFireRotation = hub->orgionalFireRotation;
}

void FireTankRocket::OnEnable() {
  KorvinController* hub = KorvinController::manager.get();
  if (!hub) return;
  firePoint = hub->firePoint;
  // The panel is shown for the tank just entered, which has handed the hub its turret's reference.
  if (hub->orgionalFireRotation) orgionalFireRotation = hub->orgionalFireRotation;
}

void FireTankRocket::OnDisable() { ShowMarker(enemyIdicator.get(), false); }

void FireTankRocket::Update() {
  const engine::Transform* reference = orgionalFireRotation.get();
  if (!reference) return;
  const Vector3 origin = reference->position();
  const Vector3 axis = reference->forward();
  const engine::Transform* target = AimedAt(origin, axis, aimAssistSize, range, ignoreMask);
  engine::Transform* aim = fireRotation.get();
  // The aim turns about the muzzle, so what it looks at is what a rocket from there flies to.
  if (const engine::Transform* muzzle = firePoint.get(); aim && muzzle) aim->SetPosition(muzzle->position());
  if (!target || !TankTarget(target->gameObject())) {
    if (aim) aim->SetRotation(reference->rotation());
    ShowMarker(enemyIdicator.get(), false);
    return;
  }
  const Vector3 at = target->position();
  if (OutsideCone(axis, (at - origin).normalized(), kAssistCone)) return;
  if (aim) aim->LookAt(at + Vector3::up() * aimHeight);
  PlaceMarker(enemyIdicator.get(), cam.get(), at);
}

void FireTankRocket::Fire() {
  const engine::Transform* muzzle = firePoint.get();
  if (muzzle) {
    const engine::Transform* aim = fireRotation.get();
    vehicle_weapons::LaunchRocket(muzzle->position(), aim ? aim->rotation() : muzzle->rotation());
  }
  if (engine::AudioSource* sound = shootingAudioSource.get()) sound->Play();
}

// ---- Turret ---------------------------------------------------------------------------------

void TurretGun::Describe(engine::ClassBuilder<TurretGun>& c) { c.Method("StartDelay", &TurretGun::StartDelay); }

void TurretGun::StartDelay() {
  engine::Log::Info("StartDelay");
  ready_ = true;
  looping_ = true;
  if (engine::AudioSource* sound = audioSource.get()) {
    sound->SetLoop(true);
    PlayClip(sound, loopShooting);
  }
}

void TurretGun::Update() {
  if (TriggerHeld()) {
    // The barrel stays where it was aimed; a press held through the hold fires again only once
    // pressed anew.
    if (ready_ || IsInvoking("StartDelay")) ReleaseTrigger();
    return;
  }
  const engine::Input& input = engine().input();
  mouseX += input.GetAxis("Mouse X") * sensitivity;
  mouseY += input.GetAxis("Mouse Y") * sensitivity;
  const float pitch = std::max(std::min(mouseY, clampValue.x), clampValue.y);
  if (engine::Transform* turned = barrel.get()) turned->SetLocalEulerAngles({-pitch, mouseX, 0});

  engine::AudioSource* sound = audioSource.get();
  if (input.GetButtonDown("Fire1")) {
    engine::Log::Info("Down");
    ready_ = false;
    looping_ = false;
    if (sound) sound->SetLoop(false);
    CancelInvoke("StartDelay");
    PlayClip(sound, startClip);
    Invoke("StartDelay", kReadyDelay);
  }
  const double now = engine().time().time;
  if (ready_ && input.GetButton("Fire1") && now > nextShot_) {
    engine::Log::Info("RRRR");
    nextShot_ = now + fireRate;
    if (engine::ParticleSystem* flash = muzzle.get()) flash->Play();
    if (engine::Animator* animator = anim.get()) animator->SetBool("Fire", true);
    ++shots_;
    ShootRay(firePoint ? firePoint.get() : barrel.get(), range);
  }
  if (input.GetButtonUp("Fire1")) {
    engine::Log::Info("Up");
    ReleaseTrigger();
  }
}

void TurretGun::OnDisable() {
  // Put away with the button still held (the player got out firing): nobody is left to let go of
  // it, so its loop would play on and a pending ready call would arm it behind his back.
  if (ready_ || IsInvoking("StartDelay")) ReleaseTrigger();
}

void TurretGun::ReleaseTrigger() {
  CancelInvoke("StartDelay");
  if (engine::Animator* animator = anim.get()) animator->SetBool("Fire", false);
  if (engine::ParticleSystem* flash = muzzle.get()) flash->Stop();
  ready_ = false;
  looping_ = false;
  engine::AudioSource* sound = audioSource.get();
  if (sound) sound->SetLoop(false);
  PlayClip(sound, endClip);
}

// ---- Plane gun ------------------------------------------------------------------------------

void PlaneGun::Update() {
  const double now = engine().time().time;
  if (TriggerHeld() || !engine().input().GetButton("Fire1") || now <= nextShot_) return;
  nextShot_ = now + fireRate;
  ++shots_;
  if (engine::AudioSource* sound = audioSource.get()) sound->Play();
  if (engine::ParticleSystem* flash = muzzle.get()) flash->Play();
}

// ---- Armed car ------------------------------------------------------------------------------

void ArmedVehicle::OnPlayerEntered(engine::GameObject&) {
  if (KorvinController* hub = KorvinController::manager.get()) {
    hub->firePoint = firingPoint;
    hub->threshold = threshold;
  }
  engine::SetActive(weaponPanel, true);
  if (TurretGun* gun = turret.get()) gun->SetEnabled(true);
}

void ArmedVehicle::OnPlayerLeft(engine::GameObject&) {
  engine::SetActive(weaponPanel, false);
  if (TurretGun* gun = turret.get()) gun->SetEnabled(false);
}
