/*
 * Keeps a character's look in save slots and brings it back through JSON files in one folder. On
 * waking, the manager empties the slots and refills them from the records it finds there; a slot's
 * buttons then call back into the slot, passing the manager. Saving takes the look from the loaded
 * character manager, wraps it with the slot number and style name, and writes it to disk before
 * the slot shows it. Loading turns the slot's stored data back into a set and puts it on. Both do
 * nothing until a character with a model has been loaded.
 */
#include "customiser/RuntimeSaveManager.h"

#include <algorithm>
#include <system_error>

#include "core/menu/CharacterCustmization.h"
#include "customiser/DemoUI.h"
#include "customiser/ModularCharacterManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Files.h"
#include "platform/engine/Log.h"
#include "services/MaxAdManager.h"

namespace Vantor {

using engine::Log;

namespace {

// Marks a save that is still being written. WriteSaveFile appends it, ReadFolder passes such files
// over and InitializeSaveSlots deletes them, so the three must agree on it.
constexpr std::string_view kPartialSuffix = ".tmp";

// The size test must come first: with a shorter text the subtraction would wrap round and substr
// would throw. For "a.tmp" and ".tmp" it compares from position 5 - 4 = 1.
bool EndsWith(std::string_view text, std::string_view end) {
  return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

}  // namespace

// ---- A slot ---------------------------------------------------------------------------------

void SaveSlot::SetSlotEmpty() {
  saveName = RuntimeSaveManager::kSaveName;
  styleName = kEmptyStyle;
  wearableSetData.reset();
  styleMissing_ = false;
  // The name field stands for the slot's whole display: without it the other widgets are left
  // alone, while the data above is reset regardless.
  if (engine::Text* name = nameField.get()) {
    name->SetText("");
    if (engine::Text* style = styleField.get()) style->SetText("");
    if (engine::Button* save = saveButton.get()) save->gameObject().SetActive(true);
    if (engine::Button* load = loadButton.get()) load->SetInteractable(true);
  }
}

// Common to both filled states. The data is kept even when the style is missing; only the load
// button goes dead. The save button gives way because a filled slot is changed by overwriting.
void SaveSlot::Fill(const std::string& fileName, const WearableSetData& data, bool styleMissing) {
  saveName = fileName;
  styleName = data.characterStyleName;
  wearableSetData = data;
  styleMissing_ = styleMissing;
  if (engine::Text* name = nameField.get()) {
    name->SetText(saveName);
    if (engine::Text* style = styleField.get()) style->SetText(styleName);
    if (engine::Button* save = saveButton.get()) save->gameObject().SetActive(false);
    if (engine::Button* load = loadButton.get()) load->SetInteractable(!styleMissing);
  }
}

void SaveSlot::SetSlotOccupied(const std::string& _fileName, const WearableSetData& _wearableSetData) {
  Fill(_fileName, _wearableSetData, false);
}

void SaveSlot::SetSlotStyleDoesNotExist(const std::string& _fileName, const WearableSetData& _wearableSetData) {
  Fill(_fileName, _wearableSetData, true);
}

// Returns true only when the look is on disk. Every failure leaves before the slot's name, data or
// buttons change, which OverwriteNow relies on to keep the older files.
bool SaveSlot::GenerateSaveSlotFile(RuntimeSaveManager* _saveManager) {
  if (!_saveManager || !_saveManager->loadedDemoUI) return false;
  if (Demos::CharacterPage* page = _saveManager->characterPage.get()) {
    engine::SetActive(page->saveNameWarningLabel, false);
  }
  ModularCharacterManager* manager = _saveManager->loadedCharacterManager.get();
  if (!manager || !manager->model()) return false;
  SlotReference record;
  record.slotID = slotID;
  record.saveName = RuntimeSaveManager::kSaveName;
  record.styleName = _saveManager->LoadedStyleName();
  // Names and numbers rather than live items, so the record can be written as JSON and turned back
  // by ConvertWearableSetData.
  record.setData = manager->SaveCurrentSetAsData(RuntimeSaveManager::kSaveName);
  if (!_saveManager->WriteSaveFile(record)) return false;
  // Comes after the write, so the slot never shows a look that failed to reach the disk.
  SetSlotOccupied(RuntimeSaveManager::kSaveName, record.setData);
  // Saved: the look is no longer unsaved, so the play button that its changes hid comes back,
  // and the update button its changes showed goes, whichever slot the look was saved into.
  if (CharacterCustmization* screen = CharacterCustmization::Instance.get()) {
    engine::SetActive(screen->startButton, true);
    engine::SetActive(screen->SettingUnsaved, false);
    engine::SetActive(screen->PointingArrow, false);
    if (CustomiserSaveSlot* shown = screen->saveButton.get()) {
      if (engine::Button* update = shown->overwriteButton.get()) update->gameObject().SetActive(false);
    }
  }
  return true;
}

// With an ad manager the save waits for the ad's callback; with none it happens at once, so a
// build or scene without ads can still save.
void SaveSlot::GenerateSaveSlotFile1(RuntimeSaveManager* _saveManager) {
  if (!_saveManager) return;
  MaxAdManager* ads = MaxAdManager::Instance.get();
  if (!ads) {
    GenerateSaveSlotFile(_saveManager);
    return;
  }
  // The callback may run after the slot or the manager has been destroyed. Handles then give null
  // and the save is dropped, where raw pointers would dangle.
  const engine::Handle<SaveSlot> self(this);
  const engine::Handle<RuntimeSaveManager> saver(_saveManager);
  ads->ShowRewardedAd(*this, [self, saver] {
    SaveSlot* slot = self.get();
    if (RuntimeSaveManager* manager = saver.get(); slot && manager) slot->GenerateSaveSlotFile(manager);
  });
}

// Unlike a first save, this has no direct path: the write happens only in the callback of a ready
// rewarded ad. Otherwise the screen, if there is one, shows its popup and the files stay as they
// are.
void SaveSlot::OverwriteSaveSlot(RuntimeSaveManager* _saveManager) {
  if (!_saveManager) return;
  MaxAdManager* ads = MaxAdManager::Instance.get();
  CharacterCustmization* screen = CharacterCustmization::Instance.get();
  if (ads && ads->RewardedReady()) {
    const engine::Handle<SaveSlot> self(this);
    const engine::Handle<RuntimeSaveManager> saver(_saveManager);
    ads->ShowRewardedAd(*this, [self, saver] {
      SaveSlot* slot = self.get();
      if (RuntimeSaveManager* manager = saver.get(); slot && manager) slot->OverwriteNow(*manager);
    });
  } else if (screen) {
    screen->NotadsAvailblePopup();
  }
  if (screen) {
    engine::SetActive(screen->PointingArrow, false);
    engine::SetActive(screen->startButton, true);
  }
  if (engine::Button* overwrite = overwriteButton.get()) overwrite->gameObject().SetActive(false);
}

void SaveSlot::OverwriteNow(RuntimeSaveManager& saveManager) {
  std::error_code error;
  // The error_code form reports a missing or unreadable folder as false instead of throwing. There
  // is then nothing to overwrite, so the slot is emptied and no file is written.
  if (!std::filesystem::is_directory(saveManager.SaveFolder(), error)) {
    SetSlotEmpty();
    return;
  }
  // The new look is safely in place before any older file of the slot goes, so a failed write
  // or a kill at any moment leaves the old look or the new one.
  const std::vector<RuntimeSaveManager::FileRecord> before = saveManager.ReadFolder();
  if (!GenerateSaveSlotFile(&saveManager)) return;
  const std::filesystem::path written = saveManager.SaveFile();
  // The list was read before the write, so it can hold the path that has just been rewritten;
  // removing that one would delete the new look. Files of other slots stay.
  for (const RuntimeSaveManager::FileRecord& file : before) {
    if (file.record.slotID != slotID || file.path == written) continue;
    std::filesystem::remove(file.path, error);
  }
  if (CharacterCustmization* screen = CharacterCustmization::Instance.get()) {
    engine::SetActive(screen->SettingUnsaved, false);
  }
}

// An empty slot is left alone, so this may be called without checking first. The stored names and
// numbers become items again through the loaded manager, and the whole current set is replaced.
void SaveSlot::LoadSaveSlot(RuntimeSaveManager* _saveManager) {
  if (!_saveManager || !wearableSetData) return;
  ModularCharacterManager* manager = _saveManager->loadedCharacterManager.get();
  if (!manager || !manager->model()) return;
  manager->EquipWearableSet(manager->ConvertWearableSetData(*wearableSetData), true);
}

// ---- The manager ----------------------------------------------------------------------------

std::filesystem::path RuntimeSaveManager::SaveFolder() const {
  return engine().app().persistentDataPath() / kFolderName;
}

// Gives an empty string when the manager, its model or the model's style is absent, so callers
// need no checks of their own.
std::string RuntimeSaveManager::LoadedStyleName() const {
  const ModularCharacterManager* manager = loadedCharacterManager.get();
  const ModularCharacter* model = manager ? manager->model() : nullptr;
  return model && model->charStyle ? model->charStyle->styleName : std::string();
}

void RuntimeSaveManager::Awake() {
  Log::Info("(SAVE MANAGER) Persistent data folder: " + engine().app().persistentDataPath().string());
  std::error_code error;
  // Must precede InitializeSaveSlots, which stops after emptying the slots when the folder does
  // not exist.
  std::filesystem::create_directories(SaveFolder(), error);
  InitializeSaveSlots();
}

void RuntimeSaveManager::OnEnable() {
  // OnDisable tests the same flag, so it must not change while the component is enabled, or the
  // handlers would be left subscribed.
  if (isMainPlay) return;
  Demos::WearableDemoSceneUI::OnLoadCharacter.Add(this, &RuntimeSaveManager::LoadCharacterManager);
  Demos::WearableDemoSceneUI::OnUnloadCharacter.Add(this, &RuntimeSaveManager::UnloadCharacterManager);
  WireSlots();
}

void RuntimeSaveManager::OnDisable() {
  if (isMainPlay) return;
  Demos::WearableDemoSceneUI::OnLoadCharacter.Remove(this, &RuntimeSaveManager::LoadCharacterManager);
  Demos::WearableDemoSceneUI::OnUnloadCharacter.Remove(this, &RuntimeSaveManager::UnloadCharacterManager);
}

void RuntimeSaveManager::WireSlots() {
  const engine::Handle<RuntimeSaveManager> self(this);
  for (std::size_t i = 0; i < saveSlots.size(); ++i) {
    SaveSlot* slot = saveSlots[i].get();
    if (!slot) continue;
    // The index is the slot's identity on disk: the third slot saves as 2, and InitializeSaveSlots
    // puts a record numbered 2 back into saveSlots[2]. Reordering the slots therefore moves
    // existing saves.
    slot->slotID = static_cast<std::int32_t>(i);
    const engine::Handle<SaveSlot> target(slot);
    // Once per slot: enabling the manager again does not wire a second call.
    const auto wire = [&](const engine::Handle<engine::Button>& button, void (SaveSlot::*action)(RuntimeSaveManager*)) {
      engine::Button* control = button.get();
      // Counts any runtime listener, so a button that other code has already given one is not
      // wired here either.
      if (!control || control->onClick.runtimeListenerCount() > 0) return;
      // Self, target and action are copied because the listener outlives this loop; a reference to
      // the loop's handle would dangle by the time of the click.
      control->onClick.AddListener([self, target, action] {
        SaveSlot* live = target.get();
        if (RuntimeSaveManager* manager = self.get(); live && manager) (live->*action)(manager);
      });
    };
    wire(slot->saveButton, &SaveSlot::GenerateSaveSlotFile1);
    wire(slot->overwriteButton, &SaveSlot::OverwriteSaveSlot);
    wire(slot->loadButton, &SaveSlot::LoadSaveSlot);
  }
}

void RuntimeSaveManager::LoadCharacterManager(ModularCharacterManager* _manager) {
  Log::Info(std::string("(SAVE MANAGER) Character manager loaded: ") +
            (_manager ? _manager->gameObject().name() : "none"));
  // Set before the first slot loads, because LoadSaveSlot fetches the manager from this field.
  loadedCharacterManager = _manager;
  if (saveSlots.empty()) return;
  if (SaveSlot* first = saveSlots.front().get()) {
    // Holds even where WireSlots has not run, as in main play, when OnEnable returns early.
    first->slotID = 0;
    first->LoadSaveSlot(this);
  }
}

void RuntimeSaveManager::UnloadCharacterManager() { loadedCharacterManager.Reset(); }

// Reads every finished save in the folder. A file that is too large, unreadable or not a valid
// record is logged and skipped, so one bad file does not cost the others.
std::vector<RuntimeSaveManager::FileRecord> RuntimeSaveManager::ReadFolder() const {
  std::vector<FileRecord> records;
  const std::filesystem::path folder = SaveFolder();
  std::error_code error;
  if (!std::filesystem::is_directory(folder, error)) return records;
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    if (entry.is_regular_file(error) && !EndsWith(entry.path().filename().string(), kPartialSuffix)) {
      files.push_back(entry.path());
    }
  }
  // Directory order is unspecified. Sorting makes the result repeatable: if files "a" and "b" both
  // claim slot 0, InitializeSaveSlots applies "b" last.
  std::sort(files.begin(), files.end());
  for (const std::filesystem::path& file : files) {
    std::string text;
    std::string failure;
    if (engine::ReadWholeFile(file, kMaxFileBytes, text, failure) != engine::ReadOutcome::Read) {
      Log::Warning("(SAVE MANAGER) Skipped " + file.filename().string() + ": not a save file (too large or unreadable).");
      continue;
    }
    std::string why;
    std::optional<SlotReference> record = SlotReference::FromJson(text, why);
    if (!record) {
      Log::Warning("(SAVE MANAGER) Skipped " + file.filename().string() + ": not a save file (" +
                   (why.empty() ? "unreadable" : why) + ").");
      continue;
    }
    records.push_back({file, std::move(*record)});
  }
  return records;
}

void RuntimeSaveManager::InitializeSaveSlots() {
  // Emptied first, so a slot with no record in the folder ends up empty instead of keeping old
  // contents.
  for (const auto& slot : saveSlots) {
    if (SaveSlot* live = slot.get()) live->SetSlotEmpty();
  }
  const std::filesystem::path folder = SaveFolder();
  Log::Info("(SAVE MANAGER) Save folder: " + folder.string());
  std::error_code error;
  if (!std::filesystem::is_directory(folder, error)) return;
  // A save cut short by a kill left its temporary file; the save it was replacing still stands.
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    if (EndsWith(entry.path().filename().string(), kPartialSuffix)) std::filesystem::remove(entry.path(), error);
  }
  for (const FileRecord& file : ReadFolder()) {
    const SlotReference& record = file.record;
    // The number comes from a file, so it is checked before it serves as an index. With three
    // slots 0 to 2 pass, while -1 and 3 are logged and skipped. The negative test also protects
    // the cast to size_t below.
    if (record.slotID < 0 || record.slotID >= static_cast<std::int32_t>(saveSlots.size())) {
      Log::Warning("(SAVE MANAGER) Skipped " + file.path.filename().string() + ": no slot " +
                   std::to_string(record.slotID) + ".");
      continue;
    }
    SaveSlot* slot = saveSlots[static_cast<std::size_t>(record.slotID)].get();
    if (!slot) continue;
    for (const auto& style : stylesToLoadFrom) {
      if (style && record.styleName == style->styleName) {
        slot->SetSlotOccupied(record.saveName, record.setData);
      } else {
        slot->SetSlotStyleDoesNotExist(record.saveName, record.setData);
      }
    }
  }
}

bool RuntimeSaveManager::WriteSaveFile(const SlotReference& record) const {
  const std::filesystem::path file = SaveFile();
  std::error_code error;
  // Repeated here because the folder may have gone since Awake. The error is not examined: if the
  // folder cannot be made, the write below fails and reports it.
  std::filesystem::create_directories(file.parent_path(), error);
  // The full file name plus the suffix, so "look" is written as "look.tmp" beside it, in the
  // folder where the next start clears leftovers.
  const std::filesystem::path partial = file.string() + std::string(kPartialSuffix);
  std::string failure;
  if (!engine::WriteFileAtomically(file, partial, record.ToJson(), failure)) {
    Log::Warning("(SAVE MANAGER) The save could not be written: " + file.string() + " (" + failure + ")");
    return false;
  }
  return true;
}

}  // namespace Vantor
