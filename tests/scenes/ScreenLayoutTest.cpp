// The screens a new player opens first keep their controls apart: no two visible buttons share
// pixels unless one sits on a dialog drawn over the other, the big map's buttons leave its area
// names readable, the city's HUD keeps its pieces and its message toast apart, and every button's
// caption stays inside it.

#include <gtest/gtest.h>
#include <imgui.h>

#include <algorithm>
#include <filesystem>
#include <cfloat>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/hud/PauseDialogs.h"
#include "platform/engine/Rendering.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Ui.h"
#include "platform/window/UiFonts.h"
#include "platform/window/UiLayout.h"
#include "scenes/RunSettings.h"
#include "tests/core/menu/MenuFixture.h"

namespace {

using window::PixelRect;
using window::UiNode;

constexpr int kWidth = 1280;
constexpr int kHeight = 720;

// A backdrop over the whole screen (a fade) covers everything alike.
bool CoversTheScreen(const PixelRect& rect) {
  return rect.left <= 0 && rect.right >= kWidth && rect.top <= 0 && rect.bottom >= kHeight;
}

// The laid-out node of an object, or the end of the list where it is not drawn.
std::vector<UiNode>::const_iterator NodeOf(const std::vector<UiNode>& nodes, const engine::GameObject& object) {
  return std::find_if(nodes.begin(), nodes.end(), [&](const UiNode& node) { return node.object == &object; });
}

bool IsAncestor(const engine::Transform& ancestor, const engine::Transform& of) {
  for (const engine::Transform* at = of.parent(); at; at = at->parent()) {
    if (at == &ancestor) return true;
  }
  return false;
}

// The box a label's words take: its font size high, about six tenths of it per letter, placed
// in its rectangle the way it is aligned.
PixelRect WordsOf(const UiNode& node, const engine::Text& text) {
  const float letters = static_cast<float>(text.text.size());
  const float width = std::min(node.rect.width(), letters * 0.6f * text.fontSize * node.pixelsPerUnit);
  const float height = std::min(node.rect.height(), text.fontSize * node.pixelsPerUnit);
  const int alignment = static_cast<int>(text.alignment);
  const int column = alignment % 3;
  const int row = alignment / 3;
  PixelRect words;
  words.left = column == 0 ? node.rect.left
                           : (column == 2 ? node.rect.right - width : (node.rect.left + node.rect.right - width) / 2);
  words.top = row == 0 ? node.rect.top
                       : (row == 2 ? node.rect.bottom - height : (node.rect.top + node.rect.bottom - height) / 2);
  words.right = words.left + width;
  words.bottom = words.top + height;
  return words;
}

class ScreenLayoutTest : public testsupport::MenuFixture {
 public:
  // The menu's customiser with the clothes' chest row open.
  void OpenCustomiserChestRow() {
    LoadMenu();
    Press("Canvas/MainMenuPanel/CustomiseButton");
    engine->RunFrames(30);
    Press("Canvas/CustomiserPanel/WearablePage/PageBody/TopCategories/CLOTHESButton");
    Press("Canvas/CustomiserPanel/WearablePage/PageBody/CLOTHESMenu/CHESTButton");
    engine->RunFrames(2);
  }

 protected:
  ScreenLayoutTest() { engine::Screen::SetResolution(kWidth, kHeight); }

  std::vector<UiNode> Layout() const { return window::LayOutCanvases(*engine, kWidth, kHeight); }

  // A button drawn later covers an earlier one on purpose when it sits on a backdrop (a dialog's
  // picture) drawn over the earlier one: a dialog over the screen beneath it.
  static bool MeantToCover(const std::vector<UiNode>& nodes, std::size_t under, std::size_t over) {
    const engine::Transform& below = nodes[under].object->transform();
    const engine::Transform& above = nodes[over].object->transform();
    for (std::size_t i = under + 1; i < nodes.size(); ++i) {
      const engine::Transform& backdrop = nodes[i].object->transform();
      if (!IsAncestor(backdrop, above) || IsAncestor(backdrop, below)) continue;
      if (nodes[i].object->GetComponent<engine::Image>() && nodes[under].rect.Overlaps(nodes[i].rect)) return true;
    }
    return false;
  }

  // Every pair of visible buttons whose rectangles meet, unless one is meant to cover the other.
  static std::vector<std::string> Overlaps(const std::vector<UiNode>& nodes) {
    std::vector<std::size_t> buttons;
    for (std::size_t i = 0; i < nodes.size(); ++i) {
      if (nodes[i].alpha > 0 && nodes[i].object->GetComponent<engine::Button>()) buttons.push_back(i);
    }
    std::vector<std::string> overlaps;
    for (std::size_t a = 0; a < buttons.size(); ++a) {
      for (std::size_t b = a + 1; b < buttons.size(); ++b) {
        const std::size_t under = buttons[a];
        const std::size_t over = buttons[b];
        if (!nodes[under].rect.Overlaps(nodes[over].rect) || MeantToCover(nodes, under, over)) continue;
        overlaps.push_back(engine::PathOf(*nodes[under].object) + " and " + engine::PathOf(*nodes[over].object));
      }
    }
    return overlaps;
  }

  // The city as a player who has just died finds it: the death dialog over the HUD. Public, for
  // the tables' lambdas.
 public:
  void OpenDeathDialog() {
    engine->LoadSceneNow("MainPlay");
    engine->RunFrames(2);
    engine->FindObjectOfType<DeadDialogAlternate>()->ActiveDeadDialog();
    engine->RunFor(3);
  }
  // The city with one of its panels shown as a job or a dealer shows it.
  void ShowInCity(const std::string& panel) {
    engine->LoadSceneNow("MainPlay");
    engine->RunFrames(2);
    At("DialogCanvas").SetActive(true);
    At(panel).SetActive(true);
    engine->RunFrames(2);
  }
  // The derby's arena with one of its dialogs shown as the derby shows it.
  void ShowInDerby(const std::string& dialog) {
    engine->LoadSceneNow("K3Derby");
    engine->RunFrames(2);
    At(dialog).SetActive(true);
    engine->RunFrames(2);
  }

 protected:
  // A run of its own, with its own data folder under this test's, as a new player starts one.
  void FreshRun(const std::filesystem::path& data) {
    engine.reset();
    BlackBlend::OnDone.Clear();
    MGameManager::DiscardForTests();
    engine = std::make_unique<engine::Engine>(engine::EngineOptions{folder.path() / data});
    scenes::RegisterAll(*engine);
  }
  std::size_t Buttons(const std::vector<UiNode>& nodes, const std::string& under) const {
    const engine::Transform& parent = At(under).transform();
    return static_cast<std::size_t>(std::count_if(nodes.begin(), nodes.end(), [&](const UiNode& node) {
      return node.object->GetComponent<engine::Button>() && IsAncestor(parent, node.object->transform());
    }));
  }
};

TEST_F(ScreenLayoutTest, NoTwoVisibleButtonsOverlapOnTheFirstScreens) {
  struct Case {
    const char* screen;
    std::function<void(ScreenLayoutTest&)> open;
    const char* dialog;  // where the buttons the case is about sit
    std::size_t buttons;
  };
  const Case cases[] = {
      {"main menu", [](ScreenLayoutTest& t) { t.LoadMenu(); }, "Canvas/MainMenuPanel", 14},
      {"quit dialog",
       [](ScreenLayoutTest& t) {
         t.LoadMenu();
         t.Press("Canvas/MainMenuPanel/ExitButton");
         t.engine->RunFrames(2);
       },
       "Canvas/ExitDialog", 2},
      {"spawn screen and its dialog",
       [](ScreenLayoutTest& t) {
         t.LoadMenu();
         t.GoTo("spawn");
         t.Press("Canvas/SpawnPanel/Icons/Icon1");
         t.engine->RunFrames(2);
       },
       "Canvas/SpawnPanel/AcceptDialog", 2},
      {"customiser with the chest row open",
       [](ScreenLayoutTest& t) {
         t.OpenCustomiserChestRow();
       },
       "Canvas/CustomiserPanel", 39},
      {"city settings",
       [](ScreenLayoutTest& t) {
         t.engine->LoadSceneNow("MainPlay");
         t.engine->RunFrames(2);
         t.Press("HUD/SettingsButton");
         t.engine->RunFrames(2);
       },
       "DialogCanvas/SettingsDialog/SettingsPanel", 3},
      {"big map",
       [](ScreenLayoutTest& t) {
         t.engine->LoadSceneNow("MainPlay");
         t.engine->RunFrames(2);
         t.Press("HUD/MapButton");
         t.engine->RunFrames(2);
       },
       "HUD/BigMap/JobButtons", 8},
      {"death dialog", [](ScreenLayoutTest& t) { t.OpenDeathDialog(); }, "DialogCanvas/DeadDialog", 4},
      {"job prompt", [](ScreenLayoutTest& t) { t.ShowInCity("DialogCanvas/JobPermissionDialog"); },
       "DialogCanvas/JobPermissionDialog", 2},
      {"taxi start panel", [](ScreenLayoutTest& t) { t.ShowInCity("HUD/TaxiStartPanel"); }, "HUD/TaxiStartPanel", 2},
      {"pizza start panel", [](ScreenLayoutTest& t) { t.ShowInCity("HUD/PizzaStartPanel"); }, "HUD/PizzaStartPanel", 2},
      {"ambulance start panel", [](ScreenLayoutTest& t) { t.ShowInCity("HUD/AmbulanceStartPanel"); },
       "HUD/AmbulanceStartPanel", 2},
      {"leave job question", [](ScreenLayoutTest& t) { t.ShowInCity("DialogCanvas/LeaveJobDialog"); },
       "DialogCanvas/LeaveJobDialog", 2},
      {"derby entry", [](ScreenLayoutTest& t) { t.ShowInCity("HUD/DerbyStartDialog"); }, "HUD/DerbyStartDialog", 2},
      {"derby wrecked", [](ScreenLayoutTest& t) { t.ShowInDerby("DerbyDialogs/MissionFailedDialog"); },
       "DerbyDialogs/MissionFailedDialog", 2},
      {"derby won", [](ScreenLayoutTest& t) { t.ShowInDerby("DerbyDialogs/MissionCompleteDialog"); },
       "DerbyDialogs/MissionCompleteDialog", 3},
      {"derby out of time", [](ScreenLayoutTest& t) { t.ShowInDerby("DerbyDialogs/OutOfTimeDialog"); },
       "DerbyDialogs/OutOfTimeDialog", 2},
      {"derby car almost wrecked", [](ScreenLayoutTest& t) { t.ShowInDerby("DerbyDialogs/RefillHealthDialog"); },
       "DerbyDialogs/RefillHealthDialog", 2},
  };
  int run = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.screen);
    // Each screen in a fresh run with its own data, as a new player finds it.
    FreshRun(std::to_string(run++));
    c.open(*this);
    ASSERT_TRUE(Shown(c.dialog));
    const std::vector<UiNode> nodes = Layout();
    EXPECT_EQ(Buttons(nodes, c.dialog), c.buttons);
    EXPECT_EQ(Overlaps(nodes), std::vector<std::string>{});
  }
}

TEST_F(ScreenLayoutTest, TheBigMapsButtonsLeaveItsAreaNamesReadable) {
  engine->LoadSceneNow("MainPlay");
  engine->RunFrames(2);
  Press("HUD/MapButton");
  engine->RunFrames(2);
  const std::vector<UiNode> nodes = Layout();
  const engine::Transform& areas = At("HUD/BigMap/AreaNames").transform();
  std::size_t names = 0;
  for (const UiNode& name : nodes) {
    const auto* text = name.object->GetComponent<engine::Text>();
    if (!text || name.object->transform().parent() != &areas) continue;
    ++names;
    const PixelRect words = WordsOf(name, *text);
    for (const UiNode& button : nodes) {
      if (!button.object->GetComponent<engine::Button>()) continue;
      EXPECT_FALSE(words.Overlaps(button.rect)) << text->text << " under " << engine::PathOf(*button.object);
    }
  }
  EXPECT_EQ(names, 5u);
}


// A locked weapon: its lock panel sits beside the list and clear of the stats, which show the
// weapon's own numbers, and each weapon on the box has a look of its own.
TEST_F(ScreenLayoutTest, TheWeaponScreensLockPanelSitsBesideTheListAndItsStatsAreTheWeaponsOwn) {
  LoadMenu();
  GoTo("weapon");
  Press("Canvas/WeaponPanel/Weapons/ShotgunButton");
  engine->RunFor(1);
  ASSERT_TRUE(Shown("Canvas/WeaponPanel/LockedPanel"));
  const std::vector<UiNode> nodes = Layout();
  auto rectOf = [&](const std::string& path) {
    const engine::GameObject& object = At(path);
    for (const UiNode& node : nodes) {
      if (node.object == &object) return node.rect;
    }
    ADD_FAILURE() << "not laid out: " << path;
    return PixelRect{};
  };
  const PixelRect locked = rectOf("Canvas/WeaponPanel/LockedPanel");
  EXPECT_FALSE(locked.Overlaps(rectOf("Canvas/WeaponPanel/Stats")));
  for (const char* weapon : {"Punch", "Pistol", "Rifle", "Shotgun", "Sniper"}) {
    EXPECT_FALSE(locked.Overlaps(rectOf(std::string("Canvas/WeaponPanel/Weapons/") + weapon + "Button"))) << weapon;
  }
  EXPECT_EQ(On<engine::Text>("Canvas/WeaponPanel/Stats/Damage/Caption").text, "DAMAGE  70");
  EXPECT_EQ(On<engine::Text>("Canvas/WeaponPanel/Stats/FireRate/Caption").text, "FIRE RATE  1.5 /s");
  EXPECT_EQ(On<engine::Text>("Canvas/WeaponPanel/Stats/Range/Caption").text, "RANGE  20 m");
  Press("Canvas/WeaponPanel/Weapons/SniperButton");
  engine->RunFor(1);
  EXPECT_EQ(On<engine::Text>("Canvas/WeaponPanel/Stats/Damage/Caption").text, "DAMAGE  95");

  std::vector<std::pair<engine::Vector3, engine::Vector3>> looks;  // size and colour
  for (engine::Transform* shown : At("WeaponDisplay").transform().children()) {
    const auto* renderer = shown->gameObject().GetComponent<engine::Renderer>();
    if (!renderer || shown->gameObject().name() == "WeaponBox") continue;
    const engine::Color colour = renderer->sharedMaterial()->color;
    const auto look = std::make_pair(shown->localScale(), engine::Vector3{colour.r, colour.g, colour.b});
    for (const auto& other : looks) EXPECT_FALSE(other == look) << shown->gameObject().name();
    looks.push_back(look);
  }
  EXPECT_EQ(looks.size(), 5u);
}


// The message toast the intro opens a new game with sits clear of the HUD's top row (the pause
// button, the wanted stars, the minimap): nothing drawn over it hides its words.
TEST_F(ScreenLayoutTest, TheCitysMessageToastSitsClearOfTheHudsControls) {
  engine->LoadSceneNow("MainPlay");
  for (int second = 0; second < 20 && !Shown("HUD/MessageDialog/Bg"); ++second) engine->RunFor(1);
  ASSERT_TRUE(Shown("HUD/MessageDialog/Bg"));
  const std::vector<UiNode> nodes = Layout();
  const engine::GameObject& toast = At("HUD/MessageDialog");
  const auto found = NodeOf(nodes, At("HUD/MessageDialog/Bg"));
  ASSERT_NE(found, nodes.end());
  const PixelRect box = found->rect;
  for (const UiNode& node : nodes) {
    if (node.alpha <= 0 || IsAncestor(toast.transform(), node.object->transform()) || node.object == &toast) continue;
    if (!node.object->GetComponent<engine::Button>() && !node.object->GetComponent<engine::Image>()) continue;
    if (CoversTheScreen(node.rect)) continue;
    EXPECT_FALSE(box.Overlaps(node.rect)) << engine::PathOf(*node.object);
  }
}


// The HUD's own pieces, as a new game shows them, keep apart: no bar, button or map covers
// another.
TEST_F(ScreenLayoutTest, TheCitysHudPiecesKeepApart) {
  engine->LoadSceneNow("MainPlay");
  engine->RunFor(6);
  const std::vector<UiNode> nodes = Layout();
  const engine::Transform& hud = At("HUD").transform();
  std::vector<const UiNode*> pieces;
  for (const UiNode& node : nodes) {
    if (node.alpha <= 0 || node.object->transform().parent() != &hud) continue;
    // Holders of whole layers (the on-foot controls, the openers) draw nothing of their own.
    const bool draws = node.object->GetComponent<engine::Image>() || node.object->GetComponent<engine::Button>() ||
                       node.object->GetComponent<engine::Text>();
    if (!draws || node.rect.width() <= 0 || node.rect.height() <= 0) continue;
    pieces.push_back(&node);
  }
  for (std::size_t a = 0; a < pieces.size(); ++a) {
    for (std::size_t b = a + 1; b < pieces.size(); ++b) {
      EXPECT_FALSE(pieces[a]->rect.Overlaps(pieces[b]->rect))
          << engine::PathOf(*pieces[a]->object) << " and " << engine::PathOf(*pieces[b]->object);
    }
  }
}


// Driving a job's car with nitro shows the job's LEAVE JOB and the BOOST button at once, beside
// the HUD's own buttons: none of them covers another.
TEST_F(ScreenLayoutTest, TheLeaveJobAndBoostButtonsKeepApartFromEachOtherAndTheHud) {
  engine->LoadSceneNow("MainPlay");
  engine->RunFrames(2);
  At("HUD/LeaveJobButton").SetActive(true);
  At("HUD/BoostButton").SetActive(true);
  engine->RunFrames(1);
  const std::vector<UiNode> nodes = Layout();
  EXPECT_EQ(Overlaps(nodes), std::vector<std::string>{});
  // The boost button is held rather than clicked: it is no engine button, so it is looked at here.
  const engine::GameObject& boost = At("HUD/BoostButton");
  const auto boostNode = NodeOf(nodes, boost);
  ASSERT_NE(boostNode, nodes.end());
  for (const UiNode& node : nodes) {
    if (node.alpha <= 0 || !node.object->GetComponent<engine::Button>()) continue;
    EXPECT_FALSE(boostNode->rect.Overlaps(node.rect)) << engine::PathOf(*node.object);
  }
}


// The widest line a caption takes once its words flow into its rectangle, and how many lines,
// measured with the face the window draws with.
struct CaptionFit {
  float widest = 0;
  int lines = 0;
};

CaptionFit FlowCaption(window::UiFonts& fonts, const std::string& text, float pixels, float maxWidth) {
  ImFont* font = fonts.For(pixels);
  auto width = [&](std::string_view words) {
    return font->CalcTextSizeA(pixels, FLT_MAX, 0.f, words.data(), words.data() + words.size()).x;
  };
  CaptionFit fit;
  std::string line;
  std::size_t at = 0;
  while (at <= text.size()) {
    const std::size_t end = std::min(text.find_first_of(" \n", at), text.size());
    const std::string word = text.substr(at, end - at);
    const std::string longer = line.empty() ? word : line + " " + word;
    if (!line.empty() && width(longer) > maxWidth) {
      fit.widest = std::max(fit.widest, width(line));
      ++fit.lines;
      line = word;
    } else {
      line = longer;
    }
    if (end < text.size() && text[end] == '\n') {
      fit.widest = std::max(fit.widest, width(line));
      ++fit.lines;
      line.clear();
    }
    at = end + 1;
  }
  if (!line.empty()) {
    fit.widest = std::max(fit.widest, width(line));
    ++fit.lines;
  }
  return fit;
}

// The window's fonts at every size the screens use, baked as the window bakes them.
struct BakedFonts {
  BakedFonts() {
    for (int size = 8; size <= 48; ++size) fonts.For(static_cast<float>(size));
    fonts.Bake();
    built = atlas.Build();
  }
  ImFontAtlas atlas;
  window::UiFonts fonts{atlas};
  bool built = false;
};

// Every visible button's caption stays inside the button: no word runs past its edges and its
// lines fit its height, on the screens a new player opens first.
TEST_F(ScreenLayoutTest, EveryVisibleButtonsCaptionFitsInsideTheButton) {
  BakedFonts baked;
  ASSERT_TRUE(baked.fonts.trueType()) << "fonts-dejavu-core is installed by scripts/setup";
  ASSERT_TRUE(baked.built);
  window::UiFonts& fonts = baked.fonts;

  struct Case {
    const char* screen;
    std::function<void(ScreenLayoutTest&)> open;
  };
  const Case cases[] = {
      {"main menu", [](ScreenLayoutTest& t) { t.LoadMenu(); }},
      {"spawn screen and its dialog",
       [](ScreenLayoutTest& t) {
         t.LoadMenu();
         t.GoTo("spawn");
         t.Press("Canvas/SpawnPanel/Icons/Icon1");
         t.engine->RunFrames(2);
       }},
      {"weapon screen, a locked weapon",
       [](ScreenLayoutTest& t) {
         t.LoadMenu();
         t.GoTo("weapon");
         t.Press("Canvas/WeaponPanel/Weapons/ShotgunButton");
         t.engine->RunFor(1);
       }},
      {"customiser with an unsaved jacket",
       [](ScreenLayoutTest& t) {
         t.OpenCustomiserChestRow();
         t.Press("Canvas/CustomiserPanel/WearablePage/PageBody/Rows/CHESTRow/Content/Jacket");
         t.engine->RunFrames(2);
       }},
      {"city HUD", [](ScreenLayoutTest& t) {
         t.engine->LoadSceneNow("MainPlay");
         t.engine->RunFor(6);
       }},
      {"city settings",
       [](ScreenLayoutTest& t) {
         t.engine->LoadSceneNow("MainPlay");
         t.engine->RunFrames(2);
         t.Press("HUD/SettingsButton");
         t.engine->RunFrames(2);
       }},
      {"pause dialog",
       [](ScreenLayoutTest& t) {
         t.engine->LoadSceneNow("MainPlay");
         t.engine->RunFrames(2);
         t.Press("HUD/PauseButton");
         t.engine->RunFrames(2);
       }},
      {"big map",
       [](ScreenLayoutTest& t) {
         t.engine->LoadSceneNow("MainPlay");
         t.engine->RunFrames(2);
         t.Press("HUD/MapButton");
         t.engine->RunFrames(2);
       }},
      {"death dialog", [](ScreenLayoutTest& t) { t.OpenDeathDialog(); }},
  };
  int run = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.screen);
    FreshRun("fit" + std::to_string(run++));
    c.open(*this);
    const std::vector<UiNode> nodes = Layout();
    std::size_t captions = 0;
    for (const UiNode& node : nodes) {
      const auto* text = node.object->GetComponent<engine::Text>();
      if (!text || text->text.empty() || node.alpha <= 0) continue;
      const engine::Transform* parent = node.object->transform().parent();
      if (!parent || !parent->gameObject().GetComponent<engine::Button>()) continue;
      const auto button = NodeOf(nodes, parent->gameObject());
      if (button == nodes.end()) continue;
      ++captions;
      const float pixels = static_cast<float>(text->fontSize) * node.pixelsPerUnit;
      const CaptionFit fit = FlowCaption(fonts, text->text, pixels, node.rect.width());
      const std::string where = engine::PathOf(*node.object) + " \"" + text->text + "\"";
      EXPECT_LE(fit.widest, button->rect.width()) << where;
      EXPECT_LE(static_cast<float>(fit.lines) * pixels, button->rect.height() + 1) << where;
    }
    EXPECT_GT(captions, 0u);
  }
}


// A dialog's buttons leave its own words readable: no button of the dialog lies over a title or
// a line of it, the close buttons in the top right corners included.
TEST_F(ScreenLayoutTest, NoDialogsButtonCoversItsOwnWords) {
  struct Case {
    const char* dialog;
    std::function<void(ScreenLayoutTest&)> open;
  };
  auto inCity = [](const char* dialog) { return [dialog](ScreenLayoutTest& t) { t.ShowInCity(dialog); }; };
  const Case cases[] = {
      {"Canvas/RewardPanel",
       [](ScreenLayoutTest& t) {
         t.LoadMenu();
         t.GoTo("weapon");
         t.Press("Canvas/WeaponPanel/Weapons/SniperButton");
         t.engine->RunFor(0.5);
         t.Press("Canvas/WeaponPanel/LockedPanel/BuyButton");
         t.engine->RunFrames(2);
       }},
      {"Canvas/SettingsDialog/SettingsPanel",
       [](ScreenLayoutTest& t) {
         t.LoadMenu();
         t.Press("Canvas/MainMenuPanel/SettingsButton");
         t.engine->RunFor(1);
       }},
      {"Canvas/ExitDialog",
       [](ScreenLayoutTest& t) {
         t.LoadMenu();
         t.Press("Canvas/MainMenuPanel/ExitButton");
         t.engine->RunFrames(2);
       }},
      {"DialogCanvas/RewardPanel", inCity("DialogCanvas/RewardPanel")},
      {"DialogCanvas/SettingsDialog/SettingsPanel", inCity("DialogCanvas/SettingsDialog/SettingsPanel")},
      {"DialogCanvas/PauseDialog", inCity("DialogCanvas/PauseDialog")},
      {"DialogCanvas/OutOfTimeDialog", inCity("DialogCanvas/OutOfTimeDialog")},
      {"DialogCanvas/DeadDialog", [](ScreenLayoutTest& t) { t.OpenDeathDialog(); }},
      {"HUD/BusJobPanel", inCity("HUD/BusJobPanel")},
  };
  int run = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dialog);
    FreshRun("words" + std::to_string(run++));
    c.open(*this);
    ASSERT_TRUE(Shown(c.dialog));
    const engine::Transform& dialog = At(c.dialog).transform();
    const std::vector<UiNode> nodes = Layout();
    auto onButton = [](const engine::Transform& of) {
      for (const engine::Transform* at = &of; at; at = at->parent()) {
        if (at->gameObject().GetComponent<engine::Button>()) return true;
      }
      return false;
    };
    std::size_t lines = 0;
    for (const UiNode& words : nodes) {
      const auto* text = words.object->GetComponent<engine::Text>();
      if (!text || text->text.empty() || words.alpha <= 0 || !IsAncestor(dialog, words.object->transform()) ||
          onButton(words.object->transform())) {
        continue;
      }
      ++lines;
      const PixelRect box = WordsOf(words, *text);
      for (const UiNode& button : nodes) {
        if (button.alpha <= 0 || !button.object->GetComponent<engine::Button>() ||
            !IsAncestor(dialog, button.object->transform())) {
          continue;
        }
        EXPECT_FALSE(box.Overlaps(button.rect)) << text->text << " under " << engine::PathOf(*button.object);
      }
    }
    EXPECT_GT(lines, 0u);
  }
}


// A mission's countdown and its objective help button, once a mission shows them, keep clear of
// everything else the HUD draws: the countdown's digits stay readable and the button stays whole.
TEST_F(ScreenLayoutTest, TheMissionCountdownAndObjectiveHelpKeepClearOfTheHud) {
  engine->LoadSceneNow("MainPlay");
  engine->RunFor(6);
  At("HUD/MissionTimer").SetActive(true);
  At("HUD/ObjectiveHelpButton").SetActive(true);
  engine->RunFrames(1);
  const std::vector<UiNode> nodes = Layout();
  const engine::Transform& hud = At("HUD").transform();
  for (const char* path : {"HUD/MissionTimer/MissionTimeText", "HUD/ObjectiveHelpButton"}) {
    SCOPED_TRACE(path);
    const engine::GameObject& piece = At(path);
    const auto found = NodeOf(nodes, piece);
    ASSERT_NE(found, nodes.end());
    const auto* text = piece.GetComponent<engine::Text>();
    const PixelRect box = text ? WordsOf(*found, *text) : found->rect;
    for (const UiNode& node : nodes) {
      const engine::Transform& other = node.object->transform();
      if (node.alpha <= 0 || node.object == &piece || !IsAncestor(hud, other) || IsAncestor(other, piece.transform()) ||
          IsAncestor(piece.transform(), other)) {
        continue;
      }
      const bool draws = node.object->GetComponent<engine::Image>() || node.object->GetComponent<engine::Button>();
      if (!draws || node.rect.width() <= 0 || node.rect.height() <= 0) continue;
      if (CoversTheScreen(node.rect)) continue;
      EXPECT_FALSE(box.Overlaps(node.rect)) << engine::PathOf(*node.object);
    }
  }
}


// In the cheat tank the FIRE button joins the HUD's own buttons, a job's LEAVE JOB and the BOOST
// button included: none of them covers another.
TEST_F(ScreenLayoutTest, TheTanksFireButtonKeepsClearOfTheHudsButtons) {
  engine->LoadSceneNow("MainPlay");
  engine->RunFrames(2);
  At("HUD/TankFireButtons").SetActive(true);
  At("HUD/LeaveJobButton").SetActive(true);
  At("HUD/BoostButton").SetActive(true);
  engine->RunFrames(1);
  const std::vector<UiNode> nodes = Layout();
  EXPECT_EQ(Overlaps(nodes), std::vector<std::string>{});
  const auto fire = NodeOf(nodes, At("HUD/TankFireButtons/TankFireButton"));
  const auto boost = NodeOf(nodes, At("HUD/BoostButton"));
  ASSERT_NE(fire, nodes.end());
  ASSERT_NE(boost, nodes.end());
  EXPECT_FALSE(fire->rect.Overlaps(boost->rect));
}


// The police radio calls in the open city, on foot or in any vehicle (never during a job): its
// panel, its words and its ACCEPT button stay clear of every button the HUD shows then.
TEST_F(ScreenLayoutTest, ThePoliceRadioKeepsClearOfTheHudsButtonsInEveryVehicle) {
  struct Case {
    const char* mode;
    std::vector<const char*> shown;  // what the mode adds to the HUD
  };
  const Case cases[] = {
      {"on foot", {"HUD/EnterPrompt", "HUD/EnterPoliceStationButton"}},
      {"car with nitro", {"HUD/BoostButton"}},
      {"armed car", {"HUD/CarWeapons"}},
      {"helicopter", {"HUD/DroneControls"}},
      {"plane", {"HUD/PlaneControls"}},
      {"train", {"HUD/TrainControls"}},
      {"tank", {"HUD/TankFireButtons", "HUD/TankCursor"}},
  };
  engine->LoadSceneNow("MainPlay");
  engine->RunFor(6);
  const engine::Transform& radio = At("HUD/PoliceRadio").transform();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    for (const char* path : c.shown) At(path).SetActive(true);
    At("HUD/PoliceRadio").SetActive(true);
    engine->RunFrames(1);
    const std::vector<UiNode> nodes = Layout();
    const auto panel = NodeOf(nodes, radio.gameObject());
    ASSERT_NE(panel, nodes.end());
    for (const UiNode& node : nodes) {
      if (node.alpha <= 0 || !node.object->GetComponent<engine::Button>() || IsAncestor(radio, node.object->transform())) {
        continue;
      }
      EXPECT_FALSE(panel->rect.Overlaps(node.rect)) << engine::PathOf(*node.object);
    }
    for (const char* path : c.shown) At(path).SetActive(false);
    At("HUD/PoliceRadio").SetActive(false);
  }
}


// A person's city opens under the loading cover, and the look hint's seconds run out before the
// cover goes: the hint is drawn over the cover, or nobody would ever read it.
TEST_F(ScreenLayoutTest, TheLookHintIsReadOverTheLoadingCover) {
  engine->Service<scenes::RunSettings>().loadingCover = true;
  engine->LoadSceneNow("MainPlay");
  engine->RunFrames(2);
  const std::vector<UiNode> nodes = Layout();
  auto indexOf = [&](const std::string& name) {
    const auto found = std::find_if(nodes.begin(), nodes.end(), [&](const UiNode& n) {
      return n.alpha > 0 && n.object->name() == name;
    });
    return found == nodes.end() ? -1 : static_cast<int>(found - nodes.begin());
  };
  const int cover = indexOf("LoadingCover");
  const int hint = indexOf("LookHint");
  ASSERT_GE(cover, 0);
  ASSERT_GE(hint, 0);
  EXPECT_GT(hint, cover) << "the cover is drawn over the hint";
}


// The customiser's item panel says what is worn in the open category; its description, the
// longest being the one for an empty slot, stays inside the box it is written on.
TEST_F(ScreenLayoutTest, TheCustomisersItemDescriptionStaysInsideItsBox) {
  BakedFonts baked;
  ASSERT_TRUE(baked.fonts.trueType()) << "fonts-dejavu-core is installed by scripts/setup";
  ASSERT_TRUE(baked.built);
  window::UiFonts& fonts = baked.fonts;
  LoadMenu();
  Press("Canvas/MainMenuPanel/CustomiseButton");
  engine->RunFrames(30);
  const std::string page = "Canvas/CustomiserPanel/WearablePage/PageBody/";
  Press(page + "TopCategories/CLOTHESButton");
  Press(page + "CLOTHESMenu/HEADButton");
  engine->RunFrames(2);
  const std::vector<UiNode> nodes = Layout();
  auto nodeOf = [&](const std::string& path) {
    const engine::GameObject& object = At(path);
    const auto found = NodeOf(nodes, object);
    EXPECT_NE(found, nodes.end()) << path;
    return found == nodes.end() ? UiNode{} : *found;
  };
  const UiNode box = nodeOf(page + "ItemPanel/Background");
  const UiNode words = nodeOf(page + "ItemPanel/EquippedDescription");
  const auto& text = *words.object->GetComponent<engine::Text>();
  ASSERT_EQ(text.text, "There is not currently an item equipped in this slot.");
  const float pixels = static_cast<float>(text.fontSize) * words.pixelsPerUnit;
  const CaptionFit fit = FlowCaption(fonts, text.text, pixels, words.rect.width());
  EXPECT_LE(words.rect.left + fit.widest, box.rect.right);
  EXPECT_LE(words.rect.top + static_cast<float>(fit.lines) * pixels, box.rect.bottom);
}

}  // namespace
