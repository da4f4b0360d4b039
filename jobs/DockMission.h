#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/hub/PlayerHold.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Ui.h"
#include "platform/physics/Collider.h"
#include "platform/physics/ContactHandler.h"

class DockDealer;
namespace minimap {
class MinimapMarker;
}

// What the three missions at the port share: the start that switches the player off and hides
// the job registry's object, the intro lines with their skip button, and an end that gives
// everything back whichever way the mission ends. The mission's own object holds it, inactive
// until the dock dealer shows it.
class DockBody : public engine::Component {
  KORVIN_COMPONENT(DockBody, engine::Component)
  static void Describe(engine::ClassBuilder<DockBody>& c);

  static constexpr float kFirstLineDelay = 1.5f;
  static constexpr float kLineSeconds = 3.5f;
  static constexpr float kSkipButtonDelay = 3;

  std::vector<std::string> missionStatment;         // the intro lines, in order
  std::string objective = "SAVE ALL HOSTAGE";       // shown for 3 s when the intro ends
  engine::Handle<engine::GameObject> cutScene;      // the intro's camera, removed when it ends
  engine::Handle<engine::Transform> playerPosition; // where the player waits, and is given back
  engine::Handle<engine::GameObject> objectHolder;  // what this run placed; made afresh each run
  float delay = kFirstLineDelay;                    // before the first intro line
  std::int32_t index = 0;                           // the next intro line to show

  void OnEnable() override;
  void OnDisable() override;

  // The shared start, when the body is shown.
  void PreSetup();
  // The skip button's handler, and the end of the intro.
  void SkipIntro();
  void ActivateSkipButton();
  // The intro lines, one after another.
  engine::Routine<> UpdateMissionStatment();

  // From the start to whichever end; guards and goals of this run act only while it holds.
  bool running() const { return running_; }
  bool introEnded() const { return introEnded_; }

 protected:
  // Switches the player off for the intro; the hostage and oil-tanker bodies keep him at
  // playerPosition behind the statement panel.
  virtual void SwitchPlayerOff();
  // The intro's hand-over: the cut-scene gone and the player given his controls.
  virtual void HandOver();
  // After objectHolder is made: what the body places for this run.
  virtual void BeginRun() {}
  // Every end, after the shared steps: what the body gives back.
  virtual void EndRun() {}

 private:
  void Subscribe();
  void Unsubscribe();
  void DetachSkip();
  void OnMissionEnded();
  void OnMissionWon();

  engine::RoutineId introRoutine_ = 0;
  engine::ListenerId skipListener_ = 0;
  engine::Handle<engine::Button> skipButton_;
  bool running_ = false;
  bool introEnded_ = false;
  // The player's keys, held from the switch until the intro gives him back or the run ends.
  hub::PlayerHold playerHold_;
  bool won_ = false;  // ended by the passed panel, which shows the dealers when it closes
};

// The oil tanker's body: the shared start and its holder; the scene's own components carry the
// mission from the trailer to the parking point at the port.
class OilTankerRecover : public DockBody {
  KORVIN_COMPONENT(OilTankerRecover, DockBody)
};

// The dock dealer's walk-in spot at the port: the player on foot walking in starts its next
// mission, unless a mission or a job is under way or every mission is won. Its ring and map
// marker hide with the other dealers and while it has nothing to offer.
class DockDealerSpot : public engine::Component, public physics::ContactHandler {
  KORVIN_COMPONENT(DockDealerSpot, engine::Component)

  engine::Handle<DockDealer> dealer;
  engine::Handle<physics::Collider> boxCollider;  // the walk-in trigger
  engine::Handle<engine::GameObject> visual;      // what the player sees at the spot
  engine::Handle<minimap::MinimapMarker> marker;

  // Whether the dealer has a mission left and none is under way.
  bool Offers() const;

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void OnTriggerEnter(physics::Collider& other) override;

 private:
  void OnDealersShown() { dealersShown_ = true; }
  void OnDealersHidden() { dealersShown_ = false; }
  void Show(bool shown);

  bool dealersShown_ = true;
  bool shown_ = true;
};
