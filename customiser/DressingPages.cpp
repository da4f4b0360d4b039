/*
 * Drives two pages of the customiser, one for wearables and one for skin, eyes and brows. Loading
 * a page reads the character style of the manager's model and builds buttons or swatches from it;
 * clearing destroys them and forgets the selection, so load can be repeated. A click goes through
 * a listener to a page method, which calls the manager and then updates the page's own current
 * item and index. Both pages get the manager through a handle that may be empty, so most steps
 * test what they fetch before using it. Opening and closing a page only changes what is visible
 * and leaves the built buttons in place.
 */
#include "customiser/DressingPages.h"

#include <algorithm>
#include <optional>

#include "core/menu/CharacterCustmization.h"
#include "customiser/RuntimeSaveManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

namespace Vantor::Demos {

namespace {

// Gives null when the manager, its model or the model's style is missing, so callers need a single
// test. The pointer does not own the style; use it within the call and do not store it.
const CharacterStyle* StyleOf(const ModularCharacterManager* manager) {
  const ModularCharacter* model = manager ? manager->model() : nullptr;
  return model ? model->charStyle.get() : nullptr;
}

// Compares against the default of each slot, not just the item's own. Test for an empty reference
// before calling, because one would match any slot whose default is empty.
bool IsDefaultItem(const CharacterStyle& style, const WearableRef& wearable) {
  for (int slot = 0; slot < WearableIndices::slotCount; ++slot) {
    if (style.DefaultItem(slot) == wearable) return true;
  }
  return false;
}

// The last index of the material among the options; none when it is not there.
template <class List, class Same>
std::optional<int> LastIndexOf(const List& options, Same same) {
  // The scan does not stop at the first match, so a repeated entry gives the later position: for
  // options A, B, A a search for A returns 2, and a search for C returns no value.
  std::optional<int> found;
  for (std::size_t i = 0; i < options.size(); ++i) {
    if (same(options[i])) found = static_cast<int>(i);
  }
  return found;
}

// Takes the whole object of the button out of the scene, not just the component. The listeners go
// first, so the button can no longer call into the page once its destruction has been asked for.
void DestroyButtonObject(engine::Engine& game, engine::Button* button) {
  if (!button) return;
  button->onClick.RemoveAllListeners();
  game.Destroy(button->gameObject());
}

}  // namespace

// ---- The wearables page ---------------------------------------------------------------------

void WearablePage::Describe(engine::ClassBuilder<WearablePage>& c) {
  // These are the methods that can be reached by name. They take an index or nothing, so the two
  // selections that need a pointer are offered through their "At" forms.
  c.Method("SelectTopCategoryAt", &WearablePage::SelectTopCategoryAt);
  c.Method("SelectSubCategoryAt", &WearablePage::SelectSubCategoryAt);
  c.Method("RemoveWearable", &WearablePage::RemoveWearable);
  c.Method("UpdateWearableMaterial", &WearablePage::UpdateWearableMaterial);
}

void WearablePage::LoadPageData() {
  // Loaded again (page 0 is, at the screen's start): rebuilt, never doubled.
  ClearPageData();
  LoadWearableShifters();
  // Set even when there was no style and no button was made. ClearPageData returns at once while
  // this is false, so it has to be true after a build or the next load would add a second set of
  // buttons.
  pageDataLoaded = true;
}

// Fills each row with the style's items of that row's category and leaves every row hidden.
// Without a style the rows are still initialised, just with no new buttons.
void WearablePage::LoadWearableShifters() {
  if (wearableShifters.empty()) return;
  const CharacterStyle* style = StyleOf(manager.get());
  // The listeners hold a handle instead of a raw this, so a click that comes after the page has
  // gone finds null and does nothing.
  const engine::Handle<WearablePage> self(this);
  for (const auto& handle : wearableShifters) {
    WearableShifter* row = handle.get();
    if (!row) continue;
    if (style) {
      for (const WearableRef& wearable : style->GetAllWearablesOfCategory(row->itemsCategory)) {
        // Default items get no button, so a category that holds nothing else ends up with an empty
        // row and shows the empty label.
        if (!wearable || IsDefaultItem(*style, wearable)) continue;
        WearableButton* item = row->CreateNewWearableButton(wearable);
        engine::Button* button = item ? item->thisButton.get() : nullptr;
        if (!button) continue;
        // The item is captured by value, since the loop variable is gone by the time anyone
        // clicks.
        button->onClick.AddListener([self, wearable] {
          if (WearablePage* page = self.get()) page->SelectWearable(wearable);
        });
      }
    }
    // Runs after the row's buttons exist, so the shifter is set up over the full list.
    row->InitShifter();
  }
  HideAllWearableShifters();
}

// The rows belong to the scene and stay; just the buttons made for them are destroyed. Does
// nothing when no load came before.
void WearablePage::ClearPageData() {
  if (!pageDataLoaded) return;
  for (const auto& handle : wearableShifters) {
    WearableShifter* row = handle.get();
    if (!row) continue;
    for (const auto& item : row->wearableButtonList) {
      if (WearableButton* live = item.get()) DestroyButtonObject(engine(), live->thisButton.get());
    }
    // Emptied along with the destroyed buttons, because ShowWearableShifter reads this list to
    // decide on the empty label and a reload appends to it.
    row->wearableButtonList.clear();
  }
  HideAllWearableShifters();
  pageDataLoaded = false;
}

// The hiding calls follow ShowAllPageElements so that they win where a menu is also one of the
// page's elements. The page therefore opens with no sub-category menu, row or item panel showing.
void WearablePage::OpenPage() {
  pageIsActive = true;
  ShowAllPageElements();
  HideAllSubCategoryMenus();
  HideAllWearableShifters();
  engine::SetActive(wearableShifterMenu, false);
}

void WearablePage::ClosePage() {
  pageIsActive = false;
  HideAllPageElements();
}

// Hides the item panel's elements as well as the rows, so whatever should be visible must be shown
// after this call.
void WearablePage::HideAllWearableShifters() {
  for (const auto& row : wearableShifters) {
    if (WearableShifter* live = row.get()) live->gameObject().SetActive(false);
  }
  if (WearableMenuElements* panel = wearableMenuElements.get()) panel->HideAllElements();
}

void WearablePage::HideAllSubCategoryMenus() {
  for (const auto& menu : subCategoryMenus) engine::SetActive(menu, false);
}

void WearablePage::ResetMaterialShifter() {
  WearableMenuElements* panel = wearableMenuElements.get();
  MaterialShifter* shifter = panel ? panel->wearableMaterialShifter.get() : nullptr;
  if (!shifter) return;
  shifter->ResetCurrentIndex();
}

// Goes back to the state before a row was picked: the material shifter is reset, and the row menu
// and other sub-category menus are closed. With a null argument everything stays closed.
void WearablePage::SelectWearableTopCategory(engine::GameObject* _subCategory) {
  ResetMaterialShifter();
  engine::SetActive(wearableShifterMenu, false);
  HideAllSubCategoryMenus();
  if (CharacterCustmization* screen = CharacterCustmization::Instance.get()) {
    engine::SetActive(screen->PointingArrow, false);
  }
  if (_subCategory) _subCategory->SetActive(true);
}

void WearablePage::SelectTopCategoryAt(int _menuIndex) {
  // The range is checked while the index is still signed; -1 cast to size_t would become a huge
  // position. With three menus, 0 to 2 are accepted and 3 is ignored.
  if (_menuIndex < 0 || _menuIndex >= static_cast<int>(subCategoryMenus.size())) return;
  SelectWearableTopCategory(subCategoryMenus[static_cast<std::size_t>(_menuIndex)].get());
}

// Opens the menu that holds the rows, then the row itself. A null row still resets the material
// shifter and opens the menu, but leaves the rows as they were.
void WearablePage::SelectWearableSubCategory(WearableShifter* _shifterToShow) {
  ResetMaterialShifter();
  engine::SetActive(wearableShifterMenu, true);
  if (_shifterToShow) ShowWearableShifter(*_shifterToShow);
}

void WearablePage::SelectSubCategoryAt(int _rowIndex) {
  if (_rowIndex < 0 || _rowIndex >= static_cast<int>(wearableShifters.size())) return;
  SelectWearableSubCategory(wearableShifters[static_cast<std::size_t>(_rowIndex)].get());
}

// Shows one row and brings the item panel in line with what the model wears in that row's slot.
// The worn item is asked of the model, not remembered by the page, so an item put on by other
// means is shown too.
void WearablePage::ShowWearableShifter(WearableShifter& row) {
  // Has to come first: it hides this row too, and the panel elements that the lines below switch
  // on again.
  HideAllWearableShifters();
  row.gameObject().SetActive(true);
  if (WearableMenuElements* panel = wearableMenuElements.get()) panel->ShowEmptyLabel(row.wearableButtonList.empty());
  const int slot = WearableShifter::ReturnCategoryIndex(row.itemsCategory);
  ModularCharacterManager* dresser = manager.get();
  const ModularCharacter* model = dresser ? dresser->model() : nullptr;
  // A row of no category has no slot to show.
  const WearableRef worn = model ? model->currentSet.ItemAt(slot) : nullptr;
  if (worn) {
    UpdateWearableData(worn, model->currentSet.MaterialAt(slot));
  } else {
    ClearWearableData();
  }
}

// Makes the page follow the model after a change or when a row is shown. The argument is used for
// its category; the item kept is the one the model reports in that slot, and an empty slot falls
// back to the nothing-equipped view.
void WearablePage::UpdateWearableData(const WearableRef& _wearable, const MaterialRef& _material) {
  ModularCharacterManager* dresser = manager.get();
  const ModularCharacter* model = dresser ? dresser->model() : nullptr;
  currentWearable = model && _wearable ? model->currentSet.ItemAt(_wearable->categoryIndex) : nullptr;
  if (!currentWearable) {
    ClearWearableData();
    return;
  }
  // A material that is not among the item's options leaves the index untouched, so a caller that
  // wants a fresh start sets it to 0 beforehand, as SelectWearable does.
  if (const auto index = LastIndexOf(currentWearable->availableMaterials,
                                     [&](const MaterialRef& option) { return option == _material; })) {
    currentWearableMatIndex = *index;
  }
  if (WearableMenuElements* panel = wearableMenuElements.get()) {
    panel->ShowElementsForEquippedItem(currentWearable, currentWearableMatIndex);
  }
}

// Also the reset for an empty slot: with currentWearable null, RemoveWearable only logs and
// UpdateWearableMaterial does nothing.
void WearablePage::ClearWearableData() {
  currentWearable = nullptr;
  currentWearableMatIndex = 0;
  if (WearableMenuElements* panel = wearableMenuElements.get()) panel->ShowElementsForNonEquipped();
}

void WearablePage::SelectWearable(const WearableRef& _wearable) {
  ModularCharacterManager* dresser = manager.get();
  if (!_wearable || !dresser) return;
  // A click on the item already worn is ignored, and so is one on an item whose linked variant is
  // worn. Without this the item would be equipped again and its material choice on the page would
  // go back to the default.
  if (currentWearable && (currentWearable == _wearable || currentWearable == _wearable->linkedVariant.get())) return;
  // Must precede UpdateWearableData, which reads the slot back from the model and would otherwise
  // find the previous item.
  dresser->EquipWearable(_wearable);
  currentWearableMatIndex = 0;
  UpdateWearableData(_wearable, _wearable->DefaultMaterial());
}

void WearablePage::RemoveWearable() {
  ModularCharacterManager* dresser = manager.get();
  if (!currentWearable) {
    engine::Log::Info("There is nothing equipped in this slot to remove.");
    return;
  }
  // The category is read from currentWearable, so the removal has to happen before
  // ClearWearableData sets it to null.
  if (dresser) dresser->RemoveWearable(currentWearable->categoryIndex);
  ClearWearableData();
}

// Puts the material shifter's present choice on the worn item. The index is copied from the
// shifter, not searched for, so it stays exact even when a material is listed twice.
void WearablePage::UpdateWearableMaterial() {
  ModularCharacterManager* dresser = manager.get();
  WearableMenuElements* panel = wearableMenuElements.get();
  MaterialShifter* shifter = panel ? panel->wearableMaterialShifter.get() : nullptr;
  if (!currentWearable || !dresser || !shifter || !shifter->currentMaterial) return;
  dresser->SetWearableToNewMaterial(currentWearable, shifter->currentMaterial);
  currentWearableMatIndex = shifter->currentIndex;
}

// ---- The cosmetics page ---------------------------------------------------------------------

void CosmeticPage::Describe(engine::ClassBuilder<CosmeticPage>& c) {
  c.Method("SelectEyeStyle", &CosmeticPage::SelectEyeStyle);
  c.Method("SelectBrowStyle", &CosmeticPage::SelectBrowStyle);
  c.Method("UpdateFaceMaterial", &CosmeticPage::UpdateFaceMaterial);
  c.Method("UpdateBodyMaterial", &CosmeticPage::UpdateBodyMaterial);
}

const CharacterStyle* CosmeticPage::Style() const { return StyleOf(manager.get()); }

// Called after a change of look to bring up the arrow and the save slot's overwrite button. Each
// part is optional; without a customiser screen it does nothing.
void CosmeticPage::ShowUnsavedHooks() {
  CharacterCustmization* screen = CharacterCustmization::Instance.get();
  if (!screen) return;
  engine::SetActive(screen->PointingArrow, true);
  if (CustomiserSaveSlot* slot = screen->saveButton.get()) {
    if (engine::Button* overwrite = slot->overwriteButton.get()) overwrite->gameObject().SetActive(true);
  }
}

// Builds one hidden row per style, with a swatch for each of its colours. The member pointer pick
// says which method a click calls, so eyes and brows share this code. Old rows are destroyed
// first. It puts nothing on the model.
template <class StyleT>
void CosmeticPage::LoadColourRows(const std::vector<std::shared_ptr<const StyleT>>& styles, engine::Transform* parent,
                                  std::vector<engine::Handle<ToggleShifter>>& rows,
                                  void (CosmeticPage::*pick)(const MaterialRef&)) {
  ClearRows(rows);
  const engine::Handle<CosmeticPage> self(this);
  for (const auto& style : styles) {
    if (!style || toggleMenuPrefab.empty()) continue;
    engine::GameObject* made = engine().Instantiate(toggleMenuPrefab.name, parent);
    ToggleShifter* row = made ? made->GetComponentInChildren<ToggleShifter>(true) : nullptr;
    if (!row) continue;
    made->SetName(style->styleName);
    for (const StyleMaterial& colour : style->styleMaterials) {
      engine::Button* swatch = row->CreateNewToggleButton(colour.materialSwatch);
      if (!swatch) continue;
      if (colour.styleMaterial) swatch->gameObject().SetName(colour.styleMaterial->name);
      // A copy for the listener to hold, so the click does not depend on the loop's colour entry.
      const MaterialRef material = colour.styleMaterial;
      swatch->onClick.AddListener([self, pick, material] {
        if (CosmeticPage* page = self.get()) (page->*pick)(material);
      });
    }
    row->InitShifter();
    rows.emplace_back(row);
    made->SetActive(false);
  }
}

// Unlike the skin swatches, these rows were created by the page, so the row object is destroyed
// and not just its buttons. The list is emptied at the end, which also drops handles whose row had
// already gone.
void CosmeticPage::ClearRows(std::vector<engine::Handle<ToggleShifter>>& rows) {
  for (const auto& handle : rows) {
    ToggleShifter* row = handle.get();
    if (!row) continue;
    for (const auto& swatch : row->toggleButtonList) {
      if (engine::Button* live = swatch.get()) live->onClick.RemoveAllListeners();
    }
    row->engine().Destroy(row->gameObject());
  }
  rows.clear();
}

void CosmeticPage::HideRows(const std::vector<engine::Handle<ToggleShifter>>& rows) {
  for (const auto& row : rows) {
    if (ToggleShifter* live = row.get()) live->gameObject().SetActive(false);
  }
}

// Rebuilds the page from the model's style without changing the model. The order within eyes and
// within brows matters: the style shifter and rows are set up first, then all rows are hidden and
// row 0 is shown.
void CosmeticPage::LoadPageData() {
  ClearPageData();
  const CharacterStyle* style = Style();
  if (!style) {
    // A page without a style still counts as loaded; a later load clears it and builds again.
    pageDataLoaded = true;
    return;
  }
  // While this is true the two ShowColourShifter methods record a choice but do not apply it. It
  // is set after the early return above, so that return cannot leave it on.
  loading_ = true;
  // Skin: one swatch per skin style; nothing is put on the model.
  if (ToggleShifter* skins = skinShifter.get()) {
    const engine::Handle<CosmeticPage> self(this);
    for (const auto& skin : style->availableSkinStyles) {
      if (!skin) continue;
      engine::Button* swatch = skins->CreateNewToggleButton(skin->styleSwatch);
      if (!swatch) continue;
      swatch->gameObject().SetName(skin->styleName);
      swatch->onClick.AddListener([self, skin] {
        if (CosmeticPage* page = self.get()) page->SelectSkinStyle(skin);
      });
    }
    skins->InitShifter();
  }
  // The page starts on the first skin style with both material indices at 0, or on none when the
  // style offers no skins.
  currentSkinStyle = style->availableSkinStyles.empty() ? nullptr : style->availableSkinStyles.front();
  currentFaceIndex = 0;
  currentBodyIndex = 0;
  if (currentSkinStyle) {
    if (MaterialShifter* face = faceMatShifter.get()) face->SetCurrentShifter(&currentSkinStyle->faceMats, 0);
    if (MaterialShifter* body = bodyMatShifter.get()) body->SetCurrentShifter(&currentSkinStyle->bodyMats, 0);
  }

  // Eyes and brows: a style shifter over the styles and a row of colours per style.
  currentEyeStyle = style->availableEyeStyles.empty() ? nullptr : style->availableEyeStyles.front();
  currentEyeStyleIndex = 0;
  currentEyeColourIndex = 0;
  if (StyleShifter* eyes = eyeStyleShifter.get()) {
    // The shifter takes a list of the base style type, and a vector of eye styles does not convert
    // to one, so the pointers are converted element by element. The list lives only until the end
    // of this block.
    const std::vector<std::shared_ptr<const StyleObject>> options(style->availableEyeStyles.begin(),
                                                                  style->availableEyeStyles.end());
    eyes->SetCurrentShifter(&options, 0);
  }
  LoadColourRows(style->availableEyeStyles, eyeToggleArrayParent.get(), eyeColourShifters,
                 &CosmeticPage::UpdateEyeMaterial);
  HideRows(eyeColourShifters);
  ShowEyeColourShifter(0);

  currentBrowStyle = style->availableBrowStyles.empty() ? nullptr : style->availableBrowStyles.front();
  currentBrowStyleIndex = 0;
  currentBrowColourIndex = 0;
  if (StyleShifter* brows = browStyleShifter.get()) {
    const std::vector<std::shared_ptr<const StyleObject>> options(style->availableBrowStyles.begin(),
                                                                  style->availableBrowStyles.end());
    brows->SetCurrentShifter(&options, 0);
  }
  LoadColourRows(style->availableBrowStyles, browToggleArrayParent.get(), browColourShifters,
                 &CosmeticPage::UpdateBrowMaterial);
  HideRows(browColourShifters);
  ShowBrowColourShifter(0);
  loading_ = false;
  pageDataLoaded = true;
}

// Undoes a load. The skin shifter belongs to the scene, so it loses its swatches but stays, while
// the eye and brow rows are destroyed whole. The material and style shifters keep their objects
// and lose their options.
void CosmeticPage::ClearPageData() {
  if (!pageDataLoaded) return;
  if (ToggleShifter* skins = skinShifter.get()) {
    for (const auto& swatch : skins->toggleButtonList) DestroyButtonObject(engine(), swatch.get());
    skins->toggleButtonList.clear();
  }
  currentSkinStyle = nullptr;
  currentFaceIndex = 0;
  currentBodyIndex = 0;
  for (MaterialShifter* shifter : {faceMatShifter.get(), bodyMatShifter.get()}) {
    if (!shifter) continue;
    shifter->materialOptions.clear();
    shifter->ResetCurrentIndex();
  }
  currentEyeStyle = nullptr;
  currentBrowStyle = nullptr;
  currentEyeStyleIndex = currentEyeColourIndex = currentBrowStyleIndex = currentBrowColourIndex = 0;
  for (StyleShifter* shifter : {eyeStyleShifter.get(), browStyleShifter.get()}) {
    if (!shifter) continue;
    shifter->styleOptions.clear();
    shifter->ResetCurrentIndex();
  }
  ClearRows(eyeColourShifters);
  ClearRows(browColourShifters);
  pageDataLoaded = false;
}

void CosmeticPage::OpenPage() {
  pageIsActive = true;
  ShowAllPageElements();
}

void CosmeticPage::ClosePage() {
  pageIsActive = false;
  HideAllPageElements();
}

// Shows the row of one eye style and chooses a colour in it. It does not hide the other rows;
// callers do that first. A style without colours shows its row but leaves the current style and
// colour as they were.
void CosmeticPage::ShowEyeColourShifter(int _styleIndex) {
  const CharacterStyle* style = Style();
  if (!style || _styleIndex < 0 || _styleIndex >= static_cast<int>(style->availableEyeStyles.size())) return;
  const auto index = static_cast<std::size_t>(_styleIndex);
  if (index < eyeColourShifters.size()) {
    if (ToggleShifter* row = eyeColourShifters[index].get()) row->gameObject().SetActive(true);
  }
  const std::shared_ptr<const EyeStyle>& eyes = style->availableEyeStyles[index];
  if (!eyes || eyes->styleMaterials.empty()) return;
  // Keeps the colour position across styles where it fits: position 4 stays 4 in a style of six
  // colours but becomes 0 in one of three.
  int colour = currentEyeColourIndex < static_cast<int>(eyes->styleMaterials.size()) ? currentEyeColourIndex : 0;
  currentEyeStyle = eyes;
  currentEyeStyleIndex = _styleIndex;
  if (loading_) {
    // The look already on the model (a saved one, perhaps) stays: the page takes its colour
    // when the style has it and puts nothing on the model.
    const ModularCharacter* model = manager ? manager->model() : nullptr;
    const MaterialRef worn = model ? model->currentSet.setEyeMaterial : nullptr;
    // For example, if the model wears the third colour of this style, the page starts at 2. If the
    // style does not have it, the position worked out above stays, which is 0 during a load.
    if (const auto found = LastIndexOf(eyes->styleMaterials, [&](const StyleMaterial& m) { return m.styleMaterial == worn; })) {
      colour = *found;
    }
    currentEyeColourIndex = colour;
    return;
  }
  currentEyeColourIndex = colour;
  // Reached outside a load. currentEyeStyle is already the new style here, as UpdateEyeMaterial
  // searches it for the colour's index.
  UpdateEyeMaterial(eyes->styleMaterials[static_cast<std::size_t>(colour)].styleMaterial);
}

// The brow counterpart of ShowEyeColourShifter, with the same range checks, colour fallback and
// loading rule; a change to one usually belongs in the other.
void CosmeticPage::ShowBrowColourShifter(int _styleIndex) {
  const CharacterStyle* style = Style();
  if (!style || _styleIndex < 0 || _styleIndex >= static_cast<int>(style->availableBrowStyles.size())) return;
  const auto index = static_cast<std::size_t>(_styleIndex);
  if (index < browColourShifters.size()) {
    if (ToggleShifter* row = browColourShifters[index].get()) row->gameObject().SetActive(true);
  }
  const std::shared_ptr<const EyebrowStyle>& brows = style->availableBrowStyles[index];
  if (!brows || brows->styleMaterials.empty()) return;
  int colour = currentBrowColourIndex < static_cast<int>(brows->styleMaterials.size()) ? currentBrowColourIndex : 0;
  currentBrowStyle = brows;
  currentBrowStyleIndex = _styleIndex;
  // During a load the worn brow colour is looked up and noted, and the return keeps
  // UpdateBrowMaterial from touching the model or raising the save prompts.
  if (loading_) {
    const ModularCharacter* model = manager ? manager->model() : nullptr;
    const MaterialRef worn = model ? model->currentSet.setBrowMaterial : nullptr;
    if (const auto found = LastIndexOf(brows->styleMaterials, [&](const StyleMaterial& m) { return m.styleMaterial == worn; })) {
      colour = *found;
    }
    currentBrowColourIndex = colour;
    return;
  }
  currentBrowColourIndex = colour;
  UpdateBrowMaterial(brows->styleMaterials[static_cast<std::size_t>(colour)].styleMaterial);
}

// Hides every row before showing the chosen one, because ShowEyeColourShifter only switches rows
// on. The index comes from the style shifter, so that must have moved before this is called.
void CosmeticPage::SelectEyeStyle() {
  HideRows(eyeColourShifters);
  if (StyleShifter* eyes = eyeStyleShifter.get()) ShowEyeColourShifter(eyes->currentIndex);
}

void CosmeticPage::SelectBrowStyle() {
  HideRows(browColourShifters);
  if (StyleShifter* brows = browStyleShifter.get()) ShowBrowColourShifter(brows->currentIndex);
}

// Both a swatch click and a change of style end here. The position is noted so that the next style
// can open on the same one; a material the current style lacks leaves the position alone but is
// still passed to the manager.
void CosmeticPage::UpdateEyeMaterial(const MaterialRef& _eyeMat) {
  if (currentEyeStyle) {
    if (const auto found = LastIndexOf(currentEyeStyle->styleMaterials,
                                       [&](const StyleMaterial& m) { return m.styleMaterial == _eyeMat; })) {
      currentEyeColourIndex = *found;
    }
  }
  if (ModularCharacterManager* dresser = manager.get()) dresser->SetEyeMaterial(_eyeMat);
  ShowUnsavedHooks();
}

// Works as UpdateEyeMaterial does, on the brow style, position and material.
void CosmeticPage::UpdateBrowMaterial(const MaterialRef& _browMat) {
  if (currentBrowStyle) {
    if (const auto found = LastIndexOf(currentBrowStyle->styleMaterials,
                                       [&](const StyleMaterial& m) { return m.styleMaterial == _browMat; })) {
      currentBrowColourIndex = *found;
    }
  }
  if (ModularCharacterManager* dresser = manager.get()) dresser->SetBrowMaterial(_browMat);
  ShowUnsavedHooks();
}

// Changes face and body together. An empty style or the current one is ignored, so choosing the
// same skin twice does not bring up the save prompts.
void CosmeticPage::SelectSkinStyle(const std::shared_ptr<const SkinStyle>& _skinStyle) {
  if (!_skinStyle || _skinStyle == currentSkinStyle) return;
  const int faceIndex = currentFaceIndex > static_cast<int>(_skinStyle->faceMats.size()) ? 0 : currentFaceIndex;
  const int bodyIndex = currentBodyIndex > static_cast<int>(_skinStyle->bodyMats.size()) ? 0 : currentBodyIndex;
  MaterialShifter* face = faceMatShifter.get();
  MaterialShifter* body = bodyMatShifter.get();
  if (face) face->SetCurrentShifter(&_skinStyle->faceMats, faceIndex);
  if (body) body->SetCurrentShifter(&_skinStyle->bodyMats, bodyIndex);
  // The materials are read from the shifters, so these must already hold the new skin's lists. A
  // shifter with no current material leaves that part of the model as it is.
  if (ModularCharacterManager* dresser = manager.get()) {
    if (face && face->currentMaterial) dresser->SetFaceMaterial(face->currentMaterial);
    if (body && body->currentMaterial) dresser->SetBodyMaterial(body->currentMaterial);
  }
  currentFaceIndex = faceIndex;
  currentBodyIndex = bodyIndex;
  currentSkinStyle = _skinStyle;
  ShowUnsavedHooks();
}

// The shifter is the source of both the material and the index, so it must have moved before this
// runs. The index is noted even when there is no manager or material to apply.
void CosmeticPage::UpdateFaceMaterial() {
  MaterialShifter* face = faceMatShifter.get();
  if (!face) return;
  if (ModularCharacterManager* dresser = manager.get(); dresser && face->currentMaterial) {
    dresser->SetFaceMaterial(face->currentMaterial);
  }
  currentFaceIndex = face->currentIndex;
  ShowUnsavedHooks();
}

void CosmeticPage::UpdateBodyMaterial() {
  MaterialShifter* body = bodyMatShifter.get();
  if (!body) return;
  if (ModularCharacterManager* dresser = manager.get(); dresser && body->currentMaterial) {
    dresser->SetBodyMaterial(body->currentMaterial);
  }
  // Remembered so that SelectSkinStyle can carry the position over to the next skin's body
  // materials.
  currentBodyIndex = body->currentIndex;
}

}  // namespace Vantor::Demos
