/*
 * Fetches a JSON list of promoted apps, caches it with the apps' icons on disk, and feeds random
 * tiles to the menu slots. A source first takes up the cached descriptor, then starts a download
 * that replaces it and fetches icons. The refreshers run updateUI on their source, which picks
 * from the indices in CPDownloadedCopy, while the frame component watches the tile list by itself.
 * Those indices refer to the current descriptor only, so replacing it means rebuilding them.
 * Downloads suspend their routine, so code after a wait must look at the descriptor again.
 */
#include "services/MoreApps.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <memory>
#include <utility>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"

namespace {

// Static items leave once their tiles are made.
constexpr float kStaticItemsLifetime = 0.1f;
constexpr const char* kStoreLink = "market://details?id=";

using Answer = std::shared_ptr<std::optional<web::Response>>;

}  // namespace

bool MoreAppsHandler::_updatesChecked = false;

// Both sources write to the same data folder, so the descriptor names and icon prefixes must stay
// different or one would overwrite the other's cache.
const MoreAppsVariant MoreAppsHandlerNativeAds::kVariant{&ServiceSettings::cpNativeLink, "Vorpel6_MoreAppsNativeAds.json",
                                                         "NativeAdsMoreAppIcon_", "MoreAppsPage: Json parse error",
                                                         true};
const MoreAppsVariant MoreAppsHandlerRectangle::kVariant{&ServiceSettings::cpLandScapeLink,
                                                         "MoreAppsVorpel6Rectangle.json", "RectangleMoreAppIcon_",
                                                         "MoreAppsPageRectangle: Json parse error", false};
// Set when the source wakes and read through the refreshers' Source(); empty until then.
engine::Handle<MoreAppsHandlerNativeAds> MoreAppsHandlerNativeAds::Instance;
engine::Handle<MoreAppsHandlerRectangle> MoreAppsHandlerRectangle::Instance;

// ---- Files ------------------------------------------------------------------------------------

std::filesystem::path MoreAppsHandler::DescriptorPath() const {
  return crosspromo::DataFile(engine(), variant().descriptorFile);
}

std::filesystem::path MoreAppsHandler::IconPath(const AppItem& item) const {
  // The id passed the package-name check, so it is safe as a file name.
  return crosspromo::DataFile(engine(), std::string(variant().iconPrefix) + item.Id + ".png");
}

bool MoreAppsHandler::IsConfigFileExist() const { return crosspromo::FileExists(DescriptorPath()); }

// Tests only that the file exists, not that it decodes. Without a descriptor, or with an index
// outside the list, the answer is false.
bool MoreAppsHandler::HasIcon(std::int32_t index) const {
  if (!_currentDesc || index < 0 || static_cast<std::size_t>(index) >= _currentDesc->Items.size()) return false;
  return crosspromo::FileExists(IconPath(_currentDesc->Items[static_cast<std::size_t>(index)]));
}

// The apps of the current descriptor whose cached icon is a picture. A file that is not (half
// written by an older build, or put there by something else) is left out.
void MoreAppsHandler::CollectCachedIcons() {
  CPDownloadedCopy.clear();
  if (!_currentDesc) return;
  for (std::int32_t i = 0; i < _currentDesc->AppsCount; ++i) {
    if (!HasIcon(i)) continue;
    const std::optional<std::string> bytes =
        crosspromo::ReadFile(IconPath(_currentDesc->Items[static_cast<std::size_t>(i)]));
    // The read can fail although the file was there a moment ago, so the bytes are tested before
    // they are decoded.
    if (bytes && crosspromo::DecodePicture(*bytes)) CPDownloadedCopy.push_back(i);
  }
}

// ---- Parsing ----------------------------------------------------------------------------------

std::optional<AppItem> MoreAppsHandler::parseItem(const nlohmann::json& entry) {
  if (!entry.is_object()) return std::nullopt;
  // A missing key and a value of another type both give nothing, so the get below cannot throw on
  // a type mismatch.
  auto text = [&](const char* key) -> std::optional<std::string> {
    auto found = entry.find(key);
    if (found == entry.end() || !found->is_string()) return std::nullopt;
    return found->get<std::string>();
  };
  std::optional<std::string> title = text("AppTitle");
  std::optional<std::string> icon = text("IconUrl");
  std::optional<std::string> id = text("Id");
  if (!title || !icon || !id || !IsPackageName(*id)) return std::nullopt;
  // The id is stored twice: Id names the icon file and identifies the app after a download, appID
  // goes to the tile and its store link.
  return AppItem{web::WithoutControlCharacters(*title), *icon, *id, *id};
}

std::optional<MoreAppsDescriptor> MoreAppsHandler::parseResponse(std::string_view json, const char* parseErrorLine) {
  // With exceptions turned off, malformed text comes back as a discarded value, which the test
  // below catches.
  const nlohmann::json root = nlohmann::json::parse(json, nullptr, false);
  const std::string listKey = std::string(kAppsListKey) + kAndroidSuffix;
  // The order matters: on a const object, indexing a missing key is undefined, so contains must
  // come before the array test.
  if (root.is_discarded() || !root.is_object() || !root.contains(listKey) || !root[listKey].is_array()) {
    engine::Log::Error(parseErrorLine);
    return std::nullopt;
  }
  MoreAppsDescriptor descriptor;
  if (auto version = root.find(kVersionKey); version != root.end() && version->is_number_integer()) {
    // A version beyond 32 bits is pinned to the limit: 3000000000 becomes 2147483647. A missing or
    // non-integer version stays 0 and does not reject the list.
    descriptor.Version = static_cast<std::int32_t>(std::clamp<long long>(version->get<long long>(), INT32_MIN, INT32_MAX));
  }
  for (const nlohmann::json& entry : root[listKey]) {
    // The cap counts accepted apps, not entries: if the first 5 of 40 entries are unusable,
    // entries 6 to 37 fill the 32 places.
    if (descriptor.Items.size() >= kMaxApps) break;
    if (std::optional<AppItem> item = parseItem(entry)) descriptor.Items.push_back(std::move(*item));
  }
  // Counted from the accepted items, so an index below AppsCount is valid in Items. A list with no
  // usable entry is still a descriptor, with count 0.
  descriptor.AppsCount = static_cast<std::int32_t>(descriptor.Items.size());
  return descriptor;
}

std::function<void()> MoreAppsHandler::getBtnAction(const std::string& id) const {
  engine::Engine* running = &engine();
  // Opened through the host's link opener, which starts no shell.
  return [running, link = std::string(kStoreLink) + id] { running->app().OpenUrl(link); };
}

// ---- Start and downloads ----------------------------------------------------------------------

void MoreAppsHandler::Start() {
  // The variant's member pointer selects which settings string is copied here.
  descriptorLink = engine().Service<ServiceSettings>().*variant().link;
  if (auto* statics = gameObject().GetComponent<crosspromo::MoreAppsStaticItems>()) {
    if (auto* tiles = gameObject().GetComponent<crosspromo::MoreAppsTileList>()) {
      for (const auto& item : statics->items) {
        tiles->AddTile({item.sprite, item.appName, item.appID, getBtnAction(item.appID)});
      }
    }
    engine().Destroy(*statics, kStaticItemsLifetime);
  }
  // The cached list is loaded before the download starts, so tiles can appear without waiting for
  // the network.
  if (IsConfigFileExist()) {
    if (std::optional<std::string> text = crosspromo::ReadFile(DescriptorPath())) {
      _currentDesc = parseResponse(*text, variant().parseErrorLine);
    }
    CollectCachedIcons();
  }
  checkForUpdates();
  if (logOn) engine::Log::Info("MoreAppsPage: data path: " + DescriptorPath().string());
}

void MoreAppsHandler::checkForUpdates() {
  _updatesChecked = true;
  // No address, no network to ask.
  if (!descriptorLink.empty()) StartRoutine(DownloadDescriptor());
}

// Has no time limit of its own: it ends only when the request's callback has filled the answer,
// which lets callers dereference it afterwards.
engine::Routine<void> MoreAppsHandler::WaitFor(Answer answer) {
  if (variant().waitsFrameByFrame) {
    while (!answer->has_value()) co_await engine::NextFrame();
  } else {
    // A named awaiter: g++ 12 destroys a lambda's captures twice when the lambda is a temporary
    // inside the co_await expression.
    engine::WaitUntil arrived([answer] { return answer->has_value(); });
    co_await arrived;
  }
}

engine::Routine<void> MoreAppsHandler::DownloadDescriptor() {
  engine::Log::Info("URL =    " + descriptorLink);
  // Shared by this routine and the callback, so the storage lives as long as either still needs
  // it.
  auto answer = std::make_shared<std::optional<web::Response>>();
  engine().Service<web::WebRequests>().Get(descriptorLink, descriptorLimits,
                                           [answer](const web::Response& response) { *answer = response; });
  co_await WaitFor(answer);
  const web::Response& response = **answer;
  if (!response.ok) {
    engine::Log::Error("MoreAppsPageRectangle: WWW error: " + response.error);
    co_return;
  }
  if (logOn) engine::Log::Info("MoreAppsPageRectangle: Descriptor downloaded");
  if (response.body.empty()) {
    engine::Log::Error("WWW is Null");
    co_return;
  }
  engine::Log::Info("Updating More Apps Page");
  co_await UpdatePage(response.body);
}

engine::Routine<void> MoreAppsHandler::UpdatePage(std::string text) {
  // Parsed before anything is stored: a malformed download leaves both the cached file and the
  // current list untouched.
  std::optional<MoreAppsDescriptor> parsed = parseResponse(text, variant().parseErrorLine);
  if (!parsed) {
    engine::Log::Error("MoreAppsPage: Error parsing downloaded descriptor file");
    co_return;
  }
  // A failed write is only logged; the new list is still used for this run.
  if (!crosspromo::WriteFileAtomically(DescriptorPath(), text)) {
    engine::Log::Error("MoreAppsPage: could not store the descriptor");
  }
  _currentDesc = std::move(parsed);
  // Indices of the old list mean nothing in the new one: the cached icons are looked up again.
  CollectCachedIcons();
  const std::int32_t count = _currentDesc->AppsCount;
  // Makes as many random draws as there are apps, with repeats possible: with 4 apps the draws 0,
  // 2, 2, 1 leave app 3 for a later updateUI.
  for (std::int32_t i = 0; i < count; ++i) {
    engine::Log::Info(std::to_string(i));
    if (!_currentDesc) co_return;
    const std::int32_t app = engine::Random::Range(0, _currentDesc->AppsCount);
    if (HasIcon(app)) continue;
    co_await DownloadAndListIcon(app);
  }
}

engine::Routine<bool> MoreAppsHandler::DownloadAndListIcon(std::int32_t index) {
  engine::Log::Info("Downloading");
  const bool stored = co_await DownloadIcon(index);
  if (!stored) co_return false;
  engine::Log::Info("Download Success");
  // Reached only when the icon is stored and the index still means the same app. Both callers ask
  // HasIcon first, so an existing file is not fetched again.
  CPDownloadedCopy.push_back(index);
  co_return true;
}

engine::Routine<bool> MoreAppsHandler::DownloadIcon(std::int32_t index) {
  if (!_currentDesc || index < 0 || static_cast<std::size_t>(index) >= _currentDesc->Items.size()) co_return false;
  // The entry is kept by value: a new descriptor may arrive while this one waits.
  const AppItem item = _currentDesc->Items[static_cast<std::size_t>(index)];
  engine::Log::Info(item.IconUrl);
  auto answer = std::make_shared<std::optional<web::Response>>();
  engine().Service<web::WebRequests>().Get(item.IconUrl, iconLimits,
                                           [answer](const web::Response& response) { *answer = response; });
  co_await WaitFor(answer);
  const web::Response& response = **answer;
  if (!response.ok) {
    engine::Log::Error("MoreAppsPage: WWW error: " + response.error);
    co_return false;
  }
  // Decoded before it is written, so a reply that is not a picture never reaches the cache.
  if (!crosspromo::DecodePicture(response.body)) {
    engine::Log::Error("MoreAppsPage: the icon of " + item.Id + " is not a picture; dropped");
    co_return false;
  }
  // Stored even if the list has changed meanwhile, because the file is named by app id; only the
  // index can be stale, and the last check reports that as false.
  if (!crosspromo::WriteFileAtomically(IconPath(item), response.body)) {
    engine::Log::Error("MoreAppsPage: could not store the icon of " + item.Id);
    co_return false;
  }
  // Still the same app at that index?
  co_return _currentDesc && static_cast<std::size_t>(index) < _currentDesc->Items.size() &&
      _currentDesc->Items[static_cast<std::size_t>(index)].Id == item.Id;
}

// The first parameter is ignored. With no cached icon no tile is added, but the download step
// still runs, so a later call may have one to show.
engine::Routine<void> MoreAppsHandler::updateUI(bool, engine::Handle<crosspromo::MoreAppsTileList> tiles) {
  if (!_currentDesc) co_return;
  // An index the current list no longer has is never shown.
  std::erase_if(CPDownloadedCopy, [this](std::int32_t index) {
    return index < 0 || index >= _currentDesc->AppsCount;
  });
  if (!CPDownloadedCopy.empty()) {
    const std::int32_t idx =
        CPDownloadedCopy[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(CPDownloadedCopy.size())))];
    // This reference is used only before the first co_await below; after a wait the descriptor may
    // have been replaced.
    const AppItem& item = _currentDesc->Items[static_cast<std::size_t>(idx)];
    ItemContainer tile{crosspromo::SpriteFromFile(engine(), IconPath(item)), item.AppTitle, item.appID,
                       getBtnAction(item.appID)};
    // The routine runs on the source, not on the slot, so the list is looked up through its handle
    // and may be gone.
    if (crosspromo::MoreAppsTileList* list = tiles.get()) {
      const ServiceSettings& settings = engine().Service<ServiceSettings>();
      list->ownAppId = settings.AppIdentifier;
      list->otherPlatformAppId = settings.iosAppIdentifier;
      if (!tile.sprite.empty()) list->AddTile(tile);
    }
  }
  // An empty list would leave nothing to draw an index from, and without an address no icons are
  // fetched either.
  if (descriptorLink.empty() || _currentDesc->AppsCount == 0) co_return;
  const std::int32_t app = engine::Random::Range(0, _currentDesc->AppsCount);
  if (HasIcon(app)) co_return;
  const bool listed = co_await DownloadAndListIcon(app);
  if (!listed) co_await engine::NextFrame();
}

// ---- RandomActivation -------------------------------------------------------------------------

void RandomActivation::OnEnable() {
  MoreAppsHandler* source = Source();
  // Only once a descriptor is cached; the source may also wake later in the same load.
  const bool cached = source ? source->IsConfigFileExist() : false;
  // Asked once per enable: a descriptor that arrives while the slot is already shown starts the
  // refresh at the next OnEnable.
  if (!cached) return;
  isShowFirstTime = true;
  isActive = true;
  StartRoutine(Refresh());
}

void RandomActivation::OnDisable() {
  isShowFirstTime = false;
  isActive = false;
}

engine::Routine<void> RandomActivation::Refresh() {
  while (isActive) {
    if (isShowFirstTime) {
      isShowFirstTime = false;
      co_await engine::WaitForSecondsRealtime(0);
    } else {
      // The upper bound is exclusive, so the wait is a whole number from 3 to 9.
      waitTime = static_cast<float>(engine::Random::Range(3, 10));
      co_await engine::WaitForSecondsRealtime(waitTime);
    }
    // The slot may have been disabled during the wait; without this second look its tile would
    // still be swapped.
    if (!isActive) break;
    // Removes the old tile before a new one is known, so the slot stays empty if updateUI adds
    // none.
    if (transform().childCount() > 0) engine().Destroy(transform().GetChild(0)->gameObject());
    // Started on the source and not awaited, so a slow icon download does not hold up the next
    // refresh.
    if (MoreAppsHandler* source = Source()) source->StartRoutine(source->updateUI(false, Tiles()));
  }
}

// ---- PromotionSlotFrame -----------------------------------------------------------------------

void PromotionSlotFrame::OnEnable() { Show(shown_ || HasTile()); }

// Polls the tile list until the first tile appears; after that shown_ skips the search.
void PromotionSlotFrame::Update() {
  if (!shown_ && HasTile()) Show(true);
}

bool PromotionSlotFrame::HasTile() const {
  const engine::Transform* list = tiles.get();
  if (!list) return false;
  for (const engine::Transform* tile : list->children()) {
    // A tile already destroyed but still among the children does not count.
    if (tile->gameObject().IsAlive()) return true;
  }
  return false;
}

// Frame and caption are switched independently, so either may be missing.
void PromotionSlotFrame::Show(bool shown) {
  shown_ = shown;
  if (engine::Image* back = frameBack.get()) back->SetEnabled(shown);
  if (engine::GameObject* label = caption.get()) label->SetActive(shown);
}
