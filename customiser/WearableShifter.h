#pragma once

#include <string>
#include <vector>

#include "customiser/Wearables.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Object.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Ui.h"

// The customiser pages' small widgets: rows of buttons paged by two arrows (button shifters),
// labels stepped through a list of options (label shifters), the item panel of the open
// category and the item and swatch buttons.
namespace Vantor::Demos {

// A row of buttons built at run time that scrolls one button at a time: a step right hides the
// first visible button and the row's layout group fills up with the next one.
class ButtonShifter : public engine::Component {
  KORVIN_COMPONENT(ButtonShifter, engine::Component)
  static void Describe(engine::ClassBuilder<ButtonShifter>& c);

  std::int32_t currentFirstItemIndex = 0;  // the first visible button
  std::int32_t maxShownItems = 4;          // buttons the row shows at once
  std::int32_t totalItems = 0;
  std::int32_t maxShift = 0;  // steps still possible to the right; negative when all fit
  engine::Handle<engine::Button> shiftPrevButton;
  engine::Handle<engine::Button> shiftNextButton;
  engine::TemplateRef buttonPrefab;  // one button of the row
  engine::Handle<engine::Transform> contentParent;  // holds the buttons; its layout places them

  void ShiftLeft() { ShiftClick(ShiftDirection::Left); }
  void ShiftRight() { ShiftClick(ShiftDirection::Right); }
  void RefreshShiftButtons();
  virtual void InitShifter();
  virtual void ShiftClick(ShiftDirection shiftDirection);

 protected:
  // The row's buttons in order; subclasses keep their own lists.
  virtual std::vector<engine::GameObject*> RowButtons() const = 0;
  // A fresh button under the content parent; null without a template.
  engine::GameObject* MakeButton();
};

// A row of colour swatches.
class ToggleShifter : public ButtonShifter {
  KORVIN_COMPONENT(ToggleShifter, ButtonShifter)

  std::vector<engine::Handle<engine::Button>> toggleButtonList;

  // A swatch in the colour: normal, highlighted and selected take it; the rest stay.
  engine::Button* CreateNewToggleButton(const engine::Color& _color);

 protected:
  std::vector<engine::GameObject*> RowButtons() const override;
};

class WearableButton;

// A row of item buttons of one category.
class WearableShifter : public ButtonShifter {
  KORVIN_COMPONENT(WearableShifter, ButtonShifter)

  WearableCategory itemsCategory = WearableCategory::None;
  std::vector<engine::Handle<WearableButton>> wearableButtonList;

  WearableButton* CreateNewWearableButton(const WearableRef& _wearable);
  // The slot of a category; -1 for None or any value outside the table, never a slot.
  static int ReturnCategoryIndex(WearableCategory _category);

 protected:
  std::vector<engine::GameObject*> RowButtons() const override;
};

// A label stepped through a list of options between two arrows.
class LabelShifter : public engine::Component {
  KORVIN_COMPONENT(LabelShifter, engine::Component)
  static void Describe(engine::ClassBuilder<LabelShifter>& c);

  static constexpr const char* kNoOptions = "NO MATERIAL AVAILABLE";

  std::int32_t currentIndex = 0;
  std::int32_t totalAvailable = 0;
  std::int32_t finalIndexValue = 0;
  std::int32_t maxShift = 0;
  engine::Handle<engine::Text> displayedLabel;
  engine::Handle<engine::Button> shiftPrevButton;
  engine::Handle<engine::Button> shiftNextButton;

  void ShiftLeft() { ShiftClick(ShiftDirection::Left); }
  void ShiftRight() { ShiftClick(ShiftDirection::Right); }
  void RefreshShiftButtons();
  static void ToggleShiftButton(engine::Button* _button, bool _showButton);
  virtual void ShiftClick(ShiftDirection shiftDirection);
  virtual void UpdateLabel(const std::string& _newLabel);

 protected:
  // The shown option's name after a step to the option at currentIndex.
  virtual void TakeOption(int index) = 0;
  virtual std::size_t OptionCount() const = 0;
  // Shared by both kinds: keeps the options and shows the index.
  void SetOptions(std::size_t count, int index);
  void UpdateIndex(int index);
};

// Steps through an item's or a skin's colour materials; the label shows the material's name.
class MaterialShifter : public LabelShifter {
  KORVIN_COMPONENT(MaterialShifter, LabelShifter)

  std::vector<MaterialRef> materialOptions;
  MaterialRef currentMaterial;

  void SetCurrentShifter(const std::vector<MaterialRef>* _newMaterialArray, int _currentMatIndex);
  void UpdateCurrentIndex(int _newIndex);
  void ResetCurrentIndex();

 protected:
  void TakeOption(int index) override;
  std::size_t OptionCount() const override { return materialOptions.size(); }
};

// Steps through the eye or eyebrow styles; the label shows the style's name.
class StyleShifter : public LabelShifter {
  KORVIN_COMPONENT(StyleShifter, LabelShifter)

  std::vector<std::shared_ptr<const StyleObject>> styleOptions;
  std::shared_ptr<const StyleObject> currentStyle;

  void SetCurrentShifter(const std::vector<std::shared_ptr<const StyleObject>>* _newStyleArray,
                         int _currentStyleIndex);
  void UpdateCurrentIndex(int _newIndex);
  void ResetCurrentIndex();

 protected:
  void TakeOption(int index) override;
  std::size_t OptionCount() const override { return styleOptions.size(); }
};

// On an item button: the item it puts on.
class WearableButton : public engine::Component {
  KORVIN_COMPONENT(WearableButton, engine::Component)

  engine::Handle<engine::Button> thisButton;
  WearableRef thisWearable;
  std::int32_t currentMaterialIndex = 0;  // kept for the scene; not read
};

// A swatch that glows (colour multiplier 2) while the pointer is over it.
class SwatchButton : public engine::Component, public engine::PointerHoverHandler {
  KORVIN_COMPONENT(SwatchButton, engine::Component)

  engine::Handle<engine::Button> thisButton;
  engine::ColorBlock thisButtonColors;  // as the button had it at the start

  void Start() override;
  void OnPointerEnter() override;
  void OnPointerExit() override;

 private:
  bool started_ = false;
};

// The panel of the open category's equipped item: its name, description, remove button and
// colour shifter, or the note that nothing is worn there.
class WearableMenuElements : public engine::Component {
  KORVIN_COMPONENT(WearableMenuElements, engine::Component)

  static constexpr const char* kNothingName = "None";
  static constexpr const char* kNothingDescription = "There is not currently an item equipped in this slot.";

  engine::Handle<engine::GameObject> mainBackgroundImage;
  engine::Handle<engine::GameObject> backgroundImage;
  engine::Handle<engine::GameObject> emptyLabel;
  engine::Handle<engine::GameObject> equippedTitle;
  engine::Handle<engine::Text> equippedName;
  engine::Handle<engine::Text> equippedDescription;
  engine::Handle<MaterialShifter> wearableMaterialShifter;
  engine::Handle<engine::GameObject> removeButton;
  engine::Handle<engine::GameObject> PointingArrow;

  void UpdateNameAndDescription(const std::string& _name, const std::string& _description);
  void HideAllElements();
  void ShowEmptyLabel(bool _showEmpty);
  void ShowElementsForNonEquipped();
  void ShowElementsForEquippedItem(const WearableRef& _wearable, int _currentMatIndex);

 private:
  void ShowTexts(bool shown);
};

}  // namespace Vantor::Demos

namespace Vantor {
using Demos::WearableShifter;
}
