/*
 * Runs the whole program inside a test and collects what it leaves behind. A Run owns a temporary
 * folder and calls the program's entry with the given arguments, registering the game's scenes
 * plus a small test scene; the exit status and both output streams come back in an Outcome. In
 * that scene a Recorder writes what reached it into the preferences, and tests read these from the
 * JSON dump with ReadJson.
 */
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/Runner.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Random.h"
#include "platform/engine/Ui.h"
#include "scenes/Scenes.h"
#include "tests/support/TempFolder.h"

namespace apptest {

// Notes in the preferences what reached it and in which frame, so a dump shows it after the run.
class Recorder : public engine::Component {
  KORVIN_COMPONENT(Recorder, engine::Component)
  static void Describe(engine::ClassBuilder<Recorder>& c) {
    // The names under which the methods can be called by text; the Ok button below is wired to
    // "Clicked".
    c.Method("Mark", &Recorder::Mark);
    c.Method("Rename", &Recorder::Rename);
    c.Method("Clicked", &Recorder::Clicked);
    c.Method("QuitGame", &Recorder::QuitGame);
  }

  engine::Handle<engine::Text> label;

  void Update() override {
    engine::PreferenceStore& prefs = engine().prefs();
    const engine::Input& input = engine().input();
    const int frame = static_cast<int>(engine().time().frameCount);
    // The HasKey test keeps the first frame: an axis held from frame 3 to 9 leaves 3, and a value
    // already in the store blocks a new one.
    if (!prefs.HasKey("axisFrame") && input.GetAxis("Horizontal") != 0) prefs.SetInt("axisFrame", frame);
    if (!prefs.HasKey("keyFrame") && input.GetKeyDown("Space")) prefs.SetInt("keyFrame", frame);
    // Notes the first Update after Mark, which may fall in the same frame as the call or the next,
    // depending on which runs first.
    if (marked_ && !prefs.HasKey("markFrame")) prefs.SetInt("markFrame", frame);
    // A wander that depends on the seed, so equal dumps mean equal seeds were used.
    transform().Translate({engine::Random::Range(-1.f, 1.f), 0, 0});
  }

  void Mark(int value) {
    marked_ = true;
    engine().prefs().SetInt("markValue", value);
  }
  void Rename(std::string text) {
    if (engine::Text* shown = label.get()) shown->SetText(std::move(text));
  }
  // Counts in the store and not in a field, so a second run on the same data folder adds to the
  // first one's clicks.
  void Clicked() { engine().prefs().SetInt("clicks", engine().prefs().GetInt("clicks") + 1); }
  void QuitGame() { engine().app().Quit(); }

 private:
  bool marked_ = false;
};

inline void BuildAppTest(engine::Scene& scene) {
  engine::GameObject& probe = scene.CreateObject("Probe");
  Recorder& recorder = probe.AddComponent<Recorder>();

  engine::GameObject& canvas = scene.CreateObject("Canvas");
  canvas.AddComponent<engine::Canvas>();
  engine::GameObject& label = scene.CreateObject("Label", &canvas.transform());
  engine::Text& text = label.AddComponent<engine::Text>();
  text.text = "hello";
  recorder.label = &text;
  engine::GameObject& ok = scene.CreateObject("Ok", &canvas.transform());
  ok.AddComponent<engine::Button>().onClick.AddPersistentListener(engine::Handle<engine::Component>(&recorder),
                                                                  "Clicked");

  engine::GameObject& hidden = scene.CreateObject("Hidden");
  hidden.transform().SetPosition({1.23456f, -0.00001f, 2});
  scene.CreateObject("Child", &hidden.transform());
  // Switched off after its child is made, so the scene holds an inactive parent with a child under
  // it.
  hidden.SetActive(false);

  engine::GameObject& keeper = scene.CreateObject("Keeper");
  scene.engine().MakePersistent(keeper);
}

// The game's own content plus the test scene.
inline void RegisterWithTestScene(engine::Engine& engine) {
  scenes::RegisterAll(engine);
  engine.RegisterScene("AppTest", BuildAppTest);
}

struct Outcome {
  int status = -1;
  std::string out;
  std::string err;
};

// A fresh folder with the usual places for a run's data, script and dump.
struct Run {
  // Has to be declared before data and dump: members are initialised in this order, and both paths
  // are built from it.
  testsupport::TempFolder folder;
  std::filesystem::path data = folder.path() / "data";
  std::filesystem::path dump = folder.path() / "dump.json";

  Outcome operator()(const std::vector<std::string>& args) const {
    std::ostringstream out;
    std::ostringstream err;
    const int status = app::RunKorvin(args, out, err, RegisterWithTestScene);
    return Outcome{status, out.str(), err.str()};
  }

  // The test scene, headless, with this folder's data and dump, and the extra arguments.
  Outcome Scene(std::vector<std::string> extra = {}) const {
    std::vector<std::string> args = {"--headless",  "--scene", "AppTest",    "--data",
                                     data.string(), "--dump",  dump.string()};
    args.insert(args.end(), extra.begin(), extra.end());
    return (*this)(args);
  }

  std::filesystem::path WriteFile(const std::string& name, const std::string& text) const {
    const std::filesystem::path path = folder.path() / name;
    // The unnamed stream closes at the end of this statement, so the text is written out before
    // the path is returned.
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }
};

inline std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

inline nlohmann::json ReadJson(const std::filesystem::path& path) {
  // The false turns exceptions off: a missing or broken file gives a discarded value, which a test
  // can check with is_discarded().
  return nlohmann::json::parse(ReadFile(path), nullptr, false);
}

}  // namespace apptest
