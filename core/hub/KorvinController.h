#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/hub/CoreFwd.h"
#include "core/hub/Hub.h"
#include "core/hub/HubSlots.h"
#include "core/hub/LeftVehicleSet.h"
#include "core/hub/PlayerHold.h"
#include "platform/bikephysics/BikePhysicsFwd.h"
#include "platform/carphysics/CarPhysicsFwd.h"
#include "platform/engine/Audio.h"
#include "platform/engine/Events.h"
#include "platform/engine/Object.h"
#include "platform/engine/Rendering.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Ui.h"
#include "platform/spline/Spline.h"
#include "platform/traffic/TrafficFwd.h"
#include "platform/tween/Tween.h"

// The hub of the city scene. It places the player when the scene starts, keeps the coin display
// and holds everything the rest of the game reaches through KorvinController::manager: the
// player, the cameras, the HUD, the pools and the mission hooks.
class KorvinController : public engine::Component {
  KORVIN_COMPONENT(KorvinController, engine::Component)
  static void Describe(engine::ClassBuilder<KorvinController>& c);

  using Object = engine::Handle<engine::GameObject>;
  using TransformRef = engine::Handle<engine::Transform>;

  // The scene's hub, set when the hub is created; the next scene's hub overwrites it.
  static engine::Handle<KorvinController> manager;
  // Raised when the player's vehicle mode changed; the same event as hub::cameraChanged, which
  // listeners that need nothing else of the hub subscribe to.
  using _CameraChanged = hub::CameraChanged;
  static _CameraChanged& onCameraChanged;

  void Awake() override;
  void Start() override;

  // Shows the stored coin balance as "$" and at least seven digits.
  void UpdateUIEarning();
  // Adds coins, saves at once and counts the display up to the new balance.
  void UpdateScore(int newScore);
  // Refills the player's health and puts him back at the spawn point chosen at start-up.
  void Respawn();
  void ResetObjectPosition(engine::Transform& pos);
  void EquipMenuWeapon();
  void Timeset();

  // "$" followed by the amount in at least seven digits.
  static std::string FormatCoins(std::int32_t amount);

  // ---- Missions and jobs ----
  // Starts the mission countdown and shows it.
  void SetTime(int min, int sec);
  // The countdown reached 0:00.
  void ShowOutOfTimeDialog();
  // The out-of-time dialog's extra time: three more minutes for the mission it stopped.
  void GiveExtraTime();
  // A story mission is won: counts it under the running dealer's key and opens the passed panel.
  void MissionComplete();
  void MissionFailed();
  // The warning a drive source gives on entering a vehicle during the intro mission.
  void UpdateWarning();
  // The calling job wires its own handlers to the prompt's buttons first.
  void OpenPermissionDialog(const std::string& title, const std::string& info);
  void EnableDealer();
  void ActivePoliceRadio();
  // A job's panel opening puts an answered (or unanswered) call away.
  void ClosePoliceRadio();
  void GoToPoliceStation();
  // Full-screen fade: in over two seconds, out over two after a delay of two; hidden at 4.1 s.
  void MissionBlendAnimation();
  // The fade in takes speed seconds and the fade out begins after delay seconds; the image is
  // hidden 4.1 s after the call whatever they are.
  void MissionBlendAnimation(float speed, float delay);
  void DeActivateBlendImage();
  // Cut-scene fly-overs along the camera path of the scene's mission.
  void DeActivatePlayer();
  void DeActivatePlayer_New();

  // ---- Police ----
  // Moves the bar towards the good cop for a positive value and towards the bad cop otherwise.
  void UpdateCopBar(float value);
  void Busting(bool busting);
  void ActiveBusted();
  // A car ran somebody over.
  void StartTimer();

  // ---- Vehicle mode and cameras ----
  // The camera of the player's vehicle mode; the car's wins when more than one flag is set.
  engine::Camera* GetCurrentActiveCamera() const;
  // The drive sources call this after every enter and exit.
  void CurrentActiveCamera();
  // Switches the player's controls and camera for a cut-scene.
  void DisableOrEnablePlayer(bool enable);
  // The same, then moves what the player controls to pos (a boat or a hovering vehicle stays put).
  void DisableOrEnablePlayer(bool enable, engine::Transform* pos);

  // ---- Screen indicators and the guide line ----
  void InitScreenIndicator(engine::Transform* target, const std::string& sprite = {});
  void InitScreenIndicator(engine::Camera* cam, engine::Transform* target, const std::string& sprite = {});
  // Points the last indicator at a new target, or makes one when it is gone.
  void UpdateScreenIndicator(engine::Transform* target);
  void UpdateScreenIndicator(engine::Camera* cam, engine::Transform* target);
  void DestroyIndicators();
  void ActivatePathAssist(engine::Transform* target);
  void DeActivatePathAssist();

  // ---- Wrecks, rocket effects and pools ----
  void InitDestructiveCar(engine::Transform* pos);
  void InitDestructiveBike(engine::Transform* pos);
  void InitDestructiveHeli(engine::Transform* pos);
  void InitRedRocketMuzzlePrefab(const engine::Vector3& pos, const engine::Quaternion& rot);
  void InitRedRocketHitPrefab(const engine::Vector3& pos, const engine::Quaternion& rot);
  void AddInPool(engine::Transform* child, engine::Transform* parent);
  void AddInLuxuryPool(engine::Transform* child, engine::Transform* parent);
  void SpawnProp();
  void ActiveTrafficSpawner();
  void ShowInterstital();

  // ---- Fields, in the order the scene content lists them ----
  engine::Handle<CharacterLookStore> runtimeSaveManager;  // the customiser's RuntimeSaveManager
  Object canvasDialog;
  engine::Handle<engine::Image> bustingBar;
  engine::Handle<engine::RectTransform> crossHair;
  Object korvinPolice_Radio;
  engine::Handle<engine::Text> userEarningText;
  float ScoreUpdateanimationSpeed = 100;
  engine::Handle<carphysics::CarCamera> rccCarCamera;
  engine::Handle<bikephysics::BikeCamera> bikeMSKCamera;
  engine::Handle<FollowCamera> heliCamera;  // a PA_DroneCamera
  engine::Handle<FollowCamera> planeCamera;  // a JetCamera
  TransformRef player;
  engine::Handle<traffic::TrafficSpawner> trafficSpawner;
  Object playerController;
  Object carController;
  Object trainController;
  Object planeController;
  std::vector<engine::TemplateRef> drivers;
  std::vector<engine::TemplateRef> bikeDrivers;
  std::vector<engine::TemplateRef> fbiAIDrivers;
  TransformRef trafficDriverPool;
  TransformRef bikeTrafficDriverPool;
  TransformRef policeDriverPool;
  TransformRef playerCarPool;
  TransformRef heliPool;
  TransformRef boatPool;
  TransformRef planePool;
  TransformRef luxuryCarPool;
  TransformRef jetPackCarPool;
  TransformRef policeCarPool;
  bool isPlayerInCar = false;
  bool isPlayerInBoat = false;
  bool isPlayerOnBike = false;
  bool isPlayerFlying = false;
  bool isPlayerFlyingInPlane = false;
  std::vector<engine::TemplateRef> policeCars;
  std::int32_t spawnedPlayerCars = 0;
  std::int32_t spawnedHeliCount = 0;
  std::int32_t spawnedBoatCount = 0;
  std::int32_t spawnedPlaneCount = 0;
  std::int32_t spawnedJetPacks = 0;
  std::int32_t policeCarCount = 0;
  std::int32_t maxPoliceSpawnedCars = 1;
  Object policeController;
  std::int32_t normalPeopleKilled = 0;
  engine::Handle<engine::Text> dialogText;
  Object objectCamera;
  bool isMissionCar = false;
  std::string currentActiveMisson;
  engine::Handle<engine::Button> cutSceneSkipButton;
  Object boostButton;
  Object outOfTimeDialog;
  engine::Handle<MTimer> timer;
  Object radio;
  Object bustedObj;
  std::vector<TransformRef> playerSpawnPoint;
  Object sliderDrone;
  std::int32_t randPlayerPosition = 0;
  Object CarDrive;
  Object ActionButton;
  Object dealer;
  Object policeCallObj;
  engine::Handle<FlyOverMission> currentMission;  // an OKMission
  engine::Handle<FlyOverMission> currentMissionnew;  // a CSMission
  std::int32_t levelNum = 0;
  bool isPlayerAlive = true;
  std::int32_t enemyShooter = 3;
  Object guidePath;
  engine::TemplateRef breakedLight;
  TransformRef streeLightPool;
  engine::Handle<engine::ParticleSystem> hydrantWaterStream;
  engine::Handle<CustomPlayerInput> playerInput;
  // The holds on the player's input while cut-scenes play, and the vehicles they took (hub::PlayerHold).
  hub::HeldInput heldInput;
  std::int32_t displayedScore = 0;
  std::int32_t targetScore = 0;
  float animationSpeed = 100;
  engine::Handle<PropDropper> PropSpawner;  // a PropSpawner
  tween::TweenHandle scoreTween;
  engine::TemplateRef rocketPrefabe;
  TransformRef redRocketObjectPool;
  engine::TemplateRef redRocketHitPrefab;
  TransformRef hitPrefabObjectPool;
  engine::TemplateRef redRocketMuzzlePrefab;
  TransformRef muzzlePrefabObjectPool;
  engine::Handle<engine::AudioSource> hitFXAudioSource;
  TransformRef firePoint;
  TransformRef fireRotation;
  TransformRef orgionalFireRotation;
  engine::Handle<engine::RectTransform> enemyIdicator;
  float threshold = 1;
  Object deadDialog;
  bool isBusting = false;
  bool isPoliceTimerRunning = false;
  engine::Handle<engine::Image> blendImage;
  Object playerCamera;
  Object playerControls;
  Object droneControls;
  Object dialogPanel;
  Object missionCompleteDialog;
  Object missionFailedDialog;
  engine::Handle<engine::Camera> Camera_Player;
  engine::Handle<engine::Camera> Camera_Bike;
  engine::Handle<engine::Camera> Camera_Car;
  engine::Handle<engine::Camera> drone_Camera;
  engine::Handle<engine::Camera> plane_Camera;
  engine::TemplateRef screenIndicator;
  std::vector<Object> indicatorHolder;
  Object tempIndicator;
  Object adDialog;
  Object vidoeAdNotAvailableDialog;
  float badCop = 0;
  float goodCop = 1;
  engine::Handle<engine::ParticleSystem> hitEffect;
  engine::Handle<engine::Slider> thurstSlider;
  Object surfaceController;
  Object airController;
  Object buoyDestroyed;
  std::string generalIndicator;
  std::string enemyIndicator;
  std::string carIndictor;
  std::string parkingIndictor;
  Object dialogCanvas;
  Object speedReward;
  engine::TemplateRef desructiveCar;
  engine::TemplateRef desructiveBike;
  engine::TemplateRef desructiveHeli;
  TransformRef destructiveCarHolder;
  TransformRef destructiveBikeHolder;
  TransformRef destructiveHeliHolder;
  Object objectHelpButton;
  engine::Handle<engine::Image> copBar;
  engine::Handle<engine::Image> copMeter;
  std::string normalCopMeter;
  std::string goodCopMeter;
  std::string badCopMeter;
  Object enterPoliceStationButton;
  engine::Handle<HubJobDealer> taxiDealer;  // a TaxiDealer
  engine::Handle<HubJobDealer> ambulanceDealer;  // an AmbulanceDealer
  engine::Handle<HubJobDealer> pizzaDealer;  // a PizzaDealer
  engine::Handle<PathGuider> pathGuider;
  engine::Handle<HubJobDealer> _craneDealer;  // a CraneDealer
  Object jobPermissionDialog;
  engine::Handle<engine::Text> jobTitle;
  engine::Handle<engine::Button> jobStartButton;
  engine::Handle<engine::Button> jobCloseButton;
  engine::Handle<engine::Text> jobinfo;

  // The vehicles the player got out of, while they stand where he left them (hub::LeftVehicles).
  LeftVehicleSet leftVehicles;

 private:
  // The spawn point index from saved progress: the intro and the houses owned decide it.
  static std::int32_t ChooseSpawnPoint();
  engine::Transform* SpawnPoint() const;
  // The chosen character and its driver twin, both at the spawn point.
  void SpawnPlayer(engine::Transform& spawn);
  void ShowCoins(std::int32_t amount);
  void OnCoinsChanged(std::int32_t balance);
  // The camera object that DisableOrEnablePlayer switches for the current vehicle mode.
  engine::GameObject* ModeCameraObject() const;
  engine::GameObject* TimerObject() const;
  void FlyOver(spline::SplinePath* path);

  bool countingPayout_ = false;
  // The mission the out-of-time dialog stopped, until its extra time gives it back.
  std::string timedOutMission_;
};
