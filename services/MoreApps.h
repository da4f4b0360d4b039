#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/crosspromo/MoreAppsPage.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Ui.h"
#include "platform/web/WebRequests.h"
#include "services/ServiceSettings.h"

// The tiles that promote the makers' other apps, in the menu's two slots. Each slot's tile source
// downloads a JSON descriptor of the apps from its configured address, keeps it and the apps'
// icons as files in the data folder and hands out one random app with a cached icon at a time;
// the slot's refresher swaps its tile for a new one every few seconds.
//
// What comes from the network is checked before use: at most kMaxApps apps, each with a
// package-name id (the only text that goes into a store link or a file name), icons that decode
// as pictures; every cache file is written whole or not at all. Icons are cached under their
// app's id, so a reordered list never shows one app with another's icon.

// One promoted app.
struct AppItem {
  std::string AppTitle;
  std::string IconUrl;
  std::string Id;
  std::string appID;  // the "Id" once more
};
using AppItemNativeAds = AppItem;
using AppItemRectangle = AppItem;

// A parsed descriptor.
struct MoreAppsDescriptor {
  std::int32_t AppsCount = 0;
  std::int32_t Version = 0;
  std::vector<AppItem> Items;
};
using MoreAppsDescriptorNativeAds = MoreAppsDescriptor;

// A tile's data.
using ItemContainer = crosspromo::TileData;
using ItemContainerNativeAds = crosspromo::TileData;

// The points where the two tile sources differ.
struct MoreAppsVariant {
  std::string ServiceSettings::*link;  // the descriptor's address setting
  const char* descriptorFile;
  const char* iconPrefix;
  const char* parseErrorLine;
  // How the wait for a download's result goes: frame by frame, or one wait until it is there.
  bool waitsFrameByFrame;
};

// The one design of the two tile sources.
class MoreAppsHandler : public engine::Component {
  KORVIN_COMPONENT(MoreAppsHandler, engine::Component)

  static constexpr const char* kVersionKey = "Version";
  static constexpr const char* kAppsListKey = "AppsList";
  static constexpr const char* kIosSuffix = "-iOS";  // not used on this platform
  static constexpr const char* kAndroidSuffix = "-Android";
  static constexpr std::size_t kMaxApps = 32;

  // Set by checkForUpdates.
  static bool _updatesChecked;

  // The descriptor's address; from the service settings when the source starts, empty: none.
  std::string descriptorLink;
  // Indices of the apps whose icon file is there, in the order found or downloaded.
  std::vector<std::int32_t> CPDownloadedCopy;
  bool logOn = false;
  std::optional<MoreAppsDescriptor> _currentDesc;
  web::Limits descriptorLimits{256 * 1024, 10, 3};
  web::Limits iconLimits{1 << 20, 10, 3};

  void Start() override;

  // Adds one random cached app to the list as a tile, then fetches one more icon.
  engine::Routine<void> updateUI(bool forceReplace, engine::Handle<crosspromo::MoreAppsTileList> tiles);
  // Starts the descriptor download.
  void checkForUpdates();
  bool IsConfigFileExist() const;
  // The parsed descriptor, or nothing after logging the parse error line.
  static std::optional<MoreAppsDescriptor> parseResponse(std::string_view json, const char* parseErrorLine);
  // One entry, or nothing when it lacks a title, an icon address or a usable id.
  static std::optional<AppItem> parseItem(const nlohmann::json& entry);
  std::function<void()> getBtnAction(const std::string& id) const;

  std::filesystem::path DescriptorPath() const;
  std::filesystem::path IconPath(const AppItem& item) const;

 protected:
  explicit MoreAppsHandler(const MoreAppsVariant& variant) : variant_(&variant) {}
  const MoreAppsVariant& variant() const { return *variant_; }

 private:
  engine::Routine<void> DownloadDescriptor();
  engine::Routine<void> UpdatePage(std::string text);
  engine::Routine<bool> DownloadIcon(std::int32_t index);
  // Downloads an app's icon and lists it among the cached ones; false when the download failed.
  engine::Routine<bool> DownloadAndListIcon(std::int32_t index);
  engine::Routine<void> WaitFor(std::shared_ptr<std::optional<web::Response>> answer);
  bool HasIcon(std::int32_t index) const;
  void CollectCachedIcons();

  const MoreAppsVariant* variant_ = nullptr;
};

// The native slot's tile source.
class MoreAppsHandlerNativeAds : public MoreAppsHandler {
  KORVIN_COMPONENT(MoreAppsHandlerNativeAds, MoreAppsHandler)
  static const MoreAppsVariant kVariant;
  static engine::Handle<MoreAppsHandlerNativeAds> Instance;

  MoreAppsHandlerNativeAds() : MoreAppsHandler(kVariant) {}
  void Awake() override { Instance = this; }
};

// The rectangle slot's tile source.
class MoreAppsHandlerRectangle : public MoreAppsHandler {
  KORVIN_COMPONENT(MoreAppsHandlerRectangle, MoreAppsHandler)
  static const MoreAppsVariant kVariant;
  static engine::Handle<MoreAppsHandlerRectangle> Instance;

  MoreAppsHandlerRectangle() : MoreAppsHandler(kVariant) {}
  void Awake() override { Instance = this; }
};

// The one design of the two slot refreshers: while the slot is shown, and once a descriptor is
// cached, its tile is replaced by a new random one at once and then every 3 to 9 s of real time.
class RandomActivation : public engine::Component {
  KORVIN_COMPONENT(RandomActivation, engine::Component)

  float waitTime = 15;  // the last wait, in real seconds
  bool isShowFirstTime = true;
  bool isActive = false;

  void OnEnable() override;
  void OnDisable() override;

 protected:
  virtual MoreAppsHandler* Source() const { return nullptr; }
  virtual engine::Handle<crosspromo::MoreAppsTileList> Tiles() const { return {}; }

 private:
  engine::Routine<void> Refresh();
};

class RandomActivationNative : public RandomActivation {
  KORVIN_COMPONENT(RandomActivationNative, RandomActivation)
  engine::Handle<crosspromo::MoreAppsTileList> masControllerNative;  // the slot's tile list

 protected:
  MoreAppsHandler* Source() const override { return MoreAppsHandlerNativeAds::Instance.get(); }
  engine::Handle<crosspromo::MoreAppsTileList> Tiles() const override { return masControllerNative; }
};

class RandomActivationRectangle : public RandomActivation {
  KORVIN_COMPONENT(RandomActivationRectangle, RandomActivation)
  engine::Handle<crosspromo::MoreAppsTileList> masControllerRectangle;  // the slot's tile list

 protected:
  MoreAppsHandler* Source() const override { return MoreAppsHandlerRectangle::Instance.get(); }
  engine::Handle<crosspromo::MoreAppsTileList> Tiles() const override { return masControllerRectangle; }
};

// A slot's frame and caption, shown once its tile list holds a tile: without a descriptor (no
// address set, or no download yet) the slot shows nothing rather than an empty box under a caption.
class PromotionSlotFrame : public engine::Component {
  KORVIN_COMPONENT(PromotionSlotFrame, engine::Component)

  engine::Handle<engine::Transform> tiles;  // the slot's tile list; its children are the tiles
  engine::Handle<engine::Image> frameBack;
  engine::Handle<engine::GameObject> caption;

  void OnEnable() override;
  void Update() override;

 private:
  void Show(bool shown);
  bool HasTile() const;
  // Once shown it stays: a refresh replaces the tile between two frames.
  bool shown_ = false;
};
