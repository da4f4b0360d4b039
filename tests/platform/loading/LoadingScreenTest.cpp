/*
 * Follows scene requests through the loading service: a request is accepted or refused at once,
 * the scenes are exchanged at the end of the frame, and the loaded event then gives the new
 * scene's name. The fixture starts from a menu scene holding one ordinary object and one
 * persistent watcher. It keeps two lists, one fed by the engine's event and one by the loader's,
 * so a scene built twice or reported twice shows up as an extra entry.
 */
#include "platform/loading/LoadingScreen.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "tests/support/EngineFixture.h"

namespace loading {
namespace {

using engine::GameObject;
using engine::Handle;
using engine::Scene;
using Names = std::vector<std::string>;

// Notes what the frame's update phase saw, and may act in it.
class Watcher : public engine::Component {
  KORVIN_COMPONENT(Watcher, engine::Component)
  std::vector<std::string> seen;
  // May be empty. A test sets it to make a request from inside a running frame.
  std::function<void()> onUpdate;
  void Update() override {
    // Noted before the callback runs, so the entry is the scene this update began with.
    seen.push_back(engine().activeSceneName());
    if (onUpdate) onUpdate();
  }
};

class LoadingScreenTest : public testsupport::EngineFixture {
 protected:
  LoadingScreenTest() {
    engine->RegisterScene("City", [](Scene& scene) { scene.CreateObject("Car").transform().SetPosition({1, 2, 3}); });
    engine->RegisterScene("Garage", [](Scene& scene) { scene.CreateObject("Lift"); });
    engine->sceneLoaded.Add("test", [this](const std::string& name) { built.push_back(name); });
    LoadScene([](Scene& scene) {
      scene.CreateObject("MenuCamera");
      scene.CreateObject("Music").AddComponent<Watcher>();
    }, "Menu");
    GameObject* music = engine->Find("Music");
    // Without this the watcher would go away with the menu, and the pointer kept below would
    // dangle after the first load.
    engine->MakePersistent(*music);
    watcher = music->GetComponent<Watcher>();
    // The engine listener was attached before the menu was loaded, so the list is emptied to let
    // each test count from nothing.
    built.clear();
    loader.loaded.Add("test", [this](const std::string& name) { reported.push_back(name); });
  }

  // Initialised before the constructor body runs, which already attaches a listener to it.
  LoadingScreen& loader = engine->Service<LoadingScreen>();
  Watcher* watcher = nullptr;  // persistent: lives as long as the engine
  Names built;     // every scene the engine built
  Names reported;  // the loader's loaded event
};

TEST_F(LoadingScreenTest, ReplacesTheScenesAtTheEndOfTheFrameAndReportsProgress) {
  EXPECT_FALSE(loader.isLoading());
  EXPECT_EQ(loader.progress(), 0.f);
  // Handles turn false once their object is destroyed, which a raw pointer could not show after
  // the exchange.
  Handle<GameObject> camera(engine->Find("MenuCamera"));
  Handle<GameObject> music(engine->Find("Music"));
  ASSERT_TRUE(camera);

  EXPECT_TRUE(loader.LoadScene("City"));
  EXPECT_TRUE(loader.isLoading());
  EXPECT_EQ(loader.progress(), 0.f);
  EXPECT_EQ(loader.requestedScene(), "City");
  EXPECT_EQ(engine->activeSceneName(), "Menu");

  engine->RunFrame();
  EXPECT_EQ(watcher->seen, (Names{"Menu"}));  // the frame itself still ran on the old scene
  EXPECT_EQ(engine->activeSceneName(), "City");
  EXPECT_FALSE(camera);
  EXPECT_TRUE(music);
  GameObject* car = engine->Find("Car");
  ASSERT_NE(car, nullptr);
  // The 2 is set by City's builder, so the scene was really filled and not merely named.
  EXPECT_EQ(car->transform().position().y, 2.f);
  EXPECT_FALSE(loader.isLoading());
  EXPECT_EQ(loader.progress(), 1.f);
  EXPECT_EQ(reported, (Names{"City"}));

  // A finished request must not be carried out again by later frames.
  engine->RunFrames(3);
  EXPECT_EQ(built, (Names{"City"}));
  EXPECT_EQ(reported, (Names{"City"}));
}

TEST_F(LoadingScreenTest, TheLastRequestOfAFrameWins) {
  // City is requested before the frame and Garage during its update. Both come ahead of the
  // exchange at the frame's end, so the later name replaces the earlier one and City is never
  // built.
  ASSERT_TRUE(loader.LoadScene("City"));
  watcher->onUpdate = [this] {
    loader.LoadScene("Garage");
    watcher->onUpdate = nullptr;
  };
  engine->RunFrame();
  EXPECT_EQ(built, (Names{"Garage"}));
  EXPECT_EQ(reported, (Names{"Garage"}));
  EXPECT_EQ(engine->activeSceneName(), "Garage");
  EXPECT_EQ(loader.requestedScene(), "Garage");
  EXPECT_EQ(engine->Find("Car"), nullptr);
}

TEST_F(LoadingScreenTest, RejectedRequestsAreLoggedAndChangeNothing) {
  // prepare brings the loader into the wanted state, request makes the call that must be refused,
  // and logged is text the error message has to contain.
  struct Case {
    const char* name;
    std::function<void()> prepare;
    std::function<bool(LoadingScreen&)> request;
    const char* logged;
  };
  // The cases share one engine and run in order: the first stays in the menu, the second ends up
  // in Garage, and the third unloads whatever is active by then.
  const Case cases[] = {
      {"unknown scene", [] {}, [](LoadingScreen& l) { return l.LoadScene("Nowhere"); },
       "Nowhere"},
      {"unknown scene while loading", [this] { loader.LoadScene("Garage"); },
       [](LoadingScreen& l) { return l.LoadScene("Nowhere"); }, "Nowhere"},
      {"reload without an active scene",
       [this] {
         engine->UnloadScene(engine->activeSceneName());
         engine->RunFrame();
       },
       [](LoadingScreen& l) { return l.ReloadActive(); }, "no active scene"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.prepare();
    // Read after prepare, since this is the state the refused request must leave untouched.
    const bool wasLoading = loader.isLoading();
    const std::string before = loader.requestedScene();
    const std::string active = engine->activeSceneName();
    engine::LogCapture log;
    EXPECT_FALSE(c.request(loader));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, c.logged));
    EXPECT_EQ(loader.isLoading(), wasLoading);
    EXPECT_EQ(loader.requestedScene(), before);
    built.clear();
    engine->RunFrame();
    // In the second case Garage is still pending when Nowhere is refused, so this frame builds
    // Garage. In the other two nothing is pending and nothing is built.
    EXPECT_EQ(built, wasLoading ? Names{before} : Names{});
    EXPECT_EQ(engine->activeSceneName(), wasLoading ? before : active);
  }
}

TEST_F(LoadingScreenTest, ReloadRebuildsTheActiveScene) {
  ASSERT_TRUE(loader.LoadScene("City"));
  engine->RunFrame();
  Handle<GameObject> car(engine->Find("Car"));
  ASSERT_TRUE(car);
  // Moves the car off its built position, so that finding x at 1 again proves a rebuild.
  car->transform().SetPosition({9, 9, 9});
  // Drops the report of the first load; the City found later can then only come from the reload.
  reported.clear();

  EXPECT_TRUE(loader.ReloadActive());
  EXPECT_TRUE(loader.isLoading());
  // Progress stood at 1 after the first load and starts over with the new request.
  EXPECT_EQ(loader.progress(), 0.f);
  engine->RunFrame();
  // The old car is gone even though the rebuilt scene has one of the same name.
  EXPECT_FALSE(car);
  GameObject* rebuilt = engine->Find("Car");
  ASSERT_NE(rebuilt, nullptr);
  EXPECT_EQ(rebuilt->transform().position().x, 1.f);
  EXPECT_EQ(engine->activeSceneName(), "City");
  EXPECT_EQ(reported, (Names{"City"}));
  EXPECT_EQ(loader.progress(), 1.f);
  EXPECT_TRUE(engine->Find("Music"));
}

}  // namespace
}  // namespace loading
