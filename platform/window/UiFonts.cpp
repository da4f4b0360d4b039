/*
 * Bakes one TrueType face into the ImGui atlas at several pixel sizes. For answers at once with a
 * font that is already baked and queues a missing size; Bake later adds the queued sizes and
 * rebuilds the atlas. Bake must run between frames, since it replaces the atlas's texture data.
 */
#include "platform/window/UiFonts.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

#include "platform/engine/Log.h"

namespace window {

namespace {

// The size the UI is mostly drawn at, baked from the start.
constexpr int kFirstSize = 26;
constexpr int kSmallest = 6;
constexpr int kLargest = 256;

}  // namespace

UiFonts::UiFonts(ImFontAtlas& atlas, const std::string& facePath) : atlas_(atlas) {
  std::ifstream in(facePath, std::ios::binary);
  if (in) face_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  if (face_.empty()) {
    engine::Log::Warning("UiRenderer: no TrueType face at " + facePath + "; texts use the built-in bitmap font");
    ImFontConfig config;
    config.SizePixels = kFirstSize;
    config.OversampleH = 2;
    fallback_ = atlas_.AddFontDefault(&config);
    return;
  }
  fallback_ = Add(kFirstSize);
}

int UiFonts::SizeFor(float pixels) {
  // lround has no defined result for NaN or infinity. Otherwise 18.4 gives 18, 2 gives 6 and 300
  // gives 256.
  if (!std::isfinite(pixels)) return kFirstSize;
  return std::clamp(static_cast<int>(std::lround(pixels)), kSmallest, kLargest);
}

ImFont* UiFonts::Add(int pixels) {
  ImFontConfig config;
  // The atlas keeps a pointer into face_, so face_ must not change once a font has been added.
  config.FontDataOwnedByAtlas = false;  // face_ outlives the atlas's builds
  config.OversampleH = 2;
  config.OversampleV = 1;
  config.PixelSnapH = true;
  ImFont* font = atlas_.AddFontFromMemoryTTF(face_.data(), static_cast<int>(face_.size()), static_cast<float>(pixels),
                                             &config, atlas_.GetGlyphRangesDefault());
  if (font) fonts_[pixels] = font;
  return font ? font : fallback_;
}

ImFont* UiFonts::For(float pixels) {
  if (!trueType()) return fallback_;
  const int size = SizeFor(pixels);
  // The nearest baked size at or above, else the largest: text scaled down stays sharp.
  auto found = fonts_.lower_bound(size);
  if (found != fonts_.end() && found->first == size) return found->second;
  // With only 26 baked, asking for 18 queues 18 and returns the 26 font; asking for 40 queues 40
  // and also returns 26.
  if (fonts_.size() < kMaxSizes && std::find(wanted_.begin(), wanted_.end(), size) == wanted_.end()) {
    wanted_.push_back(size);
  }
  if (found == fonts_.end()) return std::prev(fonts_.end())->second;
  return found->second;
}

bool UiFonts::Bake() {
  if (wanted_.empty()) return false;
  for (const int size : wanted_) {
    // With 30 sizes baked and 5 waiting, two are added and the other three are dropped by the
    // clear below.
    if (fonts_.size() >= kMaxSizes) break;
    Add(size);
  }
  wanted_.clear();
  atlas_.ClearTexData();
  return atlas_.Build();
}

std::vector<int> UiFonts::bakedSizes() const {
  std::vector<int> sizes;
  for (const auto& [size, font] : fonts_) sizes.push_back(size);
  return sizes;
}

}  // namespace window
