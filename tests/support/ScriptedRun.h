#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/Runner.h"
#include "core/hub/MGameManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Math.h"
#include "tests/support/TempFolder.h"

namespace testsupport {

// A position read from a dump.
using Point = engine::Vector3;

inline float Distance(const Point& a, const Point& b) { return std::hypot(a.x - b.x, a.y - b.y, a.z - b.z); }
// Along the ground only: heights differ with the ground's shape and a vehicle's springs.
inline float Flat(const Point& a, const Point& b) { return std::hypot(a.x - b.x, a.z - b.z); }

// One dump a script wrote: the scene's objects by path, the labels on screen and the saved
// entries.
struct SceneDump {
  nlohmann::json root;

  const nlohmann::json* Object(const std::string& path) const {
    for (const nlohmann::json& object : root["objects"]) {
      if (object["path"] == path) return &object;
    }
    return nullptr;
  }
  bool Has(const std::string& path) const { return Object(path) != nullptr; }
  bool Shown(const std::string& path) const {
    const nlohmann::json* object = Object(path);
    return object && (*object)["activeInHierarchy"].get<bool>();
  }
  // Every object at that path (clones of one template share theirs), in the order of the scene.
  std::vector<const nlohmann::json*> All(const std::string& path) const {
    std::vector<const nlohmann::json*> found;
    for (const nlohmann::json& object : root["objects"]) {
      if (object["path"] == path) found.push_back(&object);
    }
    return found;
  }
  // The objects whose path is leaf or ends in "/leaf", in the order of the scene.
  std::vector<const nlohmann::json*> Named(const std::string& leaf) const {
    std::vector<const nlohmann::json*> found;
    for (const nlohmann::json& object : root["objects"]) {
      const std::string path = object["path"];
      if (path == leaf || path.ends_with("/" + leaf)) found.push_back(&object);
    }
    return found;
  }
  // The path of the first object named leaf, or the empty string.
  std::string Find(const std::string& leaf) const {
    const auto found = Named(leaf);
    return found.empty() ? std::string() : (*found.front())["path"].get<std::string>();
  }
  // One coordinate of an object's position; 0 when it is not in the dump.
  float At(const std::string& path, int axis) const {
    const nlohmann::json* object = Object(path);
    return object ? (*object)["position"][axis].get<float>() : 0.f;
  }
  static Point PositionOf(const nlohmann::json& object) {
    const nlohmann::json& p = object["position"];
    return {p[0].get<float>(), p[1].get<float>(), p[2].get<float>()};
  }
  // An object's position; `missing` when it is not in the dump, so that a test can pick a place
  // from which no measured distance passes by chance.
  Point At(const std::string& path, const Point& missing = {}) const {
    const nlohmann::json* object = Object(path);
    return object ? PositionOf(*object) : missing;
  }
  // Where each of the objects at that path stands.
  std::vector<Point> Positions(const std::string& path) const {
    std::vector<Point> found;
    for (const nlohmann::json* object : All(path)) found.push_back(PositionOf(*object));
    return found;
  }
  // How many objects stand at that path (clones of one template share theirs).
  int Count(const std::string& path) const {
    int count = 0;
    for (const nlohmann::json& object : root["objects"]) count += object["path"] == path ? 1 : 0;
    return count;
  }
  std::string Label(const std::string& path) const {
    return root["labels"].contains(path) ? root["labels"][path].get<std::string>() : std::string();
  }
  // The message toast's text.
  std::string Toast() const { return Label("HUD/MessageDialog/Bg/Message"); }
  nlohmann::json Pref(const std::string& key) const {
    return root["prefs"].contains(key) ? root["prefs"][key] : nlohmann::json();
  }
  bool HasPref(const std::string& key) const { return root["prefs"].contains(key); }
  // A saved number; -1, which no probe writes, when it is not there.
  int Int(const std::string& key) const {
    const nlohmann::json value = Pref(key);
    return value.is_number() ? value.get<int>() : -1;
  }
  float Float(const std::string& key) const {
    const nlohmann::json value = Pref(key);
    return value.is_number() ? value.get<float>() : -1.f;
  }

  static SceneDump Read(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    SceneDump dump{nlohmann::json::parse(in, nullptr, false)};
    EXPECT_FALSE(dump.root.is_discarded()) << name;
    return dump;
  }
};

// korvin run headless on "MainPlay" (or the scene a test names) with a script, from a folder of
// its own where the script's dumps land, on a data folder seeded first with the entries a test
// names.
class ScriptedRunTest : public ::testing::Test {
 protected:
  ScriptedRunTest() : previous_(std::filesystem::current_path()) {
    MGameManager::DiscardForTests();
    std::filesystem::current_path(folder.path());
  }
  ~ScriptedRunTest() override {
    std::filesystem::current_path(previous_);
    MGameManager::DiscardForTests();
  }

  void Seed(const std::vector<std::pair<std::string, int>>& entries) {
    engine::Engine settings(engine::EngineOptions{data});
    for (const auto& [key, value] : entries) settings.prefs().SetInt(key, value);
    settings.prefs().Save();
  }

  // With a registrar, the run's scenes are the ones it registers (probes a script calls); more
  // arguments follow the script's. Each run starts with a fresh game manager, as a new process
  // would, so that a test may run twice.
  int Run(const std::filesystem::path& script, const app::SceneRegistrar& registrar = {},
          const std::vector<std::string>& more = {}) {
    MGameManager::DiscardForTests();
    std::vector<std::string> args{"--headless", "--scene",  scene,
                                  "--data",     data.string(), "--script", script.string()};
    args.insert(args.end(), more.begin(), more.end());
    std::ostringstream out;
    return registrar ? app::RunKorvin(args, out, err, registrar) : app::RunKorvin(args, out, err);
  }

  static SceneDump Read(const std::string& name) { return SceneDump::Read(name); }

  engine::ScopedLogEnabled logRestored{true};  // the city turns the log off
  TempFolder folder;
  std::filesystem::path data = folder.path() / "data";
  std::string scene = "MainPlay";  // the scene korvin starts on
  std::ostringstream err;

 private:
  std::filesystem::path previous_;
};

}  // namespace testsupport
