#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/carphysics/CarAIController.h"
#include "platform/engine/Audio.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/Rendering.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Ui.h"
#include "platform/physics/ContactHandler.h"

namespace carphysics {
class CarController;
}
namespace minimap {
class MinimapMarker;
}
class CarCameraConfig;
class DerbyFireRocket;

// The demolition-derby arena: a countdown, a capture point that jumps between spots each time a
// car drives through it, cars that hurt each other by ramming, and health and rocket pickups.
// The player wins with ten captures before the countdown ends.

// The arena's sounds.
class DerbyAudioManager : public engine::Component {
  KORVIN_COMPONENT(DerbyAudioManager, engine::Component)
  static void Describe(engine::ClassBuilder<DerbyAudioManager>& c);

  engine::Handle<engine::AudioSource> beepAudioSource;     // the last seconds' beep
  engine::Handle<engine::AudioSource> generalAudioSource;  // one-shots of captures and pickups
  engine::Handle<engine::AudioSource> crashAudioSource;    // rams
  std::string soccerHitClip;
  std::vector<std::string> crashHitClips;
  std::string derbyCheckPoint;       // the player's capture
  std::string derbyCheckPointEnemy;  // an AI car's capture
  std::string healtPickUpClip;
  std::string rocketPickUpClip;

  void PlaySoccerClip();
  // A random clip of crashHitClips.
  void PlayCrashClip();
  void CheckPointAudio();
  void EnemyCheckPointAudio();
  void HealtPickUpAudio();
  void RocketPickUpAudio();
  void BeepAudio(bool play);
};

// The arena's manager: the countdown, the captures, the pickups, the cars still in play and the
// pools of wrecks and rocket hit effects.
class DerbyManager : public engine::Component {
  KORVIN_COMPONENT(DerbyManager, engine::Component)
  static void Describe(engine::ClassBuilder<DerbyManager>& c);

  static constexpr int kCapturesToWin = 10;

  // The arena's manager, set when it is created.
  static engine::Handle<DerbyManager> manager;

  std::vector<engine::Handle<engine::Transform>> pointSpawnPoint;   // the capture point's spots
  std::vector<engine::Handle<engine::Transform>> healthSpawnPoint;  // spots of both pickups
  engine::Handle<engine::Transform> checkPoint;    // the capture point (tag "CheckPoint")
  engine::Handle<engine::Transform> healtPickUp;   // tag "HealthPickup"
  engine::Handle<engine::Transform> rocketPickUp;  // tag "RocketPickup"
  std::vector<engine::Handle<engine::Transform>> vehicles;  // the derby cars still in play
  engine::TemplateRef destrutiveCar;                        // the wreck
  engine::Handle<engine::Transform> destructiveCarHolder;   // ready wrecks, taken first
  engine::Handle<DerbyAudioManager> dam;
  engine::TemplateRef rocketPrefabe;                        // the player's rocket
  engine::Handle<engine::Transform> redRocketObjectPool;    // idle rockets
  engine::TemplateRef redRocketHitPrefab;                   // a rocket's hit effect
  engine::Handle<engine::Transform> hitPrefabObjectPool;    // idle hit effects
  engine::Handle<DerbyFireRocket> dFR;                      // the player's launcher
  engine::Handle<engine::Text> captureText;                 // "n/10"
  std::int32_t captureCount = 0;
  engine::Handle<engine::Text> timeText;                    // "mm:ss"
  std::int32_t min = 1;
  std::int32_t sec = 15;
  engine::Handle<engine::GameObject> healtDialog;
  engine::Handle<engine::GameObject> failedDialog;
  engine::Handle<engine::GameObject> missionCompleteDialog;
  engine::Handle<engine::GameObject> outOfTimeDialog;

  void Awake() override;
  void Start() override;

  // What an AI car with this health drives after: the health pickup, the capture point or a car.
  engine::Transform* GetTarget(float health);
  void UpdateCheckPoint(bool isEnemy);
  void UpdateHealthPickUp(bool isEnemy);
  void UpdateRockets(int count);
  void InitDestructiveCar(engine::Transform* pos);
  void InitRedRocketHitPrefab(const engine::Vector3& pos, const engine::Quaternion& rot);
  void OutOfTime();
  void AddTime(int newMin, int newSec);
  // The win ends the countdown, so no out-of-time offer comes over the win panel.
  void StopTimer();
  bool timerRunning() const { return timerRunning_; }

 private:
  engine::Routine<> Timer();
  void StartTimer();
  // A random spot of the list, or null when it holds none.
  static engine::Transform* RandomSpot(const std::vector<engine::Handle<engine::Transform>>& spots);
  // The first child of a holder, taken out and shown, or a new object from a template.
  static engine::GameObject* TakeOrMake(engine::Transform* holder, const engine::TemplateRef& made,
                                        const engine::Vector3& pos, const engine::Quaternion& rot);
  engine::RoutineId timer_ = 0;
  bool timerRunning_ = false;
};

// What both kinds of derby car share: health, the smoke it shows, the parts a hard ram knocks off,
// and the tyre guards put on the tyres a second after the car starts.
class DerbyCarBase : public engine::Component, public physics::ContactHandler {
  KORVIN_COMPONENT(DerbyCarBase, engine::Component)
  static void Describe(engine::ClassBuilder<DerbyCarBase>& c);

  engine::Handle<carphysics::CarController> carController;
  engine::Handle<DerbyAudioManager> _derbyAudioManager;
  engine::Handle<engine::GameObject> audioObject;  // the car's sounds, shown when it first runs
  std::vector<engine::Handle<engine::Transform>> tyreGuards;  // tyreGuards[i] goes under tyres[i]
  std::vector<engine::Handle<engine::Transform>> tyres;
  std::vector<engine::Handle<engine::GameObject>> breakAbleObjects;  // parts a hard ram knocks off
  float health = 100;
  engine::Handle<engine::ParticleSystem> darkParticles;   // below 30
  engine::Handle<engine::ParticleSystem> whiteParticles;  // below 60
  bool isThrow = true;  // may take ram damage; cleared for half a second after a ram
  // Set once the car is a wreck: a wreck takes no more hits, so one death makes one wreck.
  bool die = false;

  void Start() override;
  void OnCollisionEnter(const physics::Collision& collision) override;

  virtual void TakeDamage(float damage) = 0;
  void SetTyreGuards();
  void ResetBool();

 protected:
  // Ram speeds (m/s) above this knock a part off.
  virtual float DetachSpeed() const = 0;
  virtual bool PlaysRamSounds() const = 0;
  void DetachRandomPart();
  void ShowSmoke();
  // Wrecks the car: the wreck in its place, the car gone from play.
  void Wreck();
};

// The player's car.
class DerbyCar final : public DerbyCarBase {
  KORVIN_COMPONENT(DerbyCar, DerbyCarBase)
  static void Describe(engine::ClassBuilder<DerbyCar>& c);

  static constexpr float kMaxHealth = 100;
  static constexpr float kDetachSpeed = 7;

  engine::Handle<CarCameraConfig> cameraConfig;
  engine::Handle<engine::Image> healthBar;  // fill = health / 100
  bool showHealthDialog = true;             // the refill offer has not been made yet

  void OnEnable() override;
  void OnTriggerEnter(physics::Collider& other) override;
  void TakeDamage(float damage) override;

 protected:
  float DetachSpeed() const override { return kDetachSpeed; }
  bool PlaysRamSounds() const override { return true; }
};

// An AI car of the arena.
class AI_DerbyCar final : public DerbyCarBase {
  KORVIN_COMPONENT(AI_DerbyCar, DerbyCarBase)
  static void Describe(engine::ClassBuilder<AI_DerbyCar>& c);

  static constexpr float kDetachSpeed = 10;
  // Seconds it backs off after ramming what it chases, for the next run at it.
  static constexpr float kBackOffSeconds = 2.5f;

  engine::Handle<carphysics::CarAIController> carAIController;
  engine::Handle<engine::Transform> healthBar;  // scaled to health / maxHealth on x
  float maxHealth = 150;

  // Draws the car's health from 80 to maxHealth and starts its engine.
  void OnEnable() override;
  void OnTriggerEnter(physics::Collider& other) override;
  void OnCollisionEnter(const physics::Collision& collision) override;
  void TakeDamage(float damage) override;

 protected:
  float DetachSpeed() const override { return kDetachSpeed; }
  bool PlaysRamSounds() const override { return false; }

 private:
  void ShowBar();
};

// Shows the arena's intro and hides what stood before it.
class EnableIntro : public engine::Component {
  KORVIN_COMPONENT(EnableIntro, engine::Component)

  engine::Handle<engine::GameObject> intro;
  engine::Handle<engine::GameObject> preIntro;

  void OnEnable() override;
};

// Switches the derby on at the end of the intro: the HUD, the AI cars, the player's car, the
// cameras and the minimap.
class StartDerby : public engine::Component {
  KORVIN_COMPONENT(StartDerby, engine::Component)

  std::vector<engine::Handle<AI_DerbyCar>> derbyCarScripts;
  std::vector<engine::Handle<carphysics::CarAIController>> rccAIController;  // same order
  std::vector<engine::Handle<minimap::MinimapMarker>> marker;                // same order
  engine::Handle<DerbyCar> derbyCar;
  engine::Handle<engine::GameObject> canvas;
  engine::Handle<engine::GameObject> introCutScene;
  engine::Handle<engine::GameObject> rccCamera;
  engine::Handle<engine::GameObject> miniMap;
  engine::Handle<minimap::MinimapMarker> checkPointMarker;

  void OnEnable() override;
};

// The intro's timeline: it enables the derby's start once the intro has played.
class DerbyIntroTimeline : public engine::Component {
  KORVIN_COMPONENT(DerbyIntroTimeline, engine::Component)

  float seconds = 3;
  engine::Handle<StartDerby> startDerby;
  engine::Handle<engine::Transform> flyCamera;  // moves from start to end over the intro
  engine::Vector3 from;
  engine::Vector3 to;
  engine::Handle<engine::Transform> lookAt;

  void OnEnable() override;
  void Update() override;

 private:
  float elapsed_ = 0;
  bool done_ = false;
};
