#include "services/ServiceSettings.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <set>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/engine/Files.h"
#include "platform/engine/Log.h"
#include "platform/web/WebAddresses.h"

namespace {

enum class Form {
  SdkKey,    // 86 letters, digits or underscores
  UnitId,    // 16 hexadecimal digits
  AppKey,    // 16 lowercase hexadecimal digits
  Text,      // any text but the empty one
  AnyText,   // any text, the empty one too
  Package,   // a store package name: dot-separated parts, each a letter and then letters, digits or _
  Host,      // empty, or letters, digits, dots and hyphens
  Mail,      // empty, or a mail address
  WebLink,   // empty, or an http or https address
};

struct Entry {
  const char* key;
  std::string ServiceSettings::*field;
  Form form;
  const char* fallback;
};

// The defaults, in one place. Stand-in values: a real build puts its own in services.json.
const Entry kEntries[] = {
    {"MaxSdkKey", &ServiceSettings::MaxSdkKey, Form::SdkKey,
     "korvin_city_stand_in_mediation_key_dkryFMT07elszGNU18fmtAHOV29gnuBIPW3ahovCJQX4bipwDKR"},
    {"InterstitialAdUnitId", &ServiceSettings::InterstitialAdUnitId, Form::UnitId, "0a1b2c3d4e5f6001"},
    {"RewardedAdUnitId", &ServiceSettings::RewardedAdUnitId, Form::UnitId, "0a1b2c3d4e5f6002"},
    {"BannerAdUnitId", &ServiceSettings::BannerAdUnitId, Form::UnitId, "0a1b2c3d4e5f6003"},
    {"MRecAdUnitId", &ServiceSettings::MRecAdUnitId, Form::UnitId, "0a1b2c3d4e5f6004"},
    {"AppOpenUnitId", &ServiceSettings::AppOpenUnitId, Form::UnitId, "0a1b2c3d4e5f6005"},
    {"iosAppIdentifier", &ServiceSettings::iosAppIdentifier, Form::AnyText, ""},
    {"AttributionAppKey", &ServiceSettings::AttributionAppKey, Form::AppKey, "5e1f0c3a9b7d2e48"},
    {"MediationPlatform", &ServiceSettings::MediationPlatform, Form::Text, "stand-in mediation"},
    {"MediationMaker", &ServiceSettings::MediationMaker, Form::Text, "stand-in ads"},
    {"AppIdentifier", &ServiceSettings::AppIdentifier, Form::Package, "com.korvin.city.police"},
    {"MailHost", &ServiceSettings::MailHost, Form::Host, ""},
    {"mailFrom", &ServiceSettings::mailFrom, Form::Mail, ""},
    {"mailFromPassword", &ServiceSettings::mailFromPassword, Form::AnyText, ""},
    {"mailTo", &ServiceSettings::mailTo, Form::Mail, ""},
    {"cpNativeLink", &ServiceSettings::cpNativeLink, Form::WebLink, ""},
    {"cpLandScapeLink", &ServiceSettings::cpLandScapeLink, Form::WebLink, ""},
};

// The entries that are not texts.
struct NumberEntry {
  const char* key;
  int ServiceSettings::*field;
  int min;
  int max;
};
const NumberEntry kNumbers[] = {{"MailPort", &ServiceSettings::MailPort, 1, 65535}};
struct SwitchEntry {
  const char* key;
  bool ServiceSettings::*field;
};
const SwitchEntry kSwitches[] = {{"MailTls", &ServiceSettings::MailTls}};

bool AllOf(std::string_view text, std::size_t length, bool (*allowed)(unsigned char)) {
  return text.size() == length && std::all_of(text.begin(), text.end(), [&](char c) {
           return allowed(static_cast<unsigned char>(c));
         });
}

bool Fits(Form form, std::string_view value) {
  switch (form) {
    case Form::SdkKey:
      return AllOf(value, 86, [](unsigned char c) { return std::isalnum(c) != 0 || c == '_'; });
    case Form::UnitId:
      return AllOf(value, 16, [](unsigned char c) { return std::isxdigit(c) != 0; });
    case Form::AppKey:
      return AllOf(value, 16, [](unsigned char c) { return std::isdigit(c) != 0 || (c >= 'a' && c <= 'f'); });
    case Form::Text:
      return !value.empty();
    case Form::AnyText:
      return true;
    case Form::Package:
      return IsPackageName(value);
    case Form::Host:
      return value.size() <= 253 && std::all_of(value.begin(), value.end(), [](char c) {
               return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '.' || c == '-';
             });
    case Form::Mail:
      return value.empty() || web::IsMailAddress(value);
    case Form::WebLink:
      return value.empty() || web::IsWebUrl(value);
  }
  return false;
}

std::string Joined(const std::vector<std::string>& names) {
  std::string joined;
  for (const std::string& name : names) joined += (joined.empty() ? "" : ", ") + name;
  return joined;
}

// The settings file as a JSON object, or none (said in the log) when the defaults stay whole.
std::optional<nlohmann::json> ReadSettingsObject(const std::filesystem::path& file, const std::string& where) {
  // Only a plain file of a settings file's size is read: a FIFO would block the start for good,
  // and a link to a device would fill the memory.
  std::string text;
  std::string failure;
  switch (engine::ReadWholeFile(file, ServiceSettings::kMaxFileBytes, text, failure)) {
    case engine::ReadOutcome::Missing:
      engine::Log::Info(where + " not found; using the defaults");
      return std::nullopt;
    case engine::ReadOutcome::TooBig:
      engine::Log::Warning(where + " is larger than " + std::to_string(ServiceSettings::kMaxFileBytes / 1024) +
                           " KB; using the defaults");
      return std::nullopt;
    case engine::ReadOutcome::Unreadable:
      engine::Log::Warning(where + " cannot be read (" + failure + "); using the defaults");
      return std::nullopt;
    case engine::ReadOutcome::Read:
      break;
  }
  nlohmann::json root = nlohmann::json::parse(text, nullptr, false);
  if (root.is_discarded() || !root.is_object()) {
    engine::Log::Warning(where + " is not a JSON object; using the defaults");
    return std::nullopt;
  }
  return root;
}

// The value a file gives an entry, or none when it is not of the entry's kind and range.
std::optional<std::string> TextOf(const Entry& entry, const nlohmann::json& value) {
  if (!value.is_string() || !Fits(entry.form, value.get_ref<const std::string&>())) return std::nullopt;
  return value.get<std::string>();
}
std::optional<int> NumberOf(const NumberEntry& entry, const nlohmann::json& value) {
  if (!value.is_number_integer() || value.get<long long>() < entry.min || value.get<long long>() > entry.max) {
    return std::nullopt;
  }
  return value.get<int>();
}
std::optional<bool> SwitchOf(const SwitchEntry&, const nlohmann::json& value) {
  if (!value.is_boolean()) return std::nullopt;
  return value.get<bool>();
}

struct EntryFindings {
  std::vector<std::string> kept;  // entries the file gives a wrong value: their defaults stay
  std::set<std::string, std::less<>> known;
};

// Sets each entry of `table` that the file gives a value `valueOf` accepts.
template <class Table, class ValueOf>
void TakeEntries(ServiceSettings& settings, const Table& table, const nlohmann::json& root, ValueOf valueOf,
                 EntryFindings& findings) {
  for (const auto& entry : table) {
    findings.known.insert(entry.key);
    auto found = root.find(entry.key);
    if (found == root.end()) continue;
    auto value = valueOf(entry, *found);
    if (!value) {
      findings.kept.emplace_back(entry.key);
      continue;
    }
    settings.*entry.field = std::move(*value);
  }
}

// One warning for the entries kept at their defaults and the ones no setting reads.
void ReportFindings(const std::string& where, const nlohmann::json& root, const EntryFindings& findings) {
  std::vector<std::string> unknown;
  for (const auto& [key, value] : root.items()) {
    if (!findings.known.contains(key)) unknown.push_back(key);
  }
  std::string problems;
  if (!findings.kept.empty()) problems = "defaults kept for " + Joined(findings.kept);
  if (!unknown.empty()) problems += (problems.empty() ? "" : "; ") + std::string("unknown entries ") + Joined(unknown);
  if (!problems.empty()) engine::Log::Warning(where + ": " + problems);
}

}  // namespace

bool IsPackageName(std::string_view name) {
  if (name.empty() || name.size() > 255) return false;
  bool partStart = true;
  for (char c : name) {
    const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    const bool digit = c >= '0' && c <= '9';
    if (c == '.') {
      if (partStart) return false;
      partStart = true;
    } else if (partStart) {
      if (!letter) return false;
      partStart = false;
    } else if (!letter && !digit && c != '_') {
      return false;
    }
  }
  return !partStart;
}

ServiceSettings::ServiceSettings() {
  for (const Entry& entry : kEntries) this->*entry.field = entry.fallback;
}

ServiceSettings::ServiceSettings(const std::filesystem::path& file) : ServiceSettings() { Load(file); }

void ServiceSettings::Load(const std::filesystem::path& file) {
  const std::string where = "service settings '" + file.string() + "'";
  const std::optional<nlohmann::json> root = ReadSettingsObject(file, where);
  if (!root) return;
  EntryFindings findings;
  TakeEntries(*this, kEntries, *root, TextOf, findings);
  TakeEntries(*this, kNumbers, *root, NumberOf, findings);
  TakeEntries(*this, kSwitches, *root, SwitchOf, findings);
  ReportFindings(where, *root, findings);
}
