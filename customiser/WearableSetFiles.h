#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace Vantor {

class ModularCharacterManager;

// The customiser's named set files: folder + "/" + style name + " Saves" + "/" + name + ".json".
// The name is what the player typed, so it only ever names a file inside that folder.
namespace WearableSetFiles {

// A larger file is no set file and is not read.
inline constexpr std::uintmax_t kMaxSetFileBytes = 1 << 20;

// Whether a typed name can be a set file's name: not empty, no separators, no "." or "..", no
// control characters.
bool IsValidSetName(std::string_view name);
std::filesystem::path SetFolder(const std::filesystem::path& dataFolder, std::string_view styleName);
// None for a name that is not valid.
std::optional<std::filesystem::path> SetFile(const std::filesystem::path& dataFolder, std::string_view styleName,
                                             std::string_view name);

// Writes the manager's look under the name, replacing a file of that name; false, with a log line,
// when the name is refused or the file cannot be written.
bool SaveDataAsJSON(ModularCharacterManager& manager, const std::filesystem::path& dataFolder, std::string_view name);
// Puts the look of a set file on the model. A missing folder or file, a file that is not a valid
// set, or one naming wearables the style does not have, changes nothing and logs one line.
bool LoadCharacterFromJSON(ModularCharacterManager& manager, const std::filesystem::path& dataFolder,
                           std::string_view name);

}  // namespace WearableSetFiles

}  // namespace Vantor
