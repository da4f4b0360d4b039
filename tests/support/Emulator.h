#pragma once

#include <string>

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

}  // namespace testsupport
