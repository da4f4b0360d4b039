/*
 * Pins the order in which the engine calls component handlers, from scene load to destruction.
 * Most tests build a scene of Probe components, which append a line to a global journal in each
 * handler; the test then acts, drains the journal with Take and compares it with the exact lines
 * expected, so a missing, extra or reordered call fails. Hooks let a test change the scene from
 * inside a handler. The last tests turn to saved preferences and to the services an engine owns.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::Component;
using engine::GameObject;
using engine::Handle;
using engine::Scene;

// Shared by all probes and links, so the order of lines across different objects can be compared.
// It outlives each test.
std::vector<std::string> journal;

// Writes every handler call as "<label>.<Handler>"; hooks let a test act inside a handler.
class Probe : public Component {
  KORVIN_COMPONENT(Probe, Component)
  explicit Probe(std::string label) : label(std::move(label)) {}
  std::string label;
  // Each hook is optional and is given the probe it belongs to. OnDestroy has none; it only writes
  // its line.
  std::function<void(Probe&)> onAwake, onEnable, onDisable, onStart, onUpdate;

  void Awake() override { Note("Awake", onAwake); }
  void OnEnable() override { Note("OnEnable", onEnable); }
  void Start() override { Note("Start", onStart); }
  void Update() override { Note("Update", onUpdate); }
  void OnDisable() override { Note("OnDisable", onDisable); }
  void OnDestroy() override { journal.push_back(label + ".OnDestroy"); }

 private:
  void Note(const char* handler, const std::function<void(Probe&)>& hook) {
    // Written before the hook runs, so whatever the hook sets off appears after the handler that
    // caused it.
    journal.push_back(label + "." + handler);
    if (hook) hook(*this);
  }
};

// Makes the next link of a chain in its scene as it is destroyed, up to link 20.
class Link : public Component {
  KORVIN_COMPONENT(Link, Component)
  explicit Link(int number) : number(number) {}
  int number;
  void Update() override { journal.push_back("link" + std::to_string(number) + ".Update"); }
  void OnDestroy() override {
    // Starting from link 0 this makes links 1 to 20 and then stops, so the chain is finite. Each
    // new link goes into the scene that is being torn down.
    if (number < 20) gameObject().scene().CreateObject("Link").AddComponent<Link>(number + 1);
  }
};

Probe& AddProbe(GameObject& object, std::string label) {
  return object.AddComponent<Probe>(std::move(label));
}

class LifecycleTest : public testsupport::EngineFixture {
 protected:
  // The journal is global and may still hold lines from the test before.
  LifecycleTest() { journal.clear(); }
  // Returns the lines and leaves the journal empty, so each check covers only the calls since the
  // last one. A bare Take() throws away the set-up lines.
  std::vector<std::string> Take() { return std::exchange(journal, {}); }
};

using Lines = std::vector<std::string>;

TEST_F(LifecycleTest, SceneLoadCreatesAllBeforeAnyStartAndStartsBeforeFirstUpdate) {
  LoadScene([](Scene& scene) {
    GameObject& a = scene.CreateObject("A");
    AddProbe(a, "a");
    GameObject& b = scene.CreateObject("B", &a.transform());
    AddProbe(b, "b");
  });
  // Awake and OnEnable come as a pair for each component, parent object first, and no Start runs
  // until a frame does.
  EXPECT_EQ(Take(), (Lines{"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable"}));
  engine->RunFrame();
  // All starts come before the first update, so an Update can count on its neighbours having
  // started.
  EXPECT_EQ(Take(), (Lines{"a.Start", "b.Start", "a.Update", "b.Update"}));
  engine->RunFrame();
  EXPECT_EQ(Take(), (Lines{"a.Update", "b.Update"}));
}

TEST_F(LifecycleTest, AwakeSeesTheWholeSceneItWasBuiltWith) {
  bool sawSibling = false;
  LoadScene([&](Scene& scene) {
    Probe& first = AddProbe(scene.CreateObject("First"), "first");
    // The hook is set after the component was added and still runs, because Awake waits until the
    // whole builder is done. Were Awake called at once, neither this hook nor "Second" would exist
    // yet.
    first.onAwake = [&](Probe& self) { sawSibling = self.engine().Find("Second") != nullptr; };
    scene.CreateObject("Second");
  });
  EXPECT_TRUE(sawSibling);
}

TEST_F(LifecycleTest, DeactivationCascadesSynchronouslyAndRepeatingTheFlagCallsNothing) {
  GameObject* root = nullptr;
  LoadScene([&](Scene& scene) {
    root = &scene.CreateObject("Root");
    AddProbe(*root, "root");
    GameObject& child = scene.CreateObject("Child", &root->transform());
    AddProbe(child, "child");
    GameObject& hidden = scene.CreateObject("Hidden", &root->transform());
    AddProbe(hidden, "hidden");
    // Switched off during the build, so it is never created and writes no line in this test.
    hidden.SetActive(false);
  });
  Take();
  root->SetActive(false);
  // Both lines are there as soon as SetActive returns, parent before child, with no frame in
  // between.
  EXPECT_EQ(Take(), (Lines{"root.OnDisable", "child.OnDisable"}));
  root->SetActive(false);
  EXPECT_TRUE(Take().empty());
  root->SetActive(true);
  EXPECT_EQ(Take(), (Lines{"root.OnEnable", "child.OnEnable"}));
  // Activating the root does not override a child's own inactive flag.
  EXPECT_FALSE(root->transform().Find("Hidden")->gameObject().activeInHierarchy());
}

TEST_F(LifecycleTest, InactiveObjectIsCreatedOnlyWhenFirstActivated) {
  GameObject* panel = nullptr;
  LoadScene([&](Scene& scene) {
    panel = &scene.CreateObject("Panel");
    AddProbe(*panel, "panel");
    panel->SetActive(false);
  });
  engine->RunFrame();
  // Not even Awake runs for an object that has been inactive since the build, though a frame has
  // passed.
  EXPECT_TRUE(Take().empty());
  panel->SetActive(true);
  EXPECT_EQ(Take(), (Lines{"panel.Awake", "panel.OnEnable"}));
  panel->SetActive(false);
  panel->SetActive(true);
  EXPECT_EQ(Take(), (Lines{"panel.OnDisable", "panel.OnEnable"}));  // creation runs once only
}

TEST_F(LifecycleTest, DisablingInsideTheDisableHandlerIsHarmless) {
  GameObject* object = nullptr;
  LoadScene([&](Scene& scene) {
    object = &scene.CreateObject("Object");
    Probe& probe = AddProbe(*object, "p");
    probe.onDisable = [](Probe& self) {
      // Both calls ask for a disable that is already under way, and neither may call OnDisable a
      // second time or keep q from getting its own.
      self.SetEnabled(false);
      self.gameObject().SetActive(false);
    };
    AddProbe(*object, "q");
  });
  Take();
  object->SetActive(false);
  EXPECT_EQ(Take(), (Lines{"p.OnDisable", "q.OnDisable"}));
  object->SetActive(true);
  // Activation respects each component's own enabled flag, which p cleared in its handler, so only
  // q comes back.
  EXPECT_EQ(Take(), (Lines{"q.OnEnable"}));  // p disabled itself
}

TEST_F(LifecycleTest, AHandlerThatDeactivatesItsObjectStopsTheRestOfTheCascade) {
  GameObject* object = nullptr;
  LoadScene([&](Scene& scene) {
    object = &scene.CreateObject("Object");
    // Inactive from the build on, so that the cascade under test starts at the SetActive call
    // below and not during the load.
    object->SetActive(false);
    Probe& first = AddProbe(*object, "first");
    first.onEnable = [](Probe& self) { self.gameObject().SetActive(false); };
    AddProbe(*object, "second");
  });
  Take();
  object->SetActive(true);
  // The object is inactive again before the second component's turn, so that one does not even get
  // Awake.
  EXPECT_EQ(Take(), (Lines{"first.Awake", "first.OnEnable", "first.OnDisable"}));
  EXPECT_FALSE(object->activeInHierarchy());
}

TEST_F(LifecycleTest, ReparentingInsideAnEnableHandlerIsAllowed) {
  GameObject* root = nullptr;
  GameObject* shelf = nullptr;
  LoadScene([&](Scene& scene) {
    shelf = &scene.CreateObject("Shelf");
    shelf->SetActive(false);
    root = &scene.CreateObject("Root");
    root->SetActive(false);
    Probe& mover = AddProbe(scene.CreateObject("Mover", &root->transform()), "mover");
    // The shelf is inactive, so the move disables the mover at once and also takes it out of the
    // root's children while the root is still walking them.
    mover.onEnable = [&](Probe& self) { self.transform().SetParent(&shelf->transform()); };
    AddProbe(scene.CreateObject("Stayer", &root->transform()), "stayer");
  });
  Take();
  root->SetActive(true);
  Lines lines = Take();
  // The stayer must be reached although the child before it left the list; a walk by index over
  // the live children would skip it.
  EXPECT_EQ(lines, (Lines{"mover.Awake", "mover.OnEnable", "mover.OnDisable", "stayer.Awake", "stayer.OnEnable"}));
  EXPECT_EQ(root->transform().childCount(), 1);
  EXPECT_FALSE(shelf->transform().GetChild(0)->gameObject().activeInHierarchy());
}

TEST_F(LifecycleTest, EnablingOnAnInactiveObjectWaitsForActivation) {
  GameObject* object = nullptr;
  Probe* probe = nullptr;
  LoadScene([&](Scene& scene) {
    object = &scene.CreateObject("Object");
    probe = &AddProbe(*object, "p");
    probe->SetEnabled(false);
  });
  // A disabled component on an active object is still created; only OnEnable and Start are held
  // back.
  EXPECT_EQ(Take(), (Lines{"p.Awake"}));
  object->SetActive(false);
  // The flag is kept, but nothing is called until the object is active too.
  probe->SetEnabled(true);
  EXPECT_TRUE(Take().empty());
  object->SetActive(true);
  EXPECT_EQ(Take(), (Lines{"p.OnEnable"}));
  engine->RunFrame();
  EXPECT_EQ(Take(), (Lines{"p.Start", "p.Update"}));
}

TEST_F(LifecycleTest, ComponentAddedAtRunTimeIsCreatedAtOnceAndStartedBeforeNextUpdate) {
  GameObject* object = nullptr;
  LoadScene([&](Scene& scene) { object = &scene.CreateObject("Object"); });
  engine->RunFrame();
  AddProbe(*object, "late");
  // Outside a scene build, Awake and OnEnable run before AddComponent returns, while Start waits
  // for the next frame.
  EXPECT_EQ(Take(), (Lines{"late.Awake", "late.OnEnable"}));
  engine->RunFrame();
  EXPECT_EQ(Take(), (Lines{"late.Start", "late.Update"}));
}

TEST_F(LifecycleTest, ComponentAddedDuringUpdateStartsNextFrame) {
  GameObject* object = nullptr;
  LoadScene([&](Scene& scene) {
    object = &scene.CreateObject("Object");
    Probe& spawner = AddProbe(*object, "spawner");
    spawner.onUpdate = [](Probe& self) {
      // The last probe in the list is the newest one, so the spawner adds a child once and stops
      // when it finds it there.
      if (!self.gameObject().GetComponents<Probe>().back()->label.starts_with("child")) {
        AddProbe(self.gameObject(), "child");
      }
    };
  });
  Take();
  engine->RunFrame();
  // The child is created in the middle of the update pass but gets neither Start nor Update in
  // that frame.
  EXPECT_EQ(Take(), (Lines{"spawner.Start", "spawner.Update", "child.Awake", "child.OnEnable"}));
  engine->RunFrame();
  // The child's Start comes ahead of the spawner's Update, as starts run before the frame's
  // updates.
  EXPECT_EQ(Take(), (Lines{"child.Start", "spawner.Update", "child.Update"}));
}

TEST_F(LifecycleTest, DestroyedObjectReadsMissingAtOnceAndIsFreedAtFrameEnd) {
  GameObject* parent = nullptr;
  LoadScene([&](Scene& scene) {
    parent = &scene.CreateObject("Parent");
    AddProbe(*parent, "parent");
    AddProbe(scene.CreateObject("Child", &parent->transform()), "child");
  });
  engine->RunFrame();
  Take();
  Handle<GameObject> parentHandle(parent);
  // Taken before the destroy, to show that a handle to a component of a child goes empty along
  // with the parent.
  Handle<Probe> childProbe(parent->transform().GetChild(0)->gameObject().GetComponent<Probe>());
  engine->Destroy(*parent);
  EXPECT_FALSE(parentHandle);
  EXPECT_FALSE(childProbe);
  EXPECT_EQ(engine->Find("Parent"), nullptr);
  EXPECT_TRUE(Take().empty());  // handlers wait for the end of the frame
  engine->RunFrame();
  // No Update is called on the dead objects. The parent gets both of its last handlers before the
  // child gets any.
  EXPECT_EQ(Take(), (Lines{"parent.OnDisable", "parent.OnDestroy", "child.OnDisable", "child.OnDestroy"}));
  EXPECT_TRUE(engine->activeScene()->roots().empty());
}

TEST_F(LifecycleTest, DestroyedComponentGetsNoFurtherCallbacks) {
  Handle<Probe> probe;
  LoadScene([&](Scene& scene) {
    GameObject& object = scene.CreateObject("Object");
    probe = AddProbe(object, "p");
    AddProbe(object, "q").onUpdate = [&](Probe&) {
      // The handle is empty from the second call on, so the component is destroyed once only.
      if (probe) engine->Destroy(*probe);
    };
  });
  Take();
  engine->RunFrame();
  // p had its update before q destroyed it. Its last two handlers come at the end of the same
  // frame.
  EXPECT_EQ(Take(), (Lines{"p.Start", "q.Start", "p.Update", "q.Update", "p.OnDisable", "p.OnDestroy"}));
  engine->RunFrame();
  EXPECT_EQ(Take(), (Lines{"q.Update"}));
}

TEST_F(LifecycleTest, DestroyWithDelayCountsScaledTime) {
  GameObject* object = nullptr;
  LoadScene([&](Scene& scene) { object = &scene.CreateObject("Object"); });
  Handle<GameObject> handle(object);
  engine->Destroy(*object, 1.f);
  engine->RunFor(0.9);
  EXPECT_TRUE(handle);
  // With the time scale at 0 the five seconds below add nothing to the delay, which stays at 0.9
  // of 1 second.
  engine->time().timeScale = 0;
  engine->RunFor(5);
  EXPECT_TRUE(handle);
  engine->time().timeScale = 1;
  // This brings the scaled total to about 1.1 seconds, past the delay.
  engine->RunFor(0.2);
  EXPECT_FALSE(handle);
}

TEST_F(LifecycleTest, DestroyingParentAfterChildInOneFrameFreesEachOnce) {
  GameObject* parent = nullptr;
  LoadScene([&](Scene& scene) {
    parent = &scene.CreateObject("Parent");
    AddProbe(*parent, "parent");
    AddProbe(scene.CreateObject("Child", &parent->transform()), "child");
  });
  Take();
  engine->Destroy(parent->transform().GetChild(0)->gameObject());
  engine->Destroy(*parent);
  engine->RunFrame();
  // The lines follow the order of the Destroy calls, child first, and the parent's teardown does
  // not run the child's handlers again.
  EXPECT_EQ(Take(), (Lines{"child.OnDisable", "child.OnDestroy", "parent.OnDisable", "parent.OnDestroy"}));
}

// A child destroyed with its parent cannot be taken out of the tree it goes with, whether the
// game detaches it after the destroy or the parent's own destroy handler does: it gets its last
// handlers and is freed with the rest, so no dead object stays behind in the scene.
TEST_F(LifecycleTest, AChildDestroyedWithItsParentGoesWithItWhereverItIsMoved) {
  struct Case {
    const char* name;
    bool fromTheHandler;
  };
  for (const Case& detach : {Case{"after the destroy", false}, Case{"in the parent's handler", true}}) {
    SCOPED_TRACE(detach.name);
    GameObject* car = nullptr;
    GameObject* seat = nullptr;
    LoadScene([&](Scene& scene) {
      car = &scene.CreateObject("Car");
      seat = &scene.CreateObject("Seat", &car->transform());
      AddProbe(*seat, "seat");
      if (detach.fromTheHandler) {
        // By now the destroy is under way and the seat has not yet had its own handlers, so this
        // tries to move it out in the middle of the teardown.
        AddProbe(*car, "car").onDisable = [&](Probe&) { seat->transform().SetParent(nullptr); };
      } else {
        AddProbe(*car, "car");
      }
    });
    engine->RunFrame();
    Take();

    engine->Destroy(*car);
    // The seat is already marked as destroyed with the car here, and making it a root does not
    // bring it back.
    if (!detach.fromTheHandler) seat->transform().SetParent(nullptr);
    engine->RunFrame();
    // The same lines in the same order are expected for both cases, so the move changes neither
    // the calls nor their sequence.
    EXPECT_EQ(Take(), (Lines{"car.OnDisable", "car.OnDestroy", "seat.OnDisable", "seat.OnDestroy"}));
    EXPECT_TRUE(engine->AllObjects().empty());

    // The next scene load has nothing of it left to free.
    LoadScene([](Scene& scene) { AddProbe(scene.CreateObject("Next"), "next"); }, "Next");
    engine->RunFrame();
    EXPECT_EQ(Take(), (Lines{"next.Awake", "next.OnEnable", "next.Start", "next.Update"}));
  }
}

TEST_F(LifecycleTest, SceneLoadReplacesSceneAtFrameEndAndKeepsPersistentObjects) {
  engine->RegisterScene("Next", [](Scene& scene) { AddProbe(scene.CreateObject("NextThing"), "next"); });
  GameObject* keeper = nullptr;
  LoadScene([&](Scene& scene) {
    AddProbe(scene.CreateObject("Thing"), "thing");
    keeper = &scene.CreateObject("Keeper");
  });
  // Takes the object out of the reach of scene loads, which would otherwise destroy it with the
  // rest.
  engine->MakePersistent(*keeper);
  Handle<GameObject> keeperHandle(keeper);
  engine->RunFrame();
  Take();
  engine->LoadScene("Next");
  EXPECT_NE(engine->Find("Thing"), nullptr);  // not before the end of the frame
  engine->RunFrame();
  // The old scene gets a full update before it is torn down. The new one is created at the end of
  // that same frame, and its Start waits for the next.
  EXPECT_EQ(Take(), (Lines{"thing.Update", "thing.OnDisable", "thing.OnDestroy", "next.Awake", "next.OnEnable"}));
  EXPECT_EQ(engine->activeSceneName(), "Next");
  EXPECT_EQ(engine->Find("Thing"), nullptr);
  EXPECT_TRUE(keeperHandle);
}

// Each link's destroy handler makes the next one in its scene, a chain longer than the teardown's
// rounds of handlers: the links past them go with the scene all the same, and none is updated after.
TEST_F(LifecycleTest, ASceneWhoseDestroyHandlersKeepMakingObjectsLeavesNothingBehind) {
  engine->RegisterScene("Next", [](Scene& scene) { scene.CreateObject("NextThing"); });
  LoadScene([](Scene& scene) { scene.CreateObject("Link").AddComponent<Link>(0); });
  engine->RunFrame();
  Take();
  // Takes in the log for the rest of the test; nothing is asserted about it.
  const engine::LogCapture quiet;
  engine->LoadScene("Next");
  engine->RunFrame();  // the old scene's last update, then the load
  // The links made during the teardown write no update line; only the first one ran, before the
  // load.
  EXPECT_EQ(Take(), Lines{"link0.Update"});
  engine->RunFrame();
  EXPECT_EQ(Take(), Lines{});
  // Just the new scene's object may remain, so a link that outlived its scene would show up in
  // this count.
  ASSERT_EQ(engine->AllObjects().size(), 1u);
  EXPECT_EQ(engine->AllObjects().front()->name(), "NextThing");
}

TEST_F(LifecycleTest, UnknownSceneNameChangesNothing) {
  LoadScene([](Scene& scene) { scene.CreateObject("Thing"); });
  // The name was not registered, so the load is dropped and the current scene stays as it is.
  engine->LoadScene("Nowhere");
  engine->RunFrame();
  EXPECT_EQ(engine->activeSceneName(), "Test");
  EXPECT_NE(engine->Find("Thing"), nullptr);
}

TEST_F(LifecycleTest, TemplateInstanceIsNamedAsACloneAndCreatedWhole) {
  bool childSeen = false;
  engine->RegisterTemplate("Crate", [&](GameObject& root) {
    // The probe is added before the lid, so finding the lid in Awake shows that creation waits for
    // the whole template to be built.
    AddProbe(root, "crate").onAwake = [&](Probe& self) { childSeen = self.transform().Find("Lid") != nullptr; };
    root.scene().CreateObject("Lid", &root.transform());
  });
  LoadScene([](Scene&) {});
  GameObject* crate = engine->Instantiate("Crate", engine::Vector3{1, 2, 3}, engine::Quaternion::identity());
  ASSERT_NE(crate, nullptr);
  EXPECT_EQ(crate->name(), "Crate(Clone)");
  EXPECT_EQ(crate->transform().position(), (engine::Vector3{1, 2, 3}));
  EXPECT_TRUE(childSeen);
  // An unknown template gives null, not an exception, so callers have to check the result.
  EXPECT_EQ(engine->Instantiate("Missing"), nullptr);
}

TEST_F(LifecycleTest, DisabledComponentOnActiveObjectGetsNoUpdate) {
  Probe* probe = nullptr;
  LoadScene([&](Scene& scene) { probe = &AddProbe(scene.CreateObject("Object"), "p"); });
  engine->RunFrame();
  Take();
  probe->SetEnabled(false);
  engine->RunFrame();
  // OnDisable is called at once by SetEnabled, and the frame after it adds no update.
  EXPECT_EQ(Take(), (Lines{"p.OnDisable"}));
}

}  // namespace

namespace {

class ProgressSavingTest : public testsupport::EngineFixture {};

TEST_F(ProgressSavingTest, ProgressIsWrittenOnEverySceneLoadOnPauseAndOnQuit) {
  const auto file = folder.path() / "prefs.json";
  engine->RegisterScene("Next", [](engine::Scene&) {});
  LoadScene([](engine::Scene&) {});
  engine->prefs().SetInt("coins", 10);
  engine->LoadScene("Next");
  engine->RunFrame();
  // A new store is opened on the same file, so the value comes from disk and not from the engine's
  // memory. A different number at each step shows which write put it there.
  EXPECT_EQ(engine::PreferenceStore(file).GetInt("coins"), 10);

  engine->prefs().SetInt("coins", 20);
  engine->SetApplicationPaused(true);
  EXPECT_EQ(engine::PreferenceStore(file).GetInt("coins"), 20);

  engine->prefs().SetInt("coins", 30);
  // Destroying the engine is the quit in this test. The fixture's pointer is empty from here on
  // and must not be used again.
  engine.reset();
  EXPECT_EQ(engine::PreferenceStore(file).GetInt("coins"), 30);
}

}  // namespace

namespace {

struct Counter {
  int count = 0;
};
// A service that asks for another while the engine goes away.
struct Parting {
  explicit Parting(engine::Engine& owner) : owner_(owner) {}
  // Runs while its engine is being destroyed, so the lookup must still work at that point, whether
  // or not the counter is already gone.
  ~Parting() { ++owner_.Service<Counter>().count; }
  // A plain reference, which holds because the engine owns this service and destroys it before it
  // is gone itself.
  engine::Engine& owner_;
};

}  // namespace

// Each engine has its own services, found again as the same one however often asked, and one asked
// for while the engine is being torn down is found or made afresh, never a gone one.
TEST_F(LifecycleTest, ServicesBelongToTheirEngineAndOutliveEveryLookUp) {
  Counter& mine = engine->Service<Counter>();
  mine.count = 3;
  EXPECT_EQ(&engine->Service<Counter>(), &mine);
  {
    testsupport::TempFolder otherFolder;
    engine::Engine other(engine::EngineOptions{otherFolder.path()});
    other.Service<Parting>();  // made first, so it goes after the counter it asks for
    Counter& theirs = other.Service<Counter>();
    EXPECT_NE(&theirs, &mine);
    // A service made on first request starts from its default state, with nothing taken over from
    // the other engine's counter.
    EXPECT_EQ(theirs.count, 0);
    EXPECT_EQ(&other.Service<Counter>(), &theirs);
  }
  EXPECT_EQ(&engine->Service<Counter>(), &mine);
  // The other engine's Parting added one to a counter as it went; a 4 here would mean that it had
  // reached this engine's.
  EXPECT_EQ(engine->Service<Counter>().count, 3);
}
