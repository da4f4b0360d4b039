#include "platform/engine/AppServices.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cerrno>
#include <array>
#include <cstdlib>
#include <cstring>
#include <system_error>
#include <type_traits>

#include "platform/engine/Log.h"

extern char** environ;

// The header keeps process ids as int to stay free of system headers.
static_assert(std::is_same_v<pid_t, int>);

namespace engine {
namespace {

std::string LowerAscii(std::string_view text) {
  std::string lower(text);
  std::transform(lower.begin(), lower.end(), lower.begin(), [](char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
  });
  return lower;
}

bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

bool IsSchemeChar(char c) {
  return IsAsciiLetter(c) || (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
}

std::filesystem::path FromEnvironment(const char* name) {
  const char* value = std::getenv(name);
  return (value != nullptr) ? std::filesystem::path(value) : std::filesystem::path();
}

}  // namespace

AppServices::AppServices() : persistentDataPath_(DefaultDataFolder()) {}

AppServices::~AppServices() { ReapFinishedLaunchers(); }

bool AppServices::IsAllowedUrl(std::string_view url) {
  // Control characters and spaces have no place in a link and could confuse the launcher.
  if (std::any_of(url.begin(), url.end(), [](char c) {
        return static_cast<unsigned char>(c) <= 0x20 || c == 0x7f;
      })) {
    return false;
  }
  std::size_t colon = url.find(':');
  if (colon == std::string_view::npos || colon == 0 || !IsAsciiLetter(url[0]) ||
      !std::all_of(url.begin(), url.begin() + static_cast<std::ptrdiff_t>(colon), IsSchemeChar)) {
    return false;
  }
  std::string scheme = LowerAscii(url.substr(0, colon));
  std::string_view rest = url.substr(colon + 1);
  // The scheme alone, or "http:" without a host, opens nothing useful.
  if (rest.size() <= 2 || rest.substr(0, 2) != "//") {
    return false;
  }
  return scheme == "http" || scheme == "https" || scheme == "market";
}

OpenUrlOutcome AppServices::OpenUrl(std::string url) {
  openedUrls_.push_back(url);
  ReapFinishedLaunchers();
  if (!IsAllowedUrl(url)) {
    Log::Warning("Refusing to open url '" + url + "': only http, https and market links are allowed");
    return OpenUrlOutcome::Refused;
  }
  if (!launchesUrls_) {
    return OpenUrlOutcome::RecordedOnly;
  }

  // argv is handed straight to the program: no shell ever sees the url.
  std::array<char*, 3> arguments{urlLauncher_.data(), url.data(), nullptr};
  pid_t child = 0;
  int error = ::posix_spawnp(&child, urlLauncher_.c_str(), nullptr, nullptr, arguments.data(),
                             environ);
  if (error != 0) {
    Log::Error("Could not start '" + urlLauncher_ + "' to open '" + url +
               "': " + std::error_code(error, std::generic_category()).message());
    return OpenUrlOutcome::LaunchFailed;
  }
  runningLauncherIds_.push_back(child);
  return OpenUrlOutcome::Launched;
}

void AppServices::ReapFinishedLaunchers() {
  std::erase_if(runningLauncherIds_, [](int child) {
    int status = 0;
    pid_t result = ::waitpid(child, &status, WNOHANG);
    // Gone either way once it reported, or if it is no longer ours to wait for.
    return result == child || (result < 0 && errno == ECHILD);
  });
}

std::filesystem::path AppServices::DefaultDataFolder() {
  // The XDG rules ignore relative values.
  std::filesystem::path dataHome = FromEnvironment("XDG_DATA_HOME");
  if (dataHome.is_absolute()) {
    return dataHome / "korvin-city";
  }
  std::filesystem::path home = FromEnvironment("HOME");
  if (!home.empty()) {
    return home / ".local" / "share" / "korvin-city";
  }
  return std::filesystem::path(".") / "korvin-data";
}

}  // namespace engine
