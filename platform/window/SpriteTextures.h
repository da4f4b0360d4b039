#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace engine {
class SpriteLibrary;
}  // namespace engine

// The GL textures of the sprite library's pictures, for the UI renderer: each picture is uploaded
// once, again when the library replaces it, and its texture deleted when the library lets the
// picture go or this goes. The GL context must be current in every call, and on destruction.
namespace window {

class SpriteTextures {
 public:
  SpriteTextures() = default;
  ~SpriteTextures();
  SpriteTextures(const SpriteTextures&) = delete;
  SpriteTextures& operator=(const SpriteTextures&) = delete;

  // The texture showing the sprite's picture, rows from the top at t = 0; 0 when the library has
  // no picture by that name.
  unsigned For(const engine::SpriteLibrary& library, std::string_view sprite);
  // Deletes the textures of pictures the library no longer holds, once per change of the library.
  void Prune(const engine::SpriteLibrary& library);
  std::size_t size() const { return textures_.size(); }

 private:
  struct Uploaded {
    unsigned texture = 0;
    std::uint64_t revision = 0;
  };
  std::map<std::string, Uploaded, std::less<>> textures_;
  std::uint64_t prunedAt_ = 0;  // the library's changes() at the last prune
};

}  // namespace window
