#pragma once

#include <functional>
#include <iosfwd>
#include <span>
#include <string>

namespace engine {
class Engine;
}

namespace app {

// Registers the scenes and templates a run may load.
using SceneRegistrar = std::function<void(engine::Engine&)>;

// The whole program: parses the arguments (without the program name), checks them, runs the
// scene and writes the dumps. Returns the exit status: 0 on a normal end, 1 when a dump cannot
// be written, 2 when the command line or the script cannot be used.
int RunKorvin(std::span<const std::string> args, std::ostream& out, std::ostream& err);
// The same with other content, so a test can add a scene of its own.
int RunKorvin(std::span<const std::string> args, std::ostream& out, std::ostream& err,
              const SceneRegistrar& registerScenes);

}  // namespace app
