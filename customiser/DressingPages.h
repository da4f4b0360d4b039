#pragma once

#include <memory>
#include <vector>

#include "customiser/DemoUI.h"
#include "customiser/WearableShifter.h"

// The two pages that dress the model: items by category, and skin, eyes and brows.
namespace Vantor::Demos {

// Lists every item of the model's style that is not part of its default look, one paged row of
// icon buttons per category; a tap puts the item on, the remove button takes it off and the
// item panel's shifter recolours it.
class WearablePage : public DemoPage {
  KORVIN_COMPONENT(WearablePage, DemoPage)
  static void Describe(engine::ClassBuilder<WearablePage>& c);

  engine::Handle<engine::GameObject> topCategoryMenus;
  std::vector<engine::Handle<engine::GameObject>> subCategoryMenus;  // one per top category
  engine::Handle<engine::GameObject> wearableShifterMenu;  // holds the item rows
  std::vector<engine::Handle<WearableShifter>> wearableShifters;  // one row per category
  engine::Handle<WearableMenuElements> wearableMenuElements;
  WearableRef currentWearable;  // the item worn in the open category, or none
  std::int32_t currentWearableMatIndex = 0;

  void LoadPageData() override;
  void ClearPageData() override;
  void OpenPage() override;
  void ClosePage() override;

  void SelectWearableTopCategory(engine::GameObject* _subCategory);
  void SelectWearableSubCategory(WearableShifter* _shifterToShow);
  // The scene's menus call these by the index into subCategoryMenus and wearableShifters.
  void SelectTopCategoryAt(int _menuIndex);
  void SelectSubCategoryAt(int _rowIndex);
  void SelectWearable(const WearableRef& _wearable);
  void RemoveWearable();
  void UpdateWearableMaterial();

  void UpdateWearableData(const WearableRef& _wearable, const MaterialRef& _material);
  void ClearWearableData();

 private:
  void LoadWearableShifters();
  void HideAllWearableShifters();
  void HideAllSubCategoryMenus();
  void ShowWearableShifter(WearableShifter& row);
  void ResetMaterialShifter();
};

// Skin styles as swatches, the face and body skin shifters, and the eye and brow styles each
// with its row of colour swatches. Its changes show the customiser's unsaved hooks.
class CosmeticPage : public DemoPage {
  KORVIN_COMPONENT(CosmeticPage, DemoPage)
  static void Describe(engine::ClassBuilder<CosmeticPage>& c);

  engine::Handle<ToggleShifter> skinShifter;
  engine::Handle<MaterialShifter> bodyMatShifter;
  engine::Handle<MaterialShifter> faceMatShifter;
  engine::Handle<StyleShifter> eyeStyleShifter;
  engine::Handle<StyleShifter> browStyleShifter;
  std::vector<engine::Handle<ToggleShifter>> eyeColourShifters;
  std::vector<engine::Handle<ToggleShifter>> browColourShifters;
  engine::Handle<engine::Transform> eyeToggleArrayParent;
  engine::Handle<engine::Transform> browToggleArrayParent;
  engine::TemplateRef toggleMenuPrefab;  // a swatch row, with its ToggleShifter
  std::shared_ptr<const SkinStyle> currentSkinStyle;
  std::shared_ptr<const EyeStyle> currentEyeStyle;
  std::shared_ptr<const EyebrowStyle> currentBrowStyle;
  std::int32_t currentFaceIndex = 0;
  std::int32_t currentBodyIndex = 0;
  std::int32_t currentEyeStyleIndex = 0;
  std::int32_t currentEyeColourIndex = 0;
  std::int32_t currentBrowStyleIndex = 0;
  std::int32_t currentBrowColourIndex = 0;

  void LoadPageData() override;
  void ClearPageData() override;
  void OpenPage() override;
  void ClosePage() override;

  void SelectSkinStyle(const std::shared_ptr<const SkinStyle>& _skinStyle);
  void UpdateEyeMaterial(const MaterialRef& _eyeMat);
  void UpdateBrowMaterial(const MaterialRef& _browMat);
  void SelectEyeStyle();
  void SelectBrowStyle();
  void UpdateFaceMaterial();
  void UpdateBodyMaterial();
  void ShowEyeColourShifter(int _styleIndex);
  void ShowBrowColourShifter(int _styleIndex);

 private:
  const CharacterStyle* Style() const;
  // The eye or brow part of loading: a row of swatches per style, all hidden.
  template <class StyleT>
  void LoadColourRows(const std::vector<std::shared_ptr<const StyleT>>& styles, engine::Transform* parent,
                      std::vector<engine::Handle<ToggleShifter>>& rows, void (CosmeticPage::*pick)(const MaterialRef&));
  static void ClearRows(std::vector<engine::Handle<ToggleShifter>>& rows);
  static void HideRows(const std::vector<engine::Handle<ToggleShifter>>& rows);
  // The pointing arrow and the save slot's overwrite button.
  void ShowUnsavedHooks();
  // While loading, the colour put on the model is the saved one, not colour 0.
  bool loading_ = false;
};

}  // namespace Vantor::Demos
