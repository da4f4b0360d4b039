/*
 * Runs the shared state of the city scene: it spawns the player, pays out coins, opens mission and
 * police dialogs, picks the camera for the current vehicle mode and hands out wrecks and rocket
 * effects from pools. Awake publishes the hub through manager, where the hub:: functions find it.
 * The vehicle mode is a set of isPlayer flags that this code reads but does not set; after
 * changing them, CurrentActiveCamera must be called so that followers pick their camera again.
 * Scene objects are held by handles and looked up when used, so an empty slot skips its own step.
 */
#include "core/hub/KorvinController.h"

#include <cstdio>

#include "core/hub/FallRescue.h"
#include "core/hub/MGameManager.h"
#include "core/hub/MTimer.h"
#include "core/hub/PlayerControls.h"
#include "core/hud/MessageDialog.h"
#include "core/hud/PathGuider.h"
#include "core/hub/SavedKeys.h"
#include "core/hud/ScreenIndicator.h"
#include "core/hub/Wallet.h"
#include "platform/attribution/Attribution.h"
#include "platform/bikephysics/BikeCamera.h"
#include "platform/bikephysics/BikeControl.h"
#include "platform/carphysics/CarCamera.h"
#include "platform/carphysics/CarController.h"
#include "platform/engine/Audio.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Math.h"
#include "platform/loading/LoadingScreen.h"
#include "platform/spline/Spline.h"
#include "platform/traffic/TrafficSpawner.h"
#include "platform/tween/Tween.h"
#include "services/MaxAdManager.h"

engine::Handle<KorvinController> KorvinController::manager;
// A second name for the same event object, so listeners added through hub::cameraChanged and
// through the hub share one list.
KorvinController::_CameraChanged& KorvinController::onCameraChanged = hub::cameraChanged;

// Publishes these methods under string names. MissionBlendAnimation asks for DeActivateBlendImage
// by such a string, so a rename has to change both the string here and the one passed to Invoke.
void KorvinController::Describe(engine::ClassBuilder<KorvinController>& c) {
  c.Method("UpdateUIEarning", &KorvinController::UpdateUIEarning);
  c.Method("UpdateScore", &KorvinController::UpdateScore);
  c.Method("Respawn", &KorvinController::Respawn);
  c.Method("EquipMenuWeapon", &KorvinController::EquipMenuWeapon);
  c.Method("Timeset", &KorvinController::Timeset);
  c.Method("ShowOutOfTimeDialog", &KorvinController::ShowOutOfTimeDialog);
  c.Method("MissionComplete", &KorvinController::MissionComplete);
  c.Method("MissionFailed", &KorvinController::MissionFailed);
  c.Method("UpdateWarning", &KorvinController::UpdateWarning);
  c.Method("EnableDealer", &KorvinController::EnableDealer);
  c.Method("ActivePoliceRadio", &KorvinController::ActivePoliceRadio);
  c.Method("GoToPoliceStation", &KorvinController::GoToPoliceStation);
  // The name is overloaded, so the cast picks the version without parameters; a plain member
  // pointer would be ambiguous.
  c.Method("MissionBlendAnimation",
           static_cast<void (KorvinController::*)()>(&KorvinController::MissionBlendAnimation));
  c.Method("DeActivateBlendImage", &KorvinController::DeActivateBlendImage);
  c.Method("DeActivatePlayer", &KorvinController::DeActivatePlayer);
  c.Method("DeActivatePlayer_New", &KorvinController::DeActivatePlayer_New);
  c.Method("UpdateCopBar", &KorvinController::UpdateCopBar);
  c.Method("Busting", &KorvinController::Busting);
  c.Method("ActiveBusted", &KorvinController::ActiveBusted);
  c.Method("StartTimer", &KorvinController::StartTimer);
  c.Method("CurrentActiveCamera", &KorvinController::CurrentActiveCamera);
  c.Method("DisableOrEnablePlayer",
           static_cast<void (KorvinController::*)(bool)>(&KorvinController::DisableOrEnablePlayer));
  c.Method("DestroyIndicators", &KorvinController::DestroyIndicators);
  c.Method("DeActivatePathAssist", &KorvinController::DeActivatePathAssist);
  c.Method("SpawnProp", &KorvinController::SpawnProp);
  c.Method("ActiveTrafficSpawner", &KorvinController::ActiveTrafficSpawner);
  c.Method("ShowInterstital", &KorvinController::ShowInterstital);
}

namespace {

// A missing key counts as 0, so the first call stores 1; the saturating add keeps a full counter
// from wrapping round to a negative number.
void AddOne(engine::PreferenceStore& prefs, const std::string& key) {
  prefs.SetInt(key, engine::SaturatingAdd(prefs.GetInt(key, 0), 1));
}

// The first child of a pool that is still alive: the next one to hand out.
engine::Transform* FirstPooled(const engine::Handle<engine::Transform>& pool) {
  const engine::Transform* holder = pool.get();
  if (!holder) return nullptr;
  // A child counts as free simply because it hangs under the holder; whether it is active is not
  // asked. An effect that was detached on the way out therefore has to come back through AddInPool
  // before it can be found again.
  for (engine::Transform* child : holder->children()) {
    if (child->IsAlive() && child->gameObject().IsAlive()) return child;
  }
  return nullptr;
}

// A wreck or effect from its pool, or a new one from its template when the pool is empty.
engine::GameObject* FromPool(engine::Engine& game, const engine::Handle<engine::Transform>& pool,
                             const engine::TemplateRef& made, const engine::Vector3& position,
                             const engine::Quaternion& rotation, bool leavePool) {
  if (engine::Transform* pooled = FirstPooled(pool)) {
    // Detaching takes the object out of the holder, so the next call finds another child. Rocket
    // effects are taken this way, while wrecks are shown as children of their holder.
    if (leavePool) pooled->SetParent(nullptr);
    pooled->SetPositionAndRotation(position, rotation);
    // Activated last, so whatever starts with the object starts at the new place and not where it
    // lay in the pool.
    pooled->gameObject().SetActive(true);
    return &pooled->gameObject();
  }
  if (made.empty()) return nullptr;
  return game.Instantiate(made.name, position, rotation);
}

// ---- Classes that later packages build --------------------------------------------------
// The hub holds handles to them already. Until a class lands here the hub cannot reach
// through its handle, and each operation goes on as if that slot were empty.

// The object of a camera the hub holds, or none.
template <class Camera>
engine::GameObject* CameraObject(const engine::Handle<Camera>& held) {
  Camera* camera = held.get();
  return camera ? &camera->gameObject() : nullptr;
}
template <class Body>
engine::Transform* TransformOf(Body* body) {
  return body ? &body->transform() : nullptr;
}
// The car the car camera follows, and the bike the bike camera follows.
engine::Transform* CarCameraTarget(const KorvinController& hub) {
  carphysics::CarCamera* camera = hub.rccCarCamera.get();
  return TransformOf(camera ? camera->target() : nullptr);
}
engine::Transform* BikeCameraTarget(const KorvinController& hub) {
  bikephysics::BikeCamera* camera = hub.bikeMSKCamera.get();
  return TransformOf(camera ? camera->bike() : nullptr);
}
// PA_DroneCamera, the hover-flight camera.
engine::Transform* HeliCameraTransform(const KorvinController& hub) { return TransformOf(hub.heliCamera.get()); }
// The fly-over path of the scene's mission, or none.
spline::SplinePath* CameraPathOf(const engine::Handle<FlyOverMission>& mission) {
  const FlyOverMission* running = mission.get();
  return running ? running->CameraPath() : nullptr;
}

}  // namespace

// Pads to seven digits but cuts nothing: 1250 gives $0001250, -50 gives $-0000050 and 12345678
// gives $12345678.
std::string KorvinController::FormatCoins(std::int32_t amount) {
  // Seven digits whatever the sign: the minus sign takes no digit's place.
  const long long value = amount;
  char digits[24];
  // The value was widened to long long first because negating the smallest 32-bit amount,
  // -2147483648, would overflow in 32 bits. The longest result, a sign and ten digits, fits the
  // buffer easily.
  std::snprintf(digits, sizeof digits, "%s%07lld", value < 0 ? "-" : "", value < 0 ? -value : value);
  return std::string("$") + digits;
}

// Returns an index into playerSpawnPoint, and the order of the tests is the priority: without the
// intro key the answer is 0 whatever else is saved, and with both houses sold the answer is 2, not
// 3. Only the presence of a key matters, not its value. Awake asks once, so a key saved later
// moves the spawn point the next time a hub wakes.
std::int32_t KorvinController::ChooseSpawnPoint() {
  engine::PreferenceStore& prefs = engine::Prefs();
  if (!prefs.HasKey(saved_keys::kIntroMission)) return 0;
  if (prefs.HasKey(saved_keys::kMafiaHouseSold)) return 2;
  if (prefs.HasKey(saved_keys::kMensionSold)) return 3;
  return 1;
}

// Null both for an index outside the list and for an emptied slot. Awake then spawns no player,
// and Respawn leaves the body where it is.
engine::Transform* KorvinController::SpawnPoint() const {
  if (randPlayerPosition < 0 || static_cast<std::size_t>(randPlayerPosition) >= playerSpawnPoint.size()) {
    return nullptr;
  }
  return playerSpawnPoint[static_cast<std::size_t>(randPlayerPosition)].get();
}

void KorvinController::Awake() {
  // Set before the player is spawned, so anything that runs during the spawn can already reach the
  // hub.
  manager = this;
  randPlayerPosition = ChooseSpawnPoint();

  // Without the spawn point or the templates the scene simply has no player.
  if (engine::Transform* spawn = SpawnPoint()) {
    SpawnPlayer(*spawn);
  } else {
    engine::Log::Warning("KorvinController: no spawn point " + std::to_string(randPlayerPosition));
  }

  // The label follows every change of the balance, except while a payout counts it up.
  Wallet::onChanged.Add(this, &KorvinController::OnCoinsChanged);
  // The event reports changes, so the opening balance has to be drawn once by hand.
  UpdateUIEarning();
  MGameManager::Instance().LogEvent("GameplayStart");
  engine().Service<attribution::AttributionSdk>().CustomEvent("GameplayStart_", {{"GameplayStart_", 1}});
}

void KorvinController::SpawnPlayer(engine::Transform& spawn) {
  const std::string& playerName = MGameManager::Instance().playerName;
  engine::Engine& game = engine();
  if (engine::GameObject* spawned = game.Instantiate(playerName, spawn.position(), spawn.rotation())) {
    player = spawned->transform();
    playerInput = spawned->GetComponent<CustomPlayerInput>();
    if (auto* net = spawned->GetComponent<FallRescue>()) net->spawnPoint = spawn;
  }
  // The driver twin's template is found by name, the player's name with CarDriver appended, so the
  // two templates must be renamed together. Either one can be missing without stopping the other
  // from being made.
  if (engine::GameObject* twin = game.Instantiate(playerName + "CarDriver", spawn.position(), spawn.rotation())) {
    CarDrive = twin;
  }
}

void KorvinController::Start() {
  // This switches the shared log, not one of the hub's own, so other code's messages are affected
  // from here on as well.
  engine::Log::SetEnabled(false);
  engine::AppServices& app = engine().app();
  // GameplayPerformance steps the view and the traffic down when the average falls below 28.5
  // frames per second, so this target has to stay above that; a target of 25 would hold the
  // average under the threshold even on a fast phone.
  app.SetTargetFrameRate(30);
  app.SetSleepTimeout(engine::SleepTimeout::NeverSleep);
}

void KorvinController::ShowCoins(std::int32_t amount) {
  if (engine::Text* label = userEarningText.get()) label->SetText(FormatCoins(amount));
}

void KorvinController::UpdateUIEarning() { ShowCoins(Wallet::Balance()); }

void KorvinController::OnCoinsChanged(std::int32_t balance) {
  // The flag is up just for the Wallet::Add call inside UpdateScore. Without it the label would
  // jump to the final amount before the count towards it begins.
  if (!countingPayout_) ShowCoins(balance);
}

// Books the payout first and animates the label afterwards. With a balance of 500 and a payout of
// 200, before is 500, the wallet returns 700, and the label counts from 500 to 700. The target is
// what Add returned and not a sum made here, so the count ends on the balance the wallet reported.
// A negative payout counts down in the same way.
void KorvinController::UpdateScore(int newScore) {
  const std::int32_t before = Wallet::Balance();
  targetScore = before;
  displayedScore = before;
  countingPayout_ = true;
  const std::int32_t balance = Wallet::Add(newScore);
  countingPayout_ = false;
  // Saved before the count starts, so closing the app during the animation does not lose the
  // payout.
  engine::Prefs().Save();
  targetScore = balance;

  // Stops every routine running on this component, not just one for the score, so a routine added
  // to the hub would not outlive a payout.
  StopAllRoutines();
  // A count still running is killed where it stands; the new one starts from the balance
  // before this payout, not from the value shown.
  scoreTween.Kill(false);
  // The tween calls back later, when the hub may be gone with its scene; the handle then reads
  // null and the step does nothing, where a captured this would dangle.
  engine::Handle<KorvinController> self(this);
  scoreTween = tween::ToInt(*this, displayedScore, targetScore, ScoreUpdateanimationSpeed, [self](int value) {
    if (KorvinController* hub = self.get()) {
      hub->displayedScore = value;
      hub->ShowCoins(value);
    }
  });
}

void KorvinController::Respawn() {
  engine::Transform* body = player.get();
  if (!body) return;
  // The health trait answers "ResetMe" by refilling the player's health.
  body->gameObject().SendMessage("ResetMe");
  // The point is the one chosen in Awake. Neither the body nor its camera is switched on here;
  // ResetObjectPosition does that.
  if (engine::Transform* spawn = SpawnPoint()) body->SetPositionAndRotation(spawn->position(), spawn->rotation());
}

// Puts the player on foot at pos and shows him again: the body is moved before it is activated,
// and the camera switched on is playerCamera, the one ModeCameraObject uses when no vehicle flag
// is set.
void KorvinController::ResetObjectPosition(engine::Transform& pos) {
  engine::Transform* body = player.get();
  if (!body) return;
  body->SetPositionAndRotation(pos.position(), pos.rotation());
  body->gameObject().SetActive(true);
  if (engine::GameObject* camera = playerCamera.get()) camera->SetActive(true);
}

void KorvinController::EquipMenuWeapon() {
  engine::Transform* body = player.get();
  if (!body) return;
  // The character's equip ability takes the item set by index; a player without one ignores it.
  body->gameObject().SendMessage("EquipItemSet", engine::Value{engine::Prefs().GetInt(saved_keys::kSelectedWeapon, 0)});
}

void KorvinController::Timeset() { engine().time().timeScale = 1; }

// ---- Missions and jobs --------------------------------------------------------------------

engine::GameObject* KorvinController::TimerObject() const {
  MTimer* countdown = timer.get();
  return countdown ? &countdown->gameObject() : nullptr;
}

void KorvinController::SetTime(int min, int sec) {
  MTimer* countdown = timer.get();
  if (!countdown) return;
  countdown->StartTime(min, sec);
  // ShowOutOfTimeDialog and MissionComplete hide the timer's object, so every new countdown has to
  // show it again; GiveExtraTime relies on this.
  countdown->gameObject().SetActive(true);
}

void KorvinController::ShowOutOfTimeDialog() {
  SetActive(objectHelpButton, false);
  // The mission's name is set aside rather than dropped, so that GiveExtraTime can put it back if
  // the player goes on.
  timedOutMission_ = std::move(currentActiveMisson);
  // A moved-from string is valid but its content is unspecified. GiveExtraTime tests this field
  // for empty, so it is cleared explicitly.
  currentActiveMisson.clear();
  SetActive(dialogCanvas, true);
  if (engine::GameObject* shown = TimerObject()) shown->SetActive(false);
  SetActive(outOfTimeDialog, true);
}

void KorvinController::GiveExtraTime() {
  // The mission runs on, so a win still counts for its own dealer (and a stolen car still parks).
  if (currentActiveMisson.empty()) currentActiveMisson = std::move(timedOutMission_);
  // If another mission has set its name in the meantime, that name stands and the one set aside is
  // dropped here, so it cannot come back at a later timeout.
  timedOutMission_.clear();
  SetTime(3, 0);
}

void KorvinController::MissionComplete() {
  SetActive(objectHelpButton, false);
  // This is canvasDialog, while the failed, out-of-time, permission and busted dialogs open on
  // dialogCanvas; the two names are easily mixed up.
  SetActive(canvasDialog, true);
  engine::PreferenceStore& prefs = engine::Prefs();
  AddOne(prefs, saved_keys::kTotalMissionDone);
  // The key is the mission's name plus the suffix, so this has to run before the name is cleared
  // on the next line; otherwise the win would be counted under the bare suffix.
  AddOne(prefs, currentActiveMisson + saved_keys::kMissionSuffix);
  currentActiveMisson.clear();
  SetActive(missionCompleteDialog, true);
  MGameManager::Instance().ResetAllValues();
  if (engine::GameObject* shown = TimerObject()) shown->SetActive(false);
  DestroyIndicators();
}

void KorvinController::MissionFailed() {
  SetActive(objectHelpButton, false);
  SetActive(dialogCanvas, true);
  SetActive(missionFailedDialog, true);
  // With the name gone, a later MissionComplete cannot credit this mission, and GiveExtraTime sees
  // that no mission is running.
  currentActiveMisson.clear();
  DestroyIndicators();
}

void KorvinController::UpdateWarning() {
  if (MGameManager::Instance().MissionType != "IntroMission") return;
  if (MessageDialog* toast = MessageDialog::Instance.get()) toast->ShowMessage("Get Back To Objective Vehicle", 5);
}

void KorvinController::OpenPermissionDialog(const std::string& title, const std::string& info) {
  if (engine::Text* label = jobTitle.get()) label->SetText(title);
  if (engine::Text* label = jobinfo.get()) label->SetText(info);
  // A resumed pause hid the dialogs' canvas: the prompt would open unseen and the job never start.
  SetActive(dialogCanvas, true);
  SetActive(jobPermissionDialog, true);
  ClosePoliceRadio();
}

void KorvinController::EnableDealer() { SetActive(dealer, true); }

void KorvinController::ActivePoliceRadio() { SetActive(korvinPolice_Radio, true); }

void KorvinController::ClosePoliceRadio() { SetActive(korvinPolice_Radio, false); }

void KorvinController::GoToPoliceStation() {
  // The time scale belongs to the engine and not to the scene, so it is put back to 1 before
  // loading; a call from a paused game would otherwise take the pause along.
  engine().time().timeScale = 1;
  engine::AudioListener::SetVolume(MGameManager::Instance().volume);
  MGameManager::Instance().ResetAllValues();
  engine().Service<loading::LoadingScreen>().LoadScene("PoliceStation");
}

void KorvinController::MissionBlendAnimation() { MissionBlendAnimation(2, 2); }

// Despite its name, speed is the length of the fade-in: it is passed where the fade-out passes its
// 2. With the defaults of 2 and 2 the image fades in over 2 seconds, starts to fade out at 2 and
// is clear at 4.
void KorvinController::MissionBlendAnimation(float speed, float delay) {
  if (engine::Image* image = blendImage.get()) {
    image->gameObject().SetActive(true);
    // Both tweens run on their own; the image is hidden on time whatever they do.
    tween::Alpha(*image, 1, speed);
    tween::Alpha(*image, 0, 2).SetDelay(delay);
  }
  // Fixed at 4.1, just after the default fade-out ends at 4. It does not follow the arguments: a
  // delay of 3 would end the fade-out at 5, and the image would be hidden before that.
  Invoke("DeActivateBlendImage", 4.1f);
}

void KorvinController::DeActivateBlendImage() {
  if (engine::Image* image = blendImage.get()) image->gameObject().SetActive(false);
}

// Takes the controls and the mode's camera away, then sends objectCamera along the path. The
// player is switched off even when there is no such camera, and switching him on again is left to
// a later DisableOrEnablePlayer(true).
void KorvinController::FlyOver(spline::SplinePath* path) {
  DisableOrEnablePlayer(false);
  engine::GameObject* camera = objectCamera.get();
  if (!camera) return;
  spline::SplineMover* mover = camera->GetComponent<spline::SplineMover>();
  // A mission without a path leaves the mover on the path it already has.
  if (mover && path) mover->SetPath(path);
  camera->SetActive(true);
  if (mover) mover->StartMove();
}

void KorvinController::DeActivatePlayer() { FlyOver(CameraPathOf(currentMission)); }

void KorvinController::DeActivatePlayer_New() { FlyOver(CameraPathOf(currentMissionnew)); }

// ---- Police -------------------------------------------------------------------------------

void KorvinController::UpdateCopBar(float value) {
  // What one side gains the other loses, so the sum stays the same. From 0.5 each, a value of -0.1
  // gives 0.4 good and 0.6 bad: the bar turns red and fills to 0.6. The bar shows the larger side,
  // and a tie counts as good. Neither number is clamped here.
  goodCop += value;
  badCop -= value;
  const bool good = goodCop >= badCop;
  if (engine::Image* bar = copBar.get()) {
    bar->color = good ? engine::Color{0, 110.f / 255.f, 1, 0.8f} : engine::Color{1, 0, 0, 1};
    bar->SetFillAmount(good ? goodCop : badCop);
  }
  if (engine::Image* meter = copMeter.get()) meter->SetSprite(good ? goodCopMeter : badCopMeter);
}

void KorvinController::Busting(bool busting) {
  isBusting = busting;
  // Only ever shown here; the busted screen hides itself.
  if (busting) ActiveBusted();
}

void KorvinController::ActiveBusted() {
  // On the dialogs' canvas, which a resumed pause hides.
  SetActive(dialogCanvas, true);
  SetActive(bustedObj, true);
}

// Starts no countdown in spite of its name: it adds one to normalPeopleKilled. The mission clock
// is started by SetTime.
void KorvinController::StartTimer() { normalPeopleKilled = engine::SaturatingAdd(normalPeopleKilled, 1); }

// ---- Vehicle mode and cameras -------------------------------------------------------------

engine::Camera* KorvinController::GetCurrentActiveCamera() const {
  // The first flag that is set wins, in the order car or boat, bike, hover flight, plane; with
  // none set the player is on foot. Boats share the car's camera.
  if (isPlayerInCar || isPlayerInBoat) return Camera_Car.get();
  if (isPlayerOnBike) return Camera_Bike.get();
  if (isPlayerFlying) return drone_Camera.get();
  if (isPlayerFlyingInPlane) return plane_Camera.get();
  return Camera_Player.get();
}

// Returns no camera; it tells listeners to ask for it again. The mode flags must already hold
// their new values, or the listeners pick the old camera once more.
void KorvinController::CurrentActiveCamera() { onCameraChanged.RaiseIfAny(); }

// Gives the object to switch on or off, taken from the follow cameras and not from the Camera
// fields GetCurrentActiveCamera reads. A new vehicle mode therefore has to be added to both
// methods.
engine::GameObject* KorvinController::ModeCameraObject() const {
  // A plane counts as on foot here, unlike in the camera rule.
  if (isPlayerInCar || isPlayerInBoat) return CameraObject(rccCarCamera);
  if (isPlayerOnBike) return CameraObject(bikeMSKCamera);
  if (isPlayerFlying) return CameraObject(heliCamera);
  return playerCamera.get();
}

void KorvinController::DisableOrEnablePlayer(bool enable) {
  // Screen indicators are made as children of playerControls, so they disappear and return
  // together with the controls.
  SetActive(playerControls, enable);
  SetActive(dialogPanel, !enable);
  // The mode is read afresh on each call. If the flags change between switching off and switching
  // on, the second call enables another camera and the first one stays off.
  if (engine::GameObject* camera = ModeCameraObject()) camera->SetActive(enable);
}

// With a pos, also moves whatever the player is using, and does so whether enable is true or
// false.
void KorvinController::DisableOrEnablePlayer(bool enable, engine::Transform* pos) {
  DisableOrEnablePlayer(enable);
  if (!pos) return;
  // The hub reaches the car or bike through the camera that follows it, so without that camera or
  // its target nothing is moved. A player in a plane falls into the last branch, which moves his
  // body.
  engine::Transform* moved = nullptr;
  if (isPlayerInCar) {
    moved = CarCameraTarget(*this);
  } else if (isPlayerInBoat) {
    return;  // the boat stays where it floats
  } else if (isPlayerOnBike) {
    moved = BikeCameraTarget(*this);
  } else if (isPlayerFlying) {
    return;  // so does a hovering helicopter or jet-pack
  } else {
    moved = player.get();
  }
  if (moved) moved->SetPositionAndRotation(pos->position(), pos->rotation());
}

// ---- Screen indicators and the guide line -------------------------------------------------

void KorvinController::InitScreenIndicator(engine::Transform* target, const std::string& sprite) {
  InitScreenIndicator(GetCurrentActiveCamera(), target, sprite);
}

// Makes a new indicator on each call and remembers it as tempIndicator, the one
// UpdateScreenIndicator re-aims. Earlier ones stay on screen in indicatorHolder until
// DestroyIndicators. A null cam or target is passed on as it is.
void KorvinController::InitScreenIndicator(engine::Camera* cam, engine::Transform* target,
                                           const std::string& sprite) {
  if (screenIndicator.empty()) return;
  engine::GameObject* parent = playerControls.get();
  engine::GameObject* made = engine().Instantiate(screenIndicator.name, parent ? &parent->transform() : nullptr);
  if (!made) return;
  tempIndicator = made;
  // The search includes inactive children, since the object is activated further down, after its
  // values are set, so that it does not appear without a target.
  if (ScreenIndicator* indicator = made->GetComponentInChildren<ScreenIndicator>(true)) {
    if (sprite.empty()) {
      indicator->SetValues(cam, target);
    } else {
      indicator->SetValues(cam, target, sprite);
    }
  }
  made->SetActive(true);
  indicatorHolder.emplace_back(made);
}

void KorvinController::UpdateScreenIndicator(engine::Transform* target) {
  UpdateScreenIndicator(GetCurrentActiveCamera(), target);
}

void KorvinController::UpdateScreenIndicator(engine::Camera* cam, engine::Transform* target) {
  // A destroyed indicator reads as missing at once, even within the frame it was destroyed in.
  engine::GameObject* last = tempIndicator.get();
  if (!last) {
    InitScreenIndicator(cam, target);
    return;
  }
  if (ScreenIndicator* indicator = last->GetComponentInChildren<ScreenIndicator>(true)) {
    indicator->SetValues(cam, target);
  }
}

void KorvinController::DestroyIndicators() {
  for (const Object& indicator : indicatorHolder) {
    if (engine::GameObject* alive = indicator.get()) engine().Destroy(*alive);
  }
  // tempIndicator needs no reset: its handle reads null once the object is destroyed, and the next
  // UpdateScreenIndicator makes a new indicator.
  indicatorHolder.clear();
}

void KorvinController::ActivatePathAssist(engine::Transform* target) {
  if (!target) return;
  engine::GameObject* guide = guidePath.get();
  if (!guide) return;
  if (engine::Transform* body = player.get()) {
    guide->transform().SetPosition(body->position());
    // Moved to the player first and then parented to him, so the guide starts at his position and
    // travels with him. Without a player it starts from where it stands.
    guide->transform().SetParent(body);
  }
  // Shown before the line starts: its re-plan routine cannot start on a hidden object.
  guide->SetActive(true);
  // A position is passed, not the transform, so for a target that moves this has to be called
  // again.
  if (PathGuider* guider = guide->GetComponent<PathGuider>()) guider->SetPath(target->position());
}

// Hides the guide and takes it off the player, so it no longer shares the fate of his body.
// hub::StopGuide does not come through here; it calls StopDrawingPath on pathGuider.
void KorvinController::DeActivatePathAssist() {
  engine::GameObject* guide = guidePath.get();
  if (!guide) return;
  guide->SetActive(false);
  guide->transform().SetParent(nullptr);
}

// ---- Wrecks, rocket effects and pools -----------------------------------------------------

void KorvinController::InitDestructiveCar(engine::Transform* pos) {
  if (pos) FromPool(engine(), destructiveCarHolder, desructiveCar, pos->position(), pos->rotation(), false);
}

void KorvinController::InitDestructiveBike(engine::Transform* pos) {
  if (pos) FromPool(engine(), destructiveBikeHolder, desructiveBike, pos->position(), pos->rotation(), false);
}

void KorvinController::InitDestructiveHeli(engine::Transform* pos) {
  if (pos) FromPool(engine(), destructiveHeliHolder, desructiveHeli, pos->position(), pos->rotation(), false);
}

void KorvinController::InitRedRocketMuzzlePrefab(const engine::Vector3& pos, const engine::Quaternion& rot) {
  FromPool(engine(), muzzlePrefabObjectPool, redRocketMuzzlePrefab, pos, rot, true);
}

void KorvinController::InitRedRocketHitPrefab(const engine::Vector3& pos, const engine::Quaternion&) {
  // The hit faces the way the hover camera's forward reads as Euler angles, not the rocket's way.
  engine::Quaternion facing = engine::Quaternion::identity();
  if (const engine::Transform* heli = HeliCameraTransform(*this)) facing = engine::Quaternion::Euler(heli->forward());
  FromPool(engine(), hitPrefabObjectPool, redRocketHitPrefab, pos, facing, true);
  // One source serves all hits and is not moved to pos; it plays even when neither the pool nor
  // the template gave an object.
  if (engine::AudioSource* sound = hitFXAudioSource.get()) sound->Play();
}

// The way back for what FromPool detached: being under the holder is what makes the object
// available again. It is not hidden here, so that is up to the caller.
void KorvinController::AddInPool(engine::Transform* child, engine::Transform* parent) {
  if (child && parent) child->SetParent(parent);
}

void KorvinController::AddInLuxuryPool(engine::Transform* child, engine::Transform* parent) {
  if (child && parent) child->SetParent(parent);
}

// The prop dropper of the vehicle entered last.
void KorvinController::SpawnProp() {
  if (PropDropper* dropper = PropSpawner.get()) dropper->SpawnPropInFront(30);
}

// Waits for traffic::TrafficSpawner.
void KorvinController::ActiveTrafficSpawner() {
  if (traffic::TrafficSpawner* spawner = trafficSpawner.get()) spawner->gameObject().SetActive(true);
}

void KorvinController::ShowInterstital() {
  // A scene without an ad manager goes on with no ad, and the caller is not told.
  if (MaxAdManager* ads = MaxAdManager::Instance.get()) ads->ShowInterstitial();
}
