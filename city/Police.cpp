#include "city/Police.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "core/hub/KorvinController.h"
#include "platform/carphysics/CarAIController.h"
#include "platform/bikephysics/BikeCamera.h"
#include "platform/bikephysics/BikeControl.h"
#include "platform/carphysics/CarCamera.h"
#include "platform/carphysics/CarController.h"
#include "platform/character/Health.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Audio.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/PortableMath.h"
#include "platform/engine/Random.h"
#include "platform/engine/Rendering.h"
#include "platform/engine/Ui.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "vehicles/BoatDriveSource.h"
#include "vehicles/CarDriveSource.h"

namespace {

using engine::Vector3;

constexpr engine::Color kStarBlue{0, 0, 1, 1};

KorvinController* Hub() { return KorvinController::manager.get(); }

engine::Transform* HubPlayer() {
  KorvinController* hub = Hub();
  return hub ? hub->player.get() : nullptr;
}

MPoliceController* Chase() {
  KorvinController* hub = Hub();
  engine::GameObject* holder = hub ? hub->policeController.get() : nullptr;
  return holder ? holder->GetComponent<MPoliceController>() : nullptr;
}

void Show(const engine::Handle<engine::GameObject>& object, bool on) {
  if (engine::GameObject* o = object.get()) o->SetActive(on);
}

template <class T>
void Enable(T* component, bool on) {
  if (component) component->SetEnabled(on);
}

}  // namespace

// ---- Police controller ----------------------------------------------------------------------

void MPoliceController::Describe(engine::ClassBuilder<MPoliceController>& c) {
  c.Method("UpdateStars", &MPoliceController::UpdateStars);
}

void MPoliceController::OnEnable() {
  if (!activePoint) {
    engine::GameObject& point = gameObject().scene().CreateObject("Active Police Point");
    activePoint = point.transform();
  }
  PlaceAreaAtPlayer();
  tTime = 0;
  StopRoutines();
  spawnRoutine_ = StartRoutine(SpawnRoutine());
  escapeRoutine_ = StartRoutine(EscapeRoutine());
}

void MPoliceController::PlaceAreaAtPlayer() {
  engine::Transform* player = HubPlayer();
  if (!player) return;
  if (engine::Transform* point = activePoint.get()) point->SetPosition(player->position());
  if (engine::GameObject* area = policeEscapeArea.get()) area->transform().SetPosition(player->position());
}

void MPoliceController::StopRoutines() {
  if (spawnRoutine_ != 0) StopRoutine(spawnRoutine_);
  if (escapeRoutine_ != 0) StopRoutine(escapeRoutine_);
  spawnRoutine_ = 0;
  escapeRoutine_ = 0;
}

engine::Routine<> MPoliceController::SpawnRoutine() {
  for (;;) {
    co_await engine::WaitForSeconds(longWait);
    SpawnPass();
  }
}

engine::Routine<> MPoliceController::EscapeRoutine() {
  for (;;) {
    co_await engine::WaitForSeconds(longWait);
    EscapePass();
  }
}

void MPoliceController::SpawnPass() {
  KorvinController* hub = Hub();
  engine::Transform* player = HubPlayer();
  if (!hub || !player || policeCars.empty() || hub->policeCarCount >= activeStar) return;
  const Vector3 centre = player->position();
  for (physics::Collider* spot :
       physics::Physics::OverlapSphere(centre, spawnRadius, ignoreMask, physics::QueryTriggerInteraction::Collide)) {
    const engine::Transform& at = spot->transform();
    if (Vector3::Distance(at.position(), centre) <= kMinSpawnDistance) continue;
    // A car standing on the spot would be thrown by one made inside it.
    std::array<physics::Collider*, 1> blocker{};
    if (physics::Physics::OverlapSphereNonAlloc(at.position() + Vector3{0, kSpotClearance, 0}, kSpotClearance, blocker,
                                                kSpotBlockers, physics::QueryTriggerInteraction::Ignore) > 0) {
      continue;
    }
    engine::GameObject* car = engine().Instantiate(policeCars.front().name, at.position(), at.rotation());
    if (!car) return;
    activePoliceCars.emplace_back(car);
    hub->policeCarCount = engine::SaturatingAdd(hub->policeCarCount, 1);
    carsSent_ = engine::SaturatingAdd(carsSent_, 1);
    return;
  }
}

void MPoliceController::EscapePass() {
  tTime += longWait;
  engine::Transform* player = HubPlayer();
  engine::Transform* point = activePoint.get();
  if (!player || !point) return;
  // A level without an escape distance cannot be chased: read as escaped.
  const bool levelKnown = activeStar >= 1 && static_cast<std::size_t>(activeStar) <= escapeDistance.size();
  if (!levelKnown ||
      Vector3::Distance(player->position(), point->position()) > escapeDistance[static_cast<std::size_t>(activeStar - 1)]) {
    engine::Log::Info("Escaped From Police");
    StopRoutines();
    gameObject().SetActive(false);
    return;
  }
  if (tTime > escapeTime) {
    PlaceAreaAtPlayer();
    tTime = 0;
  }
}

void MPoliceController::OnDisable() {
  StopRoutines();
  KorvinController* hub = Hub();
  if (hub) hub->normalPeopleKilled = 0;
  for (const auto& star : stars) {
    if (engine::Image* image = star.get()) image->color = engine::Color::white();
  }
  Show(policeEscapeArea, false);
  for (const auto& handle : activePoliceCars) {
    if (engine::GameObject* car = handle.get()) engine().Destroy(*car);
  }
  activePoliceCars.clear();
  // Out of their cars they no longer go with them: without this they would hunt the player on.
  for (const auto& handle : officers_) {
    if (engine::GameObject* officer = handle.get()) engine().Destroy(*officer);
  }
  officers_.clear();
  // The cars of this chase are gone, so the next chase may send as many again: those destroyed
  // here, and as well those destroyed before or taken by the player, which no longer chase.
  if (hub) hub->policeCarCount = std::max<std::int32_t>(0, hub->policeCarCount - carsSent_);
  carsSent_ = 0;
}

void MPoliceController::UpdateStars(std::int32_t level) {
  activeStar = std::clamp<std::int32_t>(level, 0, static_cast<std::int32_t>(stars.size()));
  for (std::size_t i = 0; i < stars.size(); ++i) {
    if (engine::Image* image = stars[i].get()) {
      image->color = static_cast<std::int32_t>(i) < activeStar ? kStarBlue : engine::Color::white();
    }
  }
  engine::GameObject* area = policeEscapeArea.get();
  if (!area) return;
  if (activeStar >= 1 && static_cast<std::size_t>(activeStar) <= escapeDistance.size()) {
    const float across = 2 * escapeDistance[static_cast<std::size_t>(activeStar - 1)];
    area->transform().SetLocalScale({across, across, across});
  }
  area->SetActive(true);
}

void MPoliceController::RemoveFromList(engine::GameObject& car) {
  std::erase_if(activePoliceCars, [&](const engine::Handle<engine::GameObject>& h) { return h.get() == &car || !h; });
}

void MPoliceController::AddOfficer(engine::GameObject& officer) {
  std::erase_if(officers_, [](const engine::Handle<engine::GameObject>& h) { return !h; });
  officers_.emplace_back(&officer);
}

// ---- Police cars ----------------------------------------------------------------------------

const PoliceCarVariant PoliceCarBase::kPoliceCar{30, true, true, 50, true, true};
const PoliceCarVariant PoliceCarBase::kBustingTwin{21, false, false, 20, false, false};

void PoliceCarBase::Describe(engine::ClassBuilder<PoliceCarBase>& c) {
  c.Method("OnPoliceActivated", &PoliceCarBase::OnPoliceActivated);
  c.Method("OnPoliceDeActivated", &PoliceCarBase::OnPoliceDeActivated);
}

void MPoliceCar::Describe(engine::ClassBuilder<MPoliceCar>& c) {
  c.Method("DisableCarController", &MPoliceCar::DisableCarController);
  c.Method("GetOutFromCar", &MPoliceCar::GetOutFromCar);
  c.Method("ChangeLayer", &MPoliceCar::ChangeLayer);
}

void PoliceCarBase::OnEnable() {
  rigid = gameObject().GetComponent<physics::Rigidbody>();
  playerRigidbody.Reset();
  if (KorvinController* hub = Hub(); hub && hub->isPlayerInCar) {
    if (!variant_.measuresPlayerVehicle) {
      playerRigidbody = rigid;
    } else if (carphysics::CarCamera* camera = hub->rccCarCamera.get()) {
      if (carphysics::CarController* followed = camera->target()) playerRigidbody = followed->rigid();
    }
  } else if (hub && hub->isPlayerOnBike && variant_.measuresPlayerVehicle) {
    if (bikephysics::BikeCamera* camera = hub->bikeMSKCamera.get()) {
      if (bikephysics::BikeControl* ridden = camera->bike()) playerRigidbody = ridden->rigid();
    }
  }
  if (variant_.activatesItself && !isActivated) Invoke("OnPoliceActivated", 0.5f);
  footCheck_ = StartRoutine(FootCheck());
}

void PoliceCarBase::OnDisable() {
  if (footCheck_ != 0) StopRoutine(footCheck_);
  footCheck_ = 0;
  SetBusting(false);
}

void PoliceCarBase::OnPoliceActivated() {
  isActivated = true;
  gameObject().SetLayer(layers::kChasingPolice);
  CarDriveSource* source = rCCDriveSource.get();
  if (source) {
    if (physics::Rigidbody* body = source->rigid.get()) body->SetIsKinematic(false);
  }
  if (carphysics::CarController* car = rCC_CarController.get()) {
    car->externalController = true;
    car->SetEnabled(true);
    car->canControl = true;
    car->StartEngine();
  }
  Enable(source, false);
  if (carphysics::CarAIController* driver = rCC_AICarController.get()) {
    if (!driver->target) driver->target = HubPlayer();
    driver->SetEnabled(true);
  }
  Show(policeObjects, true);
}

void PoliceCarBase::OnPoliceDeActivated() {
  // Stopped before its chase began: it must not begin it after, with its foot check over.
  CancelInvoke("OnPoliceActivated");
  isActivated = false;
  carphysics::CarController* car = rCC_CarController.get();
  if (car && variant_.releasesExternalControl) car->externalController = false;
  Enable(rCC_AICarController.get(), false);
  if (car) {
    car->KillEngine();
    // Nobody drives it now: it stands on its brakes, and the player's own steps do not steer it.
    car->canControl = false;
  }
  Enable(rCCDriveSource.get(), true);
  Show(policeObjects, false);
  if (engine::Animator* doors = anim.get()) doors->SetTrigger("PoliceOpen");
  ScheduleGetOut();
}

void MPoliceCar::ScheduleGetOut() {
  Invoke("DisableCarController", 2);
  Invoke("GetOutFromCar", 1);
}

void MPoliceCar::CancelGetOut() {
  CancelInvoke("DisableCarController");
  CancelInvoke("ChangeLayer");
}

void PoliceCarBase::Update() {
  KorvinController* hub = Hub();
  engine::Transform* player = HubPlayer();
  if (!hub || !player || !(hub->isPlayerInCar || hub->isPlayerOnBike)) return;
  isNear = true;
  if (Vector3::Distance(transform().position(), player->position()) < kBustingDistance) {
    if (physics::Rigidbody* measured = playerRigidbody.get()) {
      SetBusting(measured->velocity().magnitude() < variant_.bustingSpeed);
    }
  } else {
    SetBusting(false);
  }
}

void PoliceCarBase::SetBusting(bool on) {
  busting_ = on;
  KorvinController* hub = Hub();
  if (!hub) return;
  if (on) {
    hub->Busting(true);
    return;
  }
  // Several cars may chase at once: the flag stays while any of them busts.
  if (!hub->isBusting) {
    hub->Busting(false);
    return;
  }
  for (PoliceCarBase* other : engine().FindObjectsOfType<PoliceCarBase>()) {
    if (other != this && other->busting_ && other->isActiveAndEnabled()) return;
  }
  hub->Busting(false);
}

engine::Routine<> PoliceCarBase::FootCheck() {
  for (;;) {
    co_await engine::WaitForSeconds(0.25f);
    KorvinController* hub = Hub();
    engine::Transform* player = HubPlayer();
    if (!hub || !player) continue;
    const bool onFoot = !hub->isPlayerInCar && !hub->isPlayerOnBike && !hub->isPlayerFlying;
    if (onFoot && Vector3::Distance(transform().position(), player->position()) < variant_.footCheckDistance) {
      footCheck_ = 0;
      if (variant_.stopsForPlayerOnFoot) OnPoliceDeActivated();
      co_return;
    }
  }
}

void PoliceCarBase::OnPlayerEntered(engine::GameObject& /*character*/) {
  // What is left of its chase and its stop is not done under him: the car's controller switched
  // off, the car put on the traffic's layer, the AI driver taking it back, nor a bust of the very
  // player who drives it.
  takenByPlayer_ = true;
  CancelInvoke("OnPoliceActivated");
  CancelGetOut();
  SetEnabled(false);
  KorvinController* hub = Hub();
  engine::GameObject* holder = hub ? hub->policeController.get() : nullptr;
  if (!holder) return;
  if (auto* controller = holder->GetComponent<MPoliceController>()) controller->RemoveFromList(gameObject());
}

void MPoliceCar::DisableCarController() { Enable(rCC_CarController.get(), false); }

void MPoliceCar::GetOutFromCar() {
  if (CarDriveSource* source = rCCDriveSource.get()) {
    if (engine::GameObject* officer = source->tDriver.get()) {
      if (auto* man = officer->GetComponent<MPoliceMan>()) {
        engine::Transform* at = spawnPoint.get();
        man->PoliceDriver(at ? at->position() : transform().position());
        if (MPoliceController* chase = Chase()) chase->AddOfficer(*officer);
      }
      source->tDriver.Reset();
    }
  }
  if (!takenByPlayer_) Invoke("ChangeLayer", 2);
}

void MPoliceCar::ChangeLayer() {
  gameObject().SetLayer(layers::kTraffic);
  SetEnabled(false);
}

// ---- Police officer -------------------------------------------------------------------------

void MPoliceMan::Describe(engine::ClassBuilder<MPoliceMan>& c) {
  c.Method("UpdateSpawnPosition", &MPoliceMan::UpdateSpawnPosition);
  c.Method("Reloaded", &MPoliceMan::Reloaded);
}

void MPoliceMan::OnEnable() {
  transform().SetParent(nullptr);
  bulletCount = magazineSize;
  isReloading = false;
  target = HubPlayer();
  Enable(agent.get(), true);
  Enable(gameObject().GetComponent<physics::CapsuleCollider>(), true);
  if (auto* health = gameObject().GetComponent<character::Health>()) health->ResetMe();
}

void MPoliceMan::PoliceDriver(const Vector3& position) {
  transform().SetParent(nullptr);
  SetEnabled(true);
  p = position;
  if (engine::Animator* a = anim.get()) a->SetTrigger("Exit");
  Invoke("UpdateSpawnPosition", 1);
}

void MPoliceMan::UpdateSpawnPosition() {
  if (navigation::NavMeshAgent* walker = agent.get(); walker && walker->isActiveAndEnabled()) {
    if (walker->Warp(p)) return;
  }
  transform().SetPosition(p);
}

void MPoliceMan::Update() {
  engine::Transform* aim = target.get();
  if (!aim) return;
  const Vector3 here = transform().position();
  if (Vector3::Distance(here, aim->position()) > kShootDistance) {
    if (engine::Animator* a = anim.get()) {
      a->SetBool("Walk", true);
      a->SetBool("Shoot", false);
    }
    if (navigation::NavMeshAgent* walker = agent.get(); walker && walker->isActiveAndEnabled()) {
      walker->SetDestination(aim->position());
    }
    return;
  }
  // In range he stands: the path he walked would take him on to where the player stood.
  if (navigation::NavMeshAgent* walker = agent.get(); walker && walker->isActiveAndEnabled() && walker->hasPath()) {
    walker->ResetPath();
  }
  const Vector3 towards{aim->position().x - here.x, 0, aim->position().z - here.z};
  if (towards != Vector3::zero()) transform().SetRotation(engine::Quaternion::LookRotation(towards));
  if (!isReloading) Shoot();
}

void MPoliceMan::Shoot() {
  tempDelay += engine().time().deltaTime;
  if (tempDelay <= shootDelay) return;
  tempDelay = 0;
  Show(muzzleFlash, true);
  if (engine::Animator* a = anim.get()) {
    a->SetBool("Walk", false);
    a->SetBool("Shoot", true);
  }
  if (engine::AudioSource* source = audioSource.get(); source && !shootClip.empty()) source->PlayOneShot(shootClip);
  const Vector3 forward = transform().forward();
  direction = {forward.x + engine::Random::Range(-spreadFactor, spreadFactor),
               forward.y + engine::Random::Range(-spreadFactor, spreadFactor),
               forward.z + engine::Random::Range(-spreadFactor, spreadFactor)};
  engine::Transform* muzzle = shootPoint.get();
  const Vector3 from = muzzle ? muzzle->position() : transform().position();
  physics::RaycastHit hit;
  if (direction != Vector3::zero() &&
      physics::Physics::Raycast(from, direction.normalized(), hit, kShotRange, physics::kAllLayers)) {
    if (physics::Collider* collider = hit.collider.get(); collider && collider->gameObject().CompareTag("Player")) {
      if (auto* health = collider->gameObject().GetComponentInParent<character::Health>()) health->Damage(damage);
    }
  }
  ++shotsFired_;
  if (--bulletCount <= 0) {
    Show(muzzleFlash, false);
    if (engine::AudioSource* source = audioSource.get(); source && !reloadClip.empty()) source->PlayOneShot(reloadClip);
    isReloading = true;
    Invoke("Reloaded", reloadTime);
  }
}

void MPoliceMan::Reloaded() {
  bulletCount = magazineSize;
  isReloading = false;
}

// ---- Busted screen --------------------------------------------------------------------------

engine::Handle<Busted> Busted::Instace;

void Busted::Awake() { Instace = this; }

void Busted::Update() {
  KorvinController* hub = Hub();
  engine::Image* bar = bustedBar.get();
  if (!bar) return;
  const float change = bustedSpeed * engine().time().deltaTime;
  if (hub && hub->isBusting) {
    bar->SetFillAmount(bar->fillAmount() + change);
    if (bar->fillAmount() >= 1) {
      bar->SetFillAmount(0);
      engine::Log::Info("car busted");
      gameObject().SetActive(false);
    }
  } else {
    bar->SetFillAmount(bar->fillAmount() - change);
    if (bar->fillAmount() <= 0) gameObject().SetActive(false);
  }
}

// ---- Police station entrance ----------------------------------------------------------------

void PoliceStationEnter::OnTriggerEnter(physics::Collider& other) {
  if (!other.gameObject().CompareTag("Player")) return;
  if (KorvinController* hub = Hub()) {
    Show(hub->enterPoliceStationButton, true);
    Show(hub->dialogCanvas, true);
  }
}

void PoliceStationEnter::OnTriggerExit(physics::Collider& other) {
  if (!other.gameObject().CompareTag("Player")) return;
  if (KorvinController* hub = Hub()) {
    Show(hub->enterPoliceStationButton, false);
    Show(hub->dialogCanvas, false);
  }
}

// ---- Siren and chase area -------------------------------------------------------------------

void PoliceSiren::Describe(engine::ClassBuilder<PoliceSiren>& c) { c.Method("ActiveSiren", &PoliceSiren::ActiveSiren); }

void PoliceSiren::ActiveSiren(bool on) {
  if (engine::AudioSource* source = sirenSource.get()) {
    source->SetEnabled(on);
    if (on && !source->isPlaying()) source->Play();
  }
  Enable(anim.get(), on);
  Show(redSide, on);
  Show(blueSide, on);
}

bool PoliceSiren::HasSiren() const {
  if (const CarDriveSource* source = gameObject().GetComponent<CarDriveSource>()) return source->hasSiren;
  const BoatDriveSource* boat = gameObject().GetComponent<BoatDriveSource>();
  return boat && boat->hasSiren;
}

void PoliceSiren::OnPlayerEntered(engine::GameObject& /*character*/) {
  if (HasSiren()) ActiveSiren(true);
}

void PoliceSiren::OnPlayerLeft(engine::GameObject& /*character*/) {
  if (HasSiren()) ActiveSiren(false);
}

void PoliceEsacpeAreaAnimation::Update() {
  time_ += engine().time().deltaTime;
  const float share = 0.5f + 0.5f * engine::mathf::Sin(time_ * pulsesPerSecond * 2 * engine::mathf::Pi);
  Paint(engine::Color::Lerp(kStarBlue, secondColor, share));
}

void PoliceEsacpeAreaAnimation::OnDisable() { Paint(kStarBlue); }

void PoliceEsacpeAreaAnimation::Paint(const engine::Color& color) {
  if (auto* sprite = gameObject().GetComponent<engine::Renderer>()) {
    if (auto material = sprite->material()) material->color = color;
  }
}

// ---- Dispatch -------------------------------------------------------------------------------

std::int32_t PoliceDispatch::LevelFor(std::int32_t killed) const {
  if (killed < killsForChase) return 0;
  return 1 + (killed - killsForChase) / std::max<std::int32_t>(killsPerStar, 1);
}

void PoliceDispatch::Update() {
  KorvinController* hub = Hub();
  MPoliceController* police = controller.get();
  if (!hub || !police) return;
  std::int32_t level = LevelFor(hub->normalPeopleKilled);
  if (level == 0 && hub->badCop > hub->goodCop) level = 1;
  if (level == 0) return;
  engine::GameObject& holder = police->gameObject();
  if (!holder.activeSelf()) {
    holder.SetActive(true);
    police->UpdateStars(level);
  } else if (level > police->activeStar) {
    police->UpdateStars(level);
  }
}
