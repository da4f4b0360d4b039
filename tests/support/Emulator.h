#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#ifndef KORVIN_EMULATOR
#define KORVIN_EMULATOR ""
#endif

namespace testsupport {

// The command a cross-built test program runs the other built programs through (the user-mode
// emulator of the target architecture), followed by a space; empty in a native build.
inline std::string EmulatorPrefix() {
  const std::string emulator = KORVIN_EMULATOR;
  return emulator.empty() ? emulator : emulator + " ";
}

inline bool UnderEmulation() { return !std::string(KORVIN_EMULATOR).empty(); }

// The emulator's words for an exec (none in a native build), its program found on the PATH
// beforehand, so a forked child needs nothing but execv.
inline std::vector<std::string> EmulatorCommand() {
  std::vector<std::string> words;
  std::istringstream split{std::string(KORVIN_EMULATOR)};
  for (std::string word; split >> word;) words.push_back(word);
  if (words.empty() || words[0].find('/') != std::string::npos) return words;
  const char* path = std::getenv("PATH");
  std::istringstream folders{std::string(path ? path : "")};
  for (std::string folder; std::getline(folders, folder, ':');) {
    const std::filesystem::path candidate = std::filesystem::path(folder.empty() ? "." : folder) / words[0];
    if (::access(candidate.c_str(), X_OK) == 0) {
      words[0] = candidate.string();
      break;
    }
  }
  return words;
}

}  // namespace testsupport
