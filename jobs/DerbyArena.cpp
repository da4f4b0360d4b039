/*
 * Runs the derby from intro to result. DerbyIntroTimeline flies the camera and then enables
 * StartDerby, which switches on the cars, the HUD and the minimap. From there physics callbacks
 * drive play: rams go through DerbyCarBase into each car's TakeDamage, and trigger contacts report
 * captures and pickups to DerbyManager. Cars reach the manager through the static handle set in
 * its Awake, and the code here checks that handle before using it. The manager owns the countdown
 * routine, moves the capture point and pickups, and puts a wreck where a car dies.
 */
#include "jobs/DerbyArena.h"

#include <algorithm>
#include <cstdio>

#include "jobs/DerbyWeapons.h"
#include "platform/carphysics/CarController.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Random.h"
#include "platform/minimap/Minimap.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/tween/Tween.h"
#include "vehicles/CarCameraConfig.h"

// Empty until a manager's Awake runs, and a later manager's Awake replaces it. It is a handle, so
// users call get() and test the result.
engine::Handle<DerbyManager> DerbyManager::manager;

namespace {

// The tag every derby car carries, so that each one can hurt the others.
constexpr const char* kRammerTag = "Player";

void Show(const engine::Handle<engine::GameObject>& object, bool shown) {
  if (engine::GameObject* target = object.get()) target->SetActive(shown);
}

// Pads to two digits, so 5 gives "05". Negative values show as "00".
std::string TwoDigits(int value) {
  char text[16];
  std::snprintf(text, sizeof text, "%02d", std::max(value, 0));
  return text;
}

}  // namespace

// ---- DerbyAudioManager ----------------------------------------------------------------------

void DerbyAudioManager::Describe(engine::ClassBuilder<DerbyAudioManager>& c) {
  c.Method("PlaySoccerClip", &DerbyAudioManager::PlaySoccerClip);
  c.Method("PlayCrashClip", &DerbyAudioManager::PlayCrashClip);
  c.Method("CheckPointAudio", &DerbyAudioManager::CheckPointAudio);
  c.Method("EnemyCheckPointAudio", &DerbyAudioManager::EnemyCheckPointAudio);
  c.Method("HealtPickUpAudio", &DerbyAudioManager::HealtPickUpAudio);
  c.Method("RocketPickUpAudio", &DerbyAudioManager::RocketPickUpAudio);
  c.Method("BeepAudio", &DerbyAudioManager::BeepAudio);
}

namespace {
// A missing source or an unset clip name simply plays nothing.
void OneShot(const engine::Handle<engine::AudioSource>& source, const std::string& clip) {
  if (engine::AudioSource* speaker = source.get(); speaker && !clip.empty()) speaker->PlayOneShot(clip);
}
}  // namespace

void DerbyAudioManager::PlaySoccerClip() { OneShot(crashAudioSource, soccerHitClip); }

void DerbyAudioManager::PlayCrashClip() {
  // The index is drawn from 0 up to but not including the size, so an empty list has to leave
  // before the draw.
  if (crashHitClips.empty()) return;
  OneShot(crashAudioSource, crashHitClips[static_cast<std::size_t>(
                                engine::Random::Range(0, static_cast<int>(crashHitClips.size())))]);
}

void DerbyAudioManager::CheckPointAudio() { OneShot(generalAudioSource, derbyCheckPoint); }
void DerbyAudioManager::EnemyCheckPointAudio() { OneShot(generalAudioSource, derbyCheckPointEnemy); }
void DerbyAudioManager::HealtPickUpAudio() { OneShot(generalAudioSource, healtPickUpClip); }
void DerbyAudioManager::RocketPickUpAudio() { OneShot(generalAudioSource, rocketPickUpClip); }

void DerbyAudioManager::BeepAudio(bool play) {
  engine::AudioSource* beep = beepAudioSource.get();
  if (!beep) return;
  if (play) {
    beep->Play();
  } else {
    beep->Stop();
  }
}

// ---- DerbyManager ---------------------------------------------------------------------------

void DerbyManager::Describe(engine::ClassBuilder<DerbyManager>& c) {
  c.Method("UpdateCheckPoint", &DerbyManager::UpdateCheckPoint);
  c.Method("UpdateHealthPickUp", &DerbyManager::UpdateHealthPickUp);
  c.Method("UpdateRockets", &DerbyManager::UpdateRockets);
  c.Method("OutOfTime", &DerbyManager::OutOfTime);
  c.Method("StopTimer", &DerbyManager::StopTimer);
}

void DerbyManager::Awake() { manager = engine::Handle<DerbyManager>(this); }

void DerbyManager::Start() { StartTimer(); }

// At most one countdown may run, as two would both take seconds off min and sec. A running one is
// therefore stopped before the new one starts.
void DerbyManager::StartTimer() {
  if (timerRunning_) StopRoutine(timer_);
  timerRunning_ = true;
  timer_ = StartRoutine(Timer());
}

// Leaves min, sec and the shown time as they are; only the ticking and the beep end. Calling it
// with no countdown running does no harm to the state.
void DerbyManager::StopTimer() {
  if (timerRunning_) StopRoutine(timer_);
  timerRunning_ = false;
  if (DerbyAudioManager* sounds = dam.get()) sounds->BeepAudio(false);
}

// Takes one second off per tick and borrows from the minutes when sec falls below 0: 01:00 becomes
// sec -1, then 00:59. At 00:00 nothing is left to borrow, so time runs out on the tick after 00:00
// is shown. The starting 1:15 thus lasts 76 ticks.
engine::Routine<> DerbyManager::Timer() {
  while (true) {
    co_await engine::WaitForSeconds(1);
    sec -= 1;
    bool over = false;
    if (sec < 0) {
      if (min > 0) {
        min -= 1;
        sec = 59;
      } else {
        over = true;
      }
    } else if (sec <= 14 && min <= 0) {
      // With no minutes left, the warning covers the ticks from 00:14 down to 00:00, and each of
      // them calls BeepAudio(true) again.
      if (engine::Text* shown = timeText.get()) shown->color = engine::Color::red();
      if (DerbyAudioManager* sounds = dam.get()) sounds->BeepAudio(true);
    }
    if (over) {
      // Cleared before the routine ends, so that a later StartTimer does not try to stop a
      // countdown that has already finished.
      timerRunning_ = false;
      OutOfTime();
      if (DerbyAudioManager* sounds = dam.get()) sounds->BeepAudio(false);
      if (engine::Text* shown = timeText.get()) shown->SetText("00:00");
      co_return;
    }
    if (engine::Text* shown = timeText.get()) shown->SetText(TwoDigits(min) + ":" + TwoDigits(sec));
  }
}

void DerbyManager::OutOfTime() {
  // Freezes scaled game time behind the dialog. AddTime does not touch timeScale.
  engine().time().timeScale = 0;
  Show(outOfTimeDialog, true);
}

// Replaces the time left instead of adding to it: AddTime(0, 30) with 10 seconds left gives 00:30.
// The white text and the silenced beep undo the last seconds' warning, and the restarted countdown
// takes its first second off a full second later.
void DerbyManager::AddTime(int newMin, int newSec) {
  if (engine::Text* shown = timeText.get()) {
    shown->color = engine::Color::white();
    shown->SetText(TwoDigits(newMin) + ":" + TwoDigits(newSec));
  }
  if (DerbyAudioManager* sounds = dam.get()) sounds->BeepAudio(false);
  min = newMin;
  sec = newSec;
  StartTimer();
}

engine::Transform* DerbyManager::RandomSpot(const std::vector<engine::Handle<engine::Transform>>& spots) {
  // An arena without spots keeps its point where it is rather than reading past the list.
  if (spots.empty()) return nullptr;
  // The upper bound is exclusive, so the index stays within the list. The draw may land on the
  // spot already in use.
  return spots[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(spots.size())))].get();
}

namespace {
// Moves the position only and keeps the rotation. A null spot, as RandomSpot gives for an empty
// list, leaves the object where it is.
void MoveTo(const engine::Handle<engine::Transform>& moved, const engine::Transform* spot) {
  engine::Transform* target = moved.get();
  if (target && spot) target->SetPosition(spot->position());
}
}  // namespace

// The point jumps for either kind of car, but only the player's captures are counted. An AI
// capture just denies the player that spot.
void DerbyManager::UpdateCheckPoint(bool isEnemy) {
  MoveTo(checkPoint, RandomSpot(pointSpawnPoint));
  if (isEnemy) {
    // The player's capture sound is played by DerbyCar::OnTriggerEnter, the AI's here.
    if (DerbyAudioManager* sounds = dam.get()) sounds->EnemyCheckPointAudio();
    return;
  }
  captureCount += 1;
  if (engine::Text* shown = captureText.get()) {
    shown->SetText(std::to_string(captureCount) + "/" + std::to_string(kCapturesToWin));
    engine::Transform& text = shown->transform();
    // A transform's tweens are its object's: the pulse still running ends at the count's own size.
    tween::KillAll(text.gameObject(), true);
    // Two yoyo loops grow the text for 0.2 s and shrink it back over another 0.2 s.
    tween::Scale(text, {3, 3, 0}, 0.2f).SetLoops(2, tween::LoopType::Yoyo);
  }
  // True from the tenth capture on: 9 > 9 fails, 10 > 9 holds.
  if (captureCount > kCapturesToWin - 1) Show(missionCompleteDialog, true);
}

void DerbyManager::UpdateHealthPickUp(bool /*isEnemy*/) { MoveTo(healtPickUp, RandomSpot(healthSpawnPoint)); }

void DerbyManager::UpdateRockets(int count) {
  // Rockets share the health pickup's spots, so both pickups can end up at the same place.
  MoveTo(rocketPickUp, RandomSpot(healthSpawnPoint));
  if (DerbyFireRocket* launcher = dFR.get()) {
    launcher->AddRocket(count);
    launcher->gameObject().SetActive(true);
  }
}

// Reuses a pooled object when the holder has one. The child is unparented, which takes it out of
// the pool, and placed before it is activated, so it never appears at its old position. Returns
// null when the pool is empty and no template is set.
engine::GameObject* DerbyManager::TakeOrMake(engine::Transform* holder, const engine::TemplateRef& made,
                                            const engine::Vector3& pos, const engine::Quaternion& rot) {
  if (holder && holder->childCount() > 0) {
    engine::Transform* ready = holder->GetChild(0);
    ready->SetParent(nullptr);
    ready->SetPositionAndRotation(pos, rot);
    ready->gameObject().SetActive(true);
    return &ready->gameObject();
  }
  if (made.empty()) return nullptr;
  engine::GameObject* fresh = engine::Engine::current().Instantiate(made.name, pos, rot);
  if (fresh) fresh->SetActive(true);
  return fresh;
}

void DerbyManager::InitDestructiveCar(engine::Transform* pos) {
  if (!pos) return;
  // Takes the dying car off the target list, along with handles whose cars are already gone, so
  // GetTarget cannot pick it. The car must still exist here, because its position and rotation
  // place the wreck.
  std::erase_if(vehicles, [pos](const engine::Handle<engine::Transform>& car) { return !car || car.get() == pos; });
  TakeOrMake(destructiveCarHolder.get(), destrutiveCar, pos->position(), pos->rotation());
}

void DerbyManager::InitRedRocketHitPrefab(const engine::Vector3& pos, const engine::Quaternion& rot) {
  TakeOrMake(hitPrefabObjectPool.get(), redRocketHitPrefab, pos, rot);
}

// One roll from 0 to 99 decides. Below 100 health, 0 to 14 gives the health pickup. With three or
// more cars left, the remaining rolls under 40 give a random car, and 40 to 99 the capture point.
// A roll of 20 at 90 health therefore picks a car, or the capture point if only two cars remain.
// AI health can exceed 100, and such a car skips the pickup.
engine::Transform* DerbyManager::GetTarget(float health) {
  std::erase_if(vehicles, [](const engine::Handle<engine::Transform>& car) { return !car; });
  const int r = engine::Random::Range(0, 100);
  if (health < 100 && r <= 14) return healtPickUp.get();
  if (vehicles.size() < 3 || r >= 40) return checkPoint.get();
  return vehicles[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(vehicles.size())))].get();
}

// ---- DerbyCarBase ---------------------------------------------------------------------------

void DerbyCarBase::Describe(engine::ClassBuilder<DerbyCarBase>& c) {
  // Start and OnCollisionEnter pass these names to Invoke as strings, so a rename has to be made
  // in both places.
  c.Method("SetTyreGuards", &DerbyCarBase::SetTyreGuards);
  c.Method("ResetBool", &DerbyCarBase::ResetBool);
}

void DerbyCarBase::Start() {
  Show(audioObject, true);
  Invoke("SetTyreGuards", 1);
}

void DerbyCarBase::SetTyreGuards() {
  // The shorter list sets the limit, so a guard without a matching tyre stays under its old
  // parent.
  const std::size_t pairs = std::min(tyreGuards.size(), tyres.size());
  for (std::size_t i = 0; i < pairs; ++i) {
    engine::Transform* guard = tyreGuards[i].get();
    engine::Transform* tyre = tyres[i].get();
    if (guard && tyre) guard->SetParent(tyre);
  }
}

void DerbyCarBase::ResetBool() { isThrow = true; }

// Each car handles its own side of a ram: the damage equals the speed of the other body, so being
// hit at 12 m/s costs 12 health. A collision without a rigidbody counts as speed 0. Balls and
// barrels only make a sound.
void DerbyCarBase::OnCollisionEnter(const physics::Collision& collision) {
  const engine::Transform* other = collision.transform();
  if (!other || die) return;
  const engine::GameObject& hit = other->gameObject();
  // Null for AI cars, so a ram between the player and an AI car is heard once.
  DerbyAudioManager* sounds = PlaysRamSounds() ? _derbyAudioManager.get() : nullptr;
  if (hit.name() == "Soccer") {
    if (sounds) sounds->PlaySoccerClip();
    return;
  }
  if (hit.name() == "Barrel") {
    if (sounds) sounds->PlayCrashClip();
    return;
  }
  if (!hit.CompareTag(kRammerTag)) return;
  if (sounds) sounds->PlayCrashClip();
  // The crash sound comes before this check, so hits within the half-second pause are still heard
  // but cost nothing.
  if (!isThrow) return;
  const physics::Rigidbody* body = collision.rigidbody.get();
  const float speed = body ? body->velocity().magnitude() : 0.f;
  TakeDamage(speed);
  // TakeDamage may have wrecked the car; a wreck sheds no parts and needs no ResetBool.
  if (die) return;
  isThrow = false;
  if (speed > DetachSpeed()) DetachRandomPart();
  Invoke("ResetBool", 0.5f);
}

void DerbyCarBase::DetachRandomPart() {
  // Dead handles go first, since the part drawn below is used without a null check.
  std::erase_if(breakAbleObjects, [](const engine::Handle<engine::GameObject>& part) { return !part; });
  if (breakAbleObjects.empty()) return;
  const auto at = static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(breakAbleObjects.size())));
  engine::GameObject* part = breakAbleObjects[at].get();
  // Off the list at once, so a part can be knocked off only once.
  breakAbleObjects.erase(breakAbleObjects.begin() + static_cast<std::ptrdiff_t>(at));
  // The part turns into a loose physics object: its collider comes on, its body starts to move
  // freely, and it leaves the car's hierarchy.
  if (auto* box = part->GetComponent<physics::BoxCollider>()) box->SetEnabled(true);
  if (auto* body = part->GetComponent<physics::Rigidbody>()) body->SetIsKinematic(false);
  part->transform().SetParent(nullptr);
}

// The limits are plain health points, not shares of the maximum: 20 shows dark smoke, 45 white, 75
// none. That holds equally for an AI car with 150 at most.
void DerbyCarBase::ShowSmoke() {
  engine::ParticleSystem* dark = darkParticles.get();
  engine::ParticleSystem* white = whiteParticles.get();
  auto showPlaying = [](engine::ParticleSystem* smoke, bool shown) {
    if (!smoke) return;
    smoke->gameObject().SetActive(shown);
    if (shown) smoke->Play();
  };
  if (health < 30) {
    showPlaying(white, false);
    showPlaying(dark, true);
  } else if (health < 60) {
    showPlaying(white, true);
  } else {
    showPlaying(white, false);
    showPlaying(dark, false);
  }
}

// The order matters: die is set first so further contacts are ignored, and the wreck takes the
// car's place before the car is destroyed.
void DerbyCarBase::Wreck() {
  die = true;
  if (DerbyManager* arena = DerbyManager::manager.get()) arena->InitDestructiveCar(&transform());
  engine().Destroy(gameObject());
}

// ---- DerbyCar -------------------------------------------------------------------------------

void DerbyCar::Describe(engine::ClassBuilder<DerbyCar>& c) { c.Method("TakeDamage", &DerbyCar::TakeDamage); }

void DerbyCar::OnEnable() {
  if (carphysics::CarController* car = carController.get()) car->StartEngine();
  if (CarCameraConfig* framing = cameraConfig.get()) framing->SetEnabled(true);
}

// Also serves as the refresh after healing, when it is called with 0; the damage > 0 test keeps
// such a call from wrecking the car. A fall from 12 to -3 makes the refill offer, and the next
// damaging hit wrecks the car. Once the offer has been used, reaching 0 is fatal right away.
void DerbyCar::TakeDamage(float damage) {
  if (die) return;
  health -= damage;
  if (engine::Image* bar = healthBar.get()) bar->SetFillAmount(health / kMaxHealth);
  if (health < 30) {
    if (health < 10 && showHealthDialog) {
      // The first fall below 10 offers the refill, and the car stays in play even at 0.
      showHealthDialog = false;
      if (DerbyManager* arena = DerbyManager::manager.get()) Show(arena->healtDialog, true);
    } else if (health <= 0 && damage > 0) {
      // The dialog's handle is copied before Wreck and shown after it. Returning here skips the
      // smoke update on a destroyed car.
      engine::Handle<engine::GameObject> failed;
      if (DerbyManager* arena = DerbyManager::manager.get()) failed = arena->failedDialog;
      Wreck();
      Show(failed, true);
      return;
    }
  }
  ShowSmoke();
}

void DerbyCar::OnTriggerEnter(physics::Collider& other) {
  if (die) return;
  DerbyManager* arena = DerbyManager::manager.get();
  DerbyAudioManager* sounds = _derbyAudioManager.get();
  const engine::GameObject& touched = other.gameObject();
  if (touched.CompareTag("CheckPoint")) {
    if (arena) arena->UpdateCheckPoint(false);
    if (sounds) sounds->CheckPointAudio();
  } else if (touched.CompareTag("HealthPickup")) {
    // A car living on at 0 or below after the refill offer is not brought back by a pickup.
    if (health >= kMaxHealth || health <= 0) return;
    if (sounds) sounds->HealtPickUpAudio();
    if (arena) arena->UpdateHealthPickUp(false);
    health = std::min(kMaxHealth, health + 20);
    // Redraws the bar and the smoke for the new health. Health was above 0, so it is now above 20
    // and cannot set off the refill offer.
    TakeDamage(0);
  } else if (touched.CompareTag("RocketPickup")) {
    if (sounds) sounds->RocketPickUpAudio();
    if (arena) arena->UpdateRockets(1);
  }
}

// ---- AI_DerbyCar ----------------------------------------------------------------------------

void AI_DerbyCar::Describe(engine::ClassBuilder<AI_DerbyCar>& c) { c.Method("TakeDamage", &AI_DerbyCar::TakeDamage); }

void AI_DerbyCar::OnEnable() {
  // Drawn again whenever the component is enabled, so switching a car off and on also resets its
  // damage.
  health = engine::Random::Range(80.f, maxHealth);
  ShowBar();
  if (carphysics::CarController* car = carController.get()) car->StartEngine();
}

void AI_DerbyCar::ShowBar() {
  // The x scale is the share of health left: 90 of 150 gives 0.6.
  if (engine::Transform* bar = healthBar.get()) bar->SetLocalScale({health / maxHealth, 1, 0});
}

// Unlike the player's car there is no refill offer: the first damaging hit that brings health to 0
// or below wrecks it.
void AI_DerbyCar::TakeDamage(float damage) {
  if (die) return;
  health -= damage;
  ShowBar();
  if (health <= 0 && damage > 0) {
    Wreck();
    return;
  }
  ShowSmoke();
}

void AI_DerbyCar::OnCollisionEnter(const physics::Collision& collision) {
  // The shared handling runs first, as it may wreck this car, and a wreck must not go on to steer.
  DerbyCarBase::OnCollisionEnter(collision);
  if (die) return;
  carphysics::CarAIController* driver = carAIController.get();
  const engine::Transform* other = collision.transform();
  // Backs out only when the thing hit is what the driver is chasing; other bumps leave its course
  // alone.
  if (driver && other && driver->target.get() == other && driver->isActiveAndEnabled()) driver->BackOut(kBackOffSeconds);
}

// Mirrors the player's triggers with isEnemy set, so captures do not count towards the win. Rocket
// pickups are ignored.
void AI_DerbyCar::OnTriggerEnter(physics::Collider& other) {
  if (die) return;
  DerbyManager* arena = DerbyManager::manager.get();
  const engine::GameObject& touched = other.gameObject();
  if (touched.CompareTag("CheckPoint")) {
    if (arena) arena->UpdateCheckPoint(true);
  } else if (touched.CompareTag("HealthPickup")) {
    if (health >= maxHealth || health <= 0) return;
    if (arena) arena->UpdateHealthPickUp(true);
    health = std::min(maxHealth, health + 20);
    // No damage, just a redraw of the bar and the smoke.
    TakeDamage(0);
  }
}

// ---- EnableIntro, StartDerby ----------------------------------------------------------------

void EnableIntro::OnEnable() {
  Show(intro, true);
  Show(preIntro, false);
}

void StartDerby::OnEnable() {
  Show(canvas, true);
  // The car list sets the length. Drivers and markers are matched by index, and a shorter list
  // leaves the later cars without one being enabled.
  for (std::size_t i = 0; i < derbyCarScripts.size(); ++i) {
    if (AI_DerbyCar* car = derbyCarScripts[i].get()) car->SetEnabled(true);
    if (i < rccAIController.size()) {
      if (carphysics::CarAIController* driver = rccAIController[i].get()) driver->SetEnabled(true);
    }
    if (i < marker.size()) {
      if (minimap::MinimapMarker* icon = marker[i].get()) icon->SetEnabled(true);
    }
  }
  if (DerbyCar* car = derbyCar.get()) car->SetEnabled(true);
  Show(introCutScene, false);
  Show(rccCamera, true);
  if (minimap::MinimapMarker* icon = checkPointMarker.get()) icon->SetEnabled(true);
  Show(miniMap, true);
}

// ---- DerbyIntroTimeline ---------------------------------------------------------------------

void DerbyIntroTimeline::OnEnable() {
  // Rewinds the flight, so enabling the component again plays the intro from the beginning.
  elapsed_ = 0;
  done_ = false;
}

void DerbyIntroTimeline::Update() {
  if (done_) return;
  elapsed_ += engine().time().deltaTime;
  if (engine::Transform* camera = flyCamera.get()) {
    // The share of the flight done, capped at 1: with 3 seconds, 1.5 elapsed gives 0.5, halfway. A
    // length of 0 or less goes straight to the end instead of dividing by it.
    const float t = seconds > 0 ? std::min(elapsed_ / seconds, 1.f) : 1.f;
    camera->SetPosition(engine::Vector3::Lerp(from, to, t));
    if (const engine::Transform* centre = lookAt.get()) {
      camera->SetRotation(engine::Quaternion::LookRotation(centre->position() - camera->position()));
    }
  }
  // Checked after the camera has moved, so the last frame still puts it exactly at the end point.
  if (elapsed_ < seconds) return;
  // Makes the hand-over to StartDerby happen once per enabling.
  done_ = true;
  if (StartDerby* start = startDerby.get()) start->SetEnabled(true);
}
