#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/hub/HubSlots.h"
#include "core/menu/CharacterCustmization.h"
#include "customiser/SlotReference.h"
#include "customiser/WearableSetData.h"
#include "customiser/Wearables.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Object.h"
#include "platform/engine/Ui.h"

namespace Vantor {

class ModularCharacterManager;
class RuntimeSaveManager;
namespace Demos {
class CharacterPage;
class WearableDemoSceneUI;
}  // namespace Demos

// One save slot on screen: the saved look, its labels and its save, overwrite and load buttons.
class SaveSlot : public CustomiserSaveSlot {
  KORVIN_COMPONENT(SaveSlot, CustomiserSaveSlot)

  static constexpr const char* kEmptyStyle = "StylizedMale";

  std::int32_t slotID = 0;
  std::string saveName = "BoyPlayer";
  std::string styleName = kEmptyStyle;
  std::optional<WearableSetData> wearableSetData;  // none: the slot is empty
  engine::Handle<engine::Text> nameField;   // none: the slot runs without labels (the city)
  engine::Handle<engine::Text> styleField;
  engine::Handle<engine::Button> saveButton;
  engine::Handle<engine::Button> loadButton;  // the overwrite button is the base's

  // The save button: behind a rewarded ad when the ad manager is there.
  void GenerateSaveSlotFile1(RuntimeSaveManager* _saveManager);
  // The overwrite button: behind a rewarded ad, or the no-ads popup.
  void OverwriteSaveSlot(RuntimeSaveManager* _saveManager);
  // Writes this slot's file now; false when nothing was written.
  bool GenerateSaveSlotFile(RuntimeSaveManager* _saveManager);
  void LoadSaveSlot(RuntimeSaveManager* _saveManager);

  void SetSlotEmpty();
  void SetSlotOccupied(const std::string& _fileName, const WearableSetData& _wearableSetData);
  void SetSlotStyleDoesNotExist(const std::string& _fileName, const WearableSetData& _wearableSetData);

  bool styleMissing() const { return styleMissing_; }

 private:
  void Fill(const std::string& fileName, const WearableSetData& data, bool styleMissing);
  // The granted overwrite: the new look written, then the slot's older files removed.
  void OverwriteNow(RuntimeSaveManager& saveManager);
  bool styleMissing_ = false;
};

// Shows the save slots and reads the save folder into them when it is created. In the city
// (isMainPlay) it only reads: the in-game loader asks it for slot 0's look.
class RuntimeSaveManager : public CharacterLookStore {
  KORVIN_COMPONENT(RuntimeSaveManager, CharacterLookStore)

  static constexpr const char* kSaveName = "BoyPlayer";
  static constexpr const char* kFolderName = "SavedModularCharacters";
  // Save files larger than this are not save files.
  static constexpr std::uintmax_t kMaxFileBytes = 1 << 20;

  engine::Handle<ModularCharacterManager> loadedCharacterManager;
  engine::Handle<Demos::WearableDemoSceneUI> loadedDemoUI;  // saving needs it
  engine::Handle<Demos::CharacterPage> characterPage;  // its name warning is hidden at each save
  std::vector<engine::Handle<SaveSlot>> saveSlots = std::vector<engine::Handle<SaveSlot>>(9);  // index = slot id
  std::vector<std::shared_ptr<const CharacterStyle>> stylesToLoadFrom;
  bool isMainPlay = false;  // the city's: no event subscriptions, no button wiring

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  void LoadCharacterManager(ModularCharacterManager* _manager);
  void UnloadCharacterManager();
  void InitializeSaveSlots();

  // The persistent data folder followed by "/SavedModularCharacters/".
  std::filesystem::path SaveFolder() const;
  // The one file a save writes.
  std::filesystem::path SaveFile() const { return SaveFolder() / (std::string(kSaveName) + ".json"); }
  // The style name of the loaded model; empty without one.
  std::string LoadedStyleName() const;
  // The save files of the folder in name order, each read and checked; a file that cannot be
  // read or is no save is left out with a log line.
  struct FileRecord {
    std::filesystem::path path;
    SlotReference record;
  };
  std::vector<FileRecord> ReadFolder() const;
  // Writes the record to the save file through a temporary file; false, with a log line, when
  // it could not be written (the old file is then left as it was).
  bool WriteSaveFile(const SlotReference& record) const;

 private:
  void WireSlots();
  std::vector<engine::ListenerId> wired_;
};

}  // namespace Vantor
