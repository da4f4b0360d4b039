#pragma once

#include <map>
#include <string>
#include <vector>

struct ImFont;
struct ImFontAtlas;

// The UI's TrueType face, baked at the pixel sizes the texts are drawn at, so every size is
// sharp. A size asked for the first time is drawn from the nearest baked one for a frame and
// baked exactly before the next. Without the font file the built-in bitmap font stands in.
namespace window {

class UiFonts {
 public:
  // Where Debian's fonts-dejavu-core puts the face.
  static constexpr const char* kDefaultFace = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  // Baked sizes are kept to this many; beyond, the nearest baked size is scaled.
  static constexpr std::size_t kMaxSizes = 32;

  // Adds the face at a first size to the atlas (before the atlas's texture is made).
  explicit UiFonts(ImFontAtlas& atlas, const std::string& facePath = kDefaultFace);
  UiFonts(const UiFonts&) = delete;
  UiFonts& operator=(const UiFonts&) = delete;

  // The font to draw pixels-high text with; notes the size for the next Bake.
  ImFont* For(float pixels);
  // Between frames: bakes the sizes asked for since the last bake. True when the atlas changed
  // and its texture must be made again.
  bool Bake();

  bool trueType() const { return !face_.empty(); }
  // The sizes baked so far, in pixels.
  std::vector<int> bakedSizes() const;

 private:
  static int SizeFor(float pixels);
  ImFont* Add(int pixels);

  ImFontAtlas& atlas_;
  std::vector<char> face_;  // the file, kept for the atlas, which reads it at every build
  std::map<int, ImFont*> fonts_;
  std::vector<int> wanted_;
  ImFont* fallback_ = nullptr;
};

}  // namespace window
