/*
 * Turns a running engine into a JSON snapshot and puts text on disk. DumpState collects the scene
 * names, then lets DumpTree walk each scene's roots depth-first; the whole walk appends to the
 * same two collections, an array of objects and a map from path to label. DumpText makes the
 * snapshot into text, and WriteDumpFile, which knows nothing of JSON, stores it.
 */
#include "app/Dump.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>

#include "platform/engine/Engine.h"
#include "platform/engine/Ui.h"

namespace app {

namespace {

// Four decimals hide float noise below what anyone reads, and -0 prints as 0.
double Rounded(double value) {
  // 1.23456 scales to 12345.6, rounds to 12346 and comes back as 1.2346. -0.00003 rounds to -0,
  // which compares equal to 0 and so is replaced by the plain literal.
  const double rounded = std::round(value * 10000.0) / 10000.0;
  return rounded == 0 ? 0.0 : rounded;
}

void DumpTree(engine::GameObject& object, nlohmann::ordered_json& objects, nlohmann::ordered_json& labels) {
  // A dead object ends the walk here, so its children are left out too. An inactive one is still
  // listed, with its flags telling so.
  if (!object.IsAlive()) return;
  const std::string path = engine::PathOf(object);
  const engine::Vector3 position = object.transform().position();
  nlohmann::ordered_json components = nlohmann::ordered_json::array();
  for (const auto& component : object.components()) {
    if (component->IsAlive()) components.push_back(component->GetClass().name());
  }
  objects.push_back({
      {"path", path},
      {"scene", object.scene().name()},
      {"activeSelf", object.activeSelf()},
      {"activeInHierarchy", object.activeInHierarchy()},
      {"position", {Rounded(position.x), Rounded(position.y), Rounded(position.z)}},
      {"components", std::move(components)},
  });
  // The first label at a path wins; paths are unique in any sensible scene.
  for (const engine::Text* text : object.GetComponents<engine::Text>()) {
    if (!labels.contains(path)) labels[path] = text->text;
  }
  for (engine::Transform* child : object.transform().children()) DumpTree(child->gameObject(), objects, labels);
}

}  // namespace

nlohmann::ordered_json DumpState(engine::Engine& engine) {
  const engine::Time& time = engine.time();
  std::vector<engine::Scene*> scenes = engine.loadedScenes();
  nlohmann::ordered_json loaded = nlohmann::ordered_json::array();
  for (const engine::Scene* scene : scenes) loaded.push_back(scene->name());
  // Added after the names are copied: its objects come last in the dump, and this step puts no
  // name in loadedScenes.
  scenes.push_back(&engine.persistentScene());

  nlohmann::ordered_json objects = nlohmann::ordered_json::array();
  // Made an object explicitly, so a run without labels prints {} and not null.
  nlohmann::ordered_json labels = nlohmann::ordered_json::object();
  for (engine::Scene* scene : scenes) {
    for (engine::GameObject* root : scene->roots()) DumpTree(*root, objects, labels);
  }
  return {
      {"activeScene", engine.activeSceneName()},
      {"loadedScenes", std::move(loaded)},
      {"time", Rounded(time.time)},
      {"realtime", Rounded(time.realtimeSinceStartup)},
      {"frameCount", time.frameCount},
      {"objects", std::move(objects)},
      {"labels", std::move(labels)},
      {"prefs", nlohmann::ordered_json(engine.prefs().ToJson())},
  };
}

std::string DumpText(const nlohmann::ordered_json& state) {
  // Labels and preferences come from the game: bad UTF-8 must not throw out of a dump.
  return state.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
}

bool WriteDumpFile(const std::filesystem::path& file, const std::string& text, std::string& error) {
  const std::filesystem::path temporary = file.string() + ".tmp";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    if (!out) {
      error = "cannot create \"" + temporary.string() + "\": " + std::strerror(errno);
      return false;
    }
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    // Closing flushes the buffer, so a full disk may show only now. The test below covers both the
    // write and the close, and must pass before the rename replaces the target.
    out.close();
    if (!out) {
      error = "cannot write \"" + temporary.string() + "\"";
      std::remove(temporary.c_str());
      return false;
    }
  }
  std::error_code ec;
  std::filesystem::rename(temporary, file, ec);
  if (ec) {
    error = "cannot move \"" + temporary.string() + "\" to \"" + file.string() + "\": " + ec.message();
    std::remove(temporary.c_str());
    return false;
  }
  return true;
}

}  // namespace app
