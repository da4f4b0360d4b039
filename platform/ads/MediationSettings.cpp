/*
 * Turns a JSON file into MediationSettings and translates error codes to and from their names.
 * LoadMediationSettings begins with the defaults and returns them unchanged if the file cannot be
 * read or does not hold a JSON object. Otherwise a Reader takes the entries one by one and writes
 * a setting only when its value fits, remembering which keys were asked for and which were
 * rejected. What it remembered becomes a single warning at the end.
 */
#include "platform/ads/MediationSettings.h"

#include <array>
#include <cmath>
#include <set>
#include <utility>

#include <nlohmann/json.hpp>

#include "platform/engine/Files.h"
#include "platform/engine/Log.h"

namespace ads {

namespace {

// Both directions use this table, so a listed code's name parses back to the same code. A new
// ErrorCode needs a row and a larger count; without a row it is named "Unknown" and settings
// cannot use it.
constexpr std::array<std::pair<ErrorCode, std::string_view>, 9> kCodeNames{{
    {ErrorCode::NoFill, "NoFill"},
    {ErrorCode::NetworkError, "NetworkError"},
    {ErrorCode::NetworkTimeout, "NetworkTimeout"},
    {ErrorCode::NoNetwork, "NoNetwork"},
    {ErrorCode::NotInitialized, "NotInitialized"},
    {ErrorCode::NotReady, "NotReady"},
    {ErrorCode::AlreadyShowing, "AlreadyShowing"},
    {ErrorCode::DisplayFailed, "DisplayFailed"},
    {ErrorCode::InternalError, "InternalError"},
}};

constexpr std::array<std::pair<RewardedShow, std::string_view>, 3> kShowNames{{
    {RewardedShow::Grant, "grant"},
    {RewardedShow::CloseEarly, "closeEarly"},
    {RewardedShow::FailToDisplay, "failToDisplay"},
}};

// Reads entries one by one; whatever does not fit keeps its default and is noted by name.
class Reader {
 public:
  // Only a reference is kept, so the parsed document must outlive the reader.
  explicit Reader(const nlohmann::json& root) : root_(root) {}

  void Seconds(const char* key, double& out) { Number(key, out, 0, 1e9); }
  void Number(const char* key, double& out, double min, double max) {
    const nlohmann::json* value = Find(key);
    if (!value) return;
    // The bounds themselves are allowed: a fillRate of 1 fits, 1.5 is noted as bad. Finiteness
    // needs its own test because NaN compares false against both bounds.
    if (!value->is_number() || !std::isfinite(value->get<double>()) || value->get<double>() < min ||
        value->get<double>() > max) {
      Bad(key);
      return;
    }
    out = value->get<double>();
  }
  void Int(const char* key, int& out) {
    const nlohmann::json* value = Find(key);
    if (!value) return;
    // A value written as 2.0 is a floating-point number in JSON and is refused. The upper limit
    // keeps the cast to int from overflowing, and unsigned values too big for long long turn
    // negative and fail the lower one.
    if (!value->is_number_integer() || value->get<long long>() < 0 || value->get<long long>() > 1'000'000'000) {
      Bad(key);
      return;
    }
    out = static_cast<int>(value->get<long long>());
  }
  void Text(const char* key, std::string& out) {
    const nlohmann::json* value = Find(key);
    if (!value) return;
    if (!value->is_string()) {
      Bad(key);
      return;
    }
    out = value->get<std::string>();
  }
  void Code(const char* key, ErrorCode& out) {
    const nlohmann::json* value = Find(key);
    if (!value) return;
    ErrorCode parsed{};
    if (!value->is_string() || !ParseErrorCode(value->get<std::string>(), parsed)) {
      Bad(key);
      return;
    }
    out = parsed;
  }
  void Codes(const char* key, std::vector<ErrorCode>& out) {
    const nlohmann::json* value = Find(key);
    if (!value) return;
    std::vector<ErrorCode> parsed;
    // The list is taken whole or not at all: one unknown name rejects it and the previous codes
    // stay. An empty array is refused too.
    bool fits = value->is_array() && !value->empty();
    for (std::size_t i = 0; fits && i < value->size(); ++i) {
      ErrorCode code{};
      fits = (*value)[i].is_string() && ParseErrorCode((*value)[i].get<std::string>(), code);
      parsed.push_back(code);
    }
    if (!fits) {
      Bad(key);
      return;
    }
    out = std::move(parsed);
  }
  void Show(const char* key, RewardedShow& out) {
    const nlohmann::json* value = Find(key);
    if (!value) return;
    if (value->is_string()) {
      for (const auto& [show, name] : kShowNames) {
        if (name == value->get<std::string>()) {
          out = show;
          return;
        }
      }
    }
    Bad(key);
  }

  // Entries the file has that nobody asked for.
  std::vector<std::string> Unknown() const {
    // Relies on asked_, so it has to be called after the last read; any earlier and valid entries
    // would be listed as unknown.
    std::vector<std::string> unknown;
    for (const auto& [key, value] : root_.items()) {
      if (!asked_.contains(key)) unknown.push_back(key);
    }
    return unknown;
  }
  const std::vector<std::string>& bad() const { return bad_; }

 private:
  const nlohmann::json* Find(const char* key) {
    // Noted even when the key is absent. An entry set to null is still found, so the type checks
    // of the callers reject it as bad.
    asked_.insert(key);
    auto found = root_.find(key);
    return found == root_.end() ? nullptr : &*found;
  }
  void Bad(const char* key) { bad_.emplace_back(key); }

  const nlohmann::json& root_;
  std::set<std::string, std::less<>> asked_;
  std::vector<std::string> bad_;
};

std::string Joined(const std::vector<std::string>& names, const char* separator = ", ") {
  std::string joined;
  for (const std::string& name : names) joined += (joined.empty() ? "" : separator) + name;
  return joined;
}

}  // namespace

std::string_view ErrorCodeName(ErrorCode code) {
  for (const auto& [known, name] : kCodeNames) {
    if (known == code) return name;
  }
  return "Unknown";
}

// The match is exact, including case, and code is left untouched when nothing matches.
bool ParseErrorCode(std::string_view text, ErrorCode& code) {
  for (const auto& [known, name] : kCodeNames) {
    if (name == text) {
      code = known;
      return true;
    }
  }
  return false;
}

MediationSettings LoadMediationSettings(const std::filesystem::path& file) {
  MediationSettings settings;
  const std::string where = "ad service settings '" + file.string() + "'";
  // Only a plain file of a settings file's size is read: a FIFO would block the start for good,
  // and a link to a device would fill the memory.
  std::string text;
  std::string failure;
  // Every outcome but Read returns from this switch, so parsing starts only after a successful
  // read.
  switch (engine::ReadWholeFile(file, MediationSettings::kMaxFileBytes, text, failure)) {
    case engine::ReadOutcome::Missing:
      engine::Log::Info(where + " not found; using the defaults");
      return settings;
    case engine::ReadOutcome::TooBig:
      engine::Log::Warning(where + " is larger than " + std::to_string(MediationSettings::kMaxFileBytes / 1024) +
                           " KB; using the defaults");
      return settings;
    case engine::ReadOutcome::Unreadable:
      engine::Log::Warning(where + " cannot be read (" + failure + "); using the defaults");
      return settings;
    case engine::ReadOutcome::Read:
      break;
  }
  // The last argument turns parse exceptions off; malformed text gives a discarded value instead.
  // Arrays and bare numbers parse well but have no keys, hence the object check.
  const nlohmann::json root = nlohmann::json::parse(text, nullptr, false);
  if (root.is_discarded() || !root.is_object()) {
    engine::Log::Warning(where + " is not a JSON object; using the defaults");
    return settings;
  }

  Reader read(root);
  // Each setting the file may change needs a line here, or its entry is reported as unknown. The
  // order of these lines is the order of rejected names in the log.
  read.Seconds("initSeconds", settings.initSeconds);
  read.Seconds("loadSeconds", settings.loadSeconds);
  read.Number("fillRate", settings.fillRate, 0, 1);
  read.Codes("failureCodes", settings.failureCodes);
  read.Show("rewardedShow", settings.rewardedShow);
  read.Seconds("rewardSeconds", settings.rewardSeconds);
  read.Seconds("closeEarlySeconds", settings.closeEarlySeconds);
  read.Seconds("closeAfterRewardSeconds", settings.closeAfterRewardSeconds);
  read.Seconds("fullScreenSeconds", settings.fullScreenSeconds);
  read.Code("displayFailureCode", settings.displayFailureCode);
  read.Text("networkName", settings.networkName);
  read.Text("networkPlacement", settings.networkPlacement);
  read.Number("revenue", settings.revenue, 0, 1e6);
  read.Text("rewardLabel", settings.rewardLabel);
  read.Int("rewardAmount", settings.rewardAmount);

  // A file with a fillRate of 2 and an extra entry "speed" ends the warning with "defaults kept
  // for fillRate; unknown entries speed".
  std::vector<std::string> problems;
  if (!read.bad().empty()) problems.push_back("defaults kept for " + Joined(read.bad()));
  if (const auto unknown = read.Unknown(); !unknown.empty()) problems.push_back("unknown entries " + Joined(unknown));
  if (!problems.empty()) engine::Log::Warning(where + ": " + Joined(problems, "; "));
  return settings;
}

}  // namespace ads
