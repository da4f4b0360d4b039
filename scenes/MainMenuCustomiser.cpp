/*
 * Assembles the customiser's object tree once and hands it over switched off.
 * BuildCustomiserScreen registers the button templates, loads the style, builds the stage, then
 * hangs the frame, pages, tabs and save slots under one panel. The builders return references,
 * which it uses to link the parts: the pages go into the BuilderDemoUI, and the save manager gets
 * that same UI and the model's CleanManager. Buttons and sliders reach their targets through
 * method names given as strings, and through indices that must match the order in which pages,
 * rows and sliders are pushed into their lists.
 */
#include <string>
#include <vector>

#include "core/menu/CharacterCustmization.h"
#include "core/menu/MenueScreen.h"
#include "customiser/CleanManager.h"
#include "customiser/DemoUI.h"
#include "customiser/DressingPages.h"
#include "customiser/GameGlue.h"
#include "customiser/RuntimeSaveManager.h"
#include "customiser/WearableShifter.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Assets.h"
#include "platform/engine/Audio.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Rendering.h"
#include "platform/engine/UiWidgets.h"
#include "scenes/MainMenuParts.h"
#include "scenes/MenuKit.h"
#include "scenes/ModularCharacterContent.h"
#include "scenes/SceneKit.h"

// The customiser screen of the menu: the model on a stage of its own, the page tabs and the
// wearables, cosmetics and morph pages, the nine save slots and the play button.
namespace scenes::mainmenu {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Scene;
using engine::Transform;
using engine::Vector2;
using engine::Vector3;
using menukit::Panel;
using menukit::Picture;
using menukit::TextButton;
using menukit::Wire;
using namespace Vantor;
using namespace Vantor::Demos;

// ---- Data -----------------------------------------------------------------------------------

const Vector3 kStage{300, 0, 0};  // far from the menu's other sets, so its camera sees only the model
// The model stands left of the page panel: the camera stands off to his left.
const Vector3 kZoomOut{-0.75f, 1.05f, 4.6f};
// Both zoom points are relative to the stage. Zooming in brings the camera from 4.6 to 1.6 in
// front of the model and lifts it from 1.05 to 1.62.
const Vector3 kZoomIn{-0.3f, 1.62f, 1.6f};
constexpr float kZoomOutPitch = 4;
constexpr float kZoomInPitch = 6;
// Also the number of entries of saveSlots that BuildSaveSlots fills, so it must not exceed that
// container's size. The strip sets a limit too: the ninth cell has offset 4 + 137 * 8 = 1100 and
// is 130 wide, which makes 1230 of 1240.
constexpr int kSlotCount = 9;
constexpr int kHalfCellCaption = 16;  // a caption that fits a button of half a save slot
// Shared by the button rows, the label rows and the swatch containers. The buttons of a row get 80
// less, 360, which leaves 40 at each end for an arrow.
constexpr float kRowWidth = 440;

// These names link RegisterTemplates to the TemplateRefs set on the shifters and the cosmetic
// page. Both sides must use the same constant, or the reference names a template that was not
// registered.
constexpr const char* kItemButton = "CustomiserItemButton";
constexpr const char* kSwatchButton = "CustomiserSwatchButton";
constexpr const char* kSwatchRow = "CustomiserSwatchRow";

// One wearable row. The caption is the button's text and also the stem of the object names, so
// CHEST gives "CHESTButton" and "CHESTRow".
struct Category {
  const char* caption;
  WearableCategory category;
};
// A group of rows behind one top button. Its menu is 96 high and takes three buttons to a line at
// a step of 48, so six rows fill it and a seventh would fall below.
struct TopCategory {
  const char* caption;
  std::vector<Category> rows;
};
// Order matters here: a group's position is the argument of SelectTopCategoryAt, and rows are
// numbered straight through the groups, so CHEST is 0, NECK is 6, HAIR is 12 and RIGHT HAND is 15.
// BuildWearablePage derives buttons and lists from this one table, so a reordering keeps them in
// step.
const TopCategory kTopCategories[] = {
    {"CLOTHES",
     {{"CHEST", WearableCategory::Chest},
      {"LEGS", WearableCategory::Legs},
      {"FEET", WearableCategory::Feet},
      {"HANDS", WearableCategory::Hands},
      {"HEAD", WearableCategory::Head},
      {"BACK", WearableCategory::Back}}},
    {"EXTRAS",
     {{"NECK", WearableCategory::Neck},
      {"WAIST", WearableCategory::Waist},
      {"WRISTS", WearableCategory::Wrists},
      {"SHOULDERS", WearableCategory::Shoulders},
      {"EARS", WearableCategory::Earwear},
      {"EYES", WearableCategory::Eyewear}}},
    {"LOOKS",
     {{"HAIR", WearableCategory::Hairstyle},
      {"FACIAL", WearableCategory::Adornment},
      {"LEFT HAND", WearableCategory::LeftHand},
      {"RIGHT HAND", WearableCategory::RightHand}}},
};

// The caption is for the player and names the row object, while shape is the name given to the
// MorphSlider and has to match the model's own.
struct Morph {
  const char* caption;
  const char* shape;
};
// An entry's position becomes both the argument of ApplySliderAt and its place in the page's
// morphSliders.
const Morph kMorphs[] = {{"BODY", "Body_Fat_Morph"},
                         {"HEIGHT", "Body_Height_Morph"},
                         {"HEAD", "Head_Size_Morph"},
                         {"NOSE", "Nose_Morph"},
                         {"JAW", "Jaw_Morph"}};

const Color kPanel{0.08f, 0.1f, 0.16f, 0.9f};
// The three pages share this size and the same anchor and offset, so they lie on top of one
// another and switching tabs moves nothing.
const Vector2 kPageSize{480, 470};
const Color kTab{0.22f, 0.24f, 0.3f, 1};

// ---- The stage's view -----------------------------------------------------------------------

// The stage camera draws while the customiser screen is shown, over the menu's own camera, and the
// stage's lamp shines only then: a lamp anywhere in the scene would take the light from the eye
// that lights the menu's other screens, which have no light of their own.
class CustomiserStageView : public engine::Component {
  KORVIN_COMPONENT(CustomiserStageView, engine::Component)

  engine::Handle<engine::Camera> stageCamera;
  engine::Handle<engine::GameObject> stageLight;

  void OnEnable() override { Show(true); }
  void OnDisable() override { Show(false); }

 private:
  // Each handle is tested by itself, so an empty one does not keep the other from being switched.
  // The camera is switched as a component, the light as a whole object.
  void Show(bool on) {
    if (engine::Camera* camera = stageCamera.get()) camera->SetEnabled(on);
    if (engine::GameObject* light = stageLight.get()) light->SetActive(on);
  }
};

// ---- Builders -------------------------------------------------------------------------------

GameObject& Box(Scene& scene, std::string name, Transform& parent, const Vector2& anchor, const Vector2& offset,
                const Vector2& size, const Color& color) {
  GameObject& box = Panel(scene, std::move(name), parent, anchor, offset, size);
  // The backing picture takes no pointer hits, so it cannot catch a tap meant for a control.
  Picture(box, "Panel", color).raycastTarget = false;
  return box;
}

// Finds the label by the child name "Caption". If the child or its Text is absent the call does
// nothing and reports nothing, so a renamed caption would simply keep its old size.
void SetCaptionSize(engine::Button& button, int size) {
  if (auto* label = button.gameObject().transform().Find("Caption")) {
    if (auto* text = label->gameObject().GetComponent<engine::Text>()) text->fontSize = size;
  }
}

// Takes a TextButton and replaces its size and caption size. With the default null target no
// component is given to call; the save slots use this and keep the buttons in their own fields
// instead.
engine::Button& SmallButton(Scene& scene, std::string name, Transform& parent, const std::string& caption,
                            const Vector2& anchor, const Vector2& offset, const Vector2& size,
                            engine::Component* target = nullptr, std::string method = {},
                            std::optional<engine::Value> argument = std::nullopt) {
  engine::Button& button = TextButton(scene, std::move(name), parent, caption, anchor, offset, target,
                                      std::move(method), std::move(argument));
  if (auto* rect = button.gameObject().GetComponent<engine::RectTransform>()) rect->sizeDelta = size;
  // Sets 20 for every button made here, so a caller that wants another size has to call
  // SetCaptionSize afterwards, as BuildSaveSlots does.
  SetCaptionSize(button, 20);
  return button;
}

// A row of buttons paged by two arrows, its buttons placed by a layout group.
template <class Shifter>
Shifter& ButtonRow(Scene& scene, std::string name, Transform& parent, const Vector2& offset, const char* buttonTemplate,
                   int shown, float cell) {
  // The row is 8 taller than its buttons, 4 above and 4 below: item buttons of 64 give a row of
  // 72. Any Shifter used here needs the fields set below and methods called ShiftLeft and
  // ShiftRight, since the arrows find those by name.
  GameObject& row = Panel(scene, std::move(name), parent, {0.5f, 1}, offset, {kRowWidth, cell + 8});
  Picture(row, "Row", {0.12f, 0.14f, 0.2f, 1}).raycastTarget = false;
  auto& shifter = row.AddComponent<Shifter>();
  // The count should suit the content's width of 360: four item buttons of 76 with three gaps of 6
  // take 322.
  shifter.maxShownItems = shown;
  shifter.buttonPrefab = engine::TemplateRef{buttonTemplate};
  // The 80 taken off leaves 40 on each side. An arrow is 34 wide and set in by 4, so it ends at 38
  // and does not cover the buttons.
  GameObject& content = Panel(scene, "Content", row.transform(), {0.5f, 0.5f}, {0, 0}, {kRowWidth - 80, cell});
  auto& layout = content.AddComponent<engine::LayoutGroup>();
  layout.spacing = 6;
  content.AddComponent<engine::RectMask>();  // the buttons past the row's room wait out of sight
  shifter.contentParent = content.transform();
  shifter.shiftPrevButton = SmallButton(scene, "PrevButton", row.transform(), "<", {0, 0.5f}, {4, 0}, {34, cell},
                                        &shifter, "ShiftLeft");
  shifter.shiftNextButton = SmallButton(scene, "NextButton", row.transform(), ">", {1, 0.5f}, {-4, 0}, {34, cell},
                                        &shifter, "ShiftRight");
  return shifter;
}

// A label between two arrows; each arrow also calls the page's method after the step.
template <class Shifter>
Shifter& LabelRow(Scene& scene, std::string name, Transform& parent, const std::string& caption, const Vector2& anchor,
                  const Vector2& offset, engine::Component* page, const std::string& method) {
  GameObject& row = Panel(scene, std::move(name), parent, anchor, offset, {kRowWidth, 44});
  kit::Label(scene, "Caption", row.transform(), caption, {0, 0.5f}, {14, 0}, 18);
  auto& shifter = row.AddComponent<Shifter>();
  // The value label starts empty and is handed to the shifter, which owns what it displays; the
  // fixed caption on the left is not kept.
  shifter.displayedLabel = kit::Label(scene, "Value", row.transform(), "", {0.5f, 0.5f}, {40, 0}, 20);
  engine::Button& previous = SmallButton(scene, "PrevButton", row.transform(), "<", {0, 0.5f}, {130, 0}, {40, 40},
                                         &shifter, "ShiftLeft");
  engine::Button& next = SmallButton(scene, "NextButton", row.transform(), ">", {1, 0.5f}, {-10, 0}, {40, 40},
                                     &shifter, "ShiftRight");
  // The page's method is wired second, behind ShiftLeft or ShiftRight, so that it works on the
  // value already stepped to. With a null page the arrows just step.
  if (page) {
    Wire(previous, *page, method);
    Wire(next, *page, method);
  }
  shifter.shiftPrevButton = previous;
  shifter.shiftNextButton = next;
  return shifter;
}

// Can be called again for the same engine: the three templates are registered together, so finding
// the first is taken to mean that all are there. A template added later needs to go below this
// check with the others.
void RegisterTemplates(engine::Engine& engine) {
  if (engine.HasTemplate(kItemButton)) return;
  engine.RegisterTemplate(kItemButton, [](GameObject& root) {
    auto& rect = root.AddComponent<engine::RectTransform>();
    rect.sizeDelta = {76, 64};
    auto& image = root.AddComponent<engine::Image>();
    image.color = {0.3f, 0.33f, 0.42f, 1};
    auto& button = root.AddComponent<engine::Button>();
    button.transition = engine::Transition::ColorTint;
    button.colors.highlightedColor = {1.2f, 1.2f, 1.3f, 1};
    root.AddComponent<WearableButton>().thisButton = button;
    GameObject& caption = root.scene().CreateObject("Caption", &root.transform());
    auto& captionRect = caption.AddComponent<engine::RectTransform>();
    // Anchors from 0 to 1 stretch the caption over the whole button, and the negative size then
    // narrows it by 4, to 72 on a button 76 wide.
    captionRect.anchorMin = {0, 0};
    captionRect.anchorMax = {1, 1};
    captionRect.sizeDelta = {-4, 0};
    auto& text = caption.AddComponent<engine::Text>();
    text.fontSize = 13;
    text.alignment = engine::TextAnchor::MiddleCenter;
    // The text covers the button, so it must let pointer hits pass to the image below.
    text.raycastTarget = false;
  });
  // A swatch has no caption. Its root carries the image, the button and the SwatchButton that
  // refers to that button.
  engine.RegisterTemplate(kSwatchButton, [](GameObject& root) {
    root.AddComponent<engine::RectTransform>().sizeDelta = {40, 40};
    root.AddComponent<engine::Image>().SetSprite("Swatch");
    auto& button = root.AddComponent<engine::Button>();
    root.AddComponent<SwatchButton>().thisButton = button;
  });
  engine.RegisterTemplate(kSwatchRow, [](GameObject& root) {
    auto& rect = root.AddComponent<engine::RectTransform>();
    rect.anchorMin = rect.anchorMax = rect.pivot = {0.5f, 0.5f};
    // The same 360 by 44 as the EyeColours and BrowColours containers of the cosmetic page, whose
    // rows come from this template.
    rect.sizeDelta = {kRowWidth - 80, 44};
    auto& layout = root.AddComponent<engine::LayoutGroup>();
    layout.spacing = 6;
    root.AddComponent<engine::RectMask>();
    auto& row = root.AddComponent<ToggleShifter>();
    row.maxShownItems = 8;
    row.buttonPrefab = engine::TemplateRef{kSwatchButton};
    // This row has no arrows and no separate content object, so it is its own content parent and
    // the swatches go directly under the root.
    row.contentParent = root.transform();
  });
}

// The model, its camera and light, at the stage's place.
struct Stage {
  // Plain pointers to objects that live in the scene; this struct owns none of them. It only
  // carries them from BuildStage to BuildCustomiserScreen, which stores them in the components
  // that need them.
  CleanManager* manager = nullptr;
  engine::Camera* camera = nullptr;
  GameObject* light = nullptr;
  Transform* zoomOut = nullptr;
  Transform* zoomIn = nullptr;
};

// Everything here is a child of the stage object, so the positions below are offsets from kStage.
// Camera and light are both left off, and CustomiserStageView turns them on with the screen.
Stage BuildStage(Scene& scene) {
  engine::Engine& engine = scene.engine();
  GameObject& stage = kit::Place(scene, "CustomiserStage", kStage);
  kit::Shape(scene, "Floor", engine::Shape::Cylinder, {0, -0.05f, 0}, {1.6f, 0.05f, 1.6f}, {0.32f, 0.3f, 0.34f, 1},
             &stage.transform());
  kit::Shape(scene, "Ground", engine::Shape::Plane, {0, -0.06f, 0}, {3, 1, 3}, {0.2f, 0.21f, 0.25f, 1},
             &stage.transform());
  kit::Shape(scene, "Backdrop", engine::Shape::Box, {0, 4, -4}, {30, 10, 0.2f}, {0.18f, 0.2f, 0.26f, 1},
             &stage.transform());
  GameObject& light = kit::Place(scene, "StageLight", {0, 4, 2}, &stage.transform());
  auto& lamp = light.AddComponent<engine::Light>();
  lamp.type = engine::LightType::Point;
  lamp.range = 12;
  lamp.intensity = 1.4f;
  // Off from the start, so the lamp does not affect the menu before the customiser is first shown.
  light.SetActive(false);

  Stage built;
  built.light = &light;
  // RegisterTemplates does not add the model, so it must be known to the engine before the screen
  // is built: the result is used at once, without a test for null.
  GameObject* model = engine.Instantiate(std::string(kStylizedMaleModel), &stage.transform());
  // The name comes from SkinMeshesHandler itself, so the two cannot drift apart, and it is in
  // place before the CleanManager is added.
  model->SetName(std::string(SkinMeshesHandler::kModelName));
  built.manager = &model->AddComponent<CleanManager>();
  built.manager->wearableCharAnim = model->GetComponent<engine::Animator>();

  // ZoomOut and ZoomIn are empty markers: they hold the position and angles of the two ends of the
  // zoom and draw nothing.
  GameObject& out = kit::Place(scene, "ZoomOut", kZoomOut, &stage.transform());
  // The turn of 180 makes the view look back along z, from 4.6 towards the model at the stage's
  // centre and the backdrop at -4.
  out.transform().SetEulerAngles({kZoomOutPitch, 180, 0});
  GameObject& in = kit::Place(scene, "ZoomIn", kZoomIn, &stage.transform());
  in.transform().SetEulerAngles({kZoomInPitch, 180, 0});
  built.zoomOut = &out.transform();
  built.zoomIn = &in.transform();
  // Starts with the very position and pitch of the ZoomOut marker, so the first view is the far
  // end of the zoom. Change these together with the marker.
  GameObject& eye = kit::Place(scene, "CustomiserCamera", kZoomOut, &stage.transform());
  eye.transform().SetEulerAngles({kZoomOutPitch, 180, 0});
  built.camera = &eye.AddComponent<engine::Camera>();
  built.camera->fieldOfView = 40;
  built.camera->depth = 10;
  built.camera->clearFlags = engine::CameraClearFlags::SolidColor;
  built.camera->backgroundColor = {0.14f, 0.16f, 0.22f, 1};
  built.camera->SetEnabled(false);
  return built;
}

// The page tab buttons down the left; each shows its page and marks its tab.
void BuildTabs(Scene& scene, Transform& panel, BuilderDemoUI& screen, const std::vector<const char*>& captions) {
  // Three tabs fit: their offsets are -8, -78 and -148, and the last one, 56 high, ends at 204 of
  // the 220.
  GameObject& tabs = Panel(scene, "Tabs", panel, {0, 1}, {20, -110}, {200, 220});
  for (std::size_t i = 0; i < captions.size(); ++i) {
    const int index = static_cast<int>(i);
    // A tab makes two calls with the same index: OnClickMenuBtn is wired here and ShowPageAt
    // below.
    engine::Button& tab = SmallButton(scene, std::string(captions[i]) + "Tab", tabs.transform(), captions[i],
                                      {0.5f, 1}, {0, -8.f - 70.f * static_cast<float>(i)}, {180, 56}, &screen,
                                      "OnClickMenuBtn", engine::Value{index});
    Wire(tab, screen, "ShowPageAt", engine::Value{index});
    // Pushed in caption order, so entry i is the picture of tab i. The captions must therefore
    // come in the order of builder.demoPages.
    screen.MenuButtons.emplace_back(tab.gameObject().GetComponent<engine::Image>());
  }
}

// Builds three levels that overlap on purpose: the top buttons, one sub-category menu for each
// group at a shared place, and one item row for each category at another. The lists filled here
// let the page pick a menu or row by the index its button sends.
WearablePage& BuildWearablePage(Scene& scene, Transform& panel) {
  GameObject& root = Panel(scene, "WearablePage", panel, {1, 0}, {-20, 150}, kPageSize);
  auto& page = root.AddComponent<WearablePage>();
  GameObject& body = Box(scene, "PageBody", root.transform(), {0.5f, 0.5f}, {0, 0}, kPageSize, kPanel);
  // All the page's controls hang below this body, so this one element stands for the whole page.
  page.pageElements.emplace_back(body);
  Transform& at = body.transform();

  GameObject& top = Panel(scene, "TopCategories", at, {0.5f, 1}, {0, -12}, {460, 48});
  page.topCategoryMenus = top;
  GameObject& rows = Panel(scene, "Rows", at, {0.5f, 1}, {0, -172}, {kRowWidth, 72});
  page.wearableShifterMenu = rows;
  // Counts on across the groups and is not reset with r. For NECK, t is 1 and r is 0, but rowIndex
  // is 6, its place in wearableShifters.
  int rowIndex = 0;
  for (std::size_t t = 0; t < std::size(kTopCategories); ++t) {
    const TopCategory& group = kTopCategories[t];
    // Offsets of -150, 0 and 150 with a width of 140 leave gaps of 10. A fourth group would land
    // at 300, outside the panel of 460.
    SmallButton(scene, std::string(group.caption) + "Button", top.transform(), group.caption, {0.5f, 0.5f},
                {-150.f + 150.f * static_cast<float>(t), 0}, {140, 44}, &page, "SelectTopCategoryAt",
                engine::Value{static_cast<int>(t)});
    GameObject& menu = Panel(scene, std::string(group.caption) + "Menu", at, {0.5f, 1}, {0, -68}, {460, 96});
    page.subCategoryMenus.emplace_back(menu);
    for (std::size_t r = 0; r < group.rows.size(); ++r) {
      const Category& category = group.rows[r];
      const float column = static_cast<float>(r % 3);
      const float line = static_cast<float>(r / 3);
      SmallButton(scene, std::string(category.caption) + "Button", menu.transform(), category.caption, {0.5f, 1},
                  {-150.f + 150.f * column, -4.f - 48.f * line}, {140, 42}, &page, "SelectSubCategoryAt",
                  engine::Value{rowIndex});
      // The rows share one container and the same offset, since they are meant to be seen one at a
      // time.
      auto& row = ButtonRow<WearableShifter>(scene, std::string(category.caption) + "Row", rows.transform(), {0, 0},
                                             kItemButton, 4, 64);
      row.itemsCategory = category.category;
      // The push has to stay in step with rowIndex: the button above has already been given this
      // row's number, and the increment follows.
      page.wearableShifters.emplace_back(row);
      ++rowIndex;
    }
  }

  // The item panel of the open category.
  GameObject& item = Panel(scene, "ItemPanel", at, {0.5f, 0}, {0, 12}, {460, 200});
  auto& elements = item.AddComponent<WearableMenuElements>();
  elements.mainBackgroundImage = Box(scene, "MainBackground", item.transform(), {0.5f, 0.5f}, {0, 0}, {460, 200},
                                     {0.14f, 0.16f, 0.22f, 1});
  // Tall enough for a description of two lines, as the empty slot's is.
  elements.backgroundImage = Box(scene, "Background", item.transform(), {0.5f, 1}, {0, -8}, {440, 104},
                                 {0.2f, 0.22f, 0.3f, 1});
  // The empty notice and the title have fixed texts and are kept as objects. The name and
  // description start blank and are kept as Text, so that their words can be set.
  elements.emptyLabel = kit::Label(scene, "EmptyLabel", item.transform(), "NOTHING MORE TO WEAR HERE", {0.5f, 0.5f},
                                   {0, 0}, 18)
                            .gameObject();
  elements.equippedTitle = kit::Label(scene, "EquippedTitle", item.transform(), "EQUIPPED", {0, 1}, {20, -16}, 16)
                               .gameObject();
  elements.equippedName = kit::Label(scene, "EquippedName", item.transform(), "", {0, 1}, {20, -38}, 24);
  engine::Text& description = kit::Label(scene, "EquippedDescription", item.transform(), "", {0, 1}, {20, -70}, 16);
  // The label gets a box of its own size, 400 wide, so that a longer description has room for two
  // lines of size 16 in a height of 40.
  description.gameObject().GetComponent<engine::RectTransform>()->sizeDelta = {400, 40};
  elements.equippedDescription = description;
  elements.removeButton = SmallButton(scene, "RemoveButton", item.transform(), "REMOVE", {1, 1}, {-20, -30},
                                      {120, 40}, &page, "RemoveWearable")
                              .gameObject();
  elements.wearableMaterialShifter = LabelRow<MaterialShifter>(scene, "MaterialShifter", item.transform(), "COLOUR",
                                                               {0.5f, 0}, {0, 14}, &page, "UpdateWearableMaterial");
  // The item panel has no arrow of its own. The frame's arrow to the save slots is not lent to
  // it: the panel hides its arrow whenever a row opens, so the arrow went while the look was
  // still unsaved, as each time the customiser was opened again.
  page.wearableMenuElements = elements;
  return page;
}

// Lays out one swatch row for the skin and four label rows for face, body, eyes and brows. Each
// label row also names the page method that applies its choice, so those names must match
// CosmeticPage.
CosmeticPage& BuildCosmeticPage(Scene& scene, Transform& panel) {
  GameObject& root = Panel(scene, "CosmeticPage", panel, {1, 0}, {-20, 150}, kPageSize);
  auto& page = root.AddComponent<CosmeticPage>();
  GameObject& body = Box(scene, "PageBody", root.transform(), {0.5f, 0.5f}, {0, 0}, kPageSize, kPanel);
  page.pageElements.emplace_back(body);
  Transform& at = body.transform();
  const Vector2 top{0.5f, 1};
  kit::Label(scene, "SkinCaption", at, "SKIN", {0.5f, 1}, {0, -14}, 20);
  page.skinShifter = ButtonRow<ToggleShifter>(scene, "SkinRow", at, {0, -44}, kSwatchButton, 8, 40);
  page.faceMatShifter = LabelRow<MaterialShifter>(scene, "FaceShifter", at, "FACE", top, {0, -106}, &page,
                                                  "UpdateFaceMaterial");
  page.bodyMatShifter = LabelRow<MaterialShifter>(scene, "BodyShifter", at, "BODY", top, {0, -156}, &page,
                                                  "UpdateBodyMaterial");
  page.eyeStyleShifter = LabelRow<StyleShifter>(scene, "EyeStyleShifter", at, "EYES", top, {0, -222}, &page,
                                                "SelectEyeStyle");
  // Left empty here. It and BrowColours below are the parents for colour rows made from
  // toggleMenuPrefab, while the skin's row is built in full above.
  page.eyeToggleArrayParent = Panel(scene, "EyeColours", at, top, {0, -272}, {kRowWidth - 80, 44}).transform();
  page.browStyleShifter = LabelRow<StyleShifter>(scene, "BrowStyleShifter", at, "BROWS", top, {0, -334}, &page,
                                                 "SelectBrowStyle");
  page.browToggleArrayParent = Panel(scene, "BrowColours", at, top, {0, -384}, {kRowWidth - 80, 44}).transform();
  page.toggleMenuPrefab = engine::TemplateRef{kSwatchRow};
  return page;
}

// Gives each entry of kMorphs a slider and a MorphSlider on the same row object, tied to the page
// by index.
MorphPage& BuildMorphPage(Scene& scene, Transform& panel) {
  GameObject& root = Panel(scene, "MorphPage", panel, {1, 0}, {-20, 150}, kPageSize);
  auto& page = root.AddComponent<MorphPage>();
  GameObject& body = Box(scene, "PageBody", root.transform(), {0.5f, 0.5f}, {0, 0}, kPageSize, kPanel);
  page.pageElements.emplace_back(body);
  Transform& at = body.transform();
  for (std::size_t i = 0; i < std::size(kMorphs); ++i) {
    GameObject& row = Panel(scene, std::string(kMorphs[i].caption) + "Morph", at, {0.5f, 1},
                            {60, -40.f - 66.f * static_cast<float>(i)}, {300, 36});
    kit::Label(scene, "Caption", row.transform(), kMorphs[i].caption, {0, 0.5f}, {-120, 0}, 20);
    auto& slider = row.AddComponent<engine::Slider>();
    // The range is set before the listener is added, so a change of value caused by it cannot call
    // ApplySliderAt while the page's list still lacks this slider.
    slider.SetRange(0, 100);
    // The index sent is the place this morph takes in morphSliders at the end of the loop; JAW,
    // for example, sends 4.
    slider.onValueChanged.AddPersistentListener(engine::Handle<engine::Component>(&page), "ApplySliderAt",
                                                engine::Value{static_cast<int>(i)});
    auto& morph = row.AddComponent<MorphSlider>();
    morph.displaySlider = slider;
    morph.morphName = kMorphs[i].shape;
    page.morphSliders.emplace_back(morph);
  }
  SmallButton(scene, "RandomButton", at, "RANDOM", {0.5f, 0}, {-90, 30}, {150, 48}, &page, "RandomizeAllSliders");
  SmallButton(scene, "ResetButton", at, "RESET", {0.5f, 0}, {90, 30}, {150, 48}, &page, "ResetAllSliders");
  return page;
}

// The nine slots along the bottom; slot 0 is the player's look in the city.
RuntimeSaveManager& BuildSaveSlots(Scene& scene, Transform& panel, const std::shared_ptr<const CharacterStyle>& style) {
  GameObject& strip = Panel(scene, "Slots", panel, {0.5f, 0}, {0, 10}, {1240, 120});
  auto& saves = strip.AddComponent<RuntimeSaveManager>();
  // The slots and the BuilderDemoUI are given the same loaded style, so both look up a saved look
  // in the same data.
  saves.stylesToLoadFrom = {style};
  for (int i = 0; i < kSlotCount; ++i) {
    GameObject& cell = Box(scene, "Slot" + std::to_string(i), strip.transform(), {0, 0.5f},
                           {4.f + 137.f * static_cast<float>(i), 0}, {130, 116}, kPanel);
    auto& slot = cell.AddComponent<SaveSlot>();
    slot.nameField = kit::Label(scene, "Name", cell.transform(), "", {0.5f, 1}, {0, -14}, 15);
    slot.styleField = kit::Label(scene, "Style", cell.transform(), "", {0.5f, 1}, {0, -34}, 12);
    // Save and update share the cell's width, so their captions are smaller than the others'.
    engine::Button& save = SmallButton(scene, "SaveButton", cell.transform(), "SAVE", {0.5f, 0}, {-31, 62}, {58, 30});
    SetCaptionSize(save, kHalfCellCaption);
    slot.saveButton = save;
    slot.loadButton = SmallButton(scene, "LoadButton", cell.transform(), "LOAD", {0.5f, 0}, {0, 22}, {120, 30});
    engine::Button& overwrite =
        SmallButton(scene, "OverwriteButton", cell.transform(), "UPDATE", {0.5f, 0}, {31, 62}, {58, 30});
    SetCaptionSize(overwrite, kHalfCellCaption);
    // A new slot offers SAVE and LOAD; UPDATE waits hidden and is reached through the slot's
    // overwriteButton.
    overwrite.gameObject().SetActive(false);
    slot.overwriteButton = overwrite;
    // Stored by index, not appended, so slot i of the manager is the cell named "Slot" plus i.
    // BuildCustomiserScreen relies on this when it takes the first entry.
    saves.saveSlots[static_cast<std::size_t>(i)] = slot;
  }
  return saves;
}

// The frame: back and play, the unsaved notice, the arrow to the save button, the popups.
void BuildFrame(Scene& scene, Transform& at, MenueScreensController& screens, CharacterCustmization& frame) {
  // Back belongs to the screen controller and play to the frame, so the two buttons have different
  // targets. The notices made below start hidden, and the frame keeps a reference to each in order
  // to show it later.
  TextButton(scene, "BackButton", at, "BACK", {0, 1}, {20, -20}, &screens, "OpenLastScreen");
  engine::Button& play = TextButton(scene, "PlayButton", at, "PLAY", {0.5f, 1}, {0, -20}, &frame, "StartGame");
  frame.startButton = play.gameObject();
  GameObject& unsaved = Box(scene, "SettingUnsaved", at, {0.5f, 1}, {0, -92}, {240, 36}, {0.5f, 0.15f, 0.1f, 0.9f});
  kit::Label(scene, "Caption", unsaved.transform(), "LOOK NOT SAVED", {0.5f, 0.5f}, {0, 0}, 18);
  unsaved.SetActive(false);
  frame.SettingUnsaved = unsaved;
  GameObject& arrow = Panel(scene, "PointingArrow", at, {0, 0}, {14, 134}, {130, 30});
  kit::Label(scene, "Caption", arrow.transform(), "SAVE HERE  v", {0.5f, 0.5f}, {0, 0}, 18).color = {1, 0.8f, 0.2f, 1};
  arrow.SetActive(false);
  frame.PointingArrow = arrow;
  GameObject& noAds = menukit::DialogBox(scene, "NotadsAvailble", at, {520, 120});
  kit::Label(scene, "Caption", noAds.transform(), "NO AD IS READY. TRY AGAIN SOON.", {0.5f, 0.5f}, {0, 0}, 22);
  noAds.SetActive(false);
  frame.NotadsAvailble = noAds;
  auto& click = scene.CreateObject("ButtonClick", &at).AddComponent<engine::AudioSource>();
  // Without this the click would sound as soon as the object becomes active, not when a button is
  // pressed.
  click.playOnAwake = false;
  click.SetClip("MenuClick");
  frame.btnclick = click;
}

// The stage camera's zoom and turn sliders.
void BuildSceneControls(Scene& scene, Transform& at, BuilderDemoUI& builder) {
  // Zoom runs from 0 to 100 and turn from 0 to 360, and both call the builder. The two sliders are
  // 34 high with centres 42 apart, which leaves 8 between them.
  GameObject& controls = Panel(scene, "SceneControls", at, {0, 0}, {230, 172}, {300, 84});
  engine::Slider& zoom = menukit::LabelledSlider(scene, "ZoomSlider", controls.transform(), "ZOOM", {0, 21}, 0, 100,
                                                 builder, "ZoomSlider");
  engine::Slider& turn = menukit::LabelledSlider(scene, "RotationSlider", controls.transform(), "TURN", {0, -21}, 0,
                                                 360, builder, "RotateSlider");
  for (engine::Slider* slider : {&zoom, &turn}) {
    if (auto* rect = slider->gameObject().GetComponent<engine::RectTransform>()) rect->sizeDelta = {280, 34};
  }
  builder.zoomSlider = zoom;
  builder.rotationSlider = turn;
  builder.sceneControls = controls;
}

// Bought with coins: the no-cash popup is a menu screen of its own.
MenueScreen& BuildNoCashPopup(Scene& scene, Transform& canvas, MenueScreensController& screens) {
  // Parented to the canvas and not to the customiser's panel, so it does not vanish when that
  // panel is switched off on a change of screen.
  GameObject& noCash = menukit::DialogBox(scene, "NoCashPopup", canvas, {560, 260});
  noCash.AddComponent<engine::CanvasGroup>();
  auto& noCashScreen = noCash.AddComponent<MenueScreen>();
  // The popup goes by the ShopScreen type, so a request for that type is what opens it, and its OK
  // button returns through OpenLastScreen.
  noCashScreen.screenType = MenueScreenType::ShopScreen;
  kit::Label(scene, "Caption", noCash.transform(), "NOT ENOUGH COINS", {0.5f, 1}, {0, -60}, 30);
  TextButton(scene, "CloseButton", noCash.transform(), "OK", {0.5f, 0}, {0, 60}, &screens, "OpenLastScreen");
  noCash.SetActive(false);
  return noCashScreen;
}

}  // namespace

// The order of the steps counts: templates come before anything that refers to them, the stage
// before the components that point at it, the pages before the links between them. Both screens
// are returned inactive, for the caller to hand on.
CustomiserScreens BuildCustomiserScreen(Scene& scene, Transform& canvas, MenueScreensController& screens) {
  engine::Engine& engine = scene.engine();
  RegisterTemplates(engine);
  const auto style = engine.Service<engine::Assets>().Load<CharacterStyle>(kStylizedMaleStyle);
  const Stage stage = BuildStage(scene);

  GameObject& panel = Panel(scene, "CustomiserPanel", canvas, {0.5f, 0.5f}, {0, 0}, {1280, 720});
  panel.AddComponent<engine::CanvasGroup>();
  auto& screen = panel.AddComponent<MenueScreen>();
  screen.screenType = MenueScreenType::ItemSelectionScreen;
  // The handles are filled after the component is added. Should Show run in between, it finds them
  // empty and does nothing.
  auto& view = panel.AddComponent<CustomiserStageView>();
  view.stageCamera = *stage.camera;
  view.stageLight = *stage.light;
  auto& frame = panel.AddComponent<CharacterCustmization>();
  Transform& at = panel.transform();

  BuildFrame(scene, at, screens, frame);

  // The screen, its camera controls and its pages.
  auto& builder = panel.AddComponent<BuilderDemoUI>();
  builder.cleanManager = *stage.manager;
  builder.stylesToLoadFrom = {style};
  builder.sceneCamera = *stage.camera;
  builder.zoomOutTransform = *stage.zoomOut;
  builder.zoomInTransform = *stage.zoomIn;
  // Names of the tab pictures, for the marked tab and the others; BuildTabs supplies the images
  // they apply to.
  builder.selectedsprite = "TabSelected";
  builder.UnselectedSprite = "Tab";
  BuildSceneControls(scene, at, builder);

  WearablePage& wearables = BuildWearablePage(scene, at);
  CosmeticPage& cosmetics = BuildCosmeticPage(scene, at);
  MorphPage& morphs = BuildMorphPage(scene, at);
  // The pages have three different types, so the list names their common base. This order has to
  // match the captions passed to BuildTabs below: MORPHS sends 2 and must find the morph page
  // there.
  for (DemoPage* page : std::initializer_list<DemoPage*>{&wearables, &cosmetics, &morphs}) {
    builder.demoPages.emplace_back(page);
  }
  BuildTabs(scene, at, builder, {"WEARABLES", "COSMETICS", "MORPHS"});

  RuntimeSaveManager& saves = BuildSaveSlots(scene, at, style);
  saves.loadedDemoUI = builder;
  saves.loadedCharacterManager = *stage.manager;
  // The frame's save button is slot 0, the look worn in the city, so BuildSaveSlots must have run
  // by now.
  frame.saveButton = saves.saveSlots.front();

  MenueScreen& noCashScreen = BuildNoCashPopup(scene, canvas, screens);
  frame.NoCashPopup = noCashScreen;

  // Every item button marks the look unsaved when tapped.
  for (const auto& row : wearables.wearableShifters) {
    if (WearableShifter* live = row.get()) {
      // The locker goes on the row's content object and not on buttons, because the buttons are
      // made from the template under that parent and none are created here.
      if (engine::Transform* content = live->contentParent.get()) content->gameObject().AddComponent<ChildLocker>();
    }
  }
  // Each time the screen shows, the wearables page opens after half a second.
  auto& opener = panel.AddComponent<WearableEnablePage>();
  opener.demoUI = builder;
  opener.wp = wearables;

  // Switched off last, once all the links are set, so that the first showing finds the screen
  // complete.
  panel.SetActive(false);
  return {screen, noCashScreen};
}

}  // namespace scenes::mainmenu
