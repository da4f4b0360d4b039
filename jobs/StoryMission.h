#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/hub/HubSlots.h"
#include "core/hub/PlayerHold.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Ui.h"
#include "platform/physics/Collider.h"
#include "platform/physics/ContactHandler.h"
#include "platform/spline/Spline.h"

class KorvinController;

namespace minimap {
class MinimapMarker;
}

// The body of one story mission: what every mission shares from its start to its end. The
// mission's own object holds it, inactive until its dealer shows it; each kind of mission
// derives from it and adds its own objective and spawns.
class StoryBody : public FlyOverMission {
  KORVIN_COMPONENT(StoryBody, FlyOverMission)
  static void Describe(engine::ClassBuilder<StoryBody>& c);

  std::vector<std::string> missionStatment;  // the intro lines, in order
  std::int32_t index = 0;                    // the next intro line to show
  float delay = 3;                           // seconds between intro lines
  float laterDelay = 0;                      // from the second line on, when above 0
  std::int32_t reward = 1000;                // coins the passed panel pays
  std::int32_t minutes = 1;                  // the countdown
  std::int32_t seconds = 30;
  float skipDelay = 2;                       // the skip button shows this long after the start
  std::string objective;                     // shown for 3 s when the intro ends; none when empty
  engine::Handle<engine::Transform> playerSpawnPosition;  // where the dealer places the player
  engine::Handle<spline::SplinePath> cameraPath;          // the fly-over, for dealers that have one

  spline::SplinePath* CameraPath() const override { return cameraPath.get(); }

  // The skip button's handler: the intro ends at once.
  void SkipIntro();
  void ActivateSkipButton();
  // The dialog events hide the mission through this.
  void OnDisableMe();
  // Dying and giving up ends the mission: its key cleared, the countdown hidden, the dealers back.
  void GivenUp();

  void OnEnable() override;
  void OnDisable() override;

  // The intro ran to its end or was skipped.
  bool introEnded() const { return introEnded_; }
  // The dealer switched the player off for the intro: his input is held until the intro gives
  // him back or the mission is left, whichever comes first.
  void HoldPlayer() { playerHold_.Hold(); }

 protected:
  // The steps of the start that come before the intro (the flag, reward and countdown are the
  // base's); a body adds its spawns here.
  virtual void BeforeIntro() {}
  // After the intro began: the first checkpoint, the target's indicator.
  virtual void AfterIntroBegan() {}
  // The hand-over once the intro ends, after the dealers were hidden and the player given back.
  virtual void AtIntroEnd() {}
  // A failed mission is cleared: a body removes what it spawned.
  virtual void OnFailed() {}

  // Which of the shared start steps this body takes.
  bool setsInMission_ = true;
  bool hidesPoliceCall_ = true;
  bool givesPlayerBack_ = true;
  // The intro's end takes the skip's steps (the statement panel hidden as a whole).
  bool endsAsSkip_ = false;

 private:
  engine::Routine<> IntroLines();
  void EndIntro(bool skipped);
  void Subscribe();
  void Unsubscribe();
  void DetachSkip();
  void Failed();
  void ClearIntro(KorvinController& hub);

  engine::RoutineId introRoutine_ = 0;
  engine::ListenerId skipListener_ = 0;
  engine::Handle<engine::Button> skipButton_;
  bool introEnded_ = false;
  hub::PlayerHold playerHold_;
};

// One story-mission dealer: an ordered list of missions, the saved count of those won under its
// key, and a walk-in spot with its visual and minimap marker. The six city dealers differ only in
// the row of kinds below.
class StoryDealer : public engine::Component, public physics::ContactHandler {
  KORVIN_COMPONENT(StoryDealer, engine::Component)
  static void Describe(engine::ClassBuilder<StoryDealer>& c);

  // How a dealer's mission begins; the dealers' table.
  struct Kind {
    const char* key;           // written to the hub's currentActiveMisson; names the saved entries
    float fadeSpeed;           // the entry fade
    float fadeDelay;
    bool stopsAbilities;       // the player character's abilities stop before the switch
    bool movesPlayer;          // the player is put at the mission's spawn position
    bool flyOver;              // the hub's object camera flies the mission's camera path
    float switchDelay;         // after the stop, before the switch (the Zero dealer's 1 s)
    bool hidesPlayer;          // the player's object is hidden (the Zero dealer)
  };

  std::vector<engine::Handle<engine::GameObject>> missions;  // in order; each inactive until started
  engine::Handle<physics::Collider> boxCollider;              // the walk-in trigger
  engine::Handle<engine::GameObject> visual;                  // what the player sees at the spot
  engine::Handle<StoryBody> currentMission;                   // the body being started
  engine::Handle<minimap::MinimapMarker> marker;              // taken from the dealer's own object
  engine::Handle<engine::GameObject> GunControls;             // the Zero dealer's on-screen gun

  virtual const Kind& kind() const;
  // The saved entry of missions won, and the saved mission count.
  std::string ProgressKey() const;
  std::string TotalKey() const;
  // The number of missions won, as saved.
  std::int32_t Progress() const;
  bool Exhausted() const;

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnTriggerEnter(physics::Collider& other) override;

  void OnDealersActiveDone();
  void OnDealersDeActiveDone();
  void TriggerMission();
  void DeActivatePlayer();
  void ActivateMission();
  // A mission over before the delayed player switch: the switch is not made after it.
  void CancelPlayerSwitch();
  // A death given up during the entry fade: the mission is not started after it.
  void GivenUpBeforeStart();
  // What a goal of the running mission tells its dealer.
  virtual void UpdateMissionProgress() {}

 protected:
  void Hide();
  void Show();

 private:
  void ShowSpot(bool shown);
  // The player's controls off, and him at the mission's spawn position where the kind says so.
  void SwitchPlayer();
  void StopStarting();
  bool starting_ = false;  // a walk-in began and its mission has not been shown yet
};

// The dealers of the city, one per kind of story mission.
#define KORVIN_STORY_DEALER(Name)                              \
  class Name : public StoryDealer {                           \
    KORVIN_COMPONENT(Name, StoryDealer)                       \
    static engine::Handle<Name> Instance;                     \
    static const Kind kKind;                                  \
    const Kind& kind() const override { return kKind; }       \
    void Awake() override;                                    \
    void OnDestroy() override;                                \
    void UpdateMissionProgress() override;                    \
  };

KORVIN_STORY_DEALER(CheckPointDealer)
KORVIN_STORY_DEALER(KorvinBustingComplains)
KORVIN_STORY_DEALER(MCarStollenDealer)
KORVIN_STORY_DEALER(MCarStuntsDealer)
KORVIN_STORY_DEALER(MOfficersDealer)
KORVIN_STORY_DEALER(ZeroDealer)

#undef KORVIN_STORY_DEALER

// The dock's missions: shown at once by the scene, with no spot, fade or player switch.
class DockDealer : public engine::Component {
  KORVIN_COMPONENT(DockDealer, engine::Component)
  static void Describe(engine::ClassBuilder<DockDealer>& c);

  static constexpr const char* kKey = "DockDealer";
  std::vector<engine::Handle<engine::GameObject>> missions;

  void Start() override;
  void TriggerMission();
};
