#pragma once

#include <vector>

#include "platform/engine/Audio.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Object.h"
#include "platform/engine/Rendering.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Ui.h"

class MenueScreen;

// A save slot of the customiser as its frame knows it: the overwrite button that the pages and
// item locks show when the look changes. The customiser's own slot derives from it, so core
// names nothing of the customiser.
class CustomiserSaveSlot : public engine::Component {
  KORVIN_COMPONENT(CustomiserSaveSlot, engine::Component)

  engine::Handle<engine::Button> overwriteButton;
};

// The customiser's screen in the menu: the objects its pages, save slots and item locks share
// (the hint arrow, the unsaved notice, the play button, the save slot), its popups, and the play
// button itself, into the intro the first time and into the city after that.
class CharacterCustmization : public engine::Component {
  KORVIN_COMPONENT(CharacterCustmization, engine::Component)
  static void Describe(engine::ClassBuilder<CharacterCustmization>& c);

  // The screen of the menu now; missing once its scene is gone, so no page reaches a dead one.
  static engine::Handle<CharacterCustmization> Instance;
  static constexpr const char* kIntroKey = "VeskIntro";

  engine::Handle<MenueScreen> NoCashPopup;   // opened when an item cannot be paid for
  engine::Handle<engine::AudioSource> btnclick;  // the item buttons' click
  engine::Handle<engine::GameObject> PointingArrow;  // points the player at the save button
  engine::Handle<engine::GameObject> SettingUnsaved;  // the look has changes not saved yet
  engine::Handle<engine::GameObject> NotadsAvailble;  // no rewarded ad to show just now
  engine::Handle<CustomiserSaveSlot> saveButton;  // the slot whose overwrite button the pages show
  // The play button ("Start"): hidden while the look is unsaved.
  engine::Handle<engine::GameObject> startButton;
  engine::Handle<engine::GameObject> MaterialShifter;  // kept for the scene; no code reads it

  void Awake() override;

  void StartGame();
  void ShowNoCashPopup();
  // Shows the no-ads popup for 3 s of game time; each call waits on its own and the first to end
  // hides it.
  void NotadsAvailblePopup();

 private:
  engine::Routine<> HideNoAdsLater();
};

// The intro scene's end: its timeline calls EndIntro, which goes on to the city.
class CutSceneHandler : public engine::Component {
  KORVIN_COMPONENT(CutSceneHandler, engine::Component)
  static void Describe(engine::ClassBuilder<CutSceneHandler>& c);

  void EndIntro();
};

// A showroom camera circling its target, with preset views; only preset 0 orbits.
class camorbit : public engine::Component {
  KORVIN_COMPONENT(camorbit, engine::Component)
  static void Describe(engine::ClassBuilder<camorbit>& c);

  engine::Handle<engine::Transform> target;  // what the camera circles
  float speedMod = 0.9f;                     // kept for the scene; not read
  engine::Vector3 point = engine::Vector3::zero();  // the target's position at the start
  float x = 0;  // the turn, in degrees per frame
  float y = 0;  // kept for the scene; not read
  float cameraRotateSpeed = 5;
  bool rotatio = false;  // dragging the pointer turns the camera
  std::vector<engine::Handle<engine::Transform>> campos;  // the preset views
  bool rotateon = false;

  void Start() override;
  void Update() override;
  // Out-of-range presets are ignored.
  void camchange(int no);
};

// Turns its object about its own x axis, with the game's time scale.
class CarRotation : public engine::Component {
  KORVIN_COMPONENT(CarRotation, engine::Component)

  float speed = 20;

  void FixedUpdate() override;
};
