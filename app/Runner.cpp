#include "app/Runner.h"

#include <cmath>
#include <optional>
#include <ostream>

#include "app/Dump.h"
#include "app/Options.h"
#include "app/Script.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Ui.h"
#include "scenes/Scenes.h"

namespace app {

namespace {

constexpr float kFrameStep = 1.f / 30.f;
constexpr double kDefaultSeconds = 10;
// Entry times are decimal and frame ends are sums of a float step: allow for the rounding.
constexpr double kTimeSlack = 1e-6;

engine::GameObject* FindObject(engine::Engine& engine, std::string_view path) {
  for (engine::Scene* scene : engine.loadedScenes()) {
    if (engine::GameObject* found = scene->FindByPath(path); found && found->IsAlive()) return found;
  }
  engine::GameObject* found = engine.persistentScene().FindByPath(path);
  return found && found->IsAlive() ? found : nullptr;
}

std::string Where(const ScriptEntry& entry, const Options& options) {
  return options.script.string() + ":" + std::to_string(entry.line) + ": ";
}

// Plays a script's entries into a running engine, between frames.
class ScriptPlayer {
 public:
  ScriptPlayer(const Script& script, const Options& options, std::ostream& err)
      : script_(script), options_(options), err_(err) {}

  bool finished() const { return next_ >= script_.entries.size(); }
  bool quitRequested() const { return quit_; }
  bool dumpFailed() const { return dumpFailed_; }

  // Applies every entry due before a frame that ends at `frameEnd`.
  void ApplyDue(engine::Engine& engine, double frameEnd) {
    while (!finished() && !dumpFailed_ && script_.entries[next_].time <= frameEnd + kTimeSlack) {
      Apply(engine, script_.entries[next_++]);
    }
  }

 private:
  void Apply(engine::Engine& engine, const ScriptEntry& entry) {
    std::visit([&](const auto& command) { Run(engine, entry, command); }, entry.command);
  }

  void Run(engine::Engine& engine, const ScriptEntry& entry, const command::Press& press) {
    engine::GameObject* object = Lookup(engine, entry, press.path);
    if (!object) return;
    if (auto* button = object->GetComponent<engine::Button>()) {
      button->Press();
    } else if (auto* toggle = object->GetComponent<engine::Toggle>()) {
      toggle->Press();
    } else {
      engine::Log::Warning(Where(entry, options_) + "\"" + press.path + "\" has no button to press");
    }
  }
  void Run(engine::Engine& engine, const ScriptEntry&, const command::Axis& axis) {
    engine.input().SetAxis(axis.name, axis.value);
  }
  void Run(engine::Engine& engine, const ScriptEntry&, const command::Key& key) {
    engine.input().SetKey(key.name, key.down);
  }
  void Run(engine::Engine& engine, const ScriptEntry& entry, const command::Call& call) {
    engine::GameObject* object = Lookup(engine, entry, call.path);
    if (!object) return;
    bool received = false;
    for (const auto& component : object->components()) {
      received = received || (component->IsAlive() && component->GetClass().FindMethod(call.method));
    }
    if (!received) {
      engine::Log::Warning(Where(entry, options_) + "nothing on \"" + call.path + "\" has a method " + call.method);
      return;
    }
    object->SendMessage(call.method, call.argument);
  }
  void Run(engine::Engine& engine, const ScriptEntry& entry, const command::Dump& dump) {
    std::string error;
    if (!WriteDumpFile(dump.file, DumpText(DumpState(engine)), error)) {
      err_ << "korvin: " << Where(entry, options_) << "dump: " << error << "\n";
      dumpFailed_ = true;
    }
  }
  void Run(engine::Engine&, const ScriptEntry&, const command::Quit&) { quit_ = true; }

  engine::GameObject* Lookup(engine::Engine& engine, const ScriptEntry& entry, const std::string& path) {
    engine::GameObject* object = FindObject(engine, path);
    if (!object) engine::Log::Warning(Where(entry, options_) + "no object at \"" + path + "\"");
    return object;
  }

  const Script& script_;
  const Options& options_;
  std::ostream& err_;
  std::size_t next_ = 0;
  bool quit_ = false;
  bool dumpFailed_ = false;
};

int Run(const Options& options, const Script& script, std::ostream& out, std::ostream& err,
        const SceneRegistrar& registerScenes) {
  const std::filesystem::path dataFolder =
      options.dataFolder.empty() ? engine::AppServices::DefaultDataFolder() : options.dataFolder;
  engine::Engine engine(engine::EngineOptions{dataFolder, kFrameStep, options.seed});
  registerScenes(engine);
  // Nothing is written before the scene loads, so a bad name leaves no data folder behind.
  if (!engine.HasScene(options.scene)) {
    err << "korvin: --scene: there is no scene named \"" << options.scene << "\"\n";
    return 2;
  }
  if (!options.headless) out << "korvin: no window is available yet, running headless\n";
  if (!engine.LoadSceneNow(options.scene)) {
    err << "korvin: --scene: could not load \"" << options.scene << "\"\n";
    return 1;
  }

  // No limit and a script: the script decides, by quitting or by running out.
  std::optional<std::int64_t> frameLimit = options.frames;
  if (options.seconds) {
    frameLimit = static_cast<std::int64_t>(std::ceil(*options.seconds / kFrameStep - 1e-9));
  } else if (!frameLimit && options.script.empty()) {
    frameLimit = static_cast<std::int64_t>(std::ceil(kDefaultSeconds / kFrameStep - 1e-9));
  }

  ScriptPlayer player(script, options, err);
  for (std::int64_t frame = 0; !frameLimit || frame < *frameLimit; ++frame) {
    player.ApplyDue(engine, engine.time().realtimeSinceStartup + kFrameStep);
    if (player.dumpFailed()) return 1;
    engine.RunFrame();
    if (player.quitRequested() || engine.app().quitRequested()) break;
    if (!frameLimit && player.finished()) break;
  }

  if (!options.dump.empty()) {
    std::string error;
    if (!WriteDumpFile(options.dump, DumpText(DumpState(engine)), error)) {
      err << "korvin: --dump: " << error << "\n";
      return 1;
    }
  }
  return 0;
}

}  // namespace

int RunKorvin(std::span<const std::string> args, std::ostream& out, std::ostream& err) {
  return RunKorvin(args, out, err, scenes::RegisterAll);
}

int RunKorvin(std::span<const std::string> args, std::ostream& out, std::ostream& err,
              const SceneRegistrar& registerScenes) {
  OptionsResult parsed = ParseOptions(args);
  if (!parsed.options) {
    err << "korvin: " << parsed.error << "\n"
        << "try korvin --help\n";
    return 2;
  }
  const Options& options = *parsed.options;
  if (options.help) {
    out << UsageText();
    return 0;
  }
  Script script;
  if (!options.script.empty()) {
    ScriptResult loaded = LoadScript(options.script);
    if (!loaded.script) {
      err << loaded.error << "\n";  // FILE:LINE: first, as editors expect
      return 2;
    }
    script = std::move(*loaded.script);
  }
  return Run(options, script, out, err, registerScenes);
}

}  // namespace app
