/*
 * Checks an RGBA8 picture, encodes it into a ".part" file beside the target and renames that over
 * the target, so a failed write leaves an earlier picture in place.
 */
#include "platform/window/Screenshot.h"

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

#include <system_error>

namespace window {

bool WritePng(const std::filesystem::path& file, int width, int height, const std::vector<std::uint8_t>& rgba,
              std::string* error) {
  // Returns false so that a failing step can report and leave in one statement; a null error just
  // drops the text.
  auto fail = [error](const std::string& what) {
    if (error != nullptr) *error = what;
    return false;
  };
  if (width <= 0 || height <= 0) return fail("empty image");
  const std::size_t expected = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
  if (rgba.size() != expected) return fail("pixel data does not match the image size");
  // Without this check an empty path would turn into a file named ".part".
  if (file.empty()) return fail("no file name");
  std::filesystem::path partial = file;
  partial += ".part";
  const std::string name = partial.string();
  if (stbi_write_png(name.c_str(), width, height, 4, rgba.data(), width * 4) == 0) {
    std::error_code ignored;
    std::filesystem::remove(partial, ignored);
    return fail("cannot write " + name);
  }
  std::error_code ec;
  std::filesystem::rename(partial, file, ec);
  if (ec) {
    std::error_code ignored;
    std::filesystem::remove(partial, ignored);
    return fail("cannot rename " + name + " to " + file.string() + ": " + ec.message());
  }
  return true;
}

}  // namespace window
