#pragma once

#include <string>
#include <vector>

#include "customiser/DemoUI.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Object.h"

// Small components that join the modular character to the rest of the game: the item buttons'
// unsaved hooks and locks, the wearables page opened on appear, the saved look put on the player
// in the city, and the carry-over of the customised meshes onto another rig.
namespace Vantor {

class RuntimeSaveManager;
namespace Demos {
class BuilderDemoUI;
class WearablePage;
}  // namespace Demos

// Gives every direct child (an item button) an ItemLocked when it starts.
class ChildLocker : public engine::Component {
  KORVIN_COMPONENT(ChildLocker, engine::Component)

  void Start() override;
};

// On an item button: a tap marks the look unsaved; the item can be bought for coins or unlocked
// by a rewarded ad, for good.
class ItemLocked : public engine::Component {
  KORVIN_COMPONENT(ItemLocked, engine::Component)
  static void Describe(engine::ClassBuilder<ItemLocked>& c);

  static constexpr std::int32_t kPrice = 1000;

  void Start() override;

  void CheckItemLocked();
  void Buy();
  void WatchAdToUnlock();
  void OnRewardAdDone();

  // The saved key of the unlock: the item's object name followed by "Unlocked".
  std::string UnlockKey() const { return gameObject().name() + "Unlocked"; }
  bool IsUnlocked() const;

 private:
  engine::ListenerId listener_ = 0;
};

// Opens the wearables page half a second after it is shown.
class WearableEnablePage : public engine::Component {
  KORVIN_COMPONENT(WearableEnablePage, engine::Component)
  static void Describe(engine::ClassBuilder<WearableEnablePage>& c);

  engine::Handle<Demos::BuilderDemoUI> demoUI;
  engine::Handle<Demos::WearablePage> wp;

  void OnEnable() override;
  void Show();
};

// On the player's model in the city: puts the look of save slot 0 on it at the start.
class CustomModularLoader : public engine::Component {
  KORVIN_COMPONENT(CustomModularLoader, engine::Component)

  engine::Handle<ModularCharacterManager> loadedCharacterManager;
  engine::Handle<RuntimeSaveManager> runtimeSaveManager;  // used when there is no hub

  void Start() override;
};

// Drains its list of meshes onto a target rig: bones by name, root bone, and the animator re-bound.
class RebindMesh;

// Keeps the customiser's meshes across scene loads: the I key moves every child of the model
// but the first under this object and re-binds them to the target rig.
class SkinMeshesHandler : public engine::Component {
  KORVIN_COMPONENT(SkinMeshesHandler, engine::Component)

  static constexpr const char* kModelName = "Stylized Male";

  std::vector<engine::Handle<engine::Transform>> skinMeshTransform;
  engine::Handle<engine::Transform> character;

  void Awake() override;
  void Start() override;
  void KeepSkinMesh(engine::Transform* _character);
};

class RebindMesh : public engine::Component {
  KORVIN_COMPONENT(RebindMesh, engine::Component)

  engine::Handle<engine::Animator> wearableCharAnim;
  engine::Handle<engine::Transform> myParent;  // the root of the target's bones
  engine::Handle<engine::Transform> hips;      // its root bone
  engine::Handle<SkinMeshesHandler> smh;

  void UpdateSkinMeshes();
};

// Watches the keyboard in the customiser: the I key carries the model's meshes over.
class CharacterSceneHandler : public engine::Component {
  KORVIN_COMPONENT(CharacterSceneHandler, engine::Component)

  engine::Handle<engine::Transform> stylizedMale;
  engine::Handle<engine::GameObject> character;  // carries the SkinMeshesHandler

  void Update() override;
};

}  // namespace Vantor
