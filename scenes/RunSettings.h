#pragma once

// How the program was asked to run, kept on the engine (`engine.Service<RunSettings>()`) for the
// scenes to read as they are built.
namespace scenes {

struct RunSettings {
  // The city opens under its loading cover, which runs the game at 5 % speed for its first 3 s of
  // real time. Off unless the program turns it on, so tests and tools that build the city keep
  // their timing.
  bool loadingCover = false;
};

}  // namespace scenes
