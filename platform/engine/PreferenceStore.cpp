/*
 * Keeps typed preferences in memory and moves them to and from one JSON document on disk. The
 * constructor resolves symlinks and loads at once: the text is parsed, the document's shape is
 * checked, and each entry is decoded by its type tag into a map. Damage found on the way sends the
 * file through the helpers that move or copy it aside under a numbered name. Getters and setters
 * then touch only the map, with a dirty flag recording whether it differs from the disk. Save
 * encodes the map again and replaces the target file through a temporary one, unless loading left
 * a refusal text, which blocks writing for the life of the store.
 */
#include "platform/engine/PreferenceStore.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <optional>
#include <system_error>
#include <utility>

#include "platform/engine/Files.h"
#include "platform/engine/Log.h"

namespace engine {
namespace {

// Decode accepts this number alone, so raising it makes existing files count as unusable and be
// moved aside unless Decode also learns to read the old version.
constexpr int kFormatVersion = 1;
// The three tags are part of the file format: Encode writes them and DecodeEntry compares against
// them, so a renamed tag would make stored entries drop out as an unknown type.
constexpr const char* kIntTag = "int";
constexpr const char* kFloatTag = "float";
constexpr const char* kStringTag = "string";

std::string Quoted(const std::filesystem::path& path) { return "'" + path.string() + "'"; }

// The file a path names once its symlinks are followed, so a save replaces the file the link
// points to and the link stays. A link that points nowhere names the file a save will create.
std::filesystem::path FollowLinks(const std::filesystem::path& path) {
  // Bounds the walk, since two links that point at each other would otherwise keep it going
  // forever.
  constexpr int kMaxHops = 40;  // as the kernel allows; a loop is then reported by the read
  std::filesystem::path current = path;
  for (int hop = 0; hop < kMaxHops; ++hop) {
    std::error_code error;
    if (!std::filesystem::is_symlink(std::filesystem::symlink_status(current, error))) {
      return current;
    }
    std::filesystem::path target = std::filesystem::read_symlink(current, error);
    if (error) {
      return current;
    }
    // A relative link target counts from the folder that holds the link, not from the working
    // directory: a link a/prefs pointing to ../b/prefs becomes a/../b/prefs.
    current = target.is_absolute() ? target : current.parent_path() / target;
  }
  return path;
}

// JSON has no number for NaN or the infinities, so these become strings that DecodeFloat turns
// back. The float tag beside them in the file keeps them apart from a stored string "nan".
nlohmann::json EncodeFloat(float value) {
  if (std::isnan(value)) {
    return "nan";
  }
  if (std::isinf(value)) {
    return value > 0 ? "inf" : "-inf";
  }
  // The double holds the float exactly and JSON numbers print doubles round-trip exact.
  return static_cast<double>(value);
}

// The inverse of EncodeFloat. It also takes whole JSON numbers, so a payload of 3 gives 3.0f, but
// no strings other than the three that EncodeFloat writes.
std::optional<float> DecodeFloat(const nlohmann::json& value) {
  if (value.is_string()) {
    const auto& text = value.get_ref<const std::string&>();
    if (text == "nan") {
      return std::numeric_limits<float>::quiet_NaN();
    }
    if (text == "inf") {
      return std::numeric_limits<float>::infinity();
    }
    if (text == "-inf") {
      return -std::numeric_limits<float>::infinity();
    }
    return std::nullopt;
  }
  if (!value.is_number()) {
    return std::nullopt;
  }
  double number = value.get<double>();
  // Converting an out-of-range double to float is undefined, so such a file is bad.
  if (!std::isfinite(number) || std::fabs(number) > std::numeric_limits<float>::max()) {
    return std::nullopt;
  }
  return static_cast<float>(number);
}

std::optional<std::int32_t> DecodeInt(const nlohmann::json& value) {
  // Must come before the signed test, because is_number_integer is also true for unsigned values.
  // Read as a signed 64-bit number, 18446744073709551615 would wrap to -1 and pass the range
  // check; here it is refused.
  if (value.is_number_unsigned()) {
    auto number = value.get<std::uint64_t>();
    if (number > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) {
      return std::nullopt;
    }
    return static_cast<std::int32_t>(number);
  }
  if (value.is_number_integer()) {
    auto number = value.get<std::int64_t>();
    if (number < std::numeric_limits<std::int32_t>::min() ||
        number > std::numeric_limits<std::int32_t>::max()) {
      return std::nullopt;
    }
    return static_cast<std::int32_t>(number);
  }
  // A hand-edited 500.0 is the count 500; a fraction is not a count.
  if (value.is_number_float()) {
    // The range test comes before the cast because converting an out-of-range double to an int is
    // undefined. Both int limits are exact in a double, so 2147483647.0 passes and 2147483648.0
    // does not. Integers too long for 64 bits also arrive here, since the parser stores them as
    // doubles.
    const double number = value.get<double>();
    if (std::isfinite(number) && number == std::trunc(number) &&
        number >= std::numeric_limits<std::int32_t>::min() &&
        number <= std::numeric_limits<std::int32_t>::max()) {
      return static_cast<std::int32_t>(number);
    }
  }
  return std::nullopt;
}

using ValueMap = std::map<std::string, PreferenceStore::StoredValue, std::less<>>;

// A name from the file as the log shows it: quoted and escaped, so it cannot break the line.
std::string Escaped(const std::string& name) {
  // The indent of -1 keeps the output on one line, and the replace handler keeps invalid UTF-8
  // from throwing while a message is being built.
  return nlohmann::json(name).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// Why one entry cannot be read, or nothing when it went into `values`.
std::optional<std::string> DecodeEntry(const std::string& key, const nlohmann::json& entry, ValueMap& values) {
  // The size test matters as much as the object test: begin() below needs a member to exist, and
  // with two members, such as an int and a float, it would be unclear which one counts.
  if (!entry.is_object() || entry.size() != 1) {
    return "not a single typed value";
  }
  const auto member = entry.begin();
  const std::string& tag = member.key();
  const nlohmann::json& payload = member.value();
  if (tag == kIntTag) {
    auto number = DecodeInt(payload);
    if (!number) {
      return "not a 32-bit int";
    }
    values.emplace(key, *number);
  } else if (tag == kFloatTag) {
    auto number = DecodeFloat(payload);
    if (!number) {
      return "not a float";
    }
    values.emplace(key, *number);
  } else if (tag == kStringTag) {
    if (!payload.is_string()) {
      return "not a string";
    }
    values.emplace(key, payload.get<std::string>());
  } else {
    return "unknown type " + Escaped(tag);
  }
  return std::nullopt;
}

// Returns why the document is not a preference file at all, or nothing when its shape is right.
// Entries that cannot be read are left out and named in `dropped`; the others are kept.
std::optional<std::string> Decode(const nlohmann::json& document, ValueMap& values,
                                  std::vector<std::string>& dropped) {
  // Both names are checked here because operator[] on a const document requires the key to be
  // present. Exactly two members are allowed, so an extra top-level field makes the whole file
  // unusable instead of being lost at the next save.
  if (!document.is_object() || document.size() != 2 || !document.contains("version") ||
      !document.contains("values")) {
    return "expected an object with 'version' and 'values'";
  }
  const auto& version = document["version"];
  // The integer test guards the get, and it also means that a version written as 1.0 is refused.
  if (!version.is_number_integer() || version.get<std::int64_t>() != kFormatVersion) {
    return "unknown version " + version.dump();
  }
  const auto& entries = document["values"];
  if (!entries.is_object()) {
    return "'values' is not an object";
  }
  for (const auto& [key, entry] : entries.items()) {
    // A bad entry only adds its name and reason to the list and the loop goes on, so one damaged
    // key does not cost the others.
    if (auto problem = DecodeEntry(key, entry, values)) {
      dropped.push_back(Escaped(key) + " (" + *problem + ")");
    }
  }
  return std::nullopt;
}

nlohmann::json Encode(const ValueMap& values) {
  nlohmann::json entries = nlohmann::json::object();
  for (const auto& [key, value] : values) {
    if (const auto* number = std::get_if<std::int32_t>(&value)) {
      // The doubled braces build an object with one member, the tag, and not an array: the int 3
      // becomes {"int": 3}, which is the single-member shape DecodeEntry insists on.
      entries[key] = {{kIntTag, *number}};
    } else if (const auto* real = std::get_if<float>(&value)) {
      entries[key] = {{kFloatTag, EncodeFloat(*real)}};
    } else {
      entries[key] = {{kStringTag, std::get<std::string>(value)}};
    }
  }
  return {{"version", kFormatVersion}, {"values", std::move(entries)}};
}

// KeptCopyName builds names with this suffix and KeptCopies searches for it, so copies under a
// changed suffix would no longer be counted towards the limit.
constexpr const char* kKeptSuffix = ".corrupt";
constexpr const char* kTemporarySuffix = ".tmp";

// The copies of damaged files kept beside `path`, by number (0 is "<file>.corrupt").
std::vector<std::pair<std::uintmax_t, std::filesystem::path>> KeptCopies(const std::filesystem::path& path) {
  std::vector<std::pair<std::uintmax_t, std::filesystem::path>> copies;
  const std::string base = path.filename().string() + kKeptSuffix;
  std::error_code error;
  // A bare file name has an empty parent path, which cannot be opened as a folder, so the current
  // folder is named explicitly.
  const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : ".";
  // Errors end the scan quietly with whatever was found so far. A number worked out from a short
  // list may be taken already; MoveAside and CopyAside cope by trying the next one.
  for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    const std::string name = it->path().filename().string();
    if (name == base) {
      copies.emplace_back(0, it->path());
      continue;
    }
    if (!name.starts_with(base + ".")) {
      continue;
    }
    const std::string_view digits = std::string_view(name).substr(base.size() + 1);
    std::uintmax_t number = 0;
    const auto [last, failed] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    // The whole rest of the name must be a number that fits: "7" counts, while "7x", an empty rest
    // or an overflowing value is someone else's file and is neither counted nor dropped.
    if (failed == std::errc() && last == digits.data() + digits.size() && !digits.empty()) {
      copies.emplace_back(number, it->path());
    }
  }
  // Sorts by number, not by name, so .corrupt.2 comes before .corrupt.10. The lowest number is
  // taken as the oldest copy, which holds because new copies are numbered past the highest.
  std::sort(copies.begin(), copies.end());
  return copies;
}

std::filesystem::path KeptCopyName(const std::filesystem::path& path, std::uintmax_t number) {
  std::filesystem::path kept = path.string() + kKeptSuffix;
  if (number > 0) {
    kept += "." + std::to_string(number);
  }
  return kept;
}

// Makes room for one more kept copy by dropping the oldest past the limit (said in the log), and
// returns the number the next copy takes: one past the highest, so none is ever replaced.
std::uintmax_t NextKeptNumber(const std::filesystem::path& path, const std::filesystem::path& shownPath) {
  auto copies = KeptCopies(path);
  std::size_t dropped = 0;
  // Stops one below the limit to leave room for the new copy: with 100 kept one is dropped, with
  // 103 four are. A copy that cannot be removed still counts as dropped, so the loop ends even in
  // a folder that refuses deletion.
  while (copies.size() - dropped >= static_cast<std::size_t>(PreferenceStore::kMaxKeptCopies)) {
    std::error_code error;
    const std::filesystem::path& oldest = copies[dropped++].second;
    std::filesystem::remove_all(oldest, error);
    Log::Warning("Preferences " + Quoted(shownPath) + ": " + std::to_string(PreferenceStore::kMaxKeptCopies) +
                 " damaged copies are kept already; dropped the oldest, " + Quoted(oldest) +
                 (error ? " (could not: " + error.message() + ")" : ""));
  }
  // The list itself is never shortened, so back() is still the highest number seen, even when
  // copies were dropped. With 0 to 99 present the next is 100, and the freed 0 is not used again.
  return copies.empty() ? 0 : copies.back().first + 1;
}

// Moves the file to a free "<file>.corrupt[.N]" without ever replacing an existing one.
std::optional<std::filesystem::path> MoveAside(const std::filesystem::path& path,
                                               const std::filesystem::path& shownPath, std::string& failure) {
  constexpr int kMaxAttempts = 1000;  // only another program adding copies meanwhile takes more than one
  std::uintmax_t number = NextKeptNumber(path, shownPath);
  for (int attempt = 0; attempt < kMaxAttempts; ++attempt, ++number) {
    const std::filesystem::path kept = KeptCopyName(path, number);
    // The kernel does the test for an existing name and the rename as one step, so a copy that
    // appears after the folder was listed is not overwritten; it shows up as EEXIST and the next
    // number is tried.
    if (::renameat2(AT_FDCWD, path.c_str(), AT_FDCWD, kept.c_str(), RENAME_NOREPLACE) == 0) {
      return kept;
    }
    if (errno == EEXIST) {
      continue;
    }
    if (errno != EINVAL && errno != ENOSYS) {
      failure = ErrnoText(errno);
      return std::nullopt;
    }
    // The file system cannot refuse to replace on its own; check first instead.
    std::error_code ignored;
    // Looks at the name itself without following it, so a symlink that points nowhere still counts
    // as taken.
    if (std::filesystem::exists(std::filesystem::symlink_status(kept, ignored))) {
      continue;
    }
    if (std::rename(path.c_str(), kept.c_str()) == 0) {
      return kept;
    }
    failure = ErrnoText(errno);
    return std::nullopt;
  }
  failure = "no free name to keep it under";
  return std::nullopt;
}

// Copies the file to a free "<file>.corrupt[.N]", never replacing an existing one.
std::optional<std::filesystem::path> CopyAside(const std::filesystem::path& path,
                                               const std::filesystem::path& shownPath, std::string& failure) {
  constexpr int kMaxAttempts = 1000;
  std::uintmax_t number = NextKeptNumber(path, shownPath);
  for (int attempt = 0; attempt < kMaxAttempts; ++attempt, ++number) {
    const std::filesystem::path kept = KeptCopyName(path, number);
    std::error_code error;
    // With no copy options an existing target is an error and not a replacement, which is what
    // lets the loop move on to the next number.
    if (std::filesystem::copy_file(path, kept, std::filesystem::copy_options::none, error)) {
      return kept;
    }
    if (error == std::errc::file_exists) {
      continue;
    }
    failure = error.message();
    return std::nullopt;
  }
  failure = "no free name to keep it under";
  return std::nullopt;
}

std::string Joined(const std::vector<std::string>& parts) {
  std::string text;
  for (const std::string& part : parts) {
    text += (text.empty() ? "" : ", ") + part;
  }
  return text;
}

}  // namespace

// targetPath_ is computed from the member because the parameter has been moved from by then. This
// relies on filePath_ being declared before targetPath_ in the class, since members are
// initialised in that order.
PreferenceStore::PreferenceStore(std::filesystem::path filePath)
    : filePath_(std::move(filePath)), targetPath_(FollowLinks(filePath_)) {
  Load();
}

// Each way out of the switch has a meaning: a return means the file stays where it is, while a
// break means it is damaged as a whole, with the reason in `failure`, and goes on to be moved
// aside below.
void PreferenceStore::Load() {
  std::string contents;
  std::string failure;
  switch (ReadWholeFile(targetPath_, kMaxFileBytes, contents, failure)) {
    case ReadOutcome::Missing:
      // Nothing is marked dirty, so a Save without any change does not create a file.
      return;
    case ReadOutcome::Unreadable:
      refusal_ = "Preferences " + Quoted(filePath_) + " cannot be read (" + failure +
                 "); they are left as they are and nothing is saved over them";
      Log::Error(refusal_);
      return;
    case ReadOutcome::TooBig:
      failure = "larger than " + std::to_string(kMaxFileBytes / 1024) + " KB";
      break;
    case ReadOutcome::Read: {
      // The last argument turns parse exceptions off; bad input comes back as a discarded value
      // instead.
      nlohmann::json document = nlohmann::json::parse(contents, nullptr, false);
      if (document.is_discarded()) {
        failure = "not valid JSON";
        break;
      }
      // Decoding goes into a local map, so values_ is still empty if the document turns out to be
      // unusable.
      ValueMap loaded;
      std::vector<std::string> dropped;
      if (auto problem = Decode(document, loaded, dropped)) {
        failure = *std::move(problem);
        break;
      }
      values_ = std::move(loaded);
      if (!dropped.empty()) {
        KeepDamagedCopy(dropped);
      }
      return;
    }
  }

  std::string moveFailure;
  if (auto kept = MoveAside(targetPath_, filePath_, moveFailure)) {
    keptCorruptFile_ = *kept;
    Log::Warning("Preferences " + Quoted(filePath_) + " are unusable (" + failure +
                 "); starting empty and keeping the old file as " + Quoted(*kept));
  } else {
    // Saving would replace the only copy of what the player had.
    refusal_ = "Preferences " + Quoted(filePath_) + " are unusable (" + failure + ") and could not be kept as " +
               Quoted(targetPath_.string() + kKeptSuffix) + ": " + moveFailure +
               "; they are left as they are and nothing is saved over them";
    Log::Error(refusal_);
  }
}

// Called once the readable entries are in values_. The file is copied and not moved, because it
// still holds those good entries and must stay in place until a save replaces it.
void PreferenceStore::KeepDamagedCopy(const std::vector<std::string>& dropped) {
  // The next save writes the file without them; until then the copy holds what was there.
  dirty_ = true;
  std::string failure;
  const std::string what = "Preferences " + Quoted(filePath_) + ": left out " + Joined(dropped);
  if (auto kept = CopyAside(targetPath_, filePath_, failure)) {
    keptCorruptFile_ = *kept;
    Log::Warning(what + " and kept the rest; the file as it was is kept as " + Quoted(*kept));
  } else {
    // Without the copy, the next save would lose the left-out entries for good.
    refusal_ = what + ", and could not keep a copy as " + Quoted(targetPath_.string() + kKeptSuffix) + ": " +
               failure + "; the file is left as it is and nothing is saved over it";
    // Takes back the flag set above, so Save has nothing to do until a value changes; after that
    // the refusal makes it fail.
    dirty_ = false;
    Log::Error(refusal_);
  }
}

// Built from the resolved target and not from the link, so the temporary file lands in the same
// folder as the file it replaces; a rename cannot cross file systems. Process 4242 saving
// prefs.json writes prefs.json.tmp.4242.
std::filesystem::path PreferenceStore::temporaryFilePath() const {
  return targetPath_.string() + kTemporarySuffix + "." + std::to_string(::getpid());
}

void PreferenceStore::RemoveStaleTemporaryFiles() const {
  const std::string base = targetPath_.filename().string() + kTemporarySuffix;
  const std::filesystem::path folder = targetPath_.has_parent_path() ? targetPath_.parent_path() : ".";
  const std::filesystem::path own = temporaryFilePath();
  std::error_code error;
  for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    const std::string name = it->path().filename().string();
    // "<file>.tmp" is the name older versions used for every save.
    if ((name != base && !name.starts_with(base + ".")) || it->path() == own) {
      continue;
    }
    std::error_code kindError;
    // Folders and other special files that happen to match the name are left alone.
    if (!it->is_regular_file(kindError)) {
      continue;
    }
    std::error_code removeError;
    // False without an error means the file was already gone, so only a real removal is logged.
    if (std::filesystem::remove(it->path(), removeError)) {
      Log::Info("Preferences " + Quoted(filePath_) + ": removed " + Quoted(it->path()) +
                ", left by a save that did not finish");
    }
  }
}

void PreferenceStore::ReportMismatch(std::string_view key, std::string_view wanted) const {
  // The set is keyed by name alone: after one failed read as an int, a failed read of the same key
  // as a string stays silent too. Setting or deleting the key does not clear the mark.
  if (!reportedMismatches_.emplace(key).second) {
    return;
  }
  Log::Warning("Preference '" + std::string(key) + "' does not hold " + std::string(wanted) +
               "; using the default");
}

std::int32_t PreferenceStore::GetInt(std::string_view key, std::int32_t defaultValue) const {
  auto found = values_.find(key);
  if (found == values_.end()) {
    return defaultValue;
  }
  if (const auto* value = std::get_if<std::int32_t>(&found->second)) {
    return *value;
  }
  // A count written as a float (500.0) is still that count.
  if (const auto* real = std::get_if<float>(&found->second)) {
    // Drops the fraction towards zero, so 2.9 reads as 2 and -2.9 as -2. NaN, the infinities and
    // values such as 3e9 fail the test below and end in the default. The comparison is made in
    // double because a float cannot hold the largest int exactly.
    const double whole = std::trunc(static_cast<double>(*real));
    if (std::isfinite(whole) && whole >= std::numeric_limits<std::int32_t>::min() &&
        whole <= std::numeric_limits<std::int32_t>::max()) {
      return static_cast<std::int32_t>(whole);
    }
  }
  ReportMismatch(key, "an int");
  return defaultValue;
}

float PreferenceStore::GetFloat(std::string_view key, float defaultValue) const {
  auto found = values_.find(key);
  if (found == values_.end()) {
    return defaultValue;
  }
  if (const auto* value = std::get_if<float>(&found->second)) {
    return *value;
  }
  if (const auto* number = std::get_if<std::int32_t>(&found->second)) {
    // Ints beyond 2^24 may round: 16777217 reads as 16777216. The stored int is not changed by the
    // read.
    return static_cast<float>(*number);
  }
  ReportMismatch(key, "a float");
  return defaultValue;
}

std::string PreferenceStore::GetString(std::string_view key, std::string_view defaultValue) const {
  auto found = values_.find(key);
  if (found == values_.end()) {
    return std::string(defaultValue);
  }
  if (const auto* value = std::get_if<std::string>(&found->second)) {
    return *value;
  }
  ReportMismatch(key, "a string");
  return std::string(defaultValue);
}

// All three setters end here, so this is where the dirty flag is kept honest. The variants differ
// when their types differ, so replacing the int 3 with the float 3.0 counts as a change, while
// writing an equal value again causes no save. NaN is unequal to itself, so setting it always
// marks the store dirty.
void PreferenceStore::Set(std::string_view key, StoredValue value) {
  auto found = values_.find(key);
  if (found == values_.end()) {
    values_.emplace(std::string(key), std::move(value));
    dirty_ = true;
  } else if (found->second != value) {
    found->second = std::move(value);
    dirty_ = true;
  }
}

void PreferenceStore::SetInt(std::string_view key, std::int32_t value) { Set(key, value); }

void PreferenceStore::SetFloat(std::string_view key, float value) { Set(key, value); }

void PreferenceStore::SetString(std::string_view key, std::string_view value) {
  Set(key, std::string(value));
}

bool PreferenceStore::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

void PreferenceStore::DeleteKey(std::string_view key) {
  auto found = values_.find(key);
  // Deleting an absent key is not a change and must not cause a write.
  if (found != values_.end()) {
    values_.erase(found);
    dirty_ = true;
  }
}

void PreferenceStore::DeleteAll() {
  if (!values_.empty()) {
    values_.clear();
    dirty_ = true;
  }
}

bool PreferenceStore::Save() {
  // Tested before the refusal, so a store whose file was refused still returns true while nothing
  // has changed.
  if (!dirty_) {
    return true;
  }
  // Reports to the handler or the log, not both, and returns false so that each failing step can
  // end with a single return.
  auto fail = [&](const std::string& what) {
    const std::string why = "Could not save preferences to " + Quoted(filePath_) + ": " + what;
    if (saveFailureHandler_) {
      saveFailureHandler_(why);
    } else {
      Log::Error(why);
    }
    return false;
  };
  if (!refusal_.empty()) {
    return fail("the file found at start-up is kept as it was");
  }

  std::error_code folderError;
  // A bare file name has no folder to create, and create_directories would be given an empty path.
  // Its return value is false for a folder that already exists, so only the error code tells of a
  // failure.
  if (targetPath_.has_parent_path()) {
    std::filesystem::create_directories(targetPath_.parent_path(), folderError);
    if (folderError) {
      return fail("cannot create folder " + Quoted(targetPath_.parent_path()) + ": " +
                  folderError.message());
    }
  }

  // Invalid UTF-8 in a string must not throw out of Save; it is written as U+FFFD instead.
  std::string text =
      Encode(values_).dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
  // A file the next start would refuse to read is not written: the last one stays.
  if (text.size() > kMaxFileBytes) {
    return fail("the values take " + std::to_string(text.size()) + " bytes, more than the " +
                std::to_string(kMaxFileBytes / 1024) + " KB a preference file may hold");
  }

  std::string failure;
  if (!WriteFileAtomically(targetPath_, temporaryFilePath(), text, failure)) {
    return fail(failure);
  }
  // Cleared only after the write succeeded, so the next Save tries again after any failure.
  dirty_ = false;
  return true;
}

// The names come out sorted, as the map holds them, and are copies, so a caller may delete keys
// while going through the list.
std::vector<std::string> PreferenceStore::Keys() const {
  std::vector<std::string> keys;
  keys.reserve(values_.size());
  for (const auto& entry : values_) {
    keys.push_back(entry.first);
  }
  return keys;
}

// Unlike Encode this leaves out the type tags, so the result is for looking at and cannot be
// loaded back by Decode.
nlohmann::json PreferenceStore::ToJson() const {
  nlohmann::json dump = nlohmann::json::object();
  for (const auto& [key, value] : values_) {
    nlohmann::json& slot = dump[key];  // a named reference: lambdas of older compilers cannot take a binding
    std::visit(
        [&slot](const auto& held) {
          using Held = std::decay_t<decltype(held)>;
          // Floats go through EncodeFloat because a non-finite number held directly would be
          // printed as null.
          if constexpr (std::is_same_v<Held, float>) {
            slot = EncodeFloat(held);
          } else {
            slot = held;
          }
        },
        value);
  }
  return dump;
}

}  // namespace engine
