// A dialog opened over the city's HUD, as the game opens it, is drawn over everything of the HUD
// that it covers and takes the presses meant for the HUD around it, so no second panel opens
// beside it; its own buttons answer.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "core/hub/KorvinController.h"
#include "core/hud/InventorySystem.h"
#include "core/hud/PauseDialogs.h"
#include "platform/engine/Rendering.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Ui.h"
#include "platform/window/UiLayout.h"
#include "tests/core/menu/MenuFixture.h"

namespace {

using window::PixelRect;
using window::UiNode;

constexpr int kWidth = 1280;
constexpr int kHeight = 720;

bool Draws(const UiNode& node) {
  if (node.alpha <= 0) return false;
  for (const engine::Graphic* graphic : node.object->GetComponents<engine::Graphic>()) {
    if (graphic->enabled() && graphic->color.a > 0) return true;
  }
  return false;
}

class DialogsOverHudTest : public testsupport::MenuFixture {
 public:
  DialogsOverHudTest() { engine::Screen::SetResolution(kWidth, kHeight); }

  void LoadCity() {
    engine->LoadSceneNow("MainPlay");
    engine->RunFrames(2);
  }
  KorvinController& Hub() const { return *engine->FindObjectOfType<KorvinController>(); }
  // Shown as a job, a dealer or the health bar shows it.
  void Show(const std::string& panel) {
    At("DialogCanvas").SetActive(true);
    At(panel).SetActive(true);
    engine->RunFrames(2);
  }
  void OpenDeathDialog() {
    engine->FindObjectOfType<DeadDialogAlternate>()->ActiveDeadDialog();
    engine->RunFor(3);
  }

  struct Case {
    const char* name;
    std::function<void(DialogsOverHudTest&)> open;
    const char* dialog;
  };
  static std::vector<Case> Cases() {
    return {
        {"pause", [](DialogsOverHudTest& t) { t.Press("HUD/PauseButton"); }, "DialogCanvas/PauseDialog"},
        {"death", [](DialogsOverHudTest& t) { t.OpenDeathDialog(); }, "DialogCanvas/DeadDialog"},
        {"out of time", [](DialogsOverHudTest& t) { t.Hub().ShowOutOfTimeDialog(); }, "DialogCanvas/OutOfTimeDialog"},
        {"settings", [](DialogsOverHudTest& t) { t.Press("HUD/SettingsButton"); },
         "DialogCanvas/SettingsDialog/SettingsPanel"},
        {"cheats", [](DialogsOverHudTest& t) { t.Press("HUD/CheatsButton"); }, "DialogCanvas/CheatPanel"},
        {"job prompt", [](DialogsOverHudTest& t) { t.Hub().OpenPermissionDialog("Crane Driver", "Lift them"); },
         "DialogCanvas/JobPermissionDialog"},
        {"locked weapon", [](DialogsOverHudTest&) { InventorySystem::Instance->ActiveLockPanel(true, "Shotgun", 3); },
         "DialogCanvas/LockedPanel"},
        {"leave job", [](DialogsOverHudTest& t) { t.Show("DialogCanvas/LeaveJobDialog"); }, "DialogCanvas/LeaveJobDialog"},
        {"mission failed", [](DialogsOverHudTest& t) { t.Show("DialogCanvas/MissionFailed"); },
         "DialogCanvas/MissionFailed"},
        {"health refill", [](DialogsOverHudTest& t) { t.Show("HUD/RefillHealthDialog"); }, "HUD/RefillHealthDialog"},
        {"ambulance job", [](DialogsOverHudTest& t) { t.Show("HUD/AmbulanceStartPanel"); }, "HUD/AmbulanceStartPanel"},
        {"derby", [](DialogsOverHudTest& t) { t.Show("HUD/DerbyStartDialog"); }, "HUD/DerbyStartDialog"},
    };
  }

  std::vector<UiNode> Layout() const { return window::LayOutCanvases(*engine, kWidth, kHeight); }
};

PixelRect Centre(const PixelRect& rect) {
  const float x = (rect.left + rect.right) / 2;
  const float y = (rect.top + rect.bottom) / 2;
  return {x, y, x + 1, y + 1};
}

// Every control shown beside the dialog that a press at its centre still reaches, and how many of
// the dialog's own controls answer such a press; a control of the dialog that does not is a
// failure.
struct Answers {
  std::vector<std::string> beside;
  std::size_t own = 0;
  std::size_t others = 0;
};
Answers PressEveryControl(const std::vector<UiNode>& nodes, const engine::GameObject& dialog) {
  Answers answers;
  for (const UiNode& node : nodes) {
    const auto* control = node.object->GetComponent<engine::Selectable>();
    if (!control || !control->enabled()) continue;
    const PixelRect at = Centre(node.rect);
    const UiNode* hit = window::HitTest(nodes, at.left, at.top);
    if (!hit) {
      ADD_FAILURE() << engine::PathOf(*node.object) << " takes no press";
      continue;
    }
    if (node.object->transform().IsChildOf(dialog.transform())) {
      ++answers.own;
      EXPECT_EQ(window::ControlFor(*hit->object), control) << engine::PathOf(*node.object);
    } else {
      ++answers.others;
      if (!hit->object->transform().IsChildOf(dialog.transform())) {
        answers.beside.push_back(engine::PathOf(*node.object));
      }
    }
  }
  return answers;
}

TEST_F(DialogsOverHudTest, AnOpenDialogTakesThePressesMeantForTheHudAroundItAndAnswersItsOwn) {
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.name);
    LoadCity();
    c.open(*this);
    const engine::GameObject& dialog = At(c.dialog);
    ASSERT_TRUE(dialog.activeInHierarchy());
    const Answers answers = PressEveryControl(Layout(), dialog);
    EXPECT_EQ(answers.beside, std::vector<std::string>{});
    EXPECT_GE(answers.own, 1u);
    EXPECT_GE(answers.others, 5u);  // the pause, map, settings, spin and cheats buttons at least
  }
}

// The menu's questions wait for their answer likewise: the panel under each keeps still.
TEST_F(DialogsOverHudTest, TheMenusQuestionsTakeThePressesMeantForThePanelUnderThem) {
  struct MenuCase {
    const char* name;
    std::function<void(DialogsOverHudTest&)> open;
    const char* dialog;
  };
  const MenuCase cases[] = {
      {"quit", [](DialogsOverHudTest& t) { t.Press("Canvas/MainMenuPanel/ExitButton"); }, "Canvas/ExitDialog"},
      {"spawn point",
       [](DialogsOverHudTest& t) {
         t.GoTo("spawn");
         t.Press("Canvas/SpawnPanel/Icons/Icon1");
       },
       "Canvas/SpawnPanel/AcceptDialog"},
      {"coins offer",
       [](DialogsOverHudTest& t) {
         t.GoTo("weapon");
         t.At("RatingCanvas/RateGame").SetActive(false);  // the rating prompt of a first run, answered
         t.At("Canvas/RewardPanel").SetActive(true);
       },
       "Canvas/RewardPanel"},
  };
  for (const MenuCase& c : cases) {
    SCOPED_TRACE(c.name);
    LoadMenu();
    c.open(*this);
    engine->RunFrames(2);
    const engine::GameObject& dialog = At(c.dialog);
    ASSERT_TRUE(dialog.activeInHierarchy());
    const Answers answers = PressEveryControl(Layout(), dialog);
    EXPECT_EQ(answers.beside, std::vector<std::string>{});
    EXPECT_GE(answers.own, 1u);
    EXPECT_GE(answers.others, 2u);
  }
}

// The derby's dialogs stop the arena and wait for their answer: its fire buttons beside them keep
// still, so no rocket is spent behind a dialog.
TEST_F(DialogsOverHudTest, TheDerbysDialogsTakeThePressesMeantForItsHud) {
  for (const char* dialogPath : {"DerbyDialogs/MissionFailedDialog", "DerbyDialogs/MissionCompleteDialog",
                                 "DerbyDialogs/OutOfTimeDialog", "DerbyDialogs/RefillHealthDialog"}) {
    SCOPED_TRACE(dialogPath);
    engine->LoadSceneNow("K3Derby");
    engine->RunFor(4);  // past the intro: the HUD with its fire buttons is up
    ASSERT_TRUE(At("DerbyCanvas/FireButton").activeInHierarchy());
    At(dialogPath).SetActive(true);
    engine->RunFrames(2);
    const engine::GameObject& dialog = At(dialogPath);
    ASSERT_TRUE(dialog.activeInHierarchy());
    const Answers answers = PressEveryControl(Layout(), dialog);
    EXPECT_EQ(answers.beside, std::vector<std::string>{});
    EXPECT_GE(answers.own, 1u);
    EXPECT_GE(answers.others, 2u);  // the two fire buttons
    engine->time().timeScale = 1;
  }
}

// Nothing the parts built after a dialog's put on the same canvas (the crosshair, the vehicles'
// and the cheats' buttons) is drawn over it; the death dialog, answered first, is drawn over the
// out-of-time dialog it may come with.
TEST_F(DialogsOverHudTest, NothingOfTheHudIsDrawnOverAnOpenDialog) {
  std::vector<Case> cases = Cases();
  cases.push_back({"death over out of time",
                   [](DialogsOverHudTest& t) {
                     t.Hub().ShowOutOfTimeDialog();
                     t.OpenDeathDialog();
                   },
                   "DialogCanvas/DeadDialog"});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LoadCity();
    c.open(*this);
    const engine::GameObject& dialog = At(c.dialog);
    const std::vector<UiNode> nodes = Layout();
    const auto box = std::find_if(nodes.begin(), nodes.end(), [&](const UiNode& node) { return node.object == &dialog; });
    ASSERT_NE(box, nodes.end());
    for (auto over = box + 1; over != nodes.end(); ++over) {
      const bool itsOwn = over->object->transform().IsChildOf(dialog.transform());
      if (itsOwn || !Draws(*over) || !over->rect.Overlaps(box->rect)) continue;
      ADD_FAILURE() << engine::PathOf(*over->object) << " is drawn over " << c.dialog;
    }
  }
}

}  // namespace
