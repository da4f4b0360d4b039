#pragma once

#include <string_view>

#include "platform/character/CameraController.h"
#include "platform/character/PlayerInput.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Object.h"
#include "platform/engine/Rendering.h"

// The player's input: the framework's, with movement that the scene can lock, and the look
// sensitivity the settings saved.
class CustomPlayerInput : public character::PlayerInput {
  KORVIN_COMPONENT(CustomPlayerInput, character::PlayerInput)
  static void Describe(engine::ClassBuilder<CustomPlayerInput>& c);

  // While set, "Horizontal" and "Vertical" read 0; every other axis reads as usual.
  bool LockCharacterMovement = false;

  float GetAxis(std::string_view name) const override;
  float GetAxisRaw(std::string_view name) const override;

  // Stores the default sensitivity when none is saved, then looks with the saved one.
  void Awake() override;
  // The same from the saved value, with a debug line; the settings panel writes it itself.
  void ResetCameraSensitivity();

 private:
  bool Locked(std::string_view name) const;
  void ApplySavedSensitivity();
  void SetLockCharacterMovement(bool locked) { LockCharacterMovement = locked; }
};

// The player's third-person camera with the game's changes: the view never rolls, and the sniper
// rifle tells it when it is held.
class KorvinCameraController : public character::CameraController {
  KORVIN_COMPONENT(KorvinCameraController, character::CameraController)

  float sniperZoom = 20;  // the field of view the rifle's scope would take; not read yet
  engine::Handle<engine::Transform> playerRot;
  // Holds the view's rotation before its roll is taken out; made on the first turn.
  engine::Handle<engine::GameObject> tempRotation;
  bool isSniperActive = true;  // set and cleared by the sniper rifle

  // Nothing turns while the character's clock or the fixed step stands still.
  void Rotate(float horizontal, float vertical) override;
};

// Shows the crosshair when the cursor is not hidden, and hides it when it is.
class HideCursor : public engine::Component {
  KORVIN_COMPONENT(HideCursor, engine::Component)

  bool hideCursor = false;
  engine::Handle<engine::GameObject> crossHair;

  void OnEnable() override;
};

// On the sniper rifle: tells the camera it is held, and hides the rifle's model while the view is
// zoomed in so far that the model would fill it.
class MSniperRifle : public engine::Component {
  KORVIN_COMPONENT(MSniperRifle, engine::Component)

  static constexpr float kZoomedFieldOfView = 25;  // degrees; below it the model hides

  engine::Handle<KorvinCameraController> cameraController;
  engine::Handle<engine::Camera> cam;
  engine::Handle<engine::Renderer> sniperRenderer;
  bool isRenderOff = false;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  // The scene's camera controller and its camera; looked for again while missing, as the rifle
  // may be made before the camera.
  void FindCamera();
};
