#pragma once

#include <cstdint>
#include <vector>

#include "jobs/StoryMission.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Object.h"
#include "platform/engine/Rendering.h"
#include "platform/engine/Scene.h"
#include "platform/physics/PhysicsTypes.h"

class ZeroOnePlane;

// The plane-shooting mission: the hero leaves his body behind and mans a gun with its own camera
// while a wave of old enemy planes flies in at what he guards. Nothing here wins it: a goal
// object of the scene does; whichever way it ends, the player gets his body and controls back.
class ZeroMissionOne : public StoryBody {
  KORVIN_COMPONENT(ZeroMissionOne, StoryBody)
  static void Describe(engine::ClassBuilder<ZeroMissionOne>& c);

  // Planes in a wave: the first entries of the spawn and move arrays.
  static constexpr std::size_t kWaveSize = 4;

  engine::TemplateRef scarvelPlane;                             // the enemy plane, with ZeroOnePlane
  std::vector<engine::Handle<engine::Transform>> waveOneSpawnPoints;  // where plane i starts
  std::vector<engine::Handle<engine::Transform>> waveOneMovePoints;   // where plane i flies
  engine::Handle<engine::Transform> targetPoint;                // what the planes attack
  engine::Handle<engine::GameObject> Gun;                       // the mission gun, manned at start
  engine::Handle<engine::GameObject> GunCamera;                 // shown with the first wave
  // The goal placed at the target with each wave; its MMissionCompleteEvent wins the mission.
  // A fresh one each time: a mission given up removes its goal, and is offered again.
  engine::TemplateRef waveGoal;
  // Set in the scene for later waves; not read.
  std::vector<engine::Handle<engine::Transform>> spawnPoints;
  engine::Handle<engine::Transform> gunSpawnPoint;

  ZeroMissionOne();

  void ActivateFirstWave();
  void SpawnEnemies() {}

  void OnDisable() override;

  // The planes of the running wave, in spawn order; a handle reads missing once its plane is gone.
  const std::vector<engine::Handle<ZeroOnePlane>>& wave() const { return wave_; }
  // How many planes of the wave the gun brought down.
  std::size_t planesShotDown() const;

 protected:
  void BeforeIntro() override;
  void AfterIntroBegan() override;

 private:
  // The mission is over, however it ended: the player is himself again and the gun put away.
  void GivePlayerBack();
  void ClearWave();

  std::vector<engine::Handle<ZeroOnePlane>> wave_;
  engine::Handle<engine::GameObject> goal_;
};

// An enemy plane of a Zero wave: flies straight at its move point and is gone once there, or as
// soon as what it attacks is gone.
class ZeroOnePlane : public engine::Component {
  KORVIN_COMPONENT(ZeroOnePlane, engine::Component)

  // Hits the gun needs to bring a plane down.
  static constexpr std::int32_t kHitsToDown = 3;
  // Closer than this to its move point, the plane has arrived.
  static constexpr float kArrivedDistance = 5;

  engine::Handle<engine::Transform> movePoint;  // destination
  engine::Handle<engine::Transform> target;     // what it attacks
  float speed = 0;                              // units per second, drawn when enabled
  float step = 0;                               // the distance of the current frame
  std::int32_t hitPoint = 0;                    // drawn when enabled; not read

  void SetValues(engine::Transform* mPoint, engine::Transform* t);

  void OnEnable() override;
  void Update() override;

  // A hit from the mission gun; the last one brings the plane down.
  void TakeHit();
  bool shotDown() const { return shotDown_; }

 private:
  std::int32_t hitsTaken_ = 0;
  bool shotDown_ = false;
};

// The mission gun: turned by the look axes within its pitch limits, it fires while "Fire1" is
// held. Each shot goes along the barrel, or at the nearest plane within the assist cone of it,
// and hits the first thing in its way.
class MissionGun : public engine::Component {
  KORVIN_COMPONENT(MissionGun, engine::Component)

  engine::Handle<engine::Transform> barrel;      // turns; the shots leave from its tip
  engine::Handle<engine::GameObject> muzzleFlash;  // shown for the frame of a shot
  float fireRate = 0.15f;                        // seconds between shots
  float range = 500;
  float assistCone = 20;                         // degrees off the barrel a plane is aimed at
  float turnSpeed = 60;                          // degrees per second at full axis
  float minPitch = -5;                           // degrees; up is positive
  float maxPitch = 60;
  physics::LayerMask hitMask = physics::kDefaultRaycastLayers;

  void OnEnable() override;
  void Update() override;

  std::int32_t shots() const { return shots_; }
  std::int32_t hits() const { return hits_; }
  float yaw() const { return yaw_; }
  float pitch() const { return pitch_; }

 private:
  void Fire(engine::Transform& muzzle);
  ZeroOnePlane* AssistTarget(const engine::Transform& muzzle) const;

  float yaw_ = 0;
  float pitch_ = 0;
  double nextShot_ = 0;
  std::int32_t shots_ = 0;
  std::int32_t hits_ = 0;
};

// The goal of a Zero mission: once every plane of its mission's wave is shot down, the goal
// object's MMissionCompleteEvent wins the mission (once).
class ZeroWaveGoal : public engine::Component {
  KORVIN_COMPONENT(ZeroWaveGoal, engine::Component)

  engine::Handle<ZeroMissionOne> mission;

  void OnEnable() override { done_ = false; }
  void Update() override;

 private:
  bool done_ = false;
};
