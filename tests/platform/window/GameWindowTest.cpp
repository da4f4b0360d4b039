/*
 * Runs window::GameWindow with a real but hidden SDL window and an engine scene behind it. Tests
 * push SDL events into the queue, and Frame then does one turn of the app: it pumps the events
 * into the engine, runs a frame and presents it. Results are read from the engine (input, time,
 * pauses, saved preferences) or from the pixels of a screenshot. Nothing pushed takes effect
 * before the next Frame. Where no window can be opened, the fixture skips the test.
 */
#include "platform/window/GameWindow.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <stb_image.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/PreferenceStore.h"
#include "platform/engine/Rendering.h"
#include "platform/engine/Ui.h"
#include "platform/touchinput/VirtualButton.h"
#include "tests/platform/window/UiRect.h"
#include "tests/support/TempFolder.h"

namespace {

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

// Hears the app's pause and reads the buttons the way the game's components do.
class Watcher : public engine::Component {
  KORVIN_COMPONENT(Watcher, engine::Component)
  static void Describe(engine::ClassBuilder<Watcher>& c) { c.Method("OnApplicationPause", &Watcher::Paused); }

  // One entry for each call in order, so a pause told twice would show as an extra `true`.
  std::vector<bool> pauses;
  bool fired = false;  // "Fire1" went down in some frame

  void Paused(bool paused) { pauses.push_back(paused); }
  // GetButtonDown holds for a single frame, so the press is remembered for the test to read
  // afterwards.
  void Update() override { fired = fired || engine().input().GetButtonDown("Fire1"); }
};

// A hidden 320x240 window on a scene: a camera at the origin looking along +z at a red box, a blue
// sky, and a canvas with a 400x200 button in the middle of its 1280x960 units (pixels 110..210 x
// 95..145 of the window).
class GameWindowTest : public ::testing::Test {
 protected:
  static constexpr int kWidth = 320;
  static constexpr int kHeight = 240;

  void SetUp() override {
    // Preferences are kept in the test's own folder, so tests do not see each other's saved
    // values.
    engine_ = std::make_unique<engine::Engine>(engine::EngineOptions{folder_.path()});
    window::WindowOptions options;
    options.width = kWidth;
    options.height = kHeight;
    options.visible = false;
    options.sound = false;
    std::string error;
    window_ = window::GameWindow::Open(options, &error);
    // Skipping in SetUp also skips the test's body. TearDown still runs, and resetting an empty
    // window_ does nothing.
    if (!window_) GTEST_SKIP() << "no OpenGL display here (" << error << "); run under xvfb-run";

    // Pure blue, so that sky pixels in a screenshot can be compared exactly.
    engine_->Service<engine::RenderSettings>().skyColor = {0, 0, 1, 1};
    engine_->RegisterScene("Test", [this](engine::Scene& scene) {
      GameObject& eye = scene.CreateObject("Eye");
      eye.AddComponent<engine::Camera>();
      scene.CreateObject("Sun").AddComponent<engine::Light>().type = engine::LightType::Directional;
      GameObject& box = scene.CreateObject("Box");
      // Two units wide and centred five ahead, the box fills the middle of the picture and leaves
      // the corners to the sky.
      box.transform().SetPosition({0, 0, 5});
      box.transform().SetLocalScale({2, 2, 2});
      auto& renderer = box.AddComponent<engine::Renderer>();
      renderer.shape = engine::Shape::Box;
      auto material = std::make_shared<engine::Material>("Red");
      material->color = {1, 0, 0, 1};
      renderer.SetSharedMaterial(material);
      watcher_ = &box.AddComponent<Watcher>();

      GameObject& canvas = scene.CreateObject("Canvas");
      canvas.AddComponent<engine::Canvas>();
      canvas.AddComponent<engine::RectTransform>();
      // Four canvas units make one pixel (1280 / 320), so 400x200 units are 100x50 pixels around
      // the centre at 160, 120.
      GameObject& button = windowtest::Rect(scene, "Button", canvas.transform(), {0.5f, 0.5f}, {0, 0}, {400, 200});
      auto& image = button.AddComponent<engine::Image>();
      image.color = {1, 0, 0, 0};  // seen through: the box behind it shows in the screenshots
      button_ = &button.AddComponent<engine::Button>();
    });
    ASSERT_NE(engine_->LoadSceneNow("Test"), nullptr);
  }
  void TearDown() override {
    // The window goes first, while the engine it was showing still exists.
    window_.reset();
    engine_.reset();
  }

  // One frame of the game, as the app plays it.
  bool Frame() {
    // Events are pumped before the frame runs, so a click pushed by a test is seen in this very
    // frame; presenting comes last, to draw what the frame made. The result is false once the
    // window has been asked to close.
    const bool open = window_->PumpEvents(*engine_);
    engine_->RunFrame();
    window_->Present(*engine_, 1.f / 30.f);
    return open;
  }

  // SDL_PushEvent gives 1 only when the event was queued; 0 means a filter dropped it and a
  // negative number an error.
  void Push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError(); }
  void PushWindowEvent(SDL_WindowEventID what) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.windowID = window_->windowId();
    event.window.event = static_cast<Uint8>(what);
    Push(event);
  }
  void PushClick(int x, int y) {
    // Down and up are queued together, so a single Frame sees the whole click.
    for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
      SDL_Event event{};
      event.type = type;
      event.button.windowID = window_->windowId();
      event.button.button = SDL_BUTTON_LEFT;
      event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
      // SDL counts y from the top of the window, the engine from the bottom.
      event.button.x = x;
      event.button.y = y;
      Push(event);
    }
  }

  testsupport::TempFolder folder_;
  std::unique_ptr<engine::Engine> engine_;
  std::unique_ptr<window::GameWindow> window_;
  // Both pointers are set while the scene is built and belong to its objects, not to the fixture.
  Watcher* watcher_ = nullptr;
  engine::Button* button_ = nullptr;
};

struct Image {
  int width = 0;
  int height = 0;
  std::vector<unsigned char> rgb;

  std::vector<int> At(int x, int y) const {
    // Three bytes a pixel, row after row from the top: in a picture 320 wide, At(2, 2) starts at
    // (2 * 320 + 2) * 3 = 1926. Nothing is checked, so callers first make sure of the picture's
    // size.
    const std::size_t at = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 3;
    return {rgb[at], rgb[at + 1], rgb[at + 2]};
  }
};

// The last argument makes stb_image deliver three channels whatever the file holds. If it cannot
// read the file, `rgb` stays empty.
Image ReadPng(const std::filesystem::path& file) {
  Image image;
  int channels = 0;
  unsigned char* data = stbi_load(file.c_str(), &image.width, &image.height, &channels, 3);
  if (data == nullptr) return image;
  // Copied, so that the library's buffer can be freed right away.
  image.rgb.assign(data, data + static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 3);
  stbi_image_free(data);
  return image;
}

TEST_F(GameWindowTest, TheScreenshotShowsTheFramePresentedLast) {
  const std::filesystem::path file = folder_.path() / "shot.png";
  std::string error;
  // Before the first frame there is no picture to save, so the call fails with a message and
  // leaves no file behind.
  EXPECT_FALSE(window_->WriteScreenshot(file, &error));
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(std::filesystem::exists(file));

  ASSERT_TRUE(Frame());
  EXPECT_EQ(engine::Screen::width(), kWidth);
  EXPECT_EQ(engine::Screen::height(), kHeight);
  // Shown after a frame the window went on drawing: the screenshot is still of that frame.
  ASSERT_TRUE(window_->WriteScreenshot(file, &error)) << error;
  const Image shot = ReadPng(file);
  ASSERT_EQ(shot.width, kWidth);
  ASSERT_EQ(shot.height, kHeight);
  const std::vector<int> centre = shot.At(kWidth / 2, kHeight / 2);
  // The light shades the box, so its red has no exact value; the sky in the corners does.
  EXPECT_GT(centre[0], 150);
  EXPECT_LT(centre[1], 60);
  EXPECT_LT(centre[2], 60);
  EXPECT_EQ(shot.At(2, 2), (std::vector<int>{0, 0, 255}));
  EXPECT_EQ(shot.At(kWidth - 3, kHeight - 3), (std::vector<int>{0, 0, 255}));
}

TEST_F(GameWindowTest, AWindowWithoutScreenshotsWritesNone) {
  window::WindowOptions options;
  options.visible = false;
  options.sound = false;
  options.screenshots = false;
  // A second window beside the fixture's, shown the same engine. It does draw a frame, so the
  // refusal below comes from the option and not from a lack of pictures.
  auto plain = window::GameWindow::Open(options);
  ASSERT_NE(plain, nullptr);
  plain->PumpEvents(*engine_);
  engine_->RunFrame();
  plain->Present(*engine_, 1.f / 30.f);
  const std::filesystem::path file = folder_.path() / "none.png";
  std::string error;
  EXPECT_FALSE(plain->WriteScreenshot(file, &error));
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(std::filesystem::exists(file));
}

TEST_F(GameWindowTest, AResizedWindowIsTheEnginesScreenAndItsScreenshotsSize) {
  SDL_SetWindowSize(SDL_GetWindowFromID(window_->windowId()), 200, 150);
  // The new size reaches the engine only through this frame, which also draws the picture the
  // screenshot saves.
  Frame();
  ASSERT_EQ(window_->width(), 200);
  EXPECT_EQ(engine::Screen::width(), 200);
  EXPECT_EQ(engine::Screen::height(), 150);
  const std::filesystem::path file = folder_.path() / "small.png";
  ASSERT_TRUE(window_->WriteScreenshot(file));
  const Image shot = ReadPng(file);
  ASSERT_EQ(shot.width, 200);
  ASSERT_EQ(shot.height, 150);
  // The middle of the smaller picture: the box must still be there, not a cut-out of the old size.
  EXPECT_GT(shot.At(100, 75)[0], 150);
  EXPECT_EQ(shot.At(2, 2), (std::vector<int>{0, 0, 255}));
}

TEST_F(GameWindowTest, AClickOnTheUiPressesItsButtonAndOnlyAClickOffItFires) {
  int presses = 0;
  button_->onClick.AddListener([&] { ++presses; });
  Frame();  // the UI learns where its button is

  // The centre lies on the button, which takes the click; the game's "Fire1" must not go down for
  // it.
  PushClick(kWidth / 2, kHeight / 2);
  Frame();
  EXPECT_EQ(presses, 1);
  EXPECT_FALSE(watcher_->fired);

  // Outside the button's 110..210 x 95..145 pixels, so the click goes to the game and the count of
  // presses stays at 1.
  PushClick(5, 5);
  Frame();
  EXPECT_EQ(presses, 1);
  EXPECT_TRUE(watcher_->fired);
  // Where the click was, in the engine's screen pixels from the bottom left.
  EXPECT_EQ(engine_->input().mousePosition(), Vector2(5, kHeight - 5));

  // The right button holds the mouse for looking (where the display can) and gives it back.
  SDL_Event right{};
  right.type = SDL_MOUSEBUTTONDOWN;
  right.button.windowID = window_->windowId();
  right.button.button = SDL_BUTTON_RIGHT;
  Push(right);
  Frame();
  EXPECT_TRUE(engine_->input().GetButton("Fire2"));
  right.type = SDL_MOUSEBUTTONUP;
  Push(right);
  Frame();
  EXPECT_FALSE(engine_->input().GetButton("Fire2"));
  EXPECT_FALSE(SDL_GetRelativeMouseMode());
}

TEST_F(GameWindowTest, LosingTheFocusPausesTheAppWhichSavesTheProgress) {
  const std::filesystem::path prefsFile = engine_->prefs().filePath();
  // Kept in memory for now: the file must not exist until the pause writes it, as checked below.
  engine_->prefs().SetInt("coins", 70);
  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  key.key.windowID = window_->windowId();
  key.key.keysym.scancode = SDL_SCANCODE_W;
  Push(key);
  Frame();
  EXPECT_EQ(engine_->input().GetAxis("Vertical"), 1);
  EXPECT_FALSE(std::filesystem::exists(prefsFile));

  // Lost and minimised in one go: one pause; the key held is let go, as its up goes elsewhere.
  PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
  // Both events are in the queue before the frame runs, yet the app may hear of only one pause.
  PushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
  Frame();
  EXPECT_EQ(watcher_->pauses, (std::vector<bool>{true}));
  EXPECT_EQ(engine_->input().GetAxis("Vertical"), 0);
  ASSERT_TRUE(std::filesystem::exists(prefsFile));
  // Read through a second store, so the value comes from the file and not from the engine's
  // memory.
  EXPECT_EQ(engine::PreferenceStore(prefsFile).GetInt("coins"), 70);

  // Restored but still without the focus: still paused.
  PushWindowEvent(SDL_WINDOWEVENT_RESTORED);
  // Losing the focus and being minimised count separately: the app goes on only when neither
  // holds.
  Frame();
  EXPECT_EQ(watcher_->pauses, (std::vector<bool>{true}));
  PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
  Frame();
  EXPECT_EQ(watcher_->pauses, (std::vector<bool>{true, false}));

  // Minimising alone pauses too.
  engine_->prefs().SetInt("coins", 80);
  PushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
  Frame();
  EXPECT_EQ(watcher_->pauses, (std::vector<bool>{true, false, true}));
  EXPECT_EQ(engine::PreferenceStore(prefsFile).GetInt("coins"), 80);
  PushWindowEvent(SDL_WINDOWEVENT_RESTORED);
  Frame();
  EXPECT_EQ(watcher_->pauses, (std::vector<bool>{true, false, true, false}));
}

// An on-screen control held by the mouse or a finger when the window goes: its release goes to
// whoever has the focus now, so the control is let go of at once, as the keys are.
TEST_F(GameWindowTest, AnOnScreenControlHeldWhenTheWindowGoesIsLetGo) {
  // Either event alone has to let go of the control, so each gets a round with a control of its
  // own.
  for (SDL_WindowEventID gone : {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_MINIMIZED}) {
    SCOPED_TRACE(gone == SDL_WINDOWEVENT_FOCUS_LOST ? "focus lost" : "minimised");
    GameObject& canvas = *engine_->Find("Canvas");
    // Sits on the canvas's bottom left corner. 200 units are 50 pixels, of which the quarter
    // inside the window reaches 25 pixels from the corner, so the press 10 pixels in hits it.
    GameObject& pad =
        windowtest::Rect(*engine_->activeScene(), "Gas", canvas.transform(), {0, 0}, {0, 0}, {200, 200});
    pad.AddComponent<engine::Image>();
    auto& gas = pad.AddComponent<touchinput::VirtualButton>();
    gas.key = "Gas";
    Frame();  // the UI learns where the control is

    SDL_Event press{};
    press.type = SDL_MOUSEBUTTONDOWN;
    press.button.windowID = window_->windowId();
    press.button.button = SDL_BUTTON_LEFT;
    press.button.state = SDL_PRESSED;
    press.button.x = 10;
    press.button.y = kHeight - 10;
    Push(press);
    Frame();
    ASSERT_TRUE(engine_->input().GetKey("Gas"));

    PushWindowEvent(gone);
    // No button release was pushed; losing the window alone must end the hold.
    Frame();
    EXPECT_FALSE(engine_->input().GetKey("Gas"));
    EXPECT_FALSE(gas.held());

    // Back again, the control is pressed anew as before.
    PushWindowEvent(SDL_WINDOWEVENT_RESTORED);
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    // The same press again, with no release in between: the earlier hold may not block it.
    Push(press);
    Frame();
    EXPECT_TRUE(engine_->input().GetKey("Gas"));
    SDL_Event release = press;
    release.type = SDL_MOUSEBUTTONUP;
    release.button.state = SDL_RELEASED;
    Push(release);
    Frame();
    EXPECT_FALSE(engine_->input().GetKey("Gas"));
    // Removed, with a frame to carry it out, so the next round finds no other control on the key
    // "Gas".
    engine_->Destroy(pad);
    Frame();
  }
}

// A finger whose lift never came, down again: what it held before is let go of.
TEST_F(GameWindowTest, AFingerDownAgainWithoutItsLiftLetsGoOfWhatItHeld) {
  GameObject& canvas = *engine_->Find("Canvas");
  // Makes a control on the key it is named by, sitting at the given corner of the canvas.
  auto holdAt = [&](const char* key, Vector2 anchor) -> touchinput::VirtualButton& {
    GameObject& pad = windowtest::Rect(*engine_->activeScene(), key, canvas.transform(), anchor, {0, 0}, {200, 200});
    pad.AddComponent<engine::Image>();
    auto& hold = pad.AddComponent<touchinput::VirtualButton>();
    hold.key = key;
    return hold;
  };
  auto& left = holdAt("Left", {0, 0});
  auto& right = holdAt("Right", {1, 0});
  Frame();
  auto finger = [&](Uint32 type, float x) {
    SDL_Event event{};
    event.type = type;
    event.tfinger.windowID = window_->windowId();
    // The same number each time, so SDL's events speak of one finger.
    event.tfinger.fingerId = 7;
    // SDL gives finger positions as parts of the window: 0.03 is 9.6 pixels from the left, 0.97 is
    // 310.4, and a y of 0.97 is about 7 pixels above the bottom edge. That lands on the left or
    // the right control.
    event.tfinger.x = x;
    event.tfinger.y = 0.97f;
    Push(event);
  };
  finger(SDL_FINGERDOWN, 0.03f);
  Frame();
  ASSERT_TRUE(engine_->input().GetKey("Left"));
  finger(SDL_FINGERDOWN, 0.97f);  // the lift was lost on the way
  Frame();
  EXPECT_FALSE(engine_->input().GetKey("Left"));
  EXPECT_FALSE(left.held());
  EXPECT_TRUE(engine_->input().GetKey("Right"));
  finger(SDL_FINGERUP, 0.97f);
  Frame();
  EXPECT_FALSE(engine_->input().GetKey("Right"));
  EXPECT_FALSE(right.held());
}

TEST_F(GameWindowTest, OutOfFocusTheGamesClockStandsStillUntilTheFocusComesBack) {
  // A frame with the focus first, so the time compared below is that of a game already running.
  Frame();
  const double before = engine_->time().time;
  const std::uint64_t stepsBefore = engine_->time().fixedStepCount;
  PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
  for (int frame = 0; frame < 90; ++frame) Frame();  // three seconds of frames
  EXPECT_TRUE(engine_->timeHeld());
  // Exactly equal, not nearly: a held clock adds nothing, however many frames pass.
  EXPECT_EQ(engine_->time().time, before);
  EXPECT_EQ(engine_->time().fixedStepCount, stepsBefore);
  EXPECT_EQ(engine_->time().deltaTime, 0);

  PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
  for (int frame = 0; frame < 30; ++frame) Frame();
  EXPECT_FALSE(engine_->timeHeld());
  // Thirty frames of a thirtieth of a second give one second. A catch-up for the ninety held
  // frames would give about four.
  EXPECT_NEAR(engine_->time().time - before, 1.0, 0.05);
  EXPECT_GT(engine_->time().fixedStepCount, stepsBefore);
}

// Opens its own window without the fixture, since the option has to be set before opening.
TEST(GameWindowOptionsTest, AWindowAskedNotToHoldKeepsTheClockRunningOutOfFocus) {
  testsupport::TempFolder folder;
  engine::Engine engine(engine::EngineOptions{folder.path()});
  window::WindowOptions options;
  options.width = 64;
  options.height = 48;
  options.visible = false;
  options.sound = false;
  options.holdWhenUnfocused = false;
  std::string error;
  auto shown = window::GameWindow::Open(options, &error);
  if (!shown) GTEST_SKIP() << "no OpenGL display here (" << error << "); run under xvfb-run";
  SDL_Event event{};
  event.type = SDL_WINDOWEVENT;
  event.window.windowID = shown->windowId();
  event.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  ASSERT_EQ(SDL_PushEvent(&event), 1);
  // Pumped and run without presenting, as only the clock matters here and no picture is looked at.
  for (int frame = 0; frame < 30; ++frame) {
    shown->PumpEvents(engine);
    engine.RunFrame();
  }
  EXPECT_FALSE(engine.timeHeld());
  EXPECT_NEAR(engine.time().time, 1.0, 0.05);
}

TEST_F(GameWindowTest, ClosingTheWindowEndsThePumping) {
  EXPECT_TRUE(Frame());
  PushWindowEvent(SDL_WINDOWEVENT_CLOSE);
  EXPECT_FALSE(Frame());

  SDL_Event quit{};
  // The whole program being asked to quit ends the pumping just as closing the window does.
  quit.type = SDL_QUIT;
  Push(quit);
  EXPECT_FALSE(Frame());
}

}  // namespace
