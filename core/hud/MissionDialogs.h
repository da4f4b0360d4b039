#pragma once

#include "platform/engine/Events.h"
#include "platform/engine/Object.h"
#include "platform/engine/Ui.h"

// The panels that close a job or a story mission. Each owns a static event through which the
// running job or mission learns the outcome; none of them pauses the game.

// Asks whether the player really leaves the running job.
class LeaveJobDialog : public engine::Component {
  KORVIN_COMPONENT(LeaveJobDialog, engine::Component)
  static void Describe(engine::ClassBuilder<LeaveJobDialog>& c);

  // The running work job ends itself when this is raised.
  static engine::StaticEvent<> OnJobLeaveEvent;

  void Yes();
  void No();
  // The job registry's leave-job button leaves without asking.
  static void LeaveJob();
};

// Shown when a story mission is lost: it resets the mission state and shows the dealers again.
class MissionFailedDialog : public engine::Component {
  KORVIN_COMPONENT(MissionFailedDialog, engine::Component)
  static void Describe(engine::ClassBuilder<MissionFailedDialog>& c);

  static engine::StaticEvent<> OnMissionFailed;

  engine::Handle<engine::GameObject> korvinStory;  // the story objects, shown again
  engine::Handle<engine::GameObject> timer;        // the mission countdown

  void OnEnable() override;
  // The close button.
  void DisableMe();
};

// Shown when a story mission is won: it pays the reward, plays the jingle and hands back to the
// dealers five seconds later.
class MMissionPassed : public engine::Component {
  KORVIN_COMPONENT(MMissionPassed, engine::Component)
  static void Describe(engine::ClassBuilder<MMissionPassed>& c);

  static engine::StaticEvent<> MissionPassedEvent;

  engine::Handle<engine::CanvasGroup> missionPassedText;
  engine::Handle<engine::Text> rewardText;
  engine::Handle<engine::GameObject> completepanel;

  void OnEnable() override;
  void OnDisable() override;
  void DeActivateMe();
  void restartfun();
  void homefun();
};
