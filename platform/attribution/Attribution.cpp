/*
 * Keeps custom events and ad impressions in memory, appends them to a file as JSON lines, and
 * holds the start-up callbacks back until the next OnUpdate. Both report methods store their
 * record before Append runs, so a failed write costs the file copy but not the stored one.
 * Initialize keeps the options and raises callbacksDue_, which OnUpdate lowers as it delivers the
 * results. Nothing here locks, so calls must not overlap across threads.
 */
#include "platform/attribution/Attribution.h"

#include "platform/engine/Engine.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <string_view>
#include <system_error>

#include <nlohmann/json.hpp>

#include "platform/engine/Log.h"

namespace attribution {
namespace {

std::string ErrnoText(int error) { return std::error_code(error, std::generic_category()).message(); }

// Plain json sorts its keys, so in the file "attributes" precedes "event" and the attributes lose
// the list's order; of two equal keys the later value stays. The copy in memory keeps the list as
// given.
std::string EncodeLine(const std::string& name, const AttributeList& attributes) {
  nlohmann::json encodedAttributes = nlohmann::json::object();
  for (const auto& [key, value] : attributes) {
    std::visit([&](const auto& held) { encodedAttributes[key] = held; }, value);
  }
  nlohmann::json line = {{"event", name}, {"attributes", std::move(encodedAttributes)}};
  // Invalid UTF-8 from game text must not throw here; it becomes U+FFFD.
  return line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

std::string EncodeImpression(const AdImpression& impression) {
  nlohmann::ordered_json attributes = {
      {"ad_platform", impression.adPlatform},
      {"mediation_platform", impression.mediationPlatform},
  };
  // An absent id leaves the key out instead of writing null.
  if (impression.adAppId) attributes["ad_appid"] = *impression.adAppId;
  attributes["ad_id"] = impression.adId;
  attributes["ad_type"] = impression.adType;
  attributes["ad_ecpm"] = impression.adEcpm;
  attributes["currency_type"] = impression.currencyType;
  attributes["is_rendered"] = impression.isRendered;
  nlohmann::ordered_json line = {{"impression", std::move(attributes)}};
  return line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
}

}  // namespace

AttributionSdk::AttributionSdk(std::filesystem::path dataFolder)
    : dataFolder_(std::move(dataFolder)) {}

AttributionSdk::AttributionSdk(engine::Engine& engine) : dataFolder_(engine.app().persistentDataPath()) {}

void AttributionSdk::PreInitialize(std::string appKey) {
  appKey_ = std::move(appKey);
  preInitialized_ = true;
}

void AttributionSdk::Initialize(std::string appKey, AttributionConfig config, RemoteConfigOptions remoteConfig) {
  // A second call changes nothing and brings no new callbacks. The first replaces the key from
  // PreInitialize, even with an empty one.
  if (initialized_) return;
  appKey_ = std::move(appKey);
  config_ = std::move(config);
  remoteConfig_ = remoteConfig;
  initialized_ = true;
  callbacksDue_ = true;
}

void AttributionSdk::OnUpdate() {
  if (!callbacksDue_) return;
  // Lowered before the callbacks run, so they are not repeated even if one throws.
  callbacksDue_ = false;
  // Without an app key there is nothing to attribute to.
  const int initCode = appKey_.empty() ? 1 : behaviour_.initResultCode;
  if (config_.onInitCompleted) config_.onInitCompleted(initCode);
  if (config_.onAttribution) {
    // A failed start-up passes its code on: init code 1 gives attribution code 1 with empty text,
    // whatever attributionErrorCode holds.
    const int attributionCode = initCode != 0 ? initCode : behaviour_.attributionErrorCode;
    config_.onAttribution(attributionCode, attributionCode == 0 ? behaviour_.attributionData : std::string());
  }
}

void AttributionSdk::CustomEvent(std::string name, const AttributeList& attributes) {
  // Encoded first, because the next line moves the name away.
  const std::string line = EncodeLine(name, attributes);
  events_.push_back(AttributionEvent{std::move(name), attributes});
  Append(line);
}

void AttributionSdk::ReportAdImpression(const AdImpression& impression) {
  impressions_.push_back(impression);
  Append(EncodeImpression(impression));
}

void AttributionSdk::Append(const std::string& line) {
  const std::filesystem::path file = eventFilePath();
  auto fail = [&](const std::string& what) {
    engine::Log::Error("Attribution event not written to '" + file.string() + "': " + what);
  };
  std::error_code folderError;
  std::filesystem::create_directories(dataFolder_, folderError);
  if (folderError) {
    fail("cannot create the folder: " + folderError.message());
    return;
  }
  int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (fd < 0) {
    fail("cannot open: " + ErrnoText(errno));
    return;
  }
  // A single append per line keeps lines whole even if two writers share the file.
  std::string_view remaining = line;
  // A write may take part of the line: 60 of 100 bytes leaves 40 for the next turn. An interrupted
  // call wrote nothing and is repeated.
  while (!remaining.empty()) {
    ssize_t written = ::write(fd, remaining.data(), remaining.size());
    if (written < 0) {
      if (errno == EINTR) {
        continue;
      }
      fail("cannot write: " + ErrnoText(errno));
      break;
    }
    remaining.remove_prefix(static_cast<std::size_t>(written));
  }
  // Runs after a failed write too, so the descriptor is released. Its own error is logged just
  // when the whole line was written, which avoids a second message for one line.
  if (::close(fd) != 0 && remaining.empty()) {
    fail("cannot close: " + ErrnoText(errno));
  }
}

}  // namespace attribution
