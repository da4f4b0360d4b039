#pragma once

#include <vector>

#include "platform/engine/Handle.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"

// Small overlays that show or hide one object a fixed time after they are enabled: splash
// panels, hints, loading covers and effects. Every wait is in real time, so they also run while
// the game is paused; hiding the object before the wait ends stops the wait.

// Hides its own object `time` seconds after it is enabled (a black splash panel).
class BgBlack : public engine::Component {
  KORVIN_COMPONENT(BgBlack, engine::Component)

  float time = 0;  // seconds the panel stays up

  void OnEnable() override;

 private:
  engine::Routine<> Paneloff();
};

// Hides its own object 2.5 s after it is enabled (the pointing-hand hint).
class handdisable : public engine::Component {
  KORVIN_COMPONENT(handdisable, engine::Component)

  void OnEnable() override;

 private:
  engine::Routine<> handoff();
};

// Runs the game at 5 % speed for the 3 s a loading cover is up, then at full speed, whatever the
// time scale was before.
class loadingdisable : public engine::Component {
  KORVIN_COMPONENT(loadingdisable, engine::Component)

  void OnEnable() override;

 private:
  engine::Routine<> thisfalse();
};

// Shows a camera object 2 s after it is enabled.
class MyCamEnabler : public engine::Component {
  KORVIN_COMPONENT(MyCamEnabler, engine::Component)

  engine::Handle<engine::GameObject> MyCamobj;  // the camera shown after the wait

  void OnEnable() override;

 private:
  engine::Routine<> CamTimer();
};

// Shows a particle effect 1.7 s after it is enabled.
class particlesonspot : public engine::Component {
  KORVIN_COMPONENT(particlesonspot, engine::Component)

  engine::Handle<engine::GameObject> parti;  // the effect shown after the wait

  void OnEnable() override;

 private:
  engine::Routine<> ParticaleOn();
};

// Keeps a canvas hidden while its own object (a short camera shot) is up; `sceenoff` ends the
// shot 2 s later and brings the canvas back.
class dogcammanger : public engine::Component {
  KORVIN_COMPONENT(dogcammanger, engine::Component)

  static engine::Handle<dogcammanger> inst;
  engine::Handle<engine::GameObject> canv;  // the canvas hidden during the shot

  static void Describe(engine::ClassBuilder<dogcammanger>& c);
  void OnEnable() override;
  void sceenoff();

 private:
  engine::Routine<> thisoff();
};

// Pulses the HUD's action button while its object is up; keeps the button shown afterwards
// only while a vehicle's controls are on screen.
class ActionHighlighter : public engine::Component {
  KORVIN_COMPONENT(ActionHighlighter, engine::Component)

  engine::Handle<engine::GameObject> actionButton;
  engine::Handle<engine::GameObject> carController;    // the vehicle control panels
  engine::Handle<engine::GameObject> droneController;
  engine::Handle<engine::GameObject> trainController;
  engine::Handle<engine::GameObject> planeController;
  bool firstTime = true;  // the first enabling belongs to the scene's start and pulses nothing

  void OnEnable() override;
  void OnDisable() override;
};

// Ends or skips the intro cut-scene and switches the gameplay objects on.
class CutsceneManager : public engine::Component {
  KORVIN_COMPONENT(CutsceneManager, engine::Component)

  engine::Handle<engine::GameObject> CutScene;
  std::vector<engine::Handle<engine::GameObject>> GameDate;  // switched on after the cut-scene
  engine::Handle<engine::GameObject> BlackPanel;             // covers the cut of a skip

  static void Describe(engine::ClassBuilder<CutsceneManager>& c);
  void StartGame();
  void SkipMethod();

 private:
  engine::Routine<> Skip();
};
