/*
 * Exercises UI events and the controls built on them: buttons, sliders, toggles, input fields,
 * images, texts and canvas groups. Controls raise events, events call listeners added in code or
 * wired to a component's method by name, and the calls are mostly written to one journal that the
 * tests read and empty. The checks concern which calls arrive, in what order, and that a value
 * which did not really change stays silent.
 */
#include "platform/engine/Ui.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::Button;
using engine::CanvasGroup;
using engine::Component;
using engine::GameObject;
using engine::Handle;
using engine::Scene;
using engine::UiEvent;
using engine::Value;
using Lines = std::vector<std::string>;

// A game component the scene wires controls to; writes every call as "<label>.<Method>(<arg>)".
class Receiver : public Component {
  KORVIN_COMPONENT(Receiver, Component)
  static void Describe(engine::ClassBuilder<Receiver>& c) {
    // The strings registered here are the names by which persistent listeners find a method; a
    // name not in this list, such as "NoSuchMethod", is skipped with a warning.
    c.Method("Ping", &Receiver::Ping);
    c.Method("TakeInt", &Receiver::TakeInt);
    c.Method("TakeFloat", &Receiver::TakeFloat);
    c.Method("TakeBool", &Receiver::TakeBool);
    c.Method("TakeString", &Receiver::TakeString);
  }

  std::string label = "r";
  // Note does nothing while this is null, so a receiver stays silent until AddReceiver points it
  // at the fixture's journal.
  Lines* journal = nullptr;

  void Ping() { Note("Ping()"); }
  void TakeInt(int v) { Note("TakeInt(" + std::to_string(v) + ")"); }
  // std::to_string writes six decimals, so 0.5 is logged as "TakeFloat(0.500000)".
  void TakeFloat(float v) { Note("TakeFloat(" + std::to_string(v) + ")"); }
  void TakeBool(bool v) { Note(v ? "TakeBool(true)" : "TakeBool(false)"); }
  void TakeString(std::string v) { Note("TakeString(" + v + ")"); }

 private:
  void Note(const std::string& call) {
    if (journal) journal->push_back(label + "." + call);
  }
};

class UiTest : public testsupport::EngineFixture {
 protected:
  Receiver& AddReceiver(GameObject& object, std::string label) {
    Receiver& receiver = object.AddComponent<Receiver>();
    receiver.label = std::move(label);
    receiver.journal = &journal;
    return receiver;
  }
  // Hands over the lines and leaves the journal empty, so each expectation sees only the calls
  // made since the previous Take.
  Lines Take() { return std::exchange(journal, {}); }

  // Receivers and listeners in code write to this same list, which makes the order between the two
  // kinds visible.
  Lines journal;
};

TEST_F(UiTest, EventPersistentListenersRunFirstAndSurviveRemoveAllListeners) {
  Receiver* receiver = nullptr;
  LoadScene([&](Scene& scene) { receiver = &AddReceiver(scene.CreateObject("Hud"), "hud"); });
  UiEvent<> event;
  // Added before the persistent listener on purpose: "hud.Ping()" still comes first, so the kind
  // of listener decides the order, not the time of adding.
  event.AddListener([&] { journal.push_back("code"); });
  event.AddPersistentListener(Handle<Component>(receiver), "Ping");

  event.Invoke();
  EXPECT_EQ(Take(), (Lines{"hud.Ping()", "code"}));

  event.RemoveAllListeners();
  event.Invoke();
  EXPECT_EQ(Take(), (Lines{"hud.Ping()"}));
  EXPECT_EQ(event.persistentListenerCount(), 1);
  EXPECT_EQ(event.runtimeListenerCount(), 0);
}

TEST_F(UiTest, EventRuntimeListenersAreRemovedOneByOne) {
  UiEvent<int> event;
  std::vector<engine::ListenerId> ids;
  for (std::string name : {"a", "b", "c"}) {
    // The name is captured by value because the loop variable is gone by the time the event is
    // invoked.
    ids.push_back(event.AddListener([this, name](int v) { journal.push_back(name + std::to_string(v)); }));
  }
  EXPECT_TRUE(event.RemoveListener(ids[1]));
  EXPECT_FALSE(event.RemoveListener(ids[1]));
  // Zero is the id that adding a null listener returns, so it never stands for a listener that
  // could be removed.
  EXPECT_FALSE(event.RemoveListener(0));
  EXPECT_EQ(event.AddListener(nullptr), 0u);

  event.Invoke(7);
  EXPECT_EQ(Take(), (Lines{"a7", "c7"}));
}

TEST_F(UiTest, EventInvokesOverTheListOfWhenItStarted) {
  UiEvent<> event;
  engine::ListenerId first = 0;
  engine::ListenerId second = 0;
  // The ids are captured by reference because they are assigned only after AddListener returns,
  // and the listener needs their final values when it runs.
  first = event.AddListener([&] {
    journal.push_back("first");
    event.RemoveListener(first);
    event.RemoveListener(second);
    event.AddListener([&] { journal.push_back("added"); });
  });
  second = event.AddListener([&] { journal.push_back("second"); });

  // The second listener still runs although the first has just removed it, and the one added
  // meanwhile waits. The next call then finds only "added" left.
  event.Invoke();
  EXPECT_EQ(Take(), (Lines{"first", "second"}));
  event.Invoke();
  EXPECT_EQ(Take(), (Lines{"added"}));
}

TEST_F(UiTest, EventSkipsPersistentListenersWhoseTargetIsDestroyedOrLacksTheMethod) {
  Receiver* doomed = nullptr;
  Receiver* kept = nullptr;
  LoadScene([&](Scene& scene) {
    doomed = &AddReceiver(scene.CreateObject("Doomed"), "doomed");
    kept = &AddReceiver(scene.CreateObject("Kept"), "kept");
  });
  UiEvent<> event;
  event.AddPersistentListener(Handle<Component>(doomed), "Ping");
  event.AddPersistentListener(Handle<Component>(kept), "NoSuchMethod");
  event.AddPersistentListener(Handle<Component>(kept), "Ping");

  // No frame has run yet after this, so the first Invoke shows that a target marked as destroyed
  // is already skipped before its memory is freed.
  engine->Destroy(doomed->gameObject());
  engine::LogCapture log;
  event.Invoke();
  EXPECT_EQ(Take(), (Lines{"kept.Ping()"}));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "NoSuchMethod"));

  engine->RunFrame();  // the destroyed receiver's memory is gone now
  event.Invoke();
  EXPECT_EQ(Take(), (Lines{"kept.Ping()"}));
}

TEST_F(UiTest, EventPersistentListenersPassTheFixedArgumentOrTheEventsOwn) {
  Receiver* receiver = nullptr;
  LoadScene([&](Scene& scene) { receiver = &AddReceiver(scene.CreateObject("Hud"), "hud"); });
  const Handle<Component> target(receiver);
  // Each case builds its own event inside the lambda, so no wiring carries over from one to the
  // next. The lambdas hold the handle by reference and must run before this test returns.
  struct Case {
    const char* name;
    std::function<void()> wireAndInvoke;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {"float event, own argument",
       [&] {
         UiEvent<float> e;
         e.AddPersistentListener(target, "TakeFloat");
         e.Invoke(0.5f);
       },
       "hud.TakeFloat(0.500000)"},
      {"bool event, own argument",
       [&] {
         UiEvent<bool> e;
         e.AddPersistentListener(target, "TakeBool");
         e.Invoke(true);
       },
       "hud.TakeBool(true)"},
      {"string event, own argument",
       [&] {
         UiEvent<std::string> e;
         e.AddPersistentListener(target, "TakeString");
         e.Invoke("typed");
       },
       "hud.TakeString(typed)"},
      {"float event, fixed argument wins",
       [&] {
         UiEvent<float> e;
         // The fixed string replaces the event's 0.5, which also lets a float event call a method
         // that takes a string.
         e.AddPersistentListener(target, "TakeString", Value{std::string("fixed")});
         e.Invoke(0.5f);
       },
       "hud.TakeString(fixed)"},
      {"plain event, fixed int",
       [&] {
         UiEvent<> e;
         e.AddPersistentListener(target, "TakeInt", Value{42});
         e.Invoke();
       },
       "hud.TakeInt(42)"},
      {"plain event, no argument",
       [&] {
         UiEvent<> e;
         e.AddPersistentListener(target, "Ping");
         e.Invoke();
       },
       "hud.Ping()"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.wireAndInvoke();
    EXPECT_EQ(Take(), (Lines{c.expected}));
  }
}

TEST_F(UiTest, ButtonPressGoesThroughOnlyWhenActiveEnabledAndInteractable) {
  struct Case {
    const char* name;
    std::function<void(Button&, GameObject& parent)> setup;
    // Expected clicks for one press; each case presses twice, once directly and once by name,
    // hence the doubling in the final check.
    int clicks;
  };
  const std::vector<Case> cases = {
      {"ready", [](Button&, GameObject&) {}, 1},
      {"not interactable", [](Button& b, GameObject&) { b.interactable = false; }, 0},
      {"disabled", [](Button& b, GameObject&) { b.SetEnabled(false); }, 0},
      {"object inactive", [](Button& b, GameObject&) { b.gameObject().SetActive(false); }, 0},
      {"parent inactive", [](Button&, GameObject& p) { p.SetActive(false); }, 0},
      {"locked by a group above",
       [](Button&, GameObject& p) { p.AddComponent<CanvasGroup>().interactable = false; }, 0},
      {"a disabled locking group does not count",
       [](Button&, GameObject& p) {
         // The group's lock is set and then the component itself is switched off, so the press is
         // expected to go through as if no group were there.
         auto& group = p.AddComponent<CanvasGroup>();
         group.interactable = false;
         group.SetEnabled(false);
       },
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh panel and button per case keep a disabled or inactive state from leaking into the
    // next one.
    Button* button = nullptr;
    GameObject* panel = nullptr;
    LoadScene([&](Scene& scene) {
      panel = &scene.CreateObject("Panel");
      button = &scene.CreateObject("Ok", &panel->transform()).AddComponent<Button>();
    });
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    c.setup(*button, *panel);
    button->Press();
    // The result is true even in the cases where no click follows: it tells that the method was
    // found and called, not that the press was accepted.
    EXPECT_TRUE(button->CallMethod("Press"));  // scripts press it by name
    EXPECT_EQ(clicks, 2 * c.clicks);
  }
}

TEST_F(UiTest, SliderClampsAndNotifiesOnlyOnActualChange) {
  engine::Slider* slider = nullptr;
  LoadScene([&](Scene& scene) { slider = &scene.CreateObject("Volume").AddComponent<engine::Slider>(); });
  std::vector<float> heard;
  slider->onValueChanged.AddListener([&](float v) { heard.push_back(v); });
  // Whatever the listener hears from this call is dropped, since the list is cleared before each
  // step.
  slider->SetRange(0, 10);

  struct Step {
    const char* name;
    std::function<void(engine::Slider&)> act;
    float value;
    std::vector<float> heard;
  };
  // The steps share one slider and build on each other, so their order matters. For example 25 is
  // clamped to 10 and heard, then 99 is clamped to 10 as well and stays silent. Later the silent
  // 2.4 is rounded to 2 when whole numbers are switched on, and that is heard; narrowing the range
  // to 5 likewise pulls 7 down and notifies.
  const std::vector<Step> steps = {
      {"a change", [](auto& s) { s.SetValue(4); }, 4, {4}},
      {"the same value", [](auto& s) { s.SetValue(4); }, 4, {}},
      {"above the range", [](auto& s) { s.SetValue(25); }, 10, {10}},
      {"above again: clamps to the same", [](auto& s) { s.SetValue(99); }, 10, {}},
      {"below the range", [](auto& s) { s.SetValue(-3); }, 0, {0}},
      {"without notify", [](auto& s) { s.SetValueWithoutNotify(2.4f); }, 2.4f, {}},
      {"whole numbers round", [](auto& s) { s.SetWholeNumbers(true); }, 2, {2}},
      {"rounds to the same", [](auto& s) { s.SetValue(2.2f); }, 2, {}},
      {"by name", [](auto& s) { s.CallMethod("SetValue", Value{7}); }, 7, {7}},
      {"a narrower range re-fits", [](auto& s) { s.SetRange(0, 5); }, 5, {5}},
      {"not a number is ignored", [](auto& s) { s.SetValue(std::numeric_limits<float>::quiet_NaN()); }, 5, {}},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    heard.clear();
    step.act(*slider);
    EXPECT_EQ(slider->value(), step.value);
    EXPECT_EQ(heard, step.heard);
  }
}

TEST_F(UiTest, ToggleAndInputFieldNotifyOnChangeOnly) {
  engine::Toggle* toggle = nullptr;
  engine::InputField* field = nullptr;
  LoadScene([&](Scene& scene) {
    GameObject& form = scene.CreateObject("Form");
    toggle = &form.AddComponent<engine::Toggle>();
    field = &form.AddComponent<engine::InputField>();
  });
  toggle->onValueChanged.AddListener([&](bool on) { journal.push_back(on ? "on" : "off"); });
  field->onValueChanged.AddListener([&](std::string text) { journal.push_back("changed " + text); });
  field->onEndEdit.AddListener([&](std::string text) { journal.push_back("ended " + text); });

  // Only the first call changes the state, so one "on" is logged. The press then flips it to
  // "off", and the press after interactable is cleared does nothing.
  toggle->SetIsOn(true);
  toggle->SetIsOn(true);
  toggle->Press();
  toggle->interactable = false;
  toggle->Press();
  EXPECT_EQ(Take(), (Lines{"on", "off"}));

  field->SetCharacterLimit(4);
  // Cut to the limit of four, this becomes "Korv"; setting "Korv" next is therefore no change and
  // raises nothing.
  field->SetText("Korvin");
  field->SetText("Korv");
  field->SetText("Žižk");  // four characters, seven bytes: kept whole
  // Cut by characters, not bytes, this gives the text already held, so no further change is
  // logged.
  field->SetText("ŽižkovX");
  // Ending the edit reports the current text even though the last SetText changed nothing.
  field->EndEdit();
  EXPECT_EQ(Take(), (Lines{"changed Korv", "changed Žižk", "ended Žižk"}));
  EXPECT_EQ(field->text(), "Žižk");
}

TEST_F(UiTest, GraphicsKeepTheirStateAndGroupsMultiplyAlphaUpTheHierarchy) {
  engine::Image* image = nullptr;
  engine::Text* label = nullptr;
  CanvasGroup* outer = nullptr;
  CanvasGroup* inner = nullptr;
  LoadScene([&](Scene& scene) {
    GameObject& canvas = scene.CreateObject("Canvas");
    canvas.AddComponent<engine::Canvas>();
    outer = &canvas.AddComponent<CanvasGroup>();
    GameObject& panel = scene.CreateObject("Panel", &canvas.transform());
    inner = &panel.AddComponent<CanvasGroup>();
    GameObject& bar = scene.CreateObject("Bar", &panel.transform());
    image = &bar.AddComponent<engine::Image>();
    label = &bar.AddComponent<engine::Text>();
  });
  // The fill is held between 0 and 1, so 1.7 becomes 1 and, set by name below, -0.2 becomes 0.
  image->SetFillAmount(1.7f);
  EXPECT_EQ(image->fillAmount(), 1.f);
  image->CallMethod("SetFillAmount", Value{-0.2f});
  EXPECT_EQ(image->fillAmount(), 0.f);
  image->SetAlpha(0.25f);
  EXPECT_EQ(image->color.a, 0.25f);

  // The markup is stored as it was given, tags included.
  label->CallMethod("SetText", Value{std::string("<color=red>WANTED</color> <b>3</b>")});
  EXPECT_EQ(label->text, "<color=red>WANTED</color> <b>3</b>");

  // The bar sits under both groups, so its alpha is 0.5 * 0.5 = 0.25. Once the inner group ignores
  // its parents, only its own 0.5 counts, and setting it to 3 yields 1 because alpha is capped.
  outer->SetAlpha(0.5f);
  inner->SetAlpha(0.5f);
  EXPECT_FLOAT_EQ(CanvasGroup::EffectiveAlpha(image->gameObject()), 0.25f);
  inner->ignoreParentGroups = true;
  EXPECT_FLOAT_EQ(CanvasGroup::EffectiveAlpha(image->gameObject()), 0.5f);
  inner->SetAlpha(3);
  EXPECT_FLOAT_EQ(CanvasGroup::EffectiveAlpha(image->gameObject()), 1.f);
}

}  // namespace
