#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/engine/Sprites.h"
#include "platform/engine/Ui.h"

// The cross-promotion page package: the tile list a slot shows, the paths of the cached files,
// safe writes of those files, and icons decoded into sprites.
namespace crosspromo {

// The largest icon decoded, in pixels a side; bigger pictures are refused before decoding.
inline constexpr int kMaxIconSide = 1024;

// A decoded picture, 8-bit RGBA rows from the top.
using Picture = engine::Picture;

// The picture in the bytes (PNG, JPEG, ...), or nothing when they hold none or it is too large.
std::optional<Picture> DecodePicture(std::string_view bytes);

// A file of the persistent data folder.
std::filesystem::path DataFile(engine::Engine& engine, std::string_view fileName);
bool FileExists(const std::filesystem::path& file);
// No download is larger, so a larger cached file is none of ours and is not read.
inline constexpr std::uintmax_t kMaxCachedFileBytes = 1 << 20;
// The whole file, or nothing when it cannot be read or is larger than kMaxCachedFileBytes.
std::optional<std::string> ReadFile(const std::filesystem::path& file);
// Writes a sibling temporary file, flushes it to the disk, then renames it over the target, so a
// reader never sees half a file, even after a power cut. False (and the target untouched) when it
// cannot.
bool WriteFileAtomically(const std::filesystem::path& file, std::string_view bytes);
// Decodes an icon file into the run's sprite library (engine::SpriteLibrary) and gives its sprite name; empty when the
// file holds no picture.
std::string SpriteFromFile(engine::Engine& engine, const std::filesystem::path& file);

// One tile: the icon, the app's name and id, and what a click does.
struct TileData {
  std::string sprite;
  std::string appName;
  std::string appID;
  std::function<void()> btnAction;
};

// A slot's tiles, children of its object, each filling the slot: the icon, the name under it and
// a button over both.
class MoreAppsTileList : public engine::Component {
  KORVIN_COMPONENT(MoreAppsTileList, engine::Component)

  // Records with these ids are never shown: the running app's own, and the other platform's
  // identifier (empty on this one, which also skips records without an id).
  std::string ownAppId;
  std::string otherPlatformAppId;

  // False when the record was skipped.
  bool AddTile(const TileData& data);
};

// Apps a slot shows without any download, set in the scene.
class MoreAppsStaticItems : public engine::Component {
  KORVIN_COMPONENT(MoreAppsStaticItems, engine::Component)

  struct Item {
    std::string sprite;
    std::string appName;
    std::string appID;
  };
  std::vector<Item> items;
};

}  // namespace crosspromo
