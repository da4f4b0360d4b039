/*
 * Drives two customiser screens, a builder that works with CleanManager and a closet that works
 * with HiddenCacheManager, and the pages shown on them. The two sides are joined by static events:
 * enabled pages learn of the screen through OnLoadDemoUI and of a character through
 * OnLoadCharacter, which makes them load their data. To load a character, a page asks its screen,
 * which instantiates the style, adds the manager to the model and calls AdoptModel to announce it.
 * Pages must therefore be active before a screen raises anything, and an old character has to be
 * unloaded before the next one is loaded.
 */
#include "customiser/DemoUI.h"

#include "customiser/CleanManager.h"
#include "customiser/HiddenCacheManager.h"
#include "customiser/WearableSetFiles.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"

namespace Vantor::Demos {

using engine::Log;

// Being static, these events belong to no single screen: a page hears every screen that raises
// them and keeps what it was told last.
engine::StaticEvent<ModularCharacterManager*> WearableDemoSceneUI::OnLoadCharacter;
engine::StaticEvent<> WearableDemoSceneUI::OnUnloadCharacter;
engine::StaticEvent<WearableDemoSceneUI*> WearableDemoSceneUI::OnLoadDemoUI;

// ---- Screens --------------------------------------------------------------------------------

void WearableDemoSceneUI::Describe(engine::ClassBuilder<WearableDemoSceneUI>& c) {
  c.Method("ShowPageAt", &WearableDemoSceneUI::ShowPageAt);
  c.Method("ToggleSceneControls", &WearableDemoSceneUI::ToggleSceneControls);
  c.Method("ZoomSlider", &WearableDemoSceneUI::ZoomSlider);
  c.Method("RotateSlider", &WearableDemoSceneUI::RotateSlider);
  c.Method("SetAnimation", &WearableDemoSceneUI::SetAnimation);
  c.Method("ChangeExpression", &WearableDemoSceneUI::ChangeExpression);
  c.Method("LoadCharacterStylePrefab", &WearableDemoSceneUI::LoadCharacterStylePrefab);
  c.Method("UnloadCharacterStylePrefab", &WearableDemoSceneUI::UnloadCharacterStylePrefab);
}

void WearableDemoSceneUI::InvokeLoadCharacter(ModularCharacterManager* _manager) { OnLoadCharacter.Raise(_manager); }
void WearableDemoSceneUI::InvokeUnloadCharacter() { OnUnloadCharacter.Raise(); }
void WearableDemoSceneUI::InvokeLoadDemoUI(WearableDemoSceneUI* _demoUI) { OnLoadDemoUI.Raise(_demoUI); }

void WearableDemoSceneUI::HideAllPages() {
  for (const auto& page : demoPages) {
    if (DemoPage* live = page.get()) live->ClosePage();
  }
}

// All pages are closed first, so at most one of the list is open afterwards. Null leaves them all
// closed.
void WearableDemoSceneUI::ShowPage(DemoPage* _pageToShow) {
  HideAllPages();
  if (_pageToShow) _pageToShow->OpenPage();
}

void WearableDemoSceneUI::ShowPageAt(int _pageIndex) {
  if (_pageIndex < 0 || _pageIndex >= static_cast<int>(demoPages.size())) return;
  ShowPage(demoPages[static_cast<std::size_t>(_pageIndex)].get());
}

void WearableDemoSceneUI::ToggleSceneControls(bool _showControls) { engine::SetActive(sceneControls, _showControls); }

void WearableDemoSceneUI::ZoomSlider() {
  engine::Camera* camera = sceneCamera.get();
  engine::Slider* slider = zoomSlider.get();
  engine::Transform* out = zoomOutTransform.get();
  engine::Transform* in = zoomInTransform.get();
  if (!camera || !slider || !out || !in) return;
  // The slider is read as a percentage: at 25 the camera stands a quarter of the way from the
  // zoomed-out pose to the zoomed-in one.
  const float t = slider->value() / 100;
  engine::Transform& eye = camera->transform();
  const engine::Vector3 from = out->position();
  const engine::Vector3 to = in->position();
  eye.SetPosition(from + (to - from) * t);
  const engine::Vector3 fromAngles = out->eulerAngles();
  const engine::Vector3 toAngles = in->eulerAngles();
  const engine::Vector3 now = eye.eulerAngles();
  // Angles are mixed as plain numbers, not along the shortest turn: halfway between 350 and 10 is
  // 180. The two poses should have angles without such a jump. The camera's own roll is kept.
  eye.SetEulerAngles({fromAngles.x + (toAngles.x - fromAngles.x) * t, fromAngles.y + (toAngles.y - fromAngles.y) * t, now.z});
}

void WearableDemoSceneUI::RotateSlider() {
  engine::GameObject* model = characterObject.get();
  engine::Slider* slider = rotationSlider.get();
  if (!model || !slider) return;
  // Only the turn about the vertical axis is replaced; the tilt of the model stays as it was.
  const engine::Vector3 angles = model->transform().localEulerAngles();
  model->transform().SetLocalEulerAngles({angles.x, slider->value(), angles.z});
}

void WearableDemoSceneUI::SetAnimation(std::string _newAnimation) {
  engine::Animator* animator = characterAnim.get();
  if (!animator) return;
  // The trigger is set before the string is moved away on the next line. Without an animator
  // nothing is remembered either.
  animator->SetTrigger(_newAnimation);
  lastAnimationTrigger = std::move(_newAnimation);
}

void WearableDemoSceneUI::ChangeExpression(std::string _newExpression) {
  engine::Animator* animator = characterAnim.get();
  if (!animator) return;
  // The same order as in SetAnimation: use the string first, then move it into the record.
  animator->SetTrigger(_newExpression);
  lastExpressionTrigger = std::move(_newExpression);
}

void WearableDemoSceneUI::StartScreen(ModularCharacterManager* manager) {
  engine::SetActive(sceneInstructions, false);
  for (const auto& page : demoPages) {
    if (DemoPage* live = page.get()) {
      // Activating a page runs its OnEnable, which subscribes it to the events raised further
      // down. A page still inactive at that point would learn of neither the screen nor the
      // character.
      live->gameObject().SetActive(true);
      live->HideAllPageElements();
    }
  }
  // The screen is announced before the character, so demoUI is already set when a page loads its
  // data in answer to OnLoadCharacter.
  InvokeLoadDemoUI(this);
  if (manager) {
    characterObject = manager->gameObject();
    characterAnim = manager->gameObject().GetComponent<engine::Animator>();
    ToggleSceneControls(true);
    InvokeLoadCharacter(manager);
  } else {
    // Without a manager the handles are emptied, so the rotation slider and the animation calls
    // return early until a character is loaded.
    characterObject.Reset();
    characterAnim.Reset();
    ToggleSceneControls(false);
    InvokeUnloadCharacter();
  }
  // An empty page list has no first page to open.
  if (!demoPages.empty()) {
    if (DemoPage* first = demoPages.front().get()) {
      // The first page is enabled here even when no character was announced, so that there is
      // always a page to start from.
      first->EnablePage();
      ShowPage(first);
    }
  }
}

// Gives null for an index outside the list, an unset style or a style without an object name;
// callers then leave the present character alone.
engine::GameObject* WearableDemoSceneUI::InstantiateStyle(int styleIndex) {
  if (styleIndex < 0 || styleIndex >= static_cast<int>(stylesToLoadFrom.size())) return nullptr;
  const auto& style = stylesToLoadFrom[static_cast<std::size_t>(styleIndex)];
  if (!style || style->styleObject.empty()) return nullptr;
  engine::GameObject* model = engine().Instantiate(style->styleObject.name, characterParent.get());
  if (model) model->SetName(style->styleName);
  return model;
}

void WearableDemoSceneUI::AdoptModel(engine::GameObject& model, ModularCharacterManager& manager) {
  // The manager gets its model before OnLoadCharacter is raised, because pages may start to use
  // the manager as soon as they hear of it.
  manager.modularCharacter = model.GetComponent<ModularCharacter>();
  characterObject = model;
  characterAnim = model.GetComponent<engine::Animator>();
  // These two need characterAnim, which is why it is filled in first.
  SetAnimation("Idle");
  ChangeExpression("NoExpression");
  manager.wearableCharAnim = characterAnim;
  ToggleSceneControls(true);
  InvokeLoadCharacter(&manager);
}

void WearableDemoSceneUI::DropModel(ModularCharacterManager* manager) {
  if (!manager) return;
  // LoadCharacterStylePrefab puts the manager on the model's own object, so destroying that object
  // removes both.
  engine().Destroy(manager->gameObject());
  characterObject.Reset();
  characterAnim.Reset();
  ToggleSceneControls(false);
  InvokeUnloadCharacter();
}

// The platform's data folder is preferred and dataSavePath is used only when that is empty. Saving
// and loading both ask here, so a saved set is looked for where it was written.
std::filesystem::path WearableDemoSceneUI::SetFilesFolder() const {
  const std::filesystem::path& data = engine().app().persistentDataPath();
  return data.empty() ? std::filesystem::path(dataSavePath) : data;
}

void BuilderDemoUI::Describe(engine::ClassBuilder<BuilderDemoUI>& c) {
  c.Method("OnClickMenuBtn", &BuilderDemoUI::OnClickMenuBtn);
}

ModularCharacterManager* BuilderDemoUI::loadedManager() const { return cleanManager.get(); }

void BuilderDemoUI::Start() {
  StartScreen(cleanManager.get());
  OnClickMenuBtn(0);
  if (!MenuButtons.empty()) {
    if (engine::Image* tab = MenuButtons.front().get()) {
      // Runs the first tab's own click listeners, as if the player had pressed it.
      if (auto* button = tab->gameObject().GetComponent<engine::Button>()) button->onClick.Invoke();
    }
  }
}

// An index that matches no tab leaves every tab with the unselected picture.
void BuilderDemoUI::OnClickMenuBtn(int index) {
  for (std::size_t i = 0; i < MenuButtons.size(); ++i) {
    if (engine::Image* tab = MenuButtons[i].get()) {
      tab->SetSprite(static_cast<int>(i) == index ? selectedsprite : UnselectedSprite);
    }
  }
}

void BuilderDemoUI::LoadCharacterStylePrefab(int _styleIndex) {
  engine::GameObject* model = InstantiateStyle(_styleIndex);
  if (!model) return;
  auto& manager = model->AddComponent<CleanManager>();
  // The handle is set before AdoptModel announces the character, so a listener that asks for
  // loadedManager() gets the new one.
  cleanManager = manager;
  AdoptModel(*model, manager);
}

void BuilderDemoUI::UnloadCharacterStylePrefab() {
  CleanManager* manager = cleanManager.get();
  if (!manager) return;
  // The handle is emptied before DropModel raises OnUnloadCharacter, so listeners no longer find
  // the departing manager. The local pointer keeps it reachable for the call.
  cleanManager.Reset();
  DropModel(manager);
}

void BuilderDemoUI::SaveDataAsJSON(std::string _newSetName) {
  if (CleanManager* manager = cleanManager.get()) WearableSetFiles::SaveDataAsJSON(*manager, SetFilesFolder(), _newSetName);
}

void BuilderDemoUI::LoadCharacterFromJSON(std::string _fileName) {
  if (CleanManager* manager = cleanManager.get()) {
    WearableSetFiles::LoadCharacterFromJSON(*manager, SetFilesFolder(), _fileName);
  }
}

ModularCharacterManager* ClosetDemoUI::loadedManager() const { return hiddenManager.get(); }

void ClosetDemoUI::Start() {
  StartScreen(hiddenManager.get());
  if (HiddenCacheManager* manager = hiddenManager.get()) {
    manager->enableDynamicMorphs = useDymanicMorphs;
    manager->limitCustomBones = limitBones;
  }
}

void ClosetDemoUI::LoadCharacterStylePrefab(int _styleIndex) {
  engine::GameObject* model = InstantiateStyle(_styleIndex);
  if (!model) return;
  auto& manager = model->AddComponent<HiddenCacheManager>();
  // As in the builder, the handle is set before the character is announced.
  hiddenManager = manager;
  AdoptModel(*model, manager);
}

void ClosetDemoUI::UnloadCharacterStylePrefab() {
  HiddenCacheManager* manager = hiddenManager.get();
  if (!manager) return;
  // Emptied before the unload is announced, while the local pointer still serves DropModel.
  hiddenManager.Reset();
  DropModel(manager);
}

void ClosetDemoUI::SaveDataAsJSON(std::string _newSetName) {
  if (HiddenCacheManager* manager = hiddenManager.get()) {
    WearableSetFiles::SaveDataAsJSON(*manager, SetFilesFolder(), _newSetName);
  }
}

void ClosetDemoUI::LoadCharacterFromJSON(std::string _fileName) {
  if (HiddenCacheManager* manager = hiddenManager.get()) {
    WearableSetFiles::LoadCharacterFromJSON(*manager, SetFilesFolder(), _fileName);
  }
}

// ---- Pages ----------------------------------------------------------------------------------

void DemoPage::Describe(engine::ClassBuilder<DemoPage>& c) {
  c.Method("EnablePage", &DemoPage::EnablePage);
  c.Method("DisablePage", &DemoPage::DisablePage);
  c.Method("OpenPage", &DemoPage::OpenPage);
  c.Method("ClosePage", &DemoPage::ClosePage);
  c.Method("ShowSinglePageElement", &DemoPage::ShowSinglePageElement);
  c.Method("HideSinglePageElement", &DemoPage::HideSinglePageElement);
}

// Subscriptions follow the enabled state, so a page whose object is inactive misses whatever is
// raised in the meantime.
void DemoPage::OnEnable() {
  WearableDemoSceneUI::OnLoadDemoUI.Add(this, &DemoPage::LoadDemoUI);
  WearableDemoSceneUI::OnLoadCharacter.Add(this, &DemoPage::LoadManager);
  WearableDemoSceneUI::OnUnloadCharacter.Add(this, &DemoPage::UnloadCharacterSystem);
}

// The events outlive any page, so each handler added in OnEnable must be taken off here; a new
// subscription there needs its counterpart in this method.
void DemoPage::OnDisable() {
  WearableDemoSceneUI::OnLoadDemoUI.Remove(this, &DemoPage::LoadDemoUI);
  WearableDemoSceneUI::OnLoadCharacter.Remove(this, &DemoPage::LoadManager);
  WearableDemoSceneUI::OnUnloadCharacter.Remove(this, &DemoPage::UnloadCharacterSystem);
}

void DemoPage::DisablePage() {
  engine::SetActive(pageButton, false);
  ClearPageData();
  HideAllPageElements();
}

// Enabling and opening are separate: this offers the page's button and loads its data, while
// OpenPage makes it the page on show.
void DemoPage::EnablePage() {
  engine::SetActive(pageButton, true);
  LoadPageData();
}

void DemoPage::HideAllPageElements() {
  for (const auto& element : pageElements) engine::SetActive(element, false);
}

void DemoPage::ShowAllPageElements() {
  for (const auto& element : pageElements) engine::SetActive(element, true);
}

void DemoPage::ShowSinglePageElement(int _elementIndex) {
  if (_elementIndex < 0 || _elementIndex >= static_cast<int>(pageElements.size())) return;
  engine::SetActive(pageElements[static_cast<std::size_t>(_elementIndex)], true);
}

void DemoPage::HideSinglePageElement(int _elementIndex) {
  if (_elementIndex < 0 || _elementIndex >= static_cast<int>(pageElements.size())) return;
  engine::SetActive(pageElements[static_cast<std::size_t>(_elementIndex)], false);
}

void DemoPage::LoadDemoUI(WearableDemoSceneUI* _demoUI) { demoUI = _demoUI; }

// The manager is stored before EnablePage, which calls LoadPageData. A null manager is logged as
// "none" and the page is enabled all the same.
void DemoPage::LoadManager(ModularCharacterManager* _manager) {
  manager = _manager;
  Log::Info(std::string("(DEMO PAGE) Manager loaded: ") + (_manager ? _manager->gameObject().name() : "none"));
  EnablePage();
}

void CharacterPage::Describe(engine::ClassBuilder<CharacterPage>& c) {
  c.Method("LoadNewCharacter", &CharacterPage::LoadNewCharacter);
  c.Method("ShowWarningPopup", &CharacterPage::ShowWarningPopup);
  c.Method("ExitScene", &CharacterPage::ExitScene);
  c.Method("ConfirmDestroy", &CharacterPage::ConfirmDestroy);
  c.Method("DeclineDestroy", &CharacterPage::DeclineDestroy);
  c.Method("SelectStyleFromDropDown", &CharacterPage::SelectStyleFromDropDown);
  c.Method("LoadDropDownOptions", &CharacterPage::LoadDropDownOptions);
  c.Method("SaveCharacterData", &CharacterPage::SaveCharacterData);
  c.Method("LoadCharacterData", &CharacterPage::LoadCharacterData);
  c.Method("InputSelect", &CharacterPage::InputSelect);
  c.Method("InputDeselect", &CharacterPage::InputDeselect);
}

// Brings in a character at the start; if one was already announced to this page, the warning
// appears instead.
void CharacterPage::Start() { LoadNewCharacter(); }

void CharacterPage::LoadNewCharacter() {
  // A held manager means that a character would be replaced, so the player is asked first and
  // ConfirmDestroy does the replacing.
  if (manager) {
    ShowWarningPopup();
    return;
  }
  WearableDemoSceneUI* screen = demoUI.get();
  if (screen && !screen->stylesToLoadFrom.empty()) {
    screen->LoadCharacterStylePrefab(styleToLoad);
  } else {
    Log::Error("(CHARACTER PAGE) SELECT LOAD BUTTON: There are no Character Styles assigned to the Demo UI.");
  }
}

// The save panel and the warning take turns: this swaps one for the other and DeclineDestroy swaps
// them back.
void CharacterPage::ShowWarningPopup() {
  HideSinglePageElement(saveIndex);
  ShowSinglePageElement(warningPopupIndex);
}

void CharacterPage::DeclineDestroy() {
  ShowSinglePageElement(saveIndex);
  HideSinglePageElement(warningPopupIndex);
  // Declining also takes back an exit that asked for this warning, so a later replacement of
  // the character does not quit the game.
  shouldExitScene = false;
}

// The flag is set before the question, because the same confirm button serves both leaving and
// replacing. Without a screen nothing is asked and the game quits directly.
void CharacterPage::ExitScene() {
  shouldExitScene = true;
  if (demoUI) {
    ShowWarningPopup();
  } else {
    ConfirmDestroy();
  }
}

void CharacterPage::ConfirmDestroy() {
  if (shouldExitScene) {
    engine().app().Quit();
    return;
  }
  if (WearableDemoSceneUI* screen = demoUI.get()) {
    // Unloading comes first because the screen keeps a single manager handle: loading would
    // overwrite it, and the old model could then no longer be reached to destroy it.
    screen->UnloadCharacterStylePrefab();
    screen->LoadCharacterStylePrefab(styleToLoad);
  }
}

void CharacterPage::SelectStyleFromDropDown() {
  // The chosen position is used directly as an index into stylesToLoadFrom, so the options must
  // stay in the same order as that list.
  if (engine::Dropdown* dropdown = loadDropDown.get()) styleToLoad = dropdown->value();
}

void CharacterPage::LoadDropDownOptions() {
  styleNamesForDropDown.clear();
  if (WearableDemoSceneUI* screen = demoUI.get()) {
    // An unset style still adds a blank entry. Leaving it out would shift the later ones: with the
    // second of three unset, choosing the third would give index 1 instead of 2.
    for (const auto& style : screen->stylesToLoadFrom) styleNamesForDropDown.push_back(style ? style->styleName : "");
  }
  if (engine::Dropdown* dropdown = loadDropDown.get()) {
    dropdown->ClearOptions();
    dropdown->AddOptions(styleNamesForDropDown);
  }
}

// A missing field counts as an empty name. The warning label is set both ways, so a valid name
// also takes away an earlier warning.
std::string CharacterPage::TypedNameOrWarn() {
  const engine::InputField* field = saveCharacterNameField.get();
  std::string name = field ? field->text() : std::string();
  engine::SetActive(saveNameWarningLabel, name.empty());
  return name;
}

void CharacterPage::SaveCharacterData() {
  WearableDemoSceneUI* screen = demoUI.get();
  if (!screen) return;
  const std::string name = TypedNameOrWarn();
  // An empty name stops here, with the warning already shown, so no set is saved without a name.
  if (!name.empty()) screen->SaveDataAsJSON(name);
}

void CharacterPage::LoadCharacterData() {
  WearableDemoSceneUI* screen = demoUI.get();
  if (!screen) return;
  const std::string name = TypedNameOrWarn();
  if (!name.empty()) screen->LoadCharacterFromJSON(name);
}

// Entering the field clears the hint and any warning left from the last attempt; InputDeselect
// puts only the hint back.
void CharacterPage::InputSelect() {
  engine::SetActive(saveNameWarningLabel, false);
  if (engine::Text* placeholder = placeHolderLabel.get()) placeholder->SetText("");
}

void CharacterPage::InputDeselect() {
  if (engine::Text* placeholder = placeHolderLabel.get()) placeholder->SetText(kPlaceholder);
}

void CharacterPage::LoadPageData() {
  pageDataLoaded = true;
  // A loaded character enables all listening pages, also those not on show, so the panel appears
  // only if this page is the open one.
  if (pageIsActive) ShowSinglePageElement(saveIndex);
}

void CharacterPage::ClearPageData() { pageDataLoaded = false; }

void CharacterPage::OpenPage() { pageIsActive = true; }

void CharacterPage::ClosePage() {
  pageIsActive = false;
  HideAllPageElements();
}

void CharacterPage::DisablePage() {
  ClearPageData();
  OpenPage();
}

void MorphPage::Describe(engine::ClassBuilder<MorphPage>& c) {
  c.Method("ApplySliderAt", &MorphPage::ApplySliderAt);
  c.Method("RandomizeAllSliders", &MorphPage::RandomizeAllSliders);
  c.Method("ResetAllSliders", &MorphPage::ResetAllSliders);
}

void MorphPage::ApplySliderValueToBlendshape(MorphSlider* _morphSlider) {
  if (!_morphSlider) return;
  ModularCharacterManager* dresser = manager.get();
  const engine::Slider* slider = _morphSlider->displaySlider.get();
  if (!dresser || !slider) return;
  dresser->SetBlendshapeOnAllMeshes(_morphSlider->morphName, slider->value());
  // The applied value is recorded because ResetAllSliders uses it to decide which sliders need
  // resetting.
  _morphSlider->currentValue = slider->value();
}

// Lets a caller name a slider by its position in morphSliders; a position outside the list is
// ignored.
void MorphPage::ApplySliderAt(int _sliderIndex) {
  if (_sliderIndex < 0 || _sliderIndex >= static_cast<int>(morphSliders.size())) return;
  ApplySliderValueToBlendshape(morphSliders[static_cast<std::size_t>(_sliderIndex)].get());
}

void MorphPage::RandomizeAllSliders() {
  for (const auto& handle : morphSliders) {
    MorphSlider* morph = handle.get();
    engine::Slider* slider = morph ? morph->displaySlider.get() : nullptr;
    if (!slider) continue;
    // Values run from 0 up to maxRandomValue, which keeps random faces within a chosen strength.
    // This method sets the slider and the record and does not address the meshes itself.
    const float value = engine::Random::Range(0.f, maxRandomValue);
    slider->SetValue(value);
    morph->currentValue = value;
  }
}

void MorphPage::ResetAllSliders() {
  for (const auto& handle : morphSliders) {
    MorphSlider* morph = handle.get();
    engine::Slider* slider = morph ? morph->displaySlider.get() : nullptr;
    // A slider recorded at 0 or below is left alone: one at 30 is set back to 0, one already at 0
    // gets no further change.
    if (!slider || morph->currentValue <= 0) continue;
    slider->SetValue(0);
    morph->currentValue = 0;
  }
}

void MorphPage::ClearPageData() {
  // The flag makes a repeated call harmless: the sliders are reset once for each time the data was
  // loaded.
  if (!pageDataLoaded) return;
  ResetAllSliders();
  pageDataLoaded = false;
}

void MorphPage::OpenPage() {
  pageIsActive = true;
  ShowAllPageElements();
}

// Closing only hides the elements; the slider values and the character's shape stay for the next
// opening.
void MorphPage::ClosePage() {
  pageIsActive = false;
  HideAllPageElements();
}

}  // namespace Vantor::Demos
