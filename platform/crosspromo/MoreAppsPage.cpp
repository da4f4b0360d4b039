/*
 * Turns cached files into pictures and app records into tiles. SpriteFromFile chains the helpers:
 * it reads the bytes, decodes them to RGBA and adds the picture to the engine's sprite library
 * under a name that TileData::sprite can carry. MoreAppsTileList::AddTile then builds one tile's
 * objects under the list's own object. Failures and skipped records come back as an empty
 * optional, an empty name or false.
 */
#include "platform/crosspromo/MoreAppsPage.h"

#include <unistd.h>

#include <climits>
#include <system_error>

#define STBI_NO_STDIO
#define STBI_FAILURE_USERMSG
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#pragma GCC diagnostic ignored "-Wdouble-promotion"
#pragma GCC diagnostic ignored "-Wconversion"
#endif
#include <stb_image.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

#include "platform/engine/Files.h"
#include "platform/engine/Log.h"

namespace crosspromo {

std::optional<Picture> DecodePicture(std::string_view bytes) {
  // stb_image takes the length as an int, so a size above INT_MAX is refused before the cast below
  // could change it.
  if (bytes.empty() || bytes.size() > static_cast<std::size_t>(INT_MAX)) return std::nullopt;
  const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
  const int length = static_cast<int>(bytes.size());
  int width = 0;
  int height = 0;
  int channels = 0;
  // The header first: a huge picture in a small file is refused before it is unpacked.
  if (!stbi_info_from_memory(data, length, &width, &height, &channels)) return std::nullopt;
  if (width <= 0 || height <= 0 || width > kMaxIconSide || height > kMaxIconSide) return std::nullopt;
  // The last argument forces four channels whatever the source holds, which the copy below relies
  // on: at most 1024 * 1024 * 4 = 4,194,304 bytes.
  stbi_uc* pixels = stbi_load_from_memory(data, length, &width, &height, &channels, 4);
  if (!pixels) return std::nullopt;
  Picture picture;
  picture.width = width;
  picture.height = height;
  picture.rgba.assign(pixels, pixels + static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
  stbi_image_free(pixels);
  return picture;
}

// fileName has to be relative: joining an absolute path with / discards the folder on its left.
std::filesystem::path DataFile(engine::Engine& engine, std::string_view fileName) {
  return engine.app().persistentDataPath() / std::filesystem::path(fileName);
}

bool FileExists(const std::filesystem::path& file) {
  std::error_code error;
  return std::filesystem::is_regular_file(file, error);
}

std::optional<std::string> ReadFile(const std::filesystem::path& file) {
  std::string bytes;
  std::string failure;
  if (engine::ReadWholeFile(file, kMaxCachedFileBytes, bytes, failure) != engine::ReadOutcome::Read) return std::nullopt;
  return bytes;
}

bool WriteFileAtomically(const std::filesystem::path& file, std::string_view bytes) {
  std::error_code error;
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), error);
  std::filesystem::path temporary = file;
  // The process id keeps two processes writing the same file off each other's temporary: with id
  // 42, icon.png is first written as icon.png.part42.
  temporary += ".part" + std::to_string(::getpid());
  std::string failure;
  return engine::WriteFileAtomically(file, temporary, bytes, failure);
}

std::string SpriteFromFile(engine::Engine& engine, const std::filesystem::path& file) {
  const std::optional<std::string> bytes = ReadFile(file);
  if (!bytes) return {};
  std::optional<Picture> picture = DecodePicture(*bytes);
  if (!picture) return {};
  // Only the last part of the path enters the name, so a/icon.png and b/icon.png both ask for
  // file:icon.png.
  std::string name = "file:" + file.filename().string();
  if (!engine.Service<engine::SpriteLibrary>().Add(name, std::move(*picture))) return {};
  return name;
}

bool MoreAppsTileList::AddTile(const TileData& data) {
  if (data.appID.empty() || data.appID == ownAppId || data.appID == otherPlatformAppId) return false;
  engine::Scene* scene = &gameObject().scene();
  engine::GameObject& tile = scene->CreateObject("Tile", &transform());
  auto& rect = tile.AddComponent<engine::RectTransform>();
  rect.anchorMin = {0, 0};
  rect.anchorMax = {1, 1};
  rect.sizeDelta = {0, 0};
  tile.AddComponent<engine::Image>().color = {0.12f, 0.14f, 0.2f, 0.95f};
  auto& button = tile.AddComponent<engine::Button>();
  // An empty std::function throws when called, so it is never added as a listener.
  if (data.btnAction) button.onClick.AddListener(data.btnAction);

  engine::GameObject& icon = scene->CreateObject("Icon", &tile.transform());
  auto& iconRect = icon.AddComponent<engine::RectTransform>();
  iconRect.anchorMin = {0.1f, 0.3f};
  iconRect.anchorMax = {0.9f, 0.95f};
  iconRect.sizeDelta = {0, 0};
  auto& picture = icon.AddComponent<engine::Image>();
  picture.sprite = data.sprite;
  // The icon and the label ignore raycasts, so a click on either reaches the tile's button.
  picture.raycastTarget = false;

  engine::GameObject& name = scene->CreateObject("Name", &tile.transform());
  auto& nameRect = name.AddComponent<engine::RectTransform>();
  // The label ends at 0.28 of the tile's height and the icon starts at 0.3, so the two never
  // overlap.
  nameRect.anchorMin = {0, 0};
  nameRect.anchorMax = {1, 0.28f};
  nameRect.sizeDelta = {0, 0};
  auto& label = name.AddComponent<engine::Text>();
  label.text = data.appName;
  label.fontSize = 20;
  label.alignment = engine::TextAnchor::MiddleCenter;
  label.raycastTarget = false;
  return true;
}

}  // namespace crosspromo
