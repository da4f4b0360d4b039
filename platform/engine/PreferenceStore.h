#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

// Small typed key-value settings kept in one JSON file. Each key holds an int, a float or a
// string; setting a value of another type replaces the old one. An int reads as a float, a float
// as an int (its whole part, when it fits); any other read of the wrong type gives the caller's
// default and logs it once for the key. Values live in memory until Save().
//
// File layout: {"version": 1, "values": {"key": {"int": 3}, "other": {"float": 3.0}, ...}}.
// The member name carries the type so an int 3 and a float 3.0 come back as they went in;
// floats are written as the exact double of the float (non-finite ones as "nan", "inf",
// "-inf"), so they round-trip bit for bit.
//
// A missing file starts empty. A damaged file (not JSON, not shaped as above, or larger than
// kMaxFileBytes) also starts empty, but is first moved aside (to "<file>.corrupt", then
// "<file>.corrupt.N" numbered on from the highest one there) so nothing the player had is
// destroyed, and a warning is logged. An entry that cannot be read (a wrong type, a number out of
// range, a nested object) is left out alone: every other entry is kept, the file as it was is
// copied aside the same way, and the left-out keys are logged. Kept copies never replace each
// other; past kMaxKeptCopies the oldest is dropped, and the log says so.
//
// A file that is there but cannot be read (no permission, a read error, a folder or a FIFO in its
// place) is not damaged: it may well hold the player's progress. The store then refuses it
// (refusal() says why), leaves it as it is and never saves over it. So does a damaged file that
// cannot be kept aside. A symlinked file is read and saved through the link.
//
// One program at a time per file: the caller holds the data folder's lock (DataFolderLock). The
// temporary file of a save is named per process; RemoveStaleTemporaryFiles clears those left by
// a program that was killed mid-save.
class PreferenceStore {
 public:
  using StoredValue = std::variant<std::int32_t, float, std::string>;

  // Above this a file is treated as damaged: reading it would stall the game and its memory.
  static constexpr std::uintmax_t kMaxFileBytes = 1024 * 1024;
  static constexpr int kMaxKeptCopies = 100;

  explicit PreferenceStore(std::filesystem::path filePath);

  std::int32_t GetInt(std::string_view key, std::int32_t defaultValue = 0) const;
  float GetFloat(std::string_view key, float defaultValue = 0.f) const;
  std::string GetString(std::string_view key, std::string_view defaultValue = "") const;

  void SetInt(std::string_view key, std::int32_t value);
  void SetFloat(std::string_view key, float value);
  void SetString(std::string_view key, std::string_view value);

  bool HasKey(std::string_view key) const;
  void DeleteKey(std::string_view key);
  void DeleteAll();

  // Writes atomically (temporary file beside the target, fsync, rename). Skips writing when
  // nothing changed since the last load or save. Returns false, reports why and keeps the
  // in-memory values when the write fails, or when the file was refused on load.
  bool Save();

  // Why the file found on load is refused (it is left as it is and never saved over); empty when
  // the store may save.
  const std::string& refusal() const { return refusal_; }

  // Removes the temporary files that killed saves of earlier programs left beside the file. Only
  // for the one program that holds the data folder's lock, since another's save may be under way.
  void RemoveStaleTemporaryFiles() const;
  // Where this process writes before the rename.
  std::filesystem::path temporaryFilePath() const;

  // Who hears of a failed save, in place of the log (which a scene may switch off). Empty: the log.
  using SaveFailureHandler = std::function<void(std::string_view why)>;
  void SetSaveFailureHandler(SaveFailureHandler handler) { saveFailureHandler_ = std::move(handler); }

  std::vector<std::string> Keys() const;
  // {key: value} with plain JSON values, keys sorted, for state dumps.
  nlohmann::json ToJson() const;

  bool HasUnsavedChanges() const { return dirty_; }
  const std::filesystem::path& filePath() const { return filePath_; }
  // Where the last bad file was moved or copied to on load; empty if the load was clean.
  const std::filesystem::path& keptCorruptFile() const { return keptCorruptFile_; }

 private:
  void Load();
  void KeepDamagedCopy(const std::vector<std::string>& dropped);
  void ReportMismatch(std::string_view key, std::string_view wanted) const;
  void Set(std::string_view key, StoredValue value);

  std::filesystem::path filePath_;
  std::filesystem::path targetPath_;  // filePath_ with its symlinks followed: what is read and replaced
  std::string refusal_;
  std::map<std::string, StoredValue, std::less<>> values_;
  std::filesystem::path keptCorruptFile_;
  bool dirty_ = false;
  SaveFailureHandler saveFailureHandler_;
  // Keys whose wrong-typed read was logged already, so a read every frame logs once.
  mutable std::set<std::string, std::less<>> reportedMismatches_;
};

}  // namespace engine
