#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ads/MediationSdk.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Rendering.h"
#include "platform/engine/Sprites.h"
#include "platform/engine/Ui.h"
#include "platform/engine/UiWidgets.h"
#include "platform/minimap/Minimap.h"
#include "platform/touchinput/VirtualButton.h"
#include "platform/window/SpriteTextures.h"
#include "platform/window/UiFonts.h"
#include "platform/window/UiRenderer.h"
#include "tests/platform/window/GlFixture.h"
#include "tests/platform/window/UiRect.h"
#include "tests/support/TempFolder.h"

namespace {

using engine::GameObject;
using engine::Scene;
using engine::Vector2;
using windowtest::Rect;

class Counter : public engine::Component {
  KORVIN_COMPONENT(Counter, engine::Component)
  static void Describe(engine::ClassBuilder<Counter>& c) { c.Method("Hit", &Counter::Hit); }

  int hits = 0;
  void Hit() { ++hits; }
};

// The 320x240 test window shows the 1280x720 reference at a quarter: the canvas is 1280x960
// units, and a rectangle of 400x200 units in the middle covers pixels 110..210 x 95..145.
class UiRendererTest : public windowtest::GlFixture {
 protected:
  void SetUp() override {
    GlFixture::SetUp();
    if (IsSkipped()) return;
    engine_ = std::make_unique<engine::Engine>(engine::EngineOptions{folder_.path()});
    engine::Screen::SetResolution(kWidth, kHeight);
    ui_ = std::make_unique<window::UiRenderer>(gl_->window(), gl_->context());
  }
  void TearDown() override {
    ui_.reset();
    engine_.reset();
    GlFixture::TearDown();
  }

  Scene& Load(std::function<void(Scene&)> build) {
    engine_->RegisterScene("Ui", std::move(build));
    return *engine_->LoadSceneNow("Ui");
  }

  static GameObject& Canvas(Scene& scene, const char* name, int sortOrder) {
    GameObject& object = scene.CreateObject(name);
    object.AddComponent<engine::Canvas>().sortOrder = sortOrder;
    object.AddComponent<engine::RectTransform>();
    return object;
  }
  static GameObject& Stretched(Scene& scene, const char* name, engine::Transform& parent) {
    GameObject& object = Rect(scene, name, parent, {0, 0}, {0, 0}, {0, 0});
    object.GetComponent<engine::RectTransform>()->anchorMax = {1, 1};
    return object;
  }
  // A pictured button in the middle, 400x200 units.
  static engine::Button& MiddleButton(Scene& scene, engine::Transform& parent, Vector2 size = {400, 200}) {
    GameObject& object = Rect(scene, "Button", parent, {0.5f, 0.5f}, {0, 0}, size);
    object.AddComponent<engine::Image>().SetSprite("Button");
    return object.AddComponent<engine::Button>();
  }

  bool Send(Uint32 type, int x, int y) {
    SDL_Event event{};
    event.type = type;
    if (type == SDL_MOUSEMOTION) {
      event.motion.x = x;
      event.motion.y = y;
    } else {
      event.button.button = SDL_BUTTON_LEFT;
      event.button.x = x;
      event.button.y = y;
    }
    return ui_->HandleEvent(event);
  }
  bool Click(int x, int y) {
    const bool down = Send(SDL_MOUSEBUTTONDOWN, x, y);
    const bool up = Send(SDL_MOUSEBUTTONUP, x, y);
    EXPECT_EQ(down, up);
    return down;
  }
  void Tap(float x, float y) {
    SDL_Event event{};
    event.tfinger.fingerId = 3;
    event.tfinger.x = x / kWidth;
    event.tfinger.y = y / kHeight;
    event.type = SDL_FINGERDOWN;
    EXPECT_TRUE(ui_->HandleEvent(event));
    event.type = SDL_FINGERUP;
    EXPECT_TRUE(ui_->HandleEvent(event));
  }
  bool Key(SDL_Keycode key) {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.keysym.sym = key;
    return ui_->HandleEvent(event);
  }
  bool Type(const char* text) {
    SDL_Event event{};
    event.type = SDL_TEXTINPUT;
    std::snprintf(event.text.text, sizeof(event.text.text), "%s", text);
    return ui_->HandleEvent(event);
  }

  std::vector<std::uint8_t> DrawOnBlack() {
    glViewport(0, 0, kWidth, kHeight);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    ui_->Draw(*engine_, kWidth, kHeight);
    return gl_->ReadPixels();
  }
  static std::vector<int> PixelAt(const std::vector<std::uint8_t>& pixels, int x, int y) {
    const std::size_t at = (static_cast<std::size_t>(y) * kWidth + static_cast<std::size_t>(x)) * 4;
    return {pixels[at], pixels[at + 1], pixels[at + 2]};
  }

  testsupport::TempFolder folder_;
  std::unique_ptr<engine::Engine> engine_;
  std::unique_ptr<window::UiRenderer> ui_;
};

TEST_F(UiRendererTest, ClickRunsTheListenersOfTheTopButtonWhereItBeganAndEnded) {
  engine::Button* low = nullptr;
  engine::Button* top = nullptr;
  Counter* counter = nullptr;
  Load([&](Scene& scene) {
    GameObject& under = Canvas(scene, "Under", 0);
    low = &MiddleButton(scene, under.transform());
    counter = &under.AddComponent<Counter>();
    low->onClick.AddPersistentListener(engine::Handle<engine::Component>(counter), "Hit");
    // The top canvas, first in the scene, has a smaller button over the middle of the other.
    GameObject& over = Canvas(scene, "Over", 5);
    top = &MiddleButton(scene, over.transform(), {200, 100});
  });
  int lowRuntime = 0;
  int topPresses = 0;
  low->onClick.AddListener([&] { ++lowRuntime; });
  top->onClick.AddListener([&] { ++topPresses; });
  DrawOnBlack();

  EXPECT_TRUE(Click(160, 120));  // on both: only the top one
  EXPECT_EQ(topPresses, 1);
  EXPECT_EQ(counter->hits, 0);
  EXPECT_TRUE(Click(120, 120));  // on the lower one only
  EXPECT_EQ(counter->hits, 1);
  EXPECT_EQ(lowRuntime, 1);
  EXPECT_FALSE(Click(10, 10));  // on nothing: left to the game

  // Pressed on one place and let go on another: no click.
  EXPECT_TRUE(Send(SDL_MOUSEBUTTONDOWN, 120, 120));
  EXPECT_TRUE(Send(SDL_MOUSEMOTION, 20, 20));
  EXPECT_TRUE(Send(SDL_MOUSEBUTTONUP, 20, 20));
  EXPECT_FALSE(Send(SDL_MOUSEBUTTONDOWN, 20, 20));
  EXPECT_FALSE(Send(SDL_MOUSEBUTTONUP, 120, 120));
  EXPECT_TRUE(Send(SDL_MOUSEBUTTONDOWN, 120, 120));
  EXPECT_TRUE(Send(SDL_MOUSEBUTTONUP, 160, 120));
  EXPECT_EQ(counter->hits, 1);
  EXPECT_EQ(topPresses, 1);

  Tap(120, 120);  // a finger presses like the mouse
  EXPECT_EQ(counter->hits, 2);
}

TEST_F(UiRendererTest, WhatCoversAButtonDecidesWhetherAClickReachesIt) {
  struct Built {
    engine::Button* button;
    GameObject* under;
    GameObject* cover;
    GameObject* over;
  };
  struct Case {
    const char* name;
    std::function<void(Built&)> change;
    bool pressed;
  };
  const Case cases[] = {
      {"an image on top catches it", [](Built&) {}, false},
      {"an image on top that ignores pointers",
       [](Built& b) { b.cover->GetComponent<engine::Image>()->raycastTarget = false; }, true},
      {"a group on top that lets pointers through",
       [](Built& b) { b.cover->AddComponent<engine::CanvasGroup>().SetBlocksRaycasts(false); }, true},
      {"the top canvas switched off", [](Built& b) { b.over->GetComponent<engine::Canvas>()->SetEnabled(false); },
       true},
      {"the top canvas inactive, the button under a locked group",
       [](Built& b) {
         b.over->SetActive(false);
         b.under->AddComponent<engine::CanvasGroup>().SetInteractable(false);
       },
       false},
      {"the top canvas inactive, the button not interactable",
       [](Built& b) {
         b.over->SetActive(false);
         b.button->SetInteractable(false);
       },
       false},
  };
  for (const Case& c : cases) {
    Built built{};
    Load([&](Scene& scene) {
      built.under = &Canvas(scene, "Under", 0);
      built.button = &MiddleButton(scene, built.under->transform());
      built.over = &Canvas(scene, "Over", 1);
      built.cover = &Stretched(scene, "Cover", built.over->transform());
      built.cover->AddComponent<engine::Image>().color = {0, 0, 0, 0.5f};
    });
    int presses = 0;
    built.button->onClick.AddListener([&] { ++presses; });
    c.change(built);
    DrawOnBlack();
    Click(160, 120);
    EXPECT_EQ(presses, c.pressed ? 1 : 0) << c.name;
  }
}

// A dialog over the HUD takes the presses meant for the HUD around it: only its own controls and
// what is drawn over it answer while it is shown.
TEST_F(UiRendererTest, AModalPanelTakesThePressesOnTheScreenBeneathIt) {
  struct Built {
    GameObject* panel;
    engine::Button* map;       // the HUD's, top right, beside the dialog
    engine::Button* resume;    // the dialog's own
    engine::Button* toast;     // drawn after the dialog, on its canvas, over the top middle
  };
  struct Case {
    const char* name;
    std::function<void(Built&)> change;
    bool hudAnswers;     // the HUD's button and its held control
    bool dialogAnswers;  // the dialog's own button
  };
  const Case cases[] = {
      {"the dialog shown", [](Built&) {}, false, true},
      {"the dialog hidden", [](Built& b) { b.panel->SetActive(false); }, true, false},
      {"the panel no longer modal", [](Built& b) { b.panel->GetComponent<engine::ModalPanel>()->SetEnabled(false); },
       true, true},
      {"the dialog under a group that lets pointers through",
       [](Built& b) { b.panel->AddComponent<engine::CanvasGroup>().SetBlocksRaycasts(false); }, true, false},
  };
  for (const Case& c : cases) {
    Built built{};
    touchinput::VirtualButton* stick = nullptr;
    Load([&](Scene& scene) {
      GameObject& hud = Canvas(scene, "HUD", 0);
      GameObject& map = Rect(scene, "Map", hud.transform(), {1, 1}, {0, 0}, {400, 200});
      map.AddComponent<engine::Image>().SetSprite("Button");
      built.map = &map.AddComponent<engine::Button>();
      GameObject& pad = Rect(scene, "Pad", hud.transform(), {0, 0}, {0, 0}, {400, 200});
      pad.AddComponent<engine::Image>().SetSprite("Button");
      stick = &pad.AddComponent<touchinput::VirtualButton>();
      stick->key = "N";

      GameObject& dialogs = Canvas(scene, "Dialogs", 10);
      built.panel = &Rect(scene, "Pause", dialogs.transform(), {0.5f, 0.5f}, {0, 0}, {400, 200});
      built.panel->AddComponent<engine::Image>().SetSprite("DialogBack");
      built.panel->AddComponent<engine::ModalPanel>();
      built.resume = &MiddleButton(scene, built.panel->transform(), {200, 100});
      GameObject& toast = Rect(scene, "Toast", dialogs.transform(), {0.5f, 1}, {0, 0}, {400, 200});
      toast.AddComponent<engine::Image>();
      built.toast = &toast.AddComponent<engine::Button>();
    });
    int map = 0;
    int resume = 0;
    int toast = 0;
    built.map->onClick.AddListener([&] { ++map; });
    built.resume->onClick.AddListener([&] { ++resume; });
    built.toast->onClick.AddListener([&] { ++toast; });
    c.change(built);
    DrawOnBlack();
    SCOPED_TRACE(c.name);

    EXPECT_TRUE(Click(300, 20));  // the HUD's button: taken by the dialog when it does not answer
    EXPECT_EQ(map, c.hudAnswers ? 1 : 0);
    EXPECT_TRUE(Send(SDL_MOUSEBUTTONDOWN, 20, 220));
    EXPECT_EQ(engine_->input().GetKey("N"), c.hudAnswers);
    EXPECT_TRUE(Send(SDL_MOUSEBUTTONUP, 20, 220));
    Click(160, 120);
    EXPECT_EQ(resume, c.dialogAnswers ? 1 : 0);
    EXPECT_TRUE(Click(160, 20));  // drawn over the dialog: always answers
    EXPECT_EQ(toast, 1);
    // Nothing of the HUD's or the dialog's where neither lies: the dialog takes it, or the game does.
    EXPECT_EQ(Click(20, 100), !c.hudAnswers);
  }
}

TEST_F(UiRendererTest, ToggleFlipsAndSliderDragReportsEachChangeOnce) {
  engine::Toggle* toggle = nullptr;
  engine::Slider* slider = nullptr;
  Load([&](Scene& scene) {
    GameObject& canvas = Canvas(scene, "Settings", 0);
    toggle = &Rect(scene, "Sound", canvas.transform(), {0.5f, 1}, {0, -100}, {200, 100}).AddComponent<engine::Toggle>();
    // 800 units wide in the middle: pixels 60..260.
    slider =
        &Rect(scene, "Volume", canvas.transform(), {0.5f, 0.5f}, {0, 0}, {800, 100}).AddComponent<engine::Slider>();
    slider->SetRange(0, 10);
    slider->SetWholeNumbers(true);
  });
  std::vector<bool> flips;
  toggle->onValueChanged.AddListener([&](bool on) { flips.push_back(on); });
  std::vector<float> values;
  slider->onValueChanged.AddListener([&](float value) { values.push_back(value); });
  DrawOnBlack();

  Click(160, 37);
  Click(160, 37);
  EXPECT_EQ(flips, (std::vector<bool>{true, false}));
  EXPECT_FALSE(toggle->isOn());

  EXPECT_TRUE(Send(SDL_MOUSEBUTTONDOWN, 60, 120));  // at the start: already 0
  EXPECT_TRUE(Send(SDL_MOUSEMOTION, 160, 120));     // half way
  EXPECT_TRUE(Send(SDL_MOUSEMOTION, 163, 120));     // still rounds to 5
  EXPECT_TRUE(Send(SDL_MOUSEMOTION, 300, 200));     // past the end, and off it
  EXPECT_TRUE(Send(SDL_MOUSEBUTTONUP, 300, 200));
  EXPECT_FALSE(Send(SDL_MOUSEMOTION, 60, 120));  // released: no more dragging
  EXPECT_EQ(values, (std::vector<float>{5, 10}));
  EXPECT_EQ(slider->value(), 10);
}

// A slider let go of where it was dragged shows as hovered again, no longer as pressed.
TEST_F(UiRendererTest, ASliderReleasedUnderThePointerIsNoLongerPressed) {
  engine::Slider* slider = nullptr;
  Load([&](Scene& scene) {
    GameObject& canvas = Canvas(scene, "Settings", 0);
    slider =
        &Rect(scene, "Volume", canvas.transform(), {0.5f, 0.5f}, {0, 0}, {800, 100}).AddComponent<engine::Slider>();
  });
  DrawOnBlack();
  Send(SDL_MOUSEMOTION, 100, 120);  // over it, nothing held
  EXPECT_EQ(slider->currentState(), engine::SelectionState::Highlighted);
  EXPECT_TRUE(Send(SDL_MOUSEBUTTONDOWN, 100, 120));
  EXPECT_TRUE(Send(SDL_MOUSEMOTION, 160, 120));
  EXPECT_EQ(slider->currentState(), engine::SelectionState::Pressed);
  EXPECT_TRUE(Send(SDL_MOUSEBUTTONUP, 160, 120));
  EXPECT_EQ(slider->currentState(), engine::SelectionState::Highlighted);
  EXPECT_NEAR(slider->normalizedValue(), 0.5f, 0.01f);
}

// The touch controls that act while held: the crane's and the forklift's keys on the screen.
TEST_F(UiRendererTest, AVirtualButtonHoldsItsKeyFromThePressToTheReleaseWhereverThePointerWent) {
  touchinput::VirtualButton* hold = nullptr;
  Load([&](Scene& scene) {
    GameObject& canvas = Canvas(scene, "Controls", 0);
    GameObject& object = Rect(scene, "RopeUp", canvas.transform(), {0.5f, 0.5f}, {0, 0}, {400, 200});
    object.AddComponent<engine::Image>().SetSprite("Button");
    hold = &object.AddComponent<touchinput::VirtualButton>();
    hold->key = "N";
  });
  DrawOnBlack();
  EXPECT_TRUE(Send(SDL_MOUSEBUTTONDOWN, 160, 120));
  EXPECT_TRUE(engine_->input().GetKey("N"));
  EXPECT_TRUE(Send(SDL_MOUSEMOTION, 10, 10));  // slid off it: still held
  EXPECT_TRUE(engine_->input().GetKey("N"));
  EXPECT_TRUE(Send(SDL_MOUSEBUTTONUP, 10, 10));
  EXPECT_FALSE(engine_->input().GetKey("N"));

  hold->SetInteractable(false);  // a control that takes no input holds nothing
  EXPECT_TRUE(Send(SDL_MOUSEBUTTONDOWN, 160, 120));
  EXPECT_FALSE(engine_->input().GetKey("N"));
  EXPECT_TRUE(Send(SDL_MOUSEBUTTONUP, 160, 120));
}

TEST_F(UiRendererTest, InputFieldTakesTypedTextUntilEnter) {
  engine::InputField* field = nullptr;
  Load([&](Scene& scene) {
    GameObject& canvas = Canvas(scene, "Name", 0);
    field =
        &Rect(scene, "Field", canvas.transform(), {0.5f, 0.5f}, {0, 0}, {400, 200}).AddComponent<engine::InputField>();
  });
  std::vector<std::string> changes;
  std::vector<std::string> ends;
  field->onValueChanged.AddListener([&](const std::string& text) { changes.push_back(text); });
  field->onEndEdit.AddListener([&](const std::string& text) { ends.push_back(text); });
  DrawOnBlack();

  EXPECT_FALSE(Type("x"));  // nothing focused: the game's keys
  EXPECT_FALSE(Key(SDLK_w));
  Click(160, 120);
  EXPECT_EQ(ui_->editing(), field);
  EXPECT_TRUE(Type("Jo"));
  EXPECT_TRUE(Type("\xC3\xA9"));  // é, two bytes, one character
  EXPECT_TRUE(Key(SDLK_BACKSPACE));
  EXPECT_TRUE(Key(SDLK_w));  // typing keys are not the game's
  EXPECT_TRUE(Key(SDLK_RETURN));
  EXPECT_EQ(ui_->editing(), nullptr);
  EXPECT_EQ(changes, (std::vector<std::string>{"Jo", "Jo\xC3\xA9", "Jo"}));
  EXPECT_EQ(ends, (std::vector<std::string>{"Jo"}));

  Click(160, 120);
  Click(10, 10);  // a press elsewhere ends the typing too
  EXPECT_EQ(ends, (std::vector<std::string>{"Jo", "Jo"}));
}

TEST_F(UiRendererTest, ImagesShowTheirColourFillAndGroupAlphaInSortOrder) {
  Load([&](Scene& scene) {
    // Created first but drawn last: the higher sort order.
    GameObject& top = Canvas(scene, "Top", 2);
    GameObject& faded = Rect(scene, "Faded", top.transform(), {1, 1}, {0, 0}, {640, 480});
    faded.AddComponent<engine::CanvasGroup>().SetAlpha(0.5f);
    faded.AddComponent<engine::Image>().color = {0, 1, 0, 1};

    GameObject& back = Canvas(scene, "Back", 0);
    Stretched(scene, "Sky", back.transform()).AddComponent<engine::Image>().color = {0, 0, 1, 1};
    // The bottom left quarter, filled half way from the left.
    auto& bar = Rect(scene, "Bar", back.transform(), {0, 0}, {0, 0}, {640, 480}).AddComponent<engine::Image>();
    bar.color = {1, 0, 0, 1};
    bar.SetFillAmount(0.5f);
  });
  const auto pixels = DrawOnBlack();
  EXPECT_EQ(PixelAt(pixels, 40, 180), (std::vector<int>{255, 0, 0}));   // the filled half
  EXPECT_EQ(PixelAt(pixels, 120, 180), (std::vector<int>{0, 0, 255}));  // the rest shows the sky
  EXPECT_EQ(PixelAt(pixels, 40, 60), (std::vector<int>{0, 0, 255}));
  const std::vector<int> blend = PixelAt(pixels, 240, 60);  // half green over the sky
  EXPECT_EQ(blend[0], 0);
  EXPECT_NEAR(blend[1], 128, 2);
  EXPECT_NEAR(blend[2], 127, 2);
}

// A 2x2 picture: red and green on top, blue and a clear texel at the bottom.
engine::Picture Quarters() {
  return engine::Picture{2, 2, {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 0}};
}

engine::Picture Plain(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
  return engine::Picture{1, 1, {red, green, blue, 255}};
}

// An image whose sprite has a picture shows it, top side up, tinted by its colour and cut by its
// fill; one whose sprite has none is still its colour.
TEST_F(UiRendererTest, AnImageShowsItsSpritesPictureTintedAndCutByItsFill) {
  auto& sprites = engine_->Service<engine::SpriteLibrary>();
  ASSERT_TRUE(sprites.Add("Quarters", Quarters()));
  ASSERT_TRUE(sprites.Add("White", Plain(255, 255, 255)));
  Load([&](Scene& scene) {
    GameObject& hud = Canvas(scene, "HUD", 0);
    // Pixels 0..160 x 120..240, the bottom left quarter of the window.
    GameObject& icon = Rect(scene, "Icon", hud.transform(), {0, 0}, {0, 0}, {640, 480});
    icon.AddComponent<engine::Image>().SetSprite("Quarters");
    // Pixels 160..320 x 0..120, filled half way: green on 160..240.
    auto& bar = Rect(scene, "Bar", hud.transform(), {1, 1}, {0, 0}, {640, 480}).AddComponent<engine::Image>();
    bar.SetSprite("White");
    bar.color = {0, 1, 0, 1};
    bar.SetFillAmount(0.5f);
    // Pixels 0..160 x 0..120: a sprite without a picture.
    auto& box = Rect(scene, "Box", hud.transform(), {0, 1}, {0, 0}, {640, 480}).AddComponent<engine::Image>();
    box.SetSprite("Missing");
    box.color = {1, 1, 0, 1};
  });
  const auto pixels = DrawOnBlack();
  EXPECT_EQ(PixelAt(pixels, 16, 132), (std::vector<int>{255, 0, 0}));   // its top left
  EXPECT_EQ(PixelAt(pixels, 144, 132), (std::vector<int>{0, 255, 0}));  // its top right
  EXPECT_EQ(PixelAt(pixels, 16, 228), (std::vector<int>{0, 0, 255}));   // its bottom left
  EXPECT_EQ(PixelAt(pixels, 144, 228), (std::vector<int>{0, 0, 0}));    // clear: the black shows
  EXPECT_EQ(PixelAt(pixels, 200, 60), (std::vector<int>{0, 255, 0}));   // white tinted green
  EXPECT_EQ(PixelAt(pixels, 280, 60), (std::vector<int>{0, 0, 0}));     // beyond the fill
  EXPECT_EQ(PixelAt(pixels, 80, 60), (std::vector<int>{255, 255, 0}));  // the plain rectangle
  EXPECT_EQ(ui_->spriteTextures().size(), 2u);
}

// A picture is uploaded once and again when it is replaced; a removed one's texture goes and its
// image is a rectangle again.
TEST_F(UiRendererTest, ASpritesTextureFollowsItsPictureInTheLibrary) {
  auto& sprites = engine_->Service<engine::SpriteLibrary>();
  ASSERT_TRUE(sprites.Add("Star", Plain(255, 0, 0)));
  Load([&](Scene& scene) {
    GameObject& hud = Canvas(scene, "HUD", 0);
    auto& star = Rect(scene, "Star", hud.transform(), {0, 0}, {0, 0}, {640, 480}).AddComponent<engine::Image>();
    star.SetSprite("Star");
    star.color = {0.5f, 0.5f, 1, 1};
  });
  for (int frame = 0; frame < 2; ++frame) {
    const std::vector<int> red = PixelAt(DrawOnBlack(), 80, 180);  // red at half
    EXPECT_NEAR(red[0], 128, 2);
    EXPECT_EQ(red[1] + red[2], 0);
  }
  EXPECT_EQ(ui_->spriteTextures().size(), 1u);

  ASSERT_TRUE(sprites.Add("Star", Plain(0, 0, 255)));
  EXPECT_EQ(PixelAt(DrawOnBlack(), 80, 180), (std::vector<int>{0, 0, 255}));
  EXPECT_EQ(ui_->spriteTextures().size(), 1u);

  sprites.Remove("Star");
  const auto pixels = DrawOnBlack();
  const std::vector<int> own = PixelAt(pixels, 80, 180);  // the image's own colour
  EXPECT_NEAR(own[0], 128, 2);
  EXPECT_NEAR(own[1], 128, 2);
  EXPECT_EQ(own[2], 255);
  EXPECT_EQ(ui_->spriteTextures().size(), 0u);
}

TEST_F(UiRendererTest, MinimapPanelShowsItsCameraUnderItsIcons) {
  engine::Camera* eye = nullptr;
  Load([&](Scene& scene) {
    GameObject& hud = Canvas(scene, "HUD", 0);
    // The top right quarter of the width: pixels 220..320 x 0..100.
    GameObject& panel = Rect(scene, "Minimap", hud.transform(), {1, 1}, {0, 0}, {400, 400});
    panel.AddComponent<engine::Image>().SetSprite("MinimapFrame");
    Rect(scene, "Icon", panel.transform(), {0.5f, 0.5f}, {0, 0}, {80, 80}).AddComponent<engine::Image>().color = {0, 1,
                                                                                                                  0, 1};
    GameObject& camera = scene.CreateObject("MinimapCamera");
    eye = &camera.AddComponent<engine::Camera>();
    auto& controller = scene.CreateObject("Controller").AddComponent<minimap::MinimapController>();
    controller.mapCamera = camera.transform();
    controller.mapPanel = *panel.GetComponent<engine::RectTransform>();
  });
  std::vector<std::vector<int>> views;
  ui_->SetViewDrawer([&](engine::Engine& running, const engine::Camera& camera, int x, int y, int width, int height) {
    EXPECT_EQ(&running, engine_.get());
    EXPECT_EQ(&camera, eye);
    views.push_back({x, y, width, height});
    glEnable(GL_SCISSOR_TEST);
    glScissor(x, y, width, height);
    glClearColor(1, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
  });
  const auto pixels = DrawOnBlack();
  EXPECT_EQ(views, (std::vector<std::vector<int>>{{220, 140, 100, 100}}));
  EXPECT_EQ(PixelAt(pixels, 230, 90), (std::vector<int>{255, 0, 0}));  // the view over the frame
  EXPECT_EQ(PixelAt(pixels, 270, 50), (std::vector<int>{0, 255, 0}));  // the icon over the view
  EXPECT_EQ(PixelAt(pixels, 200, 50), (std::vector<int>{0, 0, 0}));
}

// A raw image shows its target texture's picture, top side up, over its rectangle; without a
// picture it shows nothing. A minimap camera with a target texture is not drawn into its panel.
TEST_F(UiRendererTest, ARawImageShowsItsTargetTexturesPictureAndTheMinimapsCameraDrawsThere) {
  auto picture = std::make_shared<engine::RenderTexture>(engine::RenderTexture{"MapPicture", 2, 2});
  Load([&](Scene& scene) {
    GameObject& hud = Canvas(scene, "HUD", 0);
    GameObject& panel = Rect(scene, "Minimap", hud.transform(), {0, 0}, {0, 0}, {400, 400});
    panel.AddComponent<engine::RawImage>().texture = picture;
    GameObject& camera = scene.CreateObject("MinimapCamera");
    camera.AddComponent<engine::Camera>().targetTexture = picture;
    auto& controller = scene.CreateObject("Controller").AddComponent<minimap::MinimapController>();
    controller.mapCamera = camera.transform();
    controller.mapPanel = *panel.GetComponent<engine::RectTransform>();
  });
  int views = 0;
  ui_->SetViewDrawer([&](engine::Engine&, const engine::Camera&, int, int, int, int) { ++views; });
  EXPECT_EQ(PixelAt(DrawOnBlack(), 20, 220), (std::vector<int>{0, 0, 0}));  // no picture yet

  // Two rows: red at the bottom, green on top, as a camera's picture is stored.
  const std::uint8_t texels[] = {255, 0, 0, 255, 255, 0, 0, 255, 0, 255, 0, 255, 0, 255, 0, 255};
  GLuint texture = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 2, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glBindTexture(GL_TEXTURE_2D, 0);
  ui_->SetTextureSource([&](const engine::RenderTexture& asked) { return &asked == picture.get() ? texture : 0u; });
  const auto pixels = DrawOnBlack();
  // The image covers pixels 0..100 x 140..240 (rows from the top).
  EXPECT_EQ(PixelAt(pixels, 50, 230), (std::vector<int>{255, 0, 0}));  // its bottom
  EXPECT_EQ(PixelAt(pixels, 50, 150), (std::vector<int>{0, 255, 0}));  // its top
  EXPECT_EQ(PixelAt(pixels, 150, 150), (std::vector<int>{0, 0, 0}));
  EXPECT_EQ(views, 0);
  glDeleteTextures(1, &texture);
}

TEST_F(UiRendererTest, AdPanelCoversTheUiAndItsCloseButtonClosesTheAd) {
  engine::Button* button = nullptr;
  Load([&](Scene& scene) { button = &MiddleButton(scene, Canvas(scene, "HUD", 0).transform()); });
  int presses = 0;
  button->onClick.AddListener([&] { ++presses; });
  ads::MediationSdk& sdk = engine_->Service<ads::MediationSdk>();
  sdk.SetSdkKey("key");
  sdk.InitializeSdk();
  engine_->RunFrame();
  sdk.LoadInterstitial("unit");
  engine_->RunFor(2);
  ASSERT_TRUE(sdk.IsInterstitialReady("unit"));
  DrawOnBlack();
  EXPECT_TRUE(sdk.interactive());
  sdk.ShowInterstitial("unit");
  ASSERT_TRUE(sdk.panel().shown);
  const auto pixels = DrawOnBlack();
  EXPECT_NE(PixelAt(pixels, 160, 120), (std::vector<int>{0, 0, 0}));

  EXPECT_TRUE(Click(160, 120));  // on the ad, not the button under it
  EXPECT_EQ(presses, 0);
  EXPECT_TRUE(Click(290, 15));  // the close button, top right
  EXPECT_FALSE(sdk.panel().shown);
  EXPECT_EQ(std::vector<std::string>(sdk.calls().end() - 2, sdk.calls().end()),
            (std::vector<std::string>{"ClickAd", "PressClose"}));
  Click(160, 120);
  EXPECT_EQ(presses, 1);
}

TEST_F(UiRendererTest, ATextIsDrawnFromGlyphsBakedAtItsOwnSizeFromItsSecondFrameOn) {
  Load([](Scene& scene) {
    GameObject& canvas = Canvas(scene, "Canvas", 0);
    auto& label = Rect(scene, "Title", canvas.transform(), {0.5f, 0.5f}, {0, 0}, {1200, 600}).AddComponent<engine::Text>();
    label.text = "IIII";
    label.fontSize = 320;  // 80 pixels at this canvas's scale
    label.color = engine::Color::white();
  });
  // Pixels fully inked against those only partly covered: edges of glyphs scaled up are soft.
  auto sharpness = [](const std::vector<std::uint8_t>& pixels) {
    int full = 0, partial = 0;
    for (std::size_t i = 0; i < pixels.size(); i += 4) {
      const int v = pixels[i];
      if (v >= 250) ++full;
      else if (v > 20 && v < 235 && pixels[i + 1] == v) ++partial;
    }
    return static_cast<double>(full) / std::max(partial, 1);
  };
  const double first = sharpness(DrawOnBlack());
  const std::vector<int> before = ui_->fonts().bakedSizes();
  EXPECT_EQ(std::find(before.begin(), before.end(), 80), before.end());
  const double second = sharpness(DrawOnBlack());
  const std::vector<int> baked = ui_->fonts().bakedSizes();
  EXPECT_NE(std::find(baked.begin(), baked.end(), 80), baked.end());
  EXPECT_GT(second, first * 1.5) << first << " then " << second;
}

}  // namespace

namespace {

TEST_F(UiRendererTest, AButtonUnderTheMouseShowsItsHighlightedColourAndADropdownPicksFromItsList) {
  engine::Button* button = nullptr;
  engine::Dropdown* dropdown = nullptr;
  Load([&](Scene& scene) {
    GameObject& canvas = Canvas(scene, "Canvas", 0);
    button = &MiddleButton(scene, canvas.transform());
    button->gameObject().GetComponent<engine::Image>()->color = engine::Color::white();
    button->colors.normalColor = {0.4f, 0.2f, 0, 1};
    button->colors.highlightedColor = {0.8f, 0.4f, 0, 1};
    GameObject& list = Rect(scene, "Styles", canvas.transform(), {0, 1}, {40, -40}, {240, 80});
    list.AddComponent<engine::Image>().color = {0.2f, 0.2f, 0.2f, 1};
    dropdown = &list.AddComponent<engine::Dropdown>();
    dropdown->itemHeight = 80;
    dropdown->AddOptions({"First", "Second"});
  });
  EXPECT_EQ(PixelAt(DrawOnBlack(), 160, 120), (std::vector<int>{102, 51, 0}));
  Send(SDL_MOUSEMOTION, 160, 120);
  EXPECT_TRUE(button->isHovered());
  EXPECT_EQ(PixelAt(DrawOnBlack(), 160, 120), (std::vector<int>{204, 102, 0}));
  Send(SDL_MOUSEMOTION, 300, 230);
  EXPECT_EQ(PixelAt(DrawOnBlack(), 160, 120), (std::vector<int>{102, 51, 0}));

  // The list opens under the control (pixels 10..30 high): rows of 80 units, 20 pixels each.
  EXPECT_TRUE(Click(30, 20));
  ASSERT_TRUE(dropdown->expanded());
  DrawOnBlack();
  EXPECT_TRUE(Click(30, 60));
  EXPECT_EQ(dropdown->value(), 1);
  EXPECT_FALSE(dropdown->expanded());
}

}  // namespace
