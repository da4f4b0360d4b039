#pragma once

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

namespace engine {
class Engine;
}

namespace app {

// The state of a run as JSON: clocks, scenes, every object in hierarchy order, labels and
// preferences. Keys keep the order written and numbers are rounded, so that equal runs give
// byte-identical text.
nlohmann::ordered_json DumpState(engine::Engine& engine);
std::string DumpText(const nlohmann::ordered_json& state);

// Atomic: a temporary file beside the target, then a rename. False with `error` set on failure.
bool WriteDumpFile(const std::filesystem::path& file, const std::string& text, std::string& error);

}  // namespace app
