/*
 * Checks the customiser's screens in small pieces, each built by hand on an empty scene: button
 * rows and label shifters, a swatch, demo screens with their pages, the orbit camera and the
 * moving of meshes between objects. A test creates the objects, sets the handles that a finished
 * scene would have set, and then either calls a component directly or runs a frame so that it can
 * start. Where a frame is run, the wiring has to come first, because the start reads it. Templates
 * are registered once in the fixture, so each test can make rows and models by name.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/menu/CharacterCustmization.h"
#include "customiser/CleanManager.h"
#include "customiser/DemoUI.h"
#include "customiser/DressingPages.h"
#include "customiser/GameGlue.h"
#include "customiser/WearableShifter.h"
#include "platform/engine/Assets.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Rendering.h"
#include "platform/engine/UiWidgets.h"
#include "scenes/ModularCharacterContent.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::Button;
using engine::GameObject;
using engine::Scene;
using namespace Vantor;
using namespace Vantor::Demos;

// Pages and widgets on a bare stage, with the parts each test wires itself.
class ShiftersAndScreensTest : public testsupport::EngineFixture {
 protected:
  ShiftersAndScreensTest() {
    scenes::RegisterModularCharacter(*engine);
    // One cell serves both kinds of row, so it carries the plain button as well as the
    // WearableButton part.
    engine->RegisterTemplate("Cell", [](GameObject& root) {
      root.AddComponent<engine::RectTransform>().sizeDelta = {40, 40};
      root.AddComponent<engine::Image>();
      root.AddComponent<Button>();
      root.AddComponent<WearableButton>();
    });
  }
  Scene& Stage() {
    return LoadScene([](Scene&) {});
  }
  Button& MakeButton(Scene& scene, const std::string& name) {
    return scene.CreateObject(name).AddComponent<Button>();
  }
  // Builds a row of either kind with its two arrows but does not initialise it. The caller adds
  // the buttons first and then calls InitShifter, which works out the limit from how many there
  // are.
  template <class Shifter>
  Shifter& Row(Scene& scene, int shown) {
    GameObject& row = scene.CreateObject("Row");
    auto& shifter = row.AddComponent<Shifter>();
    shifter.maxShownItems = shown;
    shifter.buttonPrefab = engine::TemplateRef{"Cell"};
    shifter.contentParent = scene.CreateObject("Content", &row.transform()).transform();
    shifter.shiftPrevButton = MakeButton(scene, "Prev");
    shifter.shiftNextButton = MakeButton(scene, "Next");
    return shifter;
  }
  // Looks at the button's own switch, not at whether its parents are active.
  static bool Active(const engine::Handle<Button>& button) { return button->gameObject().activeSelf(); }
};

TEST_F(ShiftersAndScreensTest, AButtonRowPagesOneButtonAtATimeAndOnlyWhileThereIsMoreToShow) {
  Scene& scene = Stage();
  auto& row = Row<ToggleShifter>(scene, 4);
  // Each button gets a different red so that it can be recognised: number 2 has 0.2, which the
  // highlight check below relies on.
  for (int i = 0; i < 7; ++i) ASSERT_NE(row.CreateNewToggleButton({0.1f * static_cast<float>(i), 0, 0, 1}), nullptr);
  row.InitShifter();
  // Seven buttons in a window of four leave three steps, 7 - 4 = 3.
  EXPECT_EQ(row.maxShift, 3);
  EXPECT_TRUE(Active(row.shiftNextButton));
  EXPECT_FALSE(Active(row.shiftPrevButton));
  EXPECT_EQ(row.toggleButtonList[2]->colors.highlightedColor, (engine::Color{0.2f, 0, 0, 1}));
  // Two presses more than there are steps, so the index must stop at 3. The window then shows
  // buttons 3 to 6, and 0 to 2 are hidden.
  for (int i = 0; i < 5; ++i) row.ShiftRight();
  EXPECT_EQ(row.currentFirstItemIndex, 3);
  EXPECT_FALSE(Active(row.shiftNextButton));
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(row.toggleButtonList[static_cast<std::size_t>(i)]->gameObject().activeSelf());
  // One step back gives a window of 2 to 5 with buttons left over on both sides, so both arrows
  // show.
  row.ShiftLeft();
  EXPECT_TRUE(row.toggleButtonList[2]->gameObject().activeSelf());
  EXPECT_TRUE(Active(row.shiftNextButton));
  EXPECT_TRUE(Active(row.shiftPrevButton));

  auto& short_ = Row<WearableShifter>(scene, 4);
  short_.InitShifter();
  // With no buttons the limit is 0 - 4 = -4. A negative limit must mean that there is nowhere to
  // go: neither step moves the index and both arrows stay hidden.
  EXPECT_EQ(short_.maxShift, -4);
  short_.ShiftRight();
  short_.ShiftLeft();
  EXPECT_EQ(short_.currentFirstItemIndex, 0);
  EXPECT_FALSE(Active(short_.shiftNextButton));
  EXPECT_FALSE(Active(short_.shiftPrevButton));
}

TEST_F(ShiftersAndScreensTest, ALabelShifterClampsItsIndexAndKeepsItsChoiceWhenGivenNothing) {
  Scene& scene = Stage();
  GameObject& object = scene.CreateObject("Colours");
  auto& shifter = object.AddComponent<MaterialShifter>();
  shifter.displayedLabel = scene.CreateObject("Label").AddComponent<engine::Text>();
  shifter.shiftPrevButton = MakeButton(scene, "Prev");
  shifter.shiftNextButton = MakeButton(scene, "Next");
  const std::vector<MaterialRef> colours{std::make_shared<engine::Material>("Red"),
                                         std::make_shared<engine::Material>("Blue")};
  // Index 5 does not exist in a list of two and is brought down to the last one, 1.
  shifter.SetCurrentShifter(&colours, 5);
  EXPECT_EQ(shifter.currentIndex, 1);
  EXPECT_EQ(shifter.displayedLabel->text, "Blue");
  // At its ends this shifter greys its arrows out, while the button row hides them.
  EXPECT_FALSE(shifter.shiftNextButton->interactable);
  EXPECT_TRUE(shifter.shiftPrevButton->interactable);
  shifter.ShiftRight();
  EXPECT_EQ(shifter.currentIndex, 1);
  shifter.ShiftLeft();
  EXPECT_EQ(shifter.displayedLabel->text, "Red");
  // Here the limit is the last index, 2 - 1 = 1, as one entry is shown at a time.
  EXPECT_EQ(shifter.maxShift, 1);
  shifter.UpdateCurrentIndex(-3);
  EXPECT_EQ(shifter.currentIndex, 0);

  const std::vector<MaterialRef> none;
  // An empty list changes the label but not the choice: the current material is still Red from
  // before.
  shifter.SetCurrentShifter(&none, 0);
  EXPECT_EQ(shifter.displayedLabel->text, "NO MATERIAL AVAILABLE");
  EXPECT_EQ(shifter.currentMaterial, colours[0]);
  // A null list is accepted too and leaves the shifter with no options.
  shifter.SetCurrentShifter(nullptr, 0);
  EXPECT_EQ(shifter.materialOptions.size(), 0u);
}

// An item without colours follows one with colours: the arrows keep the last item's bounds, and
// neither arrow may step into the now empty list.
TEST_F(ShiftersAndScreensTest, AColourShifterLeftWithoutOptionsStepsNowhere) {
  struct Case {
    const char* name;
    int startAt;          // where the earlier item's colour stood
    bool emptiedByPanel;  // through the item panel's "nothing worn" rather than an empty item
    bool right;
  };
  // Each start leaves room for the step under the old bounds of three colours: from 0 the next
  // arrow still seems to have somewhere to go, and from 2 the previous one does. A step that
  // trusted those bounds would read from an empty list.
  const Case cases[] = {
      {"next after an item without colours", 0, false, true},
      {"previous after an item without colours", 2, false, false},
      {"next after the panel showed nothing worn", 0, true, true},
  };
  Scene& scene = Stage();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // New objects for each case, so that no index or bound is carried over from the one before.
    GameObject& object = scene.CreateObject("Colours");
    auto& shifter = object.AddComponent<MaterialShifter>();
    shifter.displayedLabel = scene.CreateObject("Label").AddComponent<engine::Text>();
    shifter.shiftPrevButton = MakeButton(scene, "Prev");
    shifter.shiftNextButton = MakeButton(scene, "Next");
    auto& panel = scene.CreateObject("Panel").AddComponent<WearableMenuElements>();
    // The panel works on the same shifter, so both ways of emptying it can be compared.
    panel.wearableMaterialShifter = shifter;
    const std::vector<MaterialRef> colours{std::make_shared<engine::Material>("Red"),
                                           std::make_shared<engine::Material>("Green"),
                                           std::make_shared<engine::Material>("Blue")};
    shifter.SetCurrentShifter(&colours, c.startAt);
    const std::vector<MaterialRef> none;
    if (c.emptiedByPanel) {
      panel.ShowElementsForNonEquipped();
    } else {
      shifter.SetCurrentShifter(&none, 0);
    }
    // Read after the emptying, because it is the step alone that must change nothing.
    const int index = shifter.currentIndex;
    const MaterialRef kept = shifter.currentMaterial;
    c.right ? shifter.ShiftRight() : shifter.ShiftLeft();
    EXPECT_EQ(shifter.currentIndex, index);
    EXPECT_EQ(shifter.currentMaterial, kept);
  }
}

TEST_F(ShiftersAndScreensTest, ASwatchGlowsWhileThePointerIsOverIt) {
  Scene& scene = Stage();
  GameObject& object = scene.CreateObject("Swatch");
  object.AddComponent<engine::Image>();
  auto& button = object.AddComponent<Button>();
  button.colors.normalColor = {0.2f, 0.3f, 0.4f, 1};
  // The swatch is given its button before the frame and the pointer events.
  object.AddComponent<SwatchButton>().thisButton = button;
  engine->RunFrame();
  engine::SendPointerEnter(object);
  // The glow comes from the multiplier, while the base colour stays as it was. Leaving therefore
  // only has to set the multiplier back to 1.
  EXPECT_EQ(button.colors.colorMultiplier, 2);
  EXPECT_EQ(button.colors.normalColor, (engine::Color{0.2f, 0.3f, 0.4f, 1}));
  engine::SendPointerExit(object);
  EXPECT_EQ(button.colors.colorMultiplier, 1);
}

TEST_F(ShiftersAndScreensTest, AScreenWithoutAModelStartsItsFirstPageAnyway) {
  Scene& scene = Stage();
  int unloaded = 0;
  // The event belongs to the class and not to one screen, so a single counter hears both screens
  // below.
  WearableDemoSceneUI::OnUnloadCharacter.Add("count", [&] { ++unloaded; }, &scene.CreateObject("Listener"));
  GameObject& controls = scene.CreateObject("Controls");
  GameObject& pageObject = scene.CreateObject("Page");
  auto& page = pageObject.AddComponent<MorphPage>();
  page.pageElements.emplace_back(scene.CreateObject("Element", &pageObject.transform()));
  auto& screen = scene.CreateObject("Screen").AddComponent<BuilderDemoUI>();
  screen.sceneControls = controls;
  screen.demoPages.emplace_back(page);
  // A second screen with no pages at all must start without trouble as well.
  auto& empty = scene.CreateObject("EmptyScreen").AddComponent<ClosetDemoUI>();
  engine->RunFrame();
  EXPECT_FALSE(controls.activeSelf());
  // One call from each of the two screens, as neither has a model.
  EXPECT_EQ(unloaded, 2);
  EXPECT_FALSE(page.manager);
  // The page is listed by the first screen, yet it ends up pointing to the one that started last.
  // It is loaded and active all the same.
  EXPECT_EQ(page.demoUI.get(), &empty) << "the last screen to start";
  EXPECT_TRUE(page.pageDataLoaded);
  EXPECT_TRUE(page.pageIsActive);
  EXPECT_TRUE(page.pageElements[0]->activeSelf());
  screen.ShowPageAt(7);  // out of range: nothing
  EXPECT_TRUE(page.pageIsActive);
}

TEST_F(ShiftersAndScreensTest, TheCharacterPageWarnsBeforeReplacingAndDecliningTakesBackAnExit) {
  Scene& scene = Stage();
  // The model and its manager exist before the page starts, which is what makes the page open with
  // its warning.
  GameObject& model = *engine->Instantiate(std::string(scenes::kStylizedMaleModel));
  auto& manager = model.AddComponent<CleanManager>();
  // The screen starts first, so the page finds the model already there when it starts.
  auto& screen = scene.CreateObject("Screen").AddComponent<BuilderDemoUI>();
  screen.cleanManager = manager;
  screen.stylesToLoadFrom = {engine->Service<engine::Assets>().Load<CharacterStyle>(scenes::kStylizedMaleStyle)};
  GameObject& pageObject = scene.CreateObject("CharacterPage");
  auto& page = pageObject.AddComponent<CharacterPage>();
  // The order matters, since elements are picked by index: 0 is the save part and 2 the warning.
  for (const char* element : {"Save", "Load", "Warning"}) {
    page.pageElements.emplace_back(scene.CreateObject(element, &pageObject.transform()));
  }
  page.saveNameWarningLabel = scene.CreateObject("NameWarning");
  page.saveCharacterNameField = scene.CreateObject("Name").AddComponent<engine::InputField>();
  screen.demoPages.emplace_back(page);
  engine->RunFrame();
  ASSERT_EQ(page.manager.get(), &manager);
  // Follows this one manager, so that its destruction can be told from a mere change of the
  // screen's handle.
  const engine::Handle<CleanManager> first(&manager);
  EXPECT_TRUE(page.pageElements[2]->activeSelf()) << "a model is there: the page warns first";
  EXPECT_FALSE(page.pageElements[0]->activeSelf());

  // The name field is still empty, so the save is refused and the label appears. Selecting the
  // field takes the label away again.
  page.SaveCharacterData();
  EXPECT_TRUE(page.saveNameWarningLabel->activeSelf()) << "no name, no file";
  page.InputSelect();
  EXPECT_FALSE(page.saveNameWarningLabel->activeSelf());

  page.ExitScene();
  // Confirming can mean two things: quit, if an exit was asked for, or replace the character.
  // Declining must drop the exit request, or the confirmation below would close the application.
  page.DeclineDestroy();
  EXPECT_TRUE(page.pageElements[0]->activeSelf());
  page.ConfirmDestroy();
  EXPECT_FALSE(engine->app().quitRequested());
  // The old manager's handle is checked after a frame has run, and the screen must by then hold a
  // new one.
  engine->RunFrame();
  EXPECT_FALSE(first) << "the character was replaced instead";
  EXPECT_TRUE(screen.cleanManager);
  // The same exit without declining in between, so this time the confirmation does quit.
  page.ExitScene();
  page.ConfirmDestroy();
  EXPECT_TRUE(engine->app().quitRequested());
}

TEST_F(ShiftersAndScreensTest, TheOrbitCameraTurnsOnlyAtPresetZero) {
  Scene& scene = Stage();
  GameObject& target = scene.CreateObject("Target");
  GameObject& eye = scene.CreateObject("Eye");
  eye.transform().SetPosition({0, 1, -5});
  eye.AddComponent<engine::Camera>();
  auto& orbit = eye.AddComponent<camorbit>();
  orbit.target = target.transform();
  // Pose 0 equals the camera's starting position, so any difference found after the first frames
  // is due to the orbit and not to a jump to the preset.
  for (const engine::Vector3& at : {engine::Vector3{0, 1, -5}, engine::Vector3{3, 1, 0}, engine::Vector3{0, 4, -2}}) {
    orbit.campos.emplace_back(scene.CreateObject("Pose").transform());
    orbit.campos.back()->SetPosition(at);
  }
  engine->RunFrames(10);
  EXPECT_NE(eye.transform().position(), (engine::Vector3{0, 1, -5})) << "orbiting from the start";
  orbit.camchange(2);
  // Read without running a frame, so the change to a preset has to take effect at once. Ten more
  // frames must then leave the camera exactly there.
  const engine::Vector3 parked = eye.transform().position();
  EXPECT_EQ(parked, (engine::Vector3{0, 4, -2}));
  engine->RunFrames(10);
  EXPECT_EQ(eye.transform().position(), parked);
  // There are three presets, 0 to 2. An unknown number must not set the camera turning again.
  orbit.camchange(9);  // no such preset
  EXPECT_FALSE(orbit.rotateon);
  orbit.camchange(0);
  engine->RunFrames(5);
  EXPECT_NE(eye.transform().position(), (engine::Vector3{0, 1, -5}));
}

TEST_F(ShiftersAndScreensTest, TheCarryOverMovesEveryChildButTheFirstAndAModelWithOneChildMovesNothing) {
  Scene& scene = Stage();
  GameObject& carrier = scene.CreateObject("Carrier");
  auto& keeper = carrier.AddComponent<SkinMeshesHandler>();
  auto& rebind = carrier.AddComponent<RebindMesh>();
  rebind.smh = keeper;
  GameObject& lone = scene.CreateObject("Lone");
  scene.CreateObject("Armature", &lone.transform());
  // The first child stays with its model, so with just one child there is nothing to carry over.
  keeper.KeepSkinMesh(&lone.transform());
  EXPECT_EQ(lone.transform().childCount(), 1);
  EXPECT_EQ(carrier.transform().childCount(), 0);

  GameObject& model = *engine->Instantiate(std::string(scenes::kStylizedMaleModel));
  const int children = model.transform().childCount();
  // At least two children have to move. With only one, a loop that loses its place while children
  // leave the parent would still pass.
  ASSERT_GT(children, 2);
  keeper.KeepSkinMesh(&model.transform());
  EXPECT_EQ(model.transform().childCount(), 1);
  // All but the first child are now under the carrier. No frame runs in between, so collecting the
  // meshes and handing them to the re-bind both happen within the call.
  EXPECT_EQ(carrier.transform().childCount(), children - 1);
  EXPECT_TRUE(keeper.skinMeshTransform.empty()) << "drained by the re-bind";
}

}  // namespace
