/*
 * Drives the menu controls that step left and right through options, and the panel that describes
 * an equipped item. A button shifter scrolls a row by switching buttons off and on at its left
 * edge; a label shifter shows one option by name and moves an index through its own copy of a
 * list. Both count the steps left to the right in maxShift and set their arrows from the counters.
 * A row's buttons must be made before InitShifter counts them, while a label shifter's list must
 * be stored before SetOptions picks an entry from it.
 */
#include "customiser/WearableShifter.h"

#include <algorithm>

#include "platform/engine/Engine.h"

namespace Vantor::Demos {

// ---- Button shifters ------------------------------------------------------------------------

void ButtonShifter::Describe(engine::ClassBuilder<ButtonShifter>& c) {
  c.Method("ShiftLeft", &ButtonShifter::ShiftLeft);
  c.Method("ShiftRight", &ButtonShifter::ShiftRight);
  c.Method("InitShifter", &ButtonShifter::InitShifter);
}

// Run this after the buttons are added and while the row is unshifted, since currentFirstItemIndex
// is left alone. 12 buttons with 8 shown give a maxShift of 4; 5 buttons give -3, which the other
// methods treat as nothing to scroll.
void ButtonShifter::InitShifter() {
  totalItems = static_cast<std::int32_t>(RowButtons().size());
  maxShift = totalItems - maxShownItems;
  RefreshShiftButtons();
}

// With 12 buttons and 8 shown, the first step right hides button 0 and leaves
// currentFirstItemIndex at 1 and maxShift at 3; after four steps maxShift is 0 and further clicks
// do nothing. The two counters move in opposite directions, so their sum stays the same. Buttons
// beyond the right edge are not switched here.
void ButtonShifter::ShiftClick(ShiftDirection shiftDirection) {
  const std::vector<engine::GameObject*> buttons = RowButtons();
  const auto at = [&](int index) -> engine::GameObject* {
    // RowButtons leaves out destroyed buttons, so the list can be shorter than the totalItems
    // counted earlier; an index outside it gives null.
    return index >= 0 && index < static_cast<int>(buttons.size()) ? buttons[static_cast<std::size_t>(index)] : nullptr;
  };
  if (shiftDirection == ShiftDirection::Right) {
    if (maxShownItems >= totalItems || maxShift <= 0) return;
    if (engine::GameObject* first = at(currentFirstItemIndex)) first->SetActive(false);
    ++currentFirstItemIndex;
    --maxShift;
  } else {
    if (currentFirstItemIndex <= 0) return;
    // Lowered before the lookup, because the button to bring back is the one just left of the
    // first shown.
    --currentFirstItemIndex;
    if (engine::GameObject* back = at(currentFirstItemIndex)) back->SetActive(true);
    ++maxShift;
  }
  RefreshShiftButtons();
}

void ButtonShifter::RefreshShiftButtons() {
  if (engine::Button* next = shiftNextButton.get()) next->gameObject().SetActive(maxShift > 0);
  if (engine::Button* previous = shiftPrevButton.get()) previous->gameObject().SetActive(currentFirstItemIndex > 0);
}

engine::GameObject* ButtonShifter::MakeButton() {
  if (buttonPrefab.empty()) return nullptr;
  // Without a content parent the new button goes under the shifter itself.
  engine::Transform* parent = contentParent.get();
  return engine().Instantiate(buttonPrefab.name, parent ? parent : &transform());
}

// The new button joins the end of the row, but totalItems and maxShift do not count it until
// InitShifter runs again. Null when there is no template or it carries no button.
engine::Button* ToggleShifter::CreateNewToggleButton(const engine::Color& _color) {
  engine::GameObject* made = MakeButton();
  engine::Button* button = made ? made->GetComponent<engine::Button>() : nullptr;
  if (!button) return nullptr;
  // The same colour for three states keeps the swatch from changing tint when highlighted or
  // selected; the pressed colour stays the template's.
  button->colors.normalColor = _color;
  button->colors.highlightedColor = _color;
  button->colors.selectedColor = _color;
  toggleButtonList.emplace_back(button);
  return button;
}

// In creation order, which is the order ShiftClick scrolls in. Destroyed buttons are skipped, so
// those after them move down an index.
std::vector<engine::GameObject*> ToggleShifter::RowButtons() const {
  std::vector<engine::GameObject*> objects;
  for (const auto& button : toggleButtonList) {
    if (engine::Button* live = button.get()) objects.push_back(&live->gameObject());
  }
  return objects;
}

WearableButton* WearableShifter::CreateNewWearableButton(const WearableRef& _wearable) {
  engine::GameObject* made = MakeButton();
  WearableButton* item = made ? made->GetComponent<WearableButton>() : nullptr;
  // Without a wearable the button is returned unfilled and is not listed, so it takes no part in
  // scrolling.
  if (!item || !_wearable) return item;
  made->SetName(_wearable->wearableName);
  // The template's caption, if it has one, names the item.
  if (auto* caption = made->GetComponentInChildren<engine::Text>(true)) caption->SetText(_wearable->wearableName);
  item->thisWearable = _wearable;
  // A button already set on the template is kept; the lookup only fills a gap.
  if (!item->thisButton) item->thisButton = made->GetComponent<engine::Button>();
  if (engine::Button* button = item->thisButton.get()) {
    if (auto* image = button->gameObject().GetComponent<engine::Image>()) image->SetSprite(_wearable->wearableIcon);
    button->spriteState.highlightedSprite = _wearable->wearableIcon_Over;
    button->spriteState.pressedSprite = _wearable->wearableIcon_Over;
    button->spriteState.selectedSprite = _wearable->wearableIcon_Over;
  }
  wearableButtonList.emplace_back(item);
  return item;
}

std::vector<engine::GameObject*> WearableShifter::RowButtons() const {
  std::vector<engine::GameObject*> objects;
  for (const auto& button : wearableButtonList) {
    if (WearableButton* live = button.get()) objects.push_back(&live->gameObject());
  }
  return objects;
}

// Maps a category to its index in the per-slot arrays. None gives -1, so test the result before
// indexing with it. With no default case, compilers can warn when a new category is not handled.
int WearableShifter::ReturnCategoryIndex(WearableCategory _category) {
  switch (_category) {
    case WearableCategory::Back:
      return WearableIndices::backIndex;
    case WearableCategory::Chest:
      return WearableIndices::chestIndex;
    case WearableCategory::Earwear:
      return WearableIndices::earwearIndex;
    case WearableCategory::Eyewear:
      return WearableIndices::eyewearIndex;
    case WearableCategory::Feet:
      return WearableIndices::feetIndex;
    case WearableCategory::Hands:
      return WearableIndices::handIndex;
    case WearableCategory::Head:
      return WearableIndices::headIndex;
    case WearableCategory::Legs:
      return WearableIndices::legIndex;
    case WearableCategory::Neck:
      return WearableIndices::neckIndex;
    case WearableCategory::Shoulders:
      return WearableIndices::shoulderIndex;
    case WearableCategory::Waist:
      return WearableIndices::waistIndex;
    case WearableCategory::Wrists:
      return WearableIndices::wristIndex;
    case WearableCategory::LeftHand:
      return WearableIndices::leftHandIndex;
    case WearableCategory::RightHand:
      return WearableIndices::rightHandIndex;
    case WearableCategory::Face:
      return WearableIndices::faceIndex;
    case WearableCategory::Adornment:
      return WearableIndices::adornmentIndex;
    case WearableCategory::Hairstyle:
      return WearableIndices::hairIndex;
    case WearableCategory::None:
      break;
  }
  return -1;
}

// ---- Label shifters -------------------------------------------------------------------------

void LabelShifter::Describe(engine::ClassBuilder<LabelShifter>& c) {
  c.Method("ShiftLeft", &LabelShifter::ShiftLeft);
  c.Method("ShiftRight", &LabelShifter::ShiftRight);
}

void LabelShifter::RefreshShiftButtons() {
  // With three options finalIndexValue is 2, so the next arrow works at 0 and 1 and stops at 2.
  ToggleShiftButton(shiftNextButton.get(), currentIndex < finalIndexValue);
  ToggleShiftButton(shiftPrevButton.get(), currentIndex > 0);
}

// Despite its name the flag does not hide the arrow: it stays in view and only stops taking
// clicks, unlike the arrows of a button row.
void LabelShifter::ToggleShiftButton(engine::Button* _button, bool _showButton) {
  if (_button) _button->SetInteractable(_showButton);
}

void LabelShifter::ShiftClick(ShiftDirection shiftDirection) {
  // The bounds outlive the list they were set for (an item without colours keeps the last
  // item's): a step lands only on an option the list now has.
  const std::int32_t step = shiftDirection == ShiftDirection::Right ? 1 : -1;
  const std::int32_t landing = currentIndex + step;
  // Tested before any counter changes, because TakeOption indexes the list without a check of its
  // own. With three options, a step right from index 2 would land on 3 and is refused.
  if (landing < 0 || static_cast<std::size_t>(landing) >= OptionCount()) return;
  if (shiftDirection == ShiftDirection::Right) {
    if (currentIndex >= finalIndexValue) return;
    ++currentIndex;
    --maxShift;
  } else {
    if (currentIndex <= 0) return;
    --currentIndex;
    ++maxShift;
  }
  TakeOption(currentIndex);
  RefreshShiftButtons();
}

void LabelShifter::UpdateLabel(const std::string& _newLabel) {
  if (engine::Text* label = displayedLabel.get()) label->SetText(_newLabel);
}

// The caller stores the new list first, as UpdateIndex checks against OptionCount. With no options
// only the count, maxShift and the label change: the index, its upper bound and the arrows stay as
// they were, and ShiftClick refuses the clicks.
void LabelShifter::SetOptions(std::size_t count, int index) {
  totalAvailable = static_cast<std::int32_t>(count);
  if (count > 0) {
    // Set before UpdateIndex, which clamps to it.
    finalIndexValue = totalAvailable - 1;
    UpdateIndex(index);
  } else {
    maxShift = 0;
    UpdateLabel(kNoOptions);
  }
}

void LabelShifter::UpdateIndex(int index) {
  // An index past the end shows the last option; one below 0 the first, so no option is read
  // outside the list.
  index = std::clamp(index, 0, std::max(finalIndexValue, 0));
  // The max above keeps the upper bound from falling below the lower one, which std::clamp does
  // not allow. For an empty list the index is still at least 0, so it returns here with nothing
  // changed.
  if (static_cast<std::size_t>(index) >= OptionCount()) return;
  currentIndex = index;
  // With five options, index 1 leaves 3 steps to the right; index 7 is clamped to 4 and leaves
  // none.
  maxShift = finalIndexValue - index;
  RefreshShiftButtons();
  TakeOption(index);
}

void MaterialShifter::SetCurrentShifter(const std::vector<MaterialRef>* _newMaterialArray, int _currentMatIndex) {
  // A null list keeps the present options. Otherwise the list is copied, so the caller's may
  // change or go away afterwards.
  if (!_newMaterialArray) return;
  materialOptions = *_newMaterialArray;
  SetOptions(materialOptions.size(), _currentMatIndex);
}

void MaterialShifter::UpdateCurrentIndex(int _newIndex) { UpdateIndex(_newIndex); }

// Goes back to index 0 with no material chosen. The options, the upper bound and the label are
// kept, so the label can still name the earlier material until an option is taken.
void MaterialShifter::ResetCurrentIndex() {
  currentIndex = 0;
  currentMaterial = nullptr;
  RefreshShiftButtons();
}

void MaterialShifter::TakeOption(int index) {
  // The index must already be within the list; UpdateIndex and ShiftClick see to that. A null
  // entry is accepted and shows an empty label.
  currentMaterial = materialOptions[static_cast<std::size_t>(index)];
  UpdateLabel(currentMaterial ? currentMaterial->name : std::string());
}

void StyleShifter::SetCurrentShifter(const std::vector<std::shared_ptr<const StyleObject>>* _newStyleArray,
                                     int _currentStyleIndex) {
  if (!_newStyleArray) return;
  // An empty list shows the kNoOptions label but leaves currentStyle as it was, because no option
  // is taken.
  styleOptions = *_newStyleArray;
  SetOptions(styleOptions.size(), _currentStyleIndex);
}

void StyleShifter::UpdateCurrentIndex(int _newIndex) { UpdateIndex(_newIndex); }

void StyleShifter::ResetCurrentIndex() {
  currentIndex = 0;
  currentStyle = nullptr;
  RefreshShiftButtons();
}

void StyleShifter::TakeOption(int index) {
  currentStyle = styleOptions[static_cast<std::size_t>(index)];
  UpdateLabel(currentStyle ? currentStyle->styleName : std::string());
}

// ---- Buttons and the item panel -------------------------------------------------------------

void SwatchButton::Start() {
  if (!thisButton) thisButton = gameObject().GetComponent<engine::Button>();
  // Remembers the colours the button has now. Entering and leaving write them back, so a colour
  // given to the button after this is lost at the next pointer move on or off it.
  if (engine::Button* button = thisButton.get()) thisButtonColors = button->colors;
  started_ = true;
}

void SwatchButton::OnPointerEnter() {
  engine::Button* button = thisButton.get();
  // Before Start the remembered colours are not the button's own and would overwrite them.
  if (!button || !started_) return;
  button->colors = thisButtonColors;
  // Starts from the remembered colours, so entering twice still gives 2 and does not add up.
  button->colors.colorMultiplier = 2;
}

void SwatchButton::OnPointerExit() {
  engine::Button* button = thisButton.get();
  if (!button || !started_) return;
  button->colors = thisButtonColors;
  // Always 1 after leaving, whatever multiplier the button had at Start.
  button->colors.colorMultiplier = 1;
}

void WearableMenuElements::UpdateNameAndDescription(const std::string& _name, const std::string& _description) {
  if (engine::Text* name = equippedName.get()) name->SetText(_name);
  if (engine::Text* description = equippedDescription.get()) description->SetText(_description);
}

void WearableMenuElements::ShowTexts(bool shown) {
  engine::SetActive(equippedTitle, shown);
  if (engine::Text* name = equippedName.get()) name->gameObject().SetActive(shown);
  if (engine::Text* description = equippedDescription.get()) description->gameObject().SetActive(shown);
}

void WearableMenuElements::HideAllElements() {
  UpdateNameAndDescription("", "");
  engine::SetActive(mainBackgroundImage, false);
  engine::SetActive(backgroundImage, false);
  engine::SetActive(emptyLabel, false);
  engine::SetActive(removeButton, false);
  engine::SetActive(PointingArrow, false);
  // Only hidden: its options and index are kept, unlike in ShowElementsForNonEquipped.
  if (MaterialShifter* shifter = wearableMaterialShifter.get()) shifter->gameObject().SetActive(false);
  ShowTexts(false);
}

void WearableMenuElements::ShowEmptyLabel(bool _showEmpty) { engine::SetActive(emptyLabel, _showEmpty); }

void WearableMenuElements::ShowElementsForNonEquipped() {
  engine::SetActive(mainBackgroundImage, true);
  engine::SetActive(backgroundImage, true);
  engine::SetActive(removeButton, false);
  engine::SetActive(PointingArrow, false);
  if (MaterialShifter* shifter = wearableMaterialShifter.get()) {
    // Emptied so that the last item's materials cannot be stepped through; the reset then drops
    // the chosen material as well.
    shifter->materialOptions.clear();
    shifter->gameObject().SetActive(false);
    shifter->ResetCurrentIndex();
  }
  ShowTexts(true);
  UpdateNameAndDescription(kNothingName, kNothingDescription);
}

void WearableMenuElements::ShowElementsForEquippedItem(const WearableRef& _wearable, int _currentMatIndex) {
  if (!_wearable) {
    ShowElementsForNonEquipped();
    return;
  }
  engine::SetActive(mainBackgroundImage, true);
  engine::SetActive(backgroundImage, true);
  engine::SetActive(removeButton, true);
  if (MaterialShifter* shifter = wearableMaterialShifter.get()) {
    // The shifter takes the item's materials before it is shown. An item without any still shows
    // it, with the kNoOptions label.
    shifter->SetCurrentShifter(&_wearable->availableMaterials, _currentMatIndex);
    shifter->gameObject().SetActive(true);
  }
  ShowTexts(true);
  UpdateNameAndDescription(_wearable->wearableName, _wearable->wearableDescription);
}

}  // namespace Vantor::Demos
