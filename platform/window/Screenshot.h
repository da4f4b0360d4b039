#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace window {

// Writes RGBA8 pixels (top row first) as a PNG. The file appears whole or not at all: it is
// written beside the target and renamed over it.
bool WritePng(const std::filesystem::path& file, int width, int height, const std::vector<std::uint8_t>& rgba,
              std::string* error = nullptr);

}  // namespace window
