#pragma once

#include <vector>

#include "core/hub/PlayerHold.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Object.h"
#include "platform/physics/ContactHandler.h"

// The first run of the city: the opening cut-scene, the intro mission that sends the player to
// a red vehicle and on to a destination, the end cut-scene and the hand-over to free play.

class EndCutScene;

// The opening cut-scene: its camera shows the city for a few seconds while the player waits,
// then it hands over to the end-of-cut-scene step. A player who has done the intro gets the
// hand-over at once.
class OpeningCutScene : public engine::Component {
  KORVIN_COMPONENT(OpeningCutScene, engine::Component)
  static void Describe(engine::ClassBuilder<OpeningCutScene>& c);

  float seconds = 4;                            // how long the cut-scene shows
  engine::Handle<engine::GameObject> cutSceneCamera;
  engine::Handle<EndCutScene> endCutScene;  // switched on when this ends

  void Start() override;
  void OnDestroy() override;
  void EndScene();

 private:
  hub::PlayerHold playerHold_;
};

// The end of the opening cut-scene: the intro mission for a new player, else the dealers.
class EndCutScene : public engine::Component {
  KORVIN_COMPONENT(EndCutScene, engine::Component)
  static void Describe(engine::ClassBuilder<EndCutScene>& c);

  std::vector<engine::Handle<engine::GameObject>> objectActiveAfterCutScene;  // shown, in order
  engine::Handle<engine::GameObject> firstMission;      // the intro mission
  engine::Handle<engine::GameObject> entroEndCutScene;  // the intro's end cut-scene
  engine::Handle<engine::GameObject> missionDealers;    // the group of story dealers
  engine::Handle<engine::GameObject> policeCar;
  engine::Handle<engine::Transform> spawnPoint;

  void Start() override;
  void ActiveObjects();

 private:
  bool ran_ = false;
};

// The intro mission's messages and guidance.
class StarterMission : public engine::Component {
  KORVIN_COMPONENT(StarterMission, engine::Component)
  static void Describe(engine::ClassBuilder<StarterMission>& c);

  engine::Handle<engine::GameObject> enteranceParticle;  // the destination's marker
  engine::Handle<engine::Transform> targetPoint;         // where the red vehicle waits
  engine::Handle<engine::Transform> policeStationPoint;  // the destination
  std::string MsgVoiceOver;                              // the voice of the first message

  void OnEnable() override;
  void ActiveStatement();
  void GoToDestination();
  void CompleteMission();
};

// The waypoint on the way: it sends the player on to the destination, each time he enters.
class DestroyIndicator : public engine::Component, public physics::ContactHandler {
  KORVIN_COMPONENT(DestroyIndicator, engine::Component)

  engine::Handle<StarterMission> startMission;

  void OnTriggerEnter(physics::Collider& other) override;
};

// The destination: the end cut-scene and, 15 s after DisableCharacter, free play.
class MissionCompleteTrigger : public engine::Component, public physics::ContactHandler {
  KORVIN_COMPONENT(MissionCompleteTrigger, engine::Component)
  static void Describe(engine::ClassBuilder<MissionCompleteTrigger>& c);

  static constexpr float kEndCutSceneSeconds = 15;

  engine::Handle<engine::GameObject> introEndCutScene;
  engine::Handle<engine::GameObject> mainCanvas;      // the in-game interface
  engine::Handle<engine::GameObject> Initialization;  // removed after the intro
  engine::Handle<engine::GameObject> introMission;
  engine::Handle<engine::Transform> playerPoint;      // where the player stands meanwhile
  engine::Handle<engine::Transform> newStartPoint;    // where free play begins
  bool entered = false;
  engine::Handle<engine::GameObject> missionStarter;
  engine::Handle<engine::Transform> carResetPosition;

  void OnTriggerEnter(physics::Collider& other) override;
  void OnDestroy() override;
  void LoadPoliceStation();
  void DisableCharacter();
  void ResetPlayer();

 private:
  // From the touch until free play begins.
  hub::PlayerHold playerHold_;
};

// On the end cut-scene: when it shows, it asks the destination to end the intro.
class IntroEndCutScene : public engine::Component {
  KORVIN_COMPONENT(IntroEndCutScene, engine::Component)

  engine::Handle<MissionCompleteTrigger> destination;

  void OnEnable() override;
};
