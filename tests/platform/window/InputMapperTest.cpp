/*
 * Feeds hand-made SDL events to the mapper and checks what a game component reads from the
 * engine's input in the same frame. The fixture's Frame hands the events over, each with a flag
 * saying whether the UI took it, then runs one engine frame in which Reader records a Reading for
 * the test to inspect. Mapper and engine keep their state from one Frame to the next, so a key
 * left down in one step is still down in the following one. The touch test also drives the mapper
 * by hand, to look at touches before the engine frame runs.
 */
#include "platform/window/InputMapper.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "tests/support/EngineFixture.h"

namespace {

using window::InputMapper;

// What the game read during one frame.
struct Reading {
  // Holds an entry for each name in kAxes, zero included, so at() finds any of those; the sets
  // below hold just the names that read true.
  std::map<std::string, float> axes;
  std::set<std::string> held;
  std::set<std::string> down;
  std::set<std::string> up;
};

// Only names listed here and in kButtons reach a Reading. A test that asks for another axis gets
// an exception from at(), and another button looks as if it were never pressed.
const std::vector<std::string> kAxes{"Horizontal", "Vertical", "Mouse X", "Mouse Y"};
const std::vector<std::string> kButtons{"Fire1", "Fire2", "Action",    "Crouch", "Handbrake",
                                        "Boost", "W",     "Space",     "Escape", "Left Ctrl"};

// Reads the input the way the game's components do, in its frame.
class Reader : public engine::Component {
  KORVIN_COMPONENT(Reader, engine::Component)

  std::vector<Reading> frames;

  // Runs inside the engine's frame, so down and up, which last a single frame, are caught while
  // they are set; asking the input after RunFrame could miss them.
  void Update() override {
    const engine::Input& input = engine().input();
    Reading reading;
    for (const std::string& axis : kAxes) reading.axes[axis] = input.GetAxis(axis);
    for (const std::string& button : kButtons) {
      if (input.GetButton(button)) reading.held.insert(button);
      if (input.GetButtonDown(button)) reading.down.insert(button);
      if (input.GetButtonUp(button)) reading.up.insert(button);
    }
    frames.push_back(reading);
  }
};

// Sets the scancode and leaves the keysym's sym at zero, so the mapper has to go by the key's
// place on the keyboard, not by the character it types.
SDL_Event Key(SDL_Scancode code, bool down, bool repeat = false) {
  SDL_Event event{};
  event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  event.key.keysym.scancode = code;
  event.key.repeat = repeat ? 1 : 0;
  return event;
}

// x and y are window points from the top left. A which of 0 stands for an ordinary mouse;
// SDL_TOUCH_MOUSEID marks the mouse events SDL makes up from a finger.
SDL_Event Button(int button, bool down, int x = 10, int y = 10, Uint32 which = 0) {
  SDL_Event event{};
  event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  event.button.button = static_cast<Uint8>(button);
  event.button.x = x;
  event.button.y = y;
  event.button.which = which;
  return event;
}

// Position and movement are given separately and need not agree; dy grows downwards, as in SDL.
SDL_Event Motion(int x, int y, int dx, int dy, Uint32 which = 0) {
  SDL_Event event{};
  event.type = SDL_MOUSEMOTION;
  event.motion.x = x;
  event.motion.y = y;
  event.motion.xrel = dx;
  event.motion.yrel = dy;
  event.motion.which = which;
  return event;
}

// SDL gives finger movement as a fraction of the window, so a dx of 0.01 is 8 of this window's 800
// pixels.
SDL_Event FingerMotion(float dx, float dy) {
  SDL_Event event{};
  event.type = SDL_FINGERMOTION;
  event.tfinger.fingerId = 1;
  event.tfinger.x = 0.5f;
  event.tfinger.y = 0.5f;
  event.tfinger.dx = dx;
  event.tfinger.dy = dy;
  return event;
}

// The flag defaults to false, so a test writes {event} for input off the UI and {event, true} for
// input the UI took.
struct Fed {
  SDL_Event event;
  bool takenByUi = false;
};

// A window of 400x300 points shown on 800x600 pixels, as a high-density screen has it.
class InputMapperTest : public testsupport::EngineFixture {
 protected:
  // The scene owns the Reader and reader_ only borrows it, so loading another scene in a test
  // would leave the pointer dangling.
  InputMapperTest() {
    LoadScene([this](engine::Scene& scene) { reader_ = &scene.CreateObject("Reader").AddComponent<Reader>(); });
    mapper_.SetSize(400, 300, 800, 600);
  }

  // One frame: its events go in, then the game runs.
  const Reading& Frame(std::initializer_list<Fed> events = {}) {
    // The events must lie between BeginFrame and EndFrame, and RunFrame comes last so that Reader
    // sees their result. The returned reference points into the frames vector, which may move when
    // the next frame is added; a test that needs a reading after another Frame call copies it.
    mapper_.BeginFrame();
    for (const Fed& fed : events) mapper_.HandleEvent(fed.event, fed.takenByUi, engine->input());
    mapper_.EndFrame(engine->input());
    engine->RunFrame();
    return reader_->frames.back();
  }

  InputMapper mapper_;
  Reader* reader_ = nullptr;
};

TEST_F(InputMapperTest, EachKeyAndButtonDrivesItsAxisOrButtonWhileHeld) {
  struct Case {
    SDL_Event down;
    SDL_Event up;
    const char* name;
    float value;  // 0: a button
  };
  // Each case runs on the state the one before it left, so its up event must undo its down event,
  // or the held key would disturb later cases on the same axis or button.
  const std::vector<Case> cases{
      {Key(SDL_SCANCODE_D, true), Key(SDL_SCANCODE_D, false), "Horizontal", 1},
      {Key(SDL_SCANCODE_RIGHT, true), Key(SDL_SCANCODE_RIGHT, false), "Horizontal", 1},
      {Key(SDL_SCANCODE_A, true), Key(SDL_SCANCODE_A, false), "Horizontal", -1},
      {Key(SDL_SCANCODE_LEFT, true), Key(SDL_SCANCODE_LEFT, false), "Horizontal", -1},
      {Key(SDL_SCANCODE_W, true), Key(SDL_SCANCODE_W, false), "Vertical", 1},
      {Key(SDL_SCANCODE_UP, true), Key(SDL_SCANCODE_UP, false), "Vertical", 1},
      {Key(SDL_SCANCODE_S, true), Key(SDL_SCANCODE_S, false), "Vertical", -1},
      {Key(SDL_SCANCODE_DOWN, true), Key(SDL_SCANCODE_DOWN, false), "Vertical", -1},
      {Button(SDL_BUTTON_LEFT, true), Button(SDL_BUTTON_LEFT, false), "Fire1", 0},
      {Key(SDL_SCANCODE_LCTRL, true), Key(SDL_SCANCODE_LCTRL, false), "Fire1", 0},
      {Button(SDL_BUTTON_RIGHT, true), Button(SDL_BUTTON_RIGHT, false), "Fire2", 0},
      {Key(SDL_SCANCODE_LALT, true), Key(SDL_SCANCODE_LALT, false), "Fire2", 0},
      {Key(SDL_SCANCODE_E, true), Key(SDL_SCANCODE_E, false), "Action", 0},
      {Key(SDL_SCANCODE_C, true), Key(SDL_SCANCODE_C, false), "Crouch", 0},
      {Key(SDL_SCANCODE_SPACE, true), Key(SDL_SCANCODE_SPACE, false), "Handbrake", 0},
      {Key(SDL_SCANCODE_LSHIFT, true), Key(SDL_SCANCODE_LSHIFT, false), "Boost", 0},
      // The hover flight's lift and yaw.
      {Key(SDL_SCANCODE_R, true), Key(SDL_SCANCODE_R, false), "Mouse Y", 1},
      {Key(SDL_SCANCODE_F, true), Key(SDL_SCANCODE_F, false), "Mouse Y", -1},
      {Key(SDL_SCANCODE_Z, true), Key(SDL_SCANCODE_Z, false), "Mouse X", -1},
      {Key(SDL_SCANCODE_X, true), Key(SDL_SCANCODE_X, false), "Mouse X", 1},
      // Every key is also held under its own name.
      {Key(SDL_SCANCODE_W, true), Key(SDL_SCANCODE_W, false), "W", 0},
      {Key(SDL_SCANCODE_SPACE, true), Key(SDL_SCANCODE_SPACE, false), "Space", 0},
      {Key(SDL_SCANCODE_ESCAPE, true), Key(SDL_SCANCODE_ESCAPE, false), "Escape", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Reading pressed = Frame({{c.down}});
    // A second down while held must keep the button held without counting as a new press, so down
    // is true in the first frame only.
    const Reading still = Frame({{c.down, false}});  // a key's repeat, or a second down
    const Reading released = Frame({{c.up}});
    const Reading after = Frame();
    // An axis is back at 0 in the very frame of the release, while a button reports up in that
    // frame and no longer in the next.
    if (c.value != 0) {
      EXPECT_EQ(pressed.axes.at(c.name), c.value);
      EXPECT_EQ(still.axes.at(c.name), c.value);
      EXPECT_EQ(released.axes.at(c.name), 0);
    } else {
      EXPECT_TRUE(pressed.held.contains(c.name) && pressed.down.contains(c.name));
      EXPECT_TRUE(still.held.contains(c.name) && !still.down.contains(c.name));
      EXPECT_TRUE(!released.held.contains(c.name) && released.up.contains(c.name));
      EXPECT_FALSE(after.up.contains(c.name));
    }
  }
}

TEST_F(InputMapperTest, KeysOfOneAxisCombine) {
  // Two keys of one way push no further than one, and letting go of one keeps the other's push.
  EXPECT_EQ(Frame({{Key(SDL_SCANCODE_A, true)}, {Key(SDL_SCANCODE_LEFT, true)}}).axes.at("Horizontal"), -1);
  // A is still down, so the axis stays at -1. Had the two keys been summed it would have gone from
  // -2 to -1, and had the release simply cleared the axis it would be 0.
  EXPECT_EQ(Frame({{Key(SDL_SCANCODE_LEFT, false)}}).axes.at("Horizontal"), -1);
  // Opposite ways cancel out.
  EXPECT_EQ(Frame({{Key(SDL_SCANCODE_D, true)}}).axes.at("Horizontal"), 0);
  // With A gone only D is left, and the axis swings from 0 to 1 without a new press.
  EXPECT_EQ(Frame({{Key(SDL_SCANCODE_A, false)}}).axes.at("Horizontal"), 1);
  // The other axis is its own.
  EXPECT_EQ(Frame({{Key(SDL_SCANCODE_W, true)}}).axes.at("Vertical"), 1);
  // Looks at the frame just run instead of running another: D, held since earlier, still pushes
  // Horizontal while W pushes Vertical.
  EXPECT_EQ(reader_->frames.back().axes.at("Horizontal"), 1);
}

TEST_F(InputMapperTest, AButtonHeldTwiceIsHeldUntilBothLetGo) {
  Frame({{Button(SDL_BUTTON_LEFT, true)}, {Key(SDL_SCANCODE_LCTRL, true)}});
  // Left Ctrl still holds Fire1, so letting go of the mouse button must neither clear it nor
  // report an up; that comes with the last of the two.
  const Reading one = Frame({{Button(SDL_BUTTON_LEFT, false)}});
  EXPECT_TRUE(one.held.contains("Fire1"));
  EXPECT_FALSE(one.up.contains("Fire1"));
  const Reading none = Frame({{Key(SDL_SCANCODE_LCTRL, false)}});
  EXPECT_FALSE(none.held.contains("Fire1"));
  EXPECT_TRUE(none.up.contains("Fire1"));
}

TEST_F(InputMapperTest, WhatTheUiTookPressesNothingButItsReleaseStillLetsGo) {
  // A click on a button and typing into a field are the UI's.
  const Reading taken = Frame({{Button(SDL_BUTTON_LEFT, true), true}, {Key(SDL_SCANCODE_E, true), true}});
  // These downs get no ups before the next frame sends the same ones off the UI, so a taken press
  // must not be remembered as held or the later one would be lost.
  EXPECT_TRUE(taken.held.empty());
  EXPECT_TRUE(taken.down.empty());
  // Held before the UI took the events: the ups still let go.
  Frame({{Button(SDL_BUTTON_LEFT, true)}, {Key(SDL_SCANCODE_E, true)}});
  // If the UI could swallow these ups as well, Fire1 and Action would stay held with no finger on
  // them.
  const Reading released = Frame({{Button(SDL_BUTTON_LEFT, false), true}, {Key(SDL_SCANCODE_E, false), true}});
  EXPECT_TRUE(released.held.empty());
  EXPECT_TRUE(released.up.contains("Fire1") && released.up.contains("Action"));
}

TEST_F(InputMapperTest, MouseMotionLooksForOneFrameWhileAButtonIsHeldOffTheUi) {
  // The cursor moving over the screen is not a look.
  EXPECT_EQ(Frame({{Motion(100, 100, 5, 5)}}).axes.at("Mouse X"), 0);
  // With the right button down: 2 pixels a point; right and up are positive.
  const Reading looking =
      Frame({{Button(SDL_BUTTON_RIGHT, true, 100, 100)}, {Motion(103, 99, 3, -1)}, {Motion(105, 97, 2, -2)}});
  // The two motions of the frame add up: 3 + 2 = 5 points, 10 pixels. Upwards, -1 - 2 = -3 points
  // turn into +6 pixels.
  EXPECT_FLOAT_EQ(looking.axes.at("Mouse X"), 10 * InputMapper::kLookPerPixel);
  EXPECT_FLOAT_EQ(looking.axes.at("Mouse Y"), 6 * InputMapper::kLookPerPixel);
  EXPECT_TRUE(mapper_.wantsRelativeMouse());
  // The right button is still down here, so the zeros show that the look ends with its frame and
  // not with the button.
  const Reading still = Frame();
  EXPECT_EQ(still.axes.at("Mouse X"), 0);
  EXPECT_EQ(still.axes.at("Mouse Y"), 0);
  Frame({{Button(SDL_BUTTON_RIGHT, false)}});
  EXPECT_FALSE(mapper_.wantsRelativeMouse());

  // A left drag looks too (it is a finger on a touch screen), but keeps the cursor free.
  EXPECT_FLOAT_EQ(Frame({{Button(SDL_BUTTON_LEFT, true)}, {Motion(0, 0, -4, 0)}}).axes.at("Mouse X"),
                  -8 * InputMapper::kLookPerPixel);
  // The drag's position jumped from 10 to 0 while its xrel was -4; the -8 above shows that xrel
  // counts, not the difference of positions.
  EXPECT_FALSE(mapper_.wantsRelativeMouse());
  Frame({{Button(SDL_BUTTON_LEFT, false)}});

  // A drag of a slider is the UI's, and so is a press on it.
  EXPECT_EQ(Frame({{Button(SDL_BUTTON_LEFT, true), true}, {Motion(0, 0, 7, 7), true}}).axes.at("Mouse X"), 0);
  // The motion itself is off the UI this time, but the press that began the drag was not, so it
  // still does not look.
  EXPECT_EQ(Frame({{Motion(0, 0, 7, 7)}}).axes.at("Mouse X"), 0);
}

TEST_F(InputMapperTest, ALiftOrYawKeyHeldAddsToTheLookAndOutlastsIt) {
  Frame({{Key(SDL_SCANCODE_X, true)}});
  const Reading both = Frame({{FingerMotion(0.01f, 0)}});
  // The key gives 1 and the finger 0.01 * 800 = 8 pixels; they are summed, and the sum is not cut
  // back to 1.
  EXPECT_FLOAT_EQ(both.axes.at("Mouse X"), 1 + 8 * InputMapper::kLookPerPixel);
  EXPECT_EQ(Frame().axes.at("Mouse X"), 1);  // the look is over, the key still held
  EXPECT_EQ(Frame().axes.at("Mouse X"), 1);
  EXPECT_EQ(Frame({{Key(SDL_SCANCODE_X, false)}}).axes.at("Mouse X"), 0);
}

TEST_F(InputMapperTest, AFingerDragOffTheUiIsTheLookPad) {
  const Reading dragged = Frame({{FingerMotion(0.01f, -0.02f)}});
  EXPECT_FLOAT_EQ(dragged.axes.at("Mouse X"), 8 * InputMapper::kLookPerPixel);
  // The finger went up by 0.02 * 600 = 12 pixels, and up is positive although SDL's dy is
  // negative.
  EXPECT_FLOAT_EQ(dragged.axes.at("Mouse Y"), 12 * InputMapper::kLookPerPixel);
  EXPECT_EQ(Frame().axes.at("Mouse X"), 0);
  EXPECT_EQ(Frame({{FingerMotion(0.1f, 0.1f), true}}).axes.at("Mouse X"), 0);
  // SDL's mouse copy of the finger neither looks nor fires.
  const Reading copy = Frame({{Button(SDL_BUTTON_LEFT, true, 10, 10, SDL_TOUCH_MOUSEID)},
                              {Motion(20, 20, 10, 10, SDL_TOUCH_MOUSEID)}});
  // The finger has its own events, so counting this copy too would turn the view twice and fire
  // with each touch.
  EXPECT_EQ(copy.axes.at("Mouse X"), 0);
  EXPECT_FALSE(copy.held.contains("Fire1"));
}

TEST_F(InputMapperTest, TheMousePositionIsInScreenPixelsFromTheBottomLeft) {
  Frame({{Motion(100, 50, 0, 0)}});
  // 100, 50 in points is 200, 100 in pixels, and counted from the bottom the height is 600 - 100 =
  // 500.
  EXPECT_EQ(engine->input().mousePosition(), engine::Vector2(200, 500));
  Frame({{Button(SDL_BUTTON_LEFT, true, 400, 300)}});
  // A press moves the position too, without any motion event. The window's bottom right corner
  // maps to 800, 0.
  EXPECT_EQ(engine->input().mousePosition(), engine::Vector2(800, 0));
}

TEST_F(InputMapperTest, ReleaseAllLetsGoOfEverything) {
  Frame({{Key(SDL_SCANCODE_W, true)}, {Key(SDL_SCANCODE_SPACE, true)}, {Button(SDL_BUTTON_RIGHT, true)}});
  // Called between two frames, so the ups it causes are read by the game in the next one.
  mapper_.ReleaseAll(engine->input());
  EXPECT_FALSE(mapper_.wantsRelativeMouse());
  // A motion without a new press: it would turn the view if the right button were still taken as
  // held.
  const Reading after = Frame({{Motion(0, 0, 5, 5)}});
  EXPECT_EQ(after.axes.at("Vertical"), 0);
  EXPECT_EQ(after.axes.at("Mouse X"), 0);
  EXPECT_TRUE(after.held.empty());
  EXPECT_TRUE(after.up.contains("Handbrake") && after.up.contains("Fire2") && after.up.contains("W"));
  // The ups that come later change nothing.
  EXPECT_TRUE(Frame({{Key(SDL_SCANCODE_W, false)}}).up.empty());
}

TEST_F(InputMapperTest, ValuesAScriptSetsStayWhileThePlayerDoesNothing) {
  engine->input().SetAxis("Vertical", 0.5f);
  engine->input().SetAxis("Mouse X", 0.25f);
  engine->input().SetKey("Handbrake", true);
  // The motion comes with no button down, so it is no look and must not write 0 over the script's
  // Mouse X; the mapper leaves alone what no key or button drives.
  const Reading idle = Frame({{Motion(10, 10, 3, 3)}});
  EXPECT_EQ(idle.axes.at("Vertical"), 0.5f);
  EXPECT_EQ(idle.axes.at("Mouse X"), 0.25f);
  EXPECT_TRUE(idle.held.contains("Handbrake"));
}

}  // namespace

namespace {

// Leaves dx and dy at zero, so any movement the game sees must come from the positions. These are
// fractions of the window from its top left.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
  SDL_Event event{};
  event.type = type;
  event.tfinger.fingerId = id;
  event.tfinger.x = x;
  event.tfinger.y = y;
  return event;
}

// Fingers off the UI are the game's touches, in screen pixels from the bottom left; one that came
// down on the UI is not; losing the focus lifts them all.
TEST_F(InputMapperTest, FingersOffTheUiAreTheGamesTouchesInScreenPixels) {
  Frame({{Finger(SDL_FINGERDOWN, 5, 0.25f, 0.25f)}, {Finger(SDL_FINGERDOWN, 6, 0.5f, 0.5f), true}});
  engine::Input& input = engine->input();
  ASSERT_EQ(input.touchCount(), 1);
  // 0.25 * 800 = 200 across, and 600 - 0.25 * 600 = 450 from the bottom. Finger 6 came down on the
  // UI and is not counted.
  EXPECT_EQ(input.GetTouch(0).position, (engine::Vector2{200, 450}));

  // Done without Frame, since the phases have to be read before the engine frame moves the touches
  // on.
  mapper_.BeginFrame();
  mapper_.HandleEvent(Finger(SDL_FINGERMOTION, 5, 0.5f, 0.25f), false, input);
  mapper_.HandleEvent(Finger(SDL_FINGERMOTION, 6, 0.1f, 0.1f), true, input);
  EXPECT_EQ(input.GetTouch(0).phase, engine::TouchPhase::Moved);
  // From 0.25 to 0.5 of 800 pixels is 200 to the right; y did not change.
  EXPECT_EQ(input.GetTouch(0).deltaPosition, (engine::Vector2{200, 0}));
  EXPECT_EQ(input.touchCount(), 1);
  mapper_.HandleEvent(Finger(SDL_FINGERUP, 5, 0.5f, 0.25f), false, input);
  // A lifted finger stays in the list as Ended so that the game can see it in its frame; it is
  // gone once RunFrame is over.
  EXPECT_EQ(input.GetTouch(0).phase, engine::TouchPhase::Ended);
  mapper_.EndFrame(input);
  engine->RunFrame();
  EXPECT_EQ(input.touchCount(), 0);

  Frame({{Finger(SDL_FINGERDOWN, 7, 0.1f, 0.1f)}});
  Frame();
  // The finger has no up event of its own here, so its touch has to end by this call and would
  // otherwise stay down.
  mapper_.ReleaseAll(input);
  EXPECT_EQ(input.GetTouch(0).phase, engine::TouchPhase::Ended);
}

}  // namespace
