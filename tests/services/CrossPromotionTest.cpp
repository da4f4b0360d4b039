/*
 * Runs the main menu's two cross-promotion slots against a local HTTP server and checks what is
 * downloaded, cached and shown. A test sets the server's answers, writes their addresses into
 * services.json and loads the menu, which fetches the descriptor and icons into the data folder.
 * Slots fill from what was cached when they opened, so most tests load the menu once to fill the
 * cache, then call Restart and look at the second run. The folder, server and log outlive a
 * restart while the engine does not, so Configure must come before the menu loads, and object
 * pointers must be fetched again after each restart. The last two tests use small scenes of their
 * own to check the tile list without the menu.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

#include "platform/crosspromo/MoreAppsPage.h"
#include "platform/engine/Log.h"
#include "platform/engine/Sprites.h"
#include "platform/engine/Ui.h"
#include "services/MoreApps.h"
#include "tests/core/menu/MenuFixture.h"
#include "tests/support/LocalServers.h"
#include "tests/support/WebWait.h"

namespace {

using Server = testsupport::LocalHttpServer;

constexpr const char* kNativeSlot = "Canvas/MainMenuPanel/NativeAdSlotFrame/NativeAdSlot";
constexpr const char* kRectangleSlot = "Canvas/MainMenuPanel/RectangleAdSlotFrame/RectangleAdSlot";
// Each slot keeps its own copy of the descriptor under its own file name, so one cache can be
// spoiled while the other stays good.
constexpr const char* kNativeFile = "Vorpel6_MoreAppsNativeAds.json";
constexpr const char* kRectangleFile = "MoreAppsVorpel6Rectangle.json";

// Makes a plain grey square, with the same shade in all three colour bytes of a pixel, and encodes
// it in memory. The callback appends what the encoder hands over to the string, so no file is
// needed.
std::string Png(int side, unsigned char shade) {
  std::vector<unsigned char> pixels(static_cast<std::size_t>(side * side * 3), shade);
  std::string png;
  stbi_write_png_to_func([](void* into, void* data, int size) { static_cast<std::string*>(into)->append(static_cast<char*>(data), static_cast<std::size_t>(size)); },
                         &png, side, side, 3, pixels.data(), side * 3);
  return png;
}

struct App {
  std::string id;
  std::string title;
};

class CrossPromotionTest : public testsupport::MenuFixture {
 public:
  // The descriptor the server gives, its apps' icons served at /icons/<id>.png.
  std::string Descriptor(const std::vector<App>& apps, int version = 3) {
    nlohmann::json list = nlohmann::json::array();
    for (const App& app : apps) {
      list.push_back({{"AppTitle", app.title}, {"IconUrl", http.Url("/icons/" + app.id + ".png")}, {"Id", app.id}});
      // Building a descriptor also registers its icons on the server. The shade comes from the
      // id's length and wraps at 256: "com.korvin.racer" has 16 characters, so 320 becomes 64. Ids
      // of equal length get identical pictures, so tests tell icons apart by sprite name, not by
      // pixels.
      http.Set("/icons/" + app.id + ".png", Server::Answer(Png(8, static_cast<unsigned char>(app.id.size() * 20)), "image/png"));
    }
    return nlohmann::json{{"Version", version}, {"AppsList-Android", list}, {"AppsList-iOS", nlohmann::json::array()}}.dump();
  }
  // Both slots get the same text from separate addresses. A later call replaces the answers, which
  // is how tests change the list between two runs.
  void Serve(const std::string& descriptor) {
    http.Set("/native.json", Server::Answer(descriptor, "application/json"));
    http.Set("/rectangle.json", Server::Answer(descriptor, "application/json"));
  }
  // Points both downloads at the given base, which must have no slash at its end. The stream is a
  // temporary, so the file is closed and complete when this returns.
  void Configure(const std::string& base) {
    std::ofstream(folder.path() / "services.json")
        << nlohmann::json{{"cpNativeLink", base + "/native.json"}, {"cpLandScapeLink", base + "/rectangle.json"}}.dump();
  }
  // A menu whose downloads have all been answered.
  void OpenMenu() {
    LoadMenu();
    ASSERT_TRUE(testsupport::SettleWeb(*engine));
  }
  // A fresh run on the same data folder, as when the game starts again.
  void Restart() {
    // The old engine is destroyed first; a plain assignment would build the new one while the old
    // still lived on the same folder. References and pointers into the old scene are dead from
    // here on, and the new engine needs its scenes registered anew.
    engine.reset();
    engine = std::make_unique<engine::Engine>(engine::EngineOptions{folder.path()});
    scenes::RegisterAll(*engine);
  }
  std::vector<engine::GameObject*> Tiles(const char* slot) const {
    std::vector<engine::GameObject*> tiles;
    engine::Transform& at = At(slot).transform();
    for (int i = 0; i < at.childCount(); ++i) {
      engine::GameObject& tile = at.GetChild(i)->gameObject();
      // Children that are no longer alive are passed over, so a tile that has just been replaced
      // is not counted beside its successor.
      if (tile.IsAlive()) tiles.push_back(&tile);
    }
    return tiles;
  }
  // Gives the sprite name of the first live tile, or an empty string when the slot has none. The
  // name carries the app's id, which lets a test tell which app is on show.
  std::string ShownSprite(const char* slot) const {
    const auto tiles = Tiles(slot);
    if (tiles.empty()) return {};
    return tiles.front()->transform().Find("Icon")->gameObject().GetComponent<engine::Image>()->sprite;
  }
  bool Cached(const std::string& file) const { return std::filesystem::exists(folder.path() / file); }
  int IconHits() const {
    int hits = 0;
    for (const char* id : {"com.korvin.racer", "com.korvin.farm", "com.korvin.chess", "com.korvin.pilot"}) {
      hits += http.Hits(std::string("/icons/") + id + ".png");
    }
    return hits;
  }

  Server http;
  // Keeps collecting across Restart, so a test that looks for messages of the second run alone has
  // to clear it first.
  engine::LogCapture log;
  const std::vector<App> kApps{{"com.korvin.racer", "Korvin Racer"}, {"com.korvin.farm", "Korvin Farm"},
                               {"com.korvin.chess", "Korvin Chess"}};
};

TEST_F(CrossPromotionTest, AFirstRunWithoutAServerLeavesTheSlotsEmpty) {
  std::string closed;
  {
    // The server lives only inside this block: it supplies an address of the right form and is
    // gone before the menu asks for it, so the download fails at the connection.
    Server gone;
    closed = "http://" + gone.address();
  }
  Configure(closed);
  OpenMenu();
  engine->RunFor(20);
  EXPECT_TRUE(Tiles(kNativeSlot).empty());
  EXPECT_TRUE(Tiles(kRectangleSlot).empty());
  EXPECT_FALSE(Cached(kNativeFile));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "MoreAppsPageRectangle: WWW error: "));
}

TEST_F(CrossPromotionTest, ADownloadedDescriptorIsStoredWithItsIconsAndTheSlotsFillFromTheNextMenu) {
  const std::string descriptor = Descriptor(kApps);
  Serve(descriptor);
  Configure("http://" + http.address());
  OpenMenu();
  // The cached file must match the served text byte for byte, so the descriptor is stored as
  // received and not written out again from the parsed data.
  EXPECT_EQ(crosspromo::ReadFile(folder.path() / kNativeFile).value_or(""), descriptor);
  EXPECT_EQ(crosspromo::ReadFile(folder.path() / kRectangleFile).value_or(""), descriptor);
  EXPECT_GE(IconHits(), 1);
  // That makes 8 at most: two sources with three apps each, plus one refresh for each of the two
  // slots.
  EXPECT_LE(IconHits(), 2 * 3 + 2) << "at most the app count a source, and one per refresh";
  EXPECT_TRUE(Tiles(kNativeSlot).empty()) << "no descriptor was cached when the slot opened";
  EXPECT_TRUE(log.Contains("Updating More Apps Page"));
  for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
    EXPECT_EQ(entry.path().string().find(".part"), std::string::npos) << entry.path();
  }

  Restart();
  OpenMenu();
  const auto tiles = Tiles(kNativeSlot);
  ASSERT_EQ(tiles.size(), 1u);
  const std::string sprite = ShownSprite(kNativeSlot);
  std::string shownId;
  // Any of the three apps may be the one on show, so the test reads the id back from the sprite
  // name and then expects the store link to carry that same id.
  for (const App& app : kApps) {
    if (sprite == "file:NativeAdsMoreAppIcon_" + app.id + ".png") shownId = app.id;
  }
  ASSERT_FALSE(shownId.empty()) << sprite;
  EXPECT_NE(engine->Service<engine::SpriteLibrary>().Find(sprite), nullptr);
  tiles[0]->GetComponent<engine::Button>()->Press();
  EXPECT_EQ(engine->app().openedUrls().back(), "market://details?id=" + shownId);
  EXPECT_EQ(Tiles(kRectangleSlot).size(), 1u);
}

TEST_F(CrossPromotionTest, ThreeCachedIconsShowATileAtOnceAndANewOneEveryThreeToNineSeconds) {
  Serve(Descriptor(kApps));
  Configure("http://" + http.address());
  OpenMenu();
  // Every icon cached, and no server any more: the slot lives on its cache.
  for (const App& app : kApps) {
    crosspromo::WriteFileAtomically(folder.path() / ("NativeAdsMoreAppIcon_" + app.id + ".png"), Png(8, 90));
  }
  http.Stop();
  Restart();
  // LoadMenu is called without waiting for the web, because the first tile has to be there as soon
  // as the menu has loaded.
  LoadMenu();
  ASSERT_EQ(Tiles(kNativeSlot).size(), 1u);
  engine::GameObject* shown = Tiles(kNativeSlot).front();
  std::vector<double> changes;
  double last = engine->time().realtimeSinceStartup;
  // 1200 frames are 40 seconds at 30 frames a second. Even if each wait took the full 9 seconds,
  // four changes would fall at 9, 18, 27 and 36, hence the minimum of 4 below.
  for (int frame = 0; frame < 30 * 40; ++frame) {
    engine->RunFrame();
    const auto tiles = Tiles(kNativeSlot);
    ASSERT_LE(tiles.size(), 1u);
    // Frames without a tile or with the same one are skipped, so each entry in changes is the
    // whole time from one tile to the next, including any gap between them.
    if (tiles.empty() || tiles.front() == shown) continue;
    shown = tiles.front();
    const double now = engine->time().realtimeSinceStartup;
    changes.push_back(now - last);
    last = now;
  }
  ASSERT_GE(changes.size(), 4u);
  for (double wait : changes) {
    // The margins allow for changes being seen only at frame ends: 0.05 seconds is one and a half
    // frames, 0.1 is three.
    EXPECT_GE(wait, 3 - 0.05);
    EXPECT_LE(wait, 9 + 0.1);
  }
}

// A slot without a tile shows nothing, neither its box nor its caption; both come with its first
// tile and stay while the tile is replaced.
TEST_F(CrossPromotionTest, AnEmptySlotShowsNoBoxNorCaptionUntilItsFirstTile) {
  const char* const kFrames[] = {"Canvas/MainMenuPanel/NativeAdSlotFrame", "Canvas/MainMenuPanel/RectangleAdSlotFrame"};
  // Box and caption must agree each time this is asked. A slot showing just one of them fails that
  // check here, even where the caller expects false.
  auto shown = [&](const char* frame) {
    const bool back = At(frame).GetComponent<engine::Image>()->enabled();
    const bool caption = At((std::string(frame) + "/Caption").c_str()).activeInHierarchy();
    EXPECT_EQ(back, caption) << frame;
    return back && caption;
  };
  Serve(Descriptor(kApps));
  Configure("http://" + http.address());
  OpenMenu();
  // Twelve seconds are more than the longest wait of 9, so at least one refresh comes due and the
  // slots must still stay bare.
  engine->RunFor(12);
  for (const char* frame : kFrames) EXPECT_FALSE(shown(frame)) << frame << ": no descriptor was cached when it opened";

  // The next start fills both slots from the cache and keeps filling them.
  http.Stop();
  Restart();
  LoadMenu();
  ASSERT_EQ(Tiles(kNativeSlot).size(), 1u);
  ASSERT_EQ(Tiles(kRectangleSlot).size(), 1u);
  // 600 frames are 20 seconds, enough for two replacements at the slowest pace. Checking each
  // frame catches a box or caption that vanishes for a single frame during the exchange.
  for (int frame = 0; frame < 30 * 20; ++frame) {
    engine->RunFrame();
    for (const char* slot : kFrames) ASSERT_TRUE(shown(slot)) << slot << " at frame " << frame;
  }
}

TEST_F(CrossPromotionTest, ADescriptorThatIsNotJsonLogsTheErrorAndKeepsTheOldCache) {
  const std::string descriptor = Descriptor(kApps);
  Serve(descriptor);
  Configure("http://" + http.address());
  OpenMenu();
  // The good descriptor is already cached by now. The second run gets an answer that cannot be
  // parsed, which must be reported and must not overwrite the stored file.
  Serve("<html>not the list</html>");
  Restart();
  log.Clear();
  OpenMenu();
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "MoreAppsPage: Json parse error"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "MoreAppsPageRectangle: Json parse error"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "MoreAppsPage: Error parsing downloaded descriptor file"));
  EXPECT_EQ(crosspromo::ReadFile(folder.path() / kNativeFile).value_or(""), descriptor);
}

TEST_F(CrossPromotionTest, WhatTheServerSendsIsCheckedBeforeItIsUsedOrStored) {
  // Over the cap, ids that are no package names, icons that are no pictures or too big or slow.
  std::vector<App> apps;
  for (int i = 0; i < 40; ++i) apps.push_back({"com.korvin.app" + std::to_string(i), "App " + std::to_string(i)});
  std::string descriptor = Descriptor(apps);
  nlohmann::json root = nlohmann::json::parse(descriptor);
  auto& list = root["AppsList-Android"];
  using nlohmann::json;
  // Each insert goes to the front, so the last one made stands first: the badly typed title, then
  // "Shell", then "Escape". The generated apps begin at index 3, so indexes 3 to 6 below are app0
  // to app3.
  list.insert(list.begin(), json::object({{"AppTitle", "Escape"}, {"IconUrl", http.Url("/x.png")}, {"Id", "../../prefs"}}));
  list.insert(list.begin(), json::object({{"AppTitle", "Shell"}, {"IconUrl", http.Url("/x.png")}, {"Id", "com.a;rm -rf"}}));
  list.insert(list.begin(), json::object({{"AppTitle", 7}, {"IconUrl", http.Url("/x.png")}, {"Id", "com.typed.badly"}}));
  list[3]["IconUrl"] = "file:///etc/passwd";
  list[4]["IconUrl"] = http.Url("/page.html");
  list[5]["IconUrl"] = http.Url("/huge.png");
  list[6]["IconUrl"] = http.Url("/cut.png");
  http.Set("/page.html", Server::Answer("<html>hello</html>", "text/html"));
  http.Set("/huge.png", Server::Huge(4 << 20));
  http.Set("/cut.png", Server::Truncated(Png(8, 10), "image/png"));
  const std::optional<MoreAppsDescriptor> parsed = MoreAppsHandler::parseResponse(root.dump(), "parse error");
  ASSERT_TRUE(parsed);
  // The list holds 43 entries: three are refused and 32 of the other 40 are kept. Refused entries
  // do not use up the cap, or only 29 would remain.
  EXPECT_EQ(parsed->AppsCount, 32);
  EXPECT_EQ(parsed->Version, 3);
  // app0 stays in the list although its icon address is a file path. A bad icon costs an app its
  // picture, not its entry, so the icons are judged separately below.
  EXPECT_EQ(parsed->Items.front().Id, "com.korvin.app0");

  Serve(root.dump());
  Configure("http://" + http.address());
  OpenMenu();
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder.path())) names.insert(entry.path().filename().string());
  // Looks at whatever landed in the folder instead of a fixed list: each picture must belong to a
  // generated app and must decode, which also catches files nobody expected.
  for (const std::string& name : names) {
    if (name.ends_with(".png")) {
      EXPECT_TRUE(name.starts_with("NativeAdsMoreAppIcon_com.korvin.app") || name.starts_with("RectangleMoreAppIcon_com.korvin.app")) << name;
      EXPECT_TRUE(crosspromo::DecodePicture(crosspromo::ReadFile(folder.path() / name).value_or(""))) << name;
    }
    EXPECT_EQ(name.find(".part"), std::string::npos) << name;
  }
  // These four have the altered icon addresses: a file path, an HTML page, a 4 MiB answer and a
  // cut-off picture. None may leave an icon in the cache.
  for (const char* dropped : {"com.korvin.app0", "com.korvin.app1", "com.korvin.app2", "com.korvin.app3"}) {
    EXPECT_FALSE(names.contains(std::string("NativeAdsMoreAppIcon_") + dropped + ".png")) << dropped;
  }
  EXPECT_FALSE(std::filesystem::exists(folder.path().parent_path() / "prefs.png"));
}

TEST_F(CrossPromotionTest, IconsFollowTheirAppWhenTheListIsReorderedAndStaleOrForeignFilesAreNotShown) {
  Serve(Descriptor(kApps));
  Configure("http://" + http.address());
  OpenMenu();
  // The next list has one app, which was last before; a foreign file sits under another's name.
  Serve(Descriptor({kApps[2]}));
  crosspromo::WriteFileAtomically(folder.path() / ("NativeAdsMoreAppIcon_" + kApps[2].id + ".png"), Png(8, 30));
  Restart();
  OpenMenu();
  for (int refresh = 0; refresh < 6; ++refresh) {
    // 9.1 seconds outlast the longest wait, so each pass includes at least one refresh. The two
    // apps dropped from the list must not come back, and the name must stay with its icon.
    engine->RunFor(9.1);
    ASSERT_EQ(Tiles(kNativeSlot).size(), 1u);
    EXPECT_EQ(ShownSprite(kNativeSlot), "file:NativeAdsMoreAppIcon_" + kApps[2].id + ".png");
    EXPECT_EQ(Tiles(kNativeSlot).front()->transform().Find("Name")->gameObject().GetComponent<engine::Text>()->text,
              kApps[2].title);
  }

  // A half-written descriptor and an icon that is no picture are passed over at the next start.
  std::ofstream(folder.path() / kNativeFile) << "{\"Version\": 3, \"AppsList-Android\": [{\"AppT";
  std::ofstream(folder.path() / ("RectangleMoreAppIcon_" + kApps[2].id + ".png")) << "not a picture";
  http.Stop();
  Restart();
  LoadMenu();
  engine->RunFor(10);
  EXPECT_TRUE(Tiles(kNativeSlot).empty());
  EXPECT_TRUE(Tiles(kRectangleSlot).empty());
}

TEST_F(CrossPromotionTest, TheTileListSkipsTheGameItselfAndAppsWithoutAnId) {
  engine->RegisterScene("Slot", [](engine::Scene& scene) {
    auto& list = scene.CreateObject("Slot").AddComponent<crosspromo::MoreAppsTileList>();
    // The list compares each new tile's id with this one, so the game does not advertise itself.
    list.ownAppId = "com.korvin.city.police";
  });
  engine->LoadSceneNow("Slot");
  auto& list = *engine->activeScene()->FindByPath("Slot")->GetComponent<crosspromo::MoreAppsTileList>();
  // AddTile answers whether it made a tile. Two of the three are refused, and the child count of 1
  // confirms that a refusal leaves no object behind.
  EXPECT_FALSE(list.AddTile({"s", "Us", "com.korvin.city.police", nullptr}));
  EXPECT_FALSE(list.AddTile({"s", "Nobody", "", nullptr}));
  EXPECT_TRUE(list.AddTile({"s", "Other", "com.korvin.other", nullptr}));
  EXPECT_EQ(list.transform().childCount(), 1);
}

}  // namespace

namespace {

TEST_F(CrossPromotionTest, StaticItemsBecomeTilesAtTheStartWithoutAnyDownload) {
  engine->RegisterScene("Static", [](engine::Scene& scene) {
    engine::GameObject& source = scene.CreateObject("Source");
    source.AddComponent<crosspromo::MoreAppsTileList>();
    source.AddComponent<crosspromo::MoreAppsStaticItems>().items = {{"IconA", "App A", "com.korvin.a"},
                                                                     {"IconB", "App B", "com.korvin.b"}};
    // The handler shares its object with the tile list and the static items. No addresses are
    // configured here, and the hit count at the end shows that the server was never asked.
    source.AddComponent<MoreAppsHandlerNativeAds>();
  });
  engine->LoadSceneNow("Static");
  engine->RunFrame();
  engine::GameObject& source = *engine->activeScene()->FindByPath("Source");
  ASSERT_EQ(source.transform().childCount(), 2);
  // The second child opens the second item's page, so tiles keep the order of the items.
  source.transform().GetChild(1)->gameObject().GetComponent<engine::Button>()->Press();
  EXPECT_EQ(engine->app().openedUrls().back(), "market://details?id=com.korvin.b");
  engine->RunFor(0.2);
  // The items component removes itself once its tiles are made, while the object and its tiles
  // stay.
  EXPECT_EQ(source.GetComponent<crosspromo::MoreAppsStaticItems>(), nullptr);
  EXPECT_EQ(http.TotalHits(), 0);
}

}  // namespace
