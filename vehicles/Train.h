#pragma once

#include <vector>

#include "core/hub/HubSlots.h"
#include "platform/engine/Audio.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/Scene.h"
#include "platform/physics/ContactHandler.h"
#include "platform/spline/Spline.h"

// The city train: its bogies run along a looped track, it brakes to a halt at every station and
// waits there, sounds its horn, and runs forward on the stick while the player drives it.
class K3Train : public HeldControls, public physics::ContactHandler {
  KORVIN_COMPONENT(K3Train, HeldControls)
  static void Describe(engine::ClassBuilder<K3Train>& c);

  enum class PositionUnits { Distance };

  // The player's top speed, and the speed it runs its route at.
  static constexpr float kTopSpeed = 10;
  // A station stop lasts this long before the train runs again.
  static constexpr float kStationWait = 30;
  // Seconds between two periodic checks.
  static constexpr float kCheckPeriod = 3;
  // Within this of the player the train moves; beyond, it jumps ahead instead.
  static constexpr float kNearPlayer = 30000;

  // The track.
  engine::Handle<spline::SplinePath> m_Path;
  // Where the first bogie stands along the track.
  float m_Position = 0;
  // Path units a second.
  float m_Speed = 0;
  PositionUnits m_PositionUnits = PositionUnits::Distance;
  // The bogies, the first at m_Position and each next one dist further along.
  std::vector<engine::Handle<engine::Transform>> boggies;
  float dist = 12;
  // Wheels, turned by the speed.
  std::vector<engine::Handle<engine::Transform>> tyres;
  engine::Handle<engine::AudioSource> trainHorn;
  engine::Handle<engine::AudioSource> trainMovingAudio;
  // Running-sound pitch per unit of the speed's share of the top speed.
  float pitchMultiplier = 1.5f;
  // Braking to a halt, as at a station.
  bool stopAtStation = true;
  // The player drives.
  bool isControllByPlayer = false;
  // The per-frame motion runs only while set.
  bool isClosedToPlayer = false;
  // The random horn has sounded.
  bool hornPlayed = false;
  // The next position, before it is wrapped round the loop.
  float distanceAP = 0;
  float trainStopStartPoint = 1600;
  float trainStopEndPoint = 1700;

  void Start() override;
  void OnDisable() override;
  void Update() override;
  void OnTriggerEnter(physics::Collider& other) override;
  void OnCollisionEnter(const physics::Collision& collision) override;

  // The player has boarded: no pending restart, the running sound on, no periodic check.
  void MoveByPlayer();
  // Runs the route again at the top speed.
  void MoveAgain();
  void PlayTrainHorn();

  // A position along the track wrapped round a looped track, held to its ends on an open one.
  float Normalised(float distance) const;
  float trackLength() const { return track_.length(); }
  void PlaceBoggies();
  // A periodic check is running.
  bool checking() const { return check_ != 0; }
  // A station stop's restart is pending.
  bool restartPending() const { return restartAt_ >= 0; }

 private:
  void BuildTrack();
  void BeginCheck();
  engine::Routine<> PeriodicCheck();

  spline::SampledPath track_;
  bool trackClosed_ = false;
  engine::RoutineId check_ = 0;
  // When a station stop's restart is due, in scaled seconds; negative for none. Watched each
  // frame rather than a timed call or a routine, so a stop that comes round at every station
  // allocates nothing in a settled city.
  double restartAt_ = -1;
};

// Hands what a bogie touches to its train: the bogies move on their own, apart from the train's
// object, and each hears its own contacts.
class TrainBogieContacts : public engine::Component, public physics::ContactHandler {
  KORVIN_COMPONENT(TrainBogieContacts, engine::Component)

  engine::Handle<K3Train> train;
  // Stations are met by the front bogie only, so a stop is heard once.
  bool meetsStations = false;

  void Start() override;
  void OnTriggerEnter(physics::Collider& other) override;
  void OnCollisionEnter(const physics::Collision& collision) override;
};

// A simple follow camera: each frame it closes a fixed share of the way to its target's
// position plus the offset, then looks at the target.
class TrainCamera : public engine::Component {
  KORVIN_COMPONENT(TrainCamera, engine::Component)

  engine::Handle<engine::Transform> player;
  engine::Vector3 offset;
  float smoothSpeed = 0.125f;

  void LateUpdate() override;
};
