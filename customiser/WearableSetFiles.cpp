/*
 * Saves the model's look under a typed name and puts a saved look back on the model. Both
 * directions build the path from the current model's style and the name through SetFile, so a set
 * is only looked for among those of the same style. Loading checks the folder, the file, its size,
 * its JSON and its wearables in turn, and equips only after the last check has passed.
 */
#include "customiser/WearableSetFiles.h"

#include <system_error>

#include "customiser/ModularCharacterManager.h"
#include "platform/engine/Files.h"
#include "platform/engine/Log.h"

namespace Vantor::WearableSetFiles {

using engine::Log;

bool IsValidSetName(std::string_view name) {
  // The length is in bytes, not letters. With ".json" and ".tmp" added, a name of 200 bytes makes
  // a file name of 209.
  if (name.empty() || name == "." || name == ".." || name.size() > 200) return false;
  for (const char c : name) {
    // Where char is signed, a UTF-8 byte such as 0xC3 is negative and would fall below 0x20; as
    // unsigned it passes, so accented names are allowed.
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7f || c == '/' || c == '\\' || c == ':') return false;
  }
  return true;
}

std::filesystem::path SetFolder(const std::filesystem::path& dataFolder, std::string_view styleName) {
  // The style "StylizedMale" gives the folder "StylizedMale Saves".
  return dataFolder / (std::string(styleName) + " Saves");
}

std::optional<std::filesystem::path> SetFile(const std::filesystem::path& dataFolder, std::string_view styleName,
                                             std::string_view name) {
  if (!IsValidSetName(name)) return std::nullopt;
  return SetFolder(dataFolder, styleName) / (std::string(name) + ".json");
}

namespace {

// Empty without a model or a style; the folder is then named just " Saves".
std::string StyleOf(const ModularCharacterManager& manager) {
  const ModularCharacter* character = manager.model();
  return character && character->charStyle ? character->charStyle->styleName : std::string();
}

}  // namespace

bool SaveDataAsJSON(ModularCharacterManager& manager, const std::filesystem::path& dataFolder, std::string_view name) {
  const std::optional<std::filesystem::path> file = SetFile(dataFolder, StyleOf(manager), name);
  if (!file) {
    Log::Warning("A set can not be saved under that name.");
    return false;
  }
  const std::string text = manager.SaveCurrentSetAsData(std::string(name)).ToJson();
  std::error_code error;
  // The result is not looked at: an existing folder is no error, and if the folder could not be
  // made the write below fails and logs it.
  std::filesystem::create_directories(file->parent_path(), error);
  // Written beside the old file first, so a failed write never leaves half a set behind.
  const std::filesystem::path partial = file->string() + ".tmp";
  std::string failure;
  if (!engine::WriteFileAtomically(*file, partial, text, failure)) {
    Log::Warning("The set file could not be written: " + file->string() + " (" + failure + ")");
    return false;
  }
  return true;
}

bool LoadCharacterFromJSON(ModularCharacterManager& manager, const std::filesystem::path& dataFolder,
                           std::string_view name) {
  const std::string style = StyleOf(manager);
  std::error_code error;
  if (!std::filesystem::is_directory(SetFolder(dataFolder, style), error)) {
    Log::Info("The specified folder does not exist.");
    return false;
  }
  const std::optional<std::filesystem::path> file = SetFile(dataFolder, style, name);
  // A refused name is reported like a missing file. The error argument makes a failed query count
  // as not found instead of throwing.
  if (!file || !std::filesystem::is_regular_file(*file, error)) {
    Log::Info("The specified file does not exist.");
    return false;
  }
  std::string text;
  std::string failure;
  switch (engine::ReadWholeFile(*file, kMaxSetFileBytes, text, failure)) {
    case engine::ReadOutcome::Read:
      break;
    // The file can still disappear between the check above and this read.
    case engine::ReadOutcome::Missing:
      Log::Info("The specified file does not exist.");
      return false;
    case engine::ReadOutcome::TooBig:
      Log::Warning("The set file " + file->string() + " is larger than a set file may be.");
      return false;
    case engine::ReadOutcome::Unreadable:
      Log::Warning("The set file " + file->string() + " cannot be read (" + failure + ").");
      return false;
  }
  std::string why;
  const std::optional<WearableSetData> data = WearableSetData::FromJson(text, why);
  if (!data) {
    Log::Warning("The set file " + file->string() + " is not a set: " + why + ".");
    return false;
  }
  const WearableSet set = manager.ConvertWearableSetData(*data);
  // A name in the file with no wearable in the converted set means the style lacks that item. An
  // empty name is a bare slot and passes. Materials are not compared here, and one missing item
  // refuses the whole set.
  for (std::size_t slot = 0; slot < set.setArray.size(); ++slot) {
    if (!data->equippedWearables[slot].empty() && !set.setArray[slot]) {
      Log::Warning("The set file " + file->string() + " names a wearable this style does not have: \"" +
                   data->equippedWearables[slot] + "\".");
      return false;
    }
  }
  manager.EquipWearableSet(set, true);
  return true;
}

}  // namespace Vantor::WearableSetFiles
