#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "customiser/ModularCharacterManager.h"
#include "customiser/Wearables.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Events.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Object.h"
#include "platform/engine/Rendering.h"
#include "platform/engine/Ui.h"
#include "platform/engine/UiWidgets.h"

namespace Vantor {
class CleanManager;
class HiddenCacheManager;
}  // namespace Vantor

// The customiser's screens and pages: a screen owns the model on its stage, the camera controls
// and the pages; each page shows one group of controls. Screens and pages talk through three
// static events, which the save slots follow too.
namespace Vantor::Demos {

class DemoPage;

class WearableDemoSceneUI : public engine::Component {
  KORVIN_COMPONENT(WearableDemoSceneUI, engine::Component)
  static void Describe(engine::ClassBuilder<WearableDemoSceneUI>& c);

  // A model and its manager are ready.
  static engine::StaticEvent<ModularCharacterManager*> OnLoadCharacter;
  // The model is gone.
  static engine::StaticEvent<> OnUnloadCharacter;
  // A screen started.
  static engine::StaticEvent<WearableDemoSceneUI*> OnLoadDemoUI;

  std::vector<std::shared_ptr<const CharacterStyle>> stylesToLoadFrom;  // styles the screen can load
  std::vector<engine::Handle<DemoPage>> demoPages;  // entry 0 opens first
  engine::Handle<engine::GameObject> sceneInstructions;  // hidden at the start
  std::string prefabSavePath;
  std::string setSavePath;
  std::string dataSavePath;  // where named set files go inside the editor
  engine::Handle<engine::GameObject> sceneControls;  // camera and animation controls
  engine::Handle<engine::Camera> sceneCamera;
  engine::Handle<engine::Transform> zoomOutTransform;
  engine::Handle<engine::Transform> zoomInTransform;
  engine::Handle<engine::Slider> zoomSlider;      // 0 to 100
  engine::Handle<engine::Slider> rotationSlider;  // the model's turn, in degrees
  engine::Handle<engine::Animator> characterAnim;
  engine::Handle<engine::GameObject> characterObject;
  engine::Handle<engine::Transform> characterParent;  // where a loaded style's model stands; none: the scene root
  std::string lastAnimationTrigger = "Default";
  std::string lastExpressionTrigger = "NoExpression";

  virtual void LoadCharacterStylePrefab(int _styleIndex) = 0;
  virtual void UnloadCharacterStylePrefab() = 0;
  virtual void SaveDataAsJSON(std::string _newSetName) = 0;
  virtual void LoadCharacterFromJSON(std::string _fileName) = 0;

  static void InvokeLoadCharacter(ModularCharacterManager* _manager);
  static void InvokeUnloadCharacter();
  static void InvokeLoadDemoUI(WearableDemoSceneUI* _demoUI);

  void ShowPage(DemoPage* _pageToShow);
  // The tabs' form: page i of demoPages; out of range shows nothing new.
  void ShowPageAt(int _pageIndex);
  void HideAllPages();
  void ToggleSceneControls(bool _showControls);
  void ZoomSlider();
  void RotateSlider();
  void SetAnimation(std::string _newAnimation);
  void ChangeExpression(std::string _newExpression);

  // The manager of the model on the stage, of either strategy; null when none.
  virtual ModularCharacterManager* loadedManager() const = 0;

 protected:
  // Start steps 1 to 4, shared by both screens.
  void StartScreen(ModularCharacterManager* manager);
  // Instantiates style i and gives it a manager; null when there is no such style or template.
  engine::GameObject* InstantiateStyle(int styleIndex);
  void AdoptModel(engine::GameObject& model, ModularCharacterManager& manager);
  void DropModel(ModularCharacterManager* manager);
  // The folder of the named set files: the data folder in the game.
  std::filesystem::path SetFilesFolder() const;
};

// The game's customiser: the builder screen, over the clean strategy, with page tabs.
class BuilderDemoUI : public WearableDemoSceneUI {
  KORVIN_COMPONENT(BuilderDemoUI, WearableDemoSceneUI)
  static void Describe(engine::ClassBuilder<BuilderDemoUI>& c);

  engine::Handle<CleanManager> cleanManager;
  std::vector<engine::Handle<engine::Image>> MenuButtons;  // the page tabs
  std::string selectedsprite;
  std::string UnselectedSprite;

  void Start() override;
  void LoadCharacterStylePrefab(int _styleIndex) override;
  void UnloadCharacterStylePrefab() override;
  void SaveDataAsJSON(std::string _newSetName) override;
  void LoadCharacterFromJSON(std::string _fileName) override;
  ModularCharacterManager* loadedManager() const override;

  void OnClickMenuBtn(int index);
};

// The same screen over the hidden-cache strategy.
class ClosetDemoUI : public WearableDemoSceneUI {
  KORVIN_COMPONENT(ClosetDemoUI, WearableDemoSceneUI)

  engine::Handle<HiddenCacheManager> hiddenManager;
  bool useDymanicMorphs = true;
  bool limitBones = false;

  void Start() override;
  void LoadCharacterStylePrefab(int _styleIndex) override;
  void UnloadCharacterStylePrefab() override;
  void SaveDataAsJSON(std::string _newSetName) override;
  void LoadCharacterFromJSON(std::string _fileName) override;
  ModularCharacterManager* loadedManager() const override;
};

// One page of a screen: its tab button and the elements it shows.
class DemoPage : public engine::Component {
  KORVIN_COMPONENT(DemoPage, engine::Component)
  static void Describe(engine::ClassBuilder<DemoPage>& c);

  engine::Handle<WearableDemoSceneUI> demoUI;
  engine::Handle<ModularCharacterManager> manager;
  bool pageDataLoaded = false;
  engine::Handle<engine::GameObject> pageButton;  // the page's tab
  std::vector<engine::Handle<engine::GameObject>> pageElements;
  bool pageIsActive = false;

  void OnEnable() override;
  void OnDisable() override;

  virtual void DisablePage();
  virtual void LoadPageData() = 0;
  virtual void ClearPageData() = 0;
  virtual void OpenPage() = 0;
  virtual void ClosePage() = 0;

  void EnablePage();
  void HideAllPageElements();
  void ShowAllPageElements();
  // Indices outside the elements are ignored.
  void ShowSinglePageElement(int _elementIndex);
  void HideSinglePageElement(int _elementIndex);
  void LoadDemoUI(WearableDemoSceneUI* _demoUI);
  void LoadManager(ModularCharacterManager* _manager);
  void UnloadCharacterSystem() {}
};

// Loads a style and saves and loads named set files.
class CharacterPage : public DemoPage {
  KORVIN_COMPONENT(CharacterPage, DemoPage)
  static void Describe(engine::ClassBuilder<CharacterPage>& c);

  static constexpr const char* kPlaceholder = "-- ENTER YOUR CHARACTER NAME HERE --";

  std::int32_t saveIndex = 0;          // element: the save panel
  std::int32_t loadIndex = 1;          // element: the load panel
  std::int32_t warningPopupIndex = 2;  // element: the replace-the-character warning
  engine::Handle<engine::Dropdown> loadDropDown;
  engine::Handle<engine::InputField> saveCharacterNameField;
  engine::Handle<engine::Text> placeHolderLabel;
  engine::Handle<engine::GameObject> saveNameWarningLabel;
  std::vector<std::string> styleNamesForDropDown;
  std::int32_t styleToLoad = 0;
  bool shouldExitScene = false;

  void Start() override;

  void LoadNewCharacter();
  void ShowWarningPopup();
  void ExitScene();
  void ConfirmDestroy();
  void DeclineDestroy();
  void SelectStyleFromDropDown();
  void LoadDropDownOptions();
  void SaveCharacterData();
  void LoadCharacterData();
  void InputSelect();
  void InputDeselect();

  void LoadPageData() override;
  void ClearPageData() override;
  void OpenPage() override;
  void ClosePage() override;
  void DisablePage() override;

 private:
  // The name typed in the name field; empty (and the warning shown) when none is typed.
  std::string TypedNameOrWarn();
};

// One body or face shape on a slider.
class MorphSlider : public engine::Component {
  KORVIN_COMPONENT(MorphSlider, engine::Component)

  engine::Handle<engine::Slider> displaySlider;  // 0 to 100
  float currentValue = 0;
  std::string morphName;  // the blend shape it drives
};

class MorphPage : public DemoPage {
  KORVIN_COMPONENT(MorphPage, DemoPage)
  static void Describe(engine::ClassBuilder<MorphPage>& c);

  float maxRandomValue = 65;
  std::vector<engine::Handle<MorphSlider>> morphSliders;

  void ApplySliderValueToBlendshape(MorphSlider* _morphSlider);
  // The same for the slider at that index of morphSliders, as the scene wires each one.
  void ApplySliderAt(int _sliderIndex);
  void RandomizeAllSliders();
  void ResetAllSliders();

  void LoadPageData() override { pageDataLoaded = true; }
  void ClearPageData() override;
  void OpenPage() override;
  void ClosePage() override;
};

// Set-up components the editor's tools read: what to add to a model and with which bones and
// materials. Nothing of them runs in the game.
class AddWearableHelper : public engine::Component {
  KORVIN_COMPONENT(AddWearableHelper, engine::Component)

  WearableRef wearableToAdd;
  engine::Handle<engine::Transform> characterRootBone;
  std::vector<MaterialRef> materials;
};

class AddWearableSet : public engine::Component {
  KORVIN_COMPONENT(AddWearableSet, engine::Component)

  std::shared_ptr<const WearableSetObject> setToAdd;
  bool loadCleanManager = true;
  bool enableDynamicMorphs = true;
  bool limitCustomBones = true;
};

class CreateWearableHelper : public engine::Component {
  KORVIN_COMPONENT(CreateWearableHelper, engine::Component)

  engine::Handle<engine::Transform> characterArmature;
  engine::Handle<engine::Transform> characterRootBone;
  std::vector<MaterialRef> materials;
};

}  // namespace Vantor::Demos
