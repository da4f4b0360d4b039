#include "app/Runner.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "app/Dump.h"
#include "app/Options.h"
#include "app/Script.h"
#include "platform/engine/DataFolderLock.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Ui.h"
#include "platform/window/Display.h"
#include "platform/window/GameWindow.h"
#include "scenes/RunSettings.h"
#include "scenes/Scenes.h"

namespace app {

namespace {

constexpr float kFrameStep = 1.f / kFramesPerSecond;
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
      Warn(entry, "\"" + press.path + "\" has no button to press");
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
      Warn(entry, "nothing on \"" + call.path + "\" has a method " + call.method);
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
    if (!object) Warn(entry, "no object at \"" + path + "\"");
    return object;
  }

  // The program's own word, whether or not the scene has the engine's log on.
  void Warn(const ScriptEntry& entry, const std::string& what) {
    err_ << "korvin: " << Where(entry, options_) << what << "\n";
  }

  const Script& script_;
  const Options& options_;
  std::ostream& err_;
  std::size_t next_ = 0;
  bool quit_ = false;
  bool dumpFailed_ = false;
};

// The measured frame time of interactive play, and the wait that holds the app's frame rate.
class FrameClock {
 public:
  // Real seconds since the last frame began, capped so a stall (a dragged window, a breakpoint)
  // does not throw the game a huge step.
  float NextDelta() {
    const Clock::time_point now = Clock::now();
    const bool first = !started_;
    const std::chrono::duration<double> since = now - frameStart_;
    started_ = true;
    frameStart_ = now;
    if (first) return kFrameStep;
    return static_cast<float>(std::min(since.count(), kMaxDelta));
  }

  // Waits out the rest of the frame. Without a rate of the app's own the desktop's usual 60 holds:
  // drawing as fast as it goes would only heat the machine.
  void Pace(int targetFrameRate) const {
    const int rate = targetFrameRate > 0 ? targetFrameRate : kDesktopFrameRate;
    std::this_thread::sleep_until(frameStart_ + std::chrono::duration_cast<Clock::duration>(
                                                    std::chrono::duration<double>(1.0 / rate)));
  }

 private:
  using Clock = std::chrono::steady_clock;
  static constexpr double kMaxDelta = 0.1;
  static constexpr int kDesktopFrameRate = 60;
  Clock::time_point frameStart_ = Clock::now();
  bool started_ = false;
};

// The one screenshot a run may be asked for: taken at its time, or else of the last frame shown.
class Screenshot {
 public:
  explicit Screenshot(const Options& options, std::ostream& err)
      : options_(options), err_(err), pending_(!options.screenshot.empty()) {}

  // After a frame is shown: takes it once its time has come. A failure is told at once, and the
  // run goes on to its end.
  void AfterFrame(window::GameWindow& shown, double now) {
    if (pending_ && options_.screenshotAt && now + kTimeSlack >= *options_.screenshotAt) Take(shown);
  }

  // Once the run is over: without a time the screenshot shows the last frame, however the run ended.
  void AtEnd(window::GameWindow* shown, bool presented) {
    if (pending_ && presented && shown && !options_.screenshotAt) Take(*shown);
  }

  // 0 when it was taken or none was asked for; else 1, with why it is missing told.
  int Status(double runEnd) const {
    if (pending_) {
      if (options_.screenshotAt) {
        err_ << "korvin: --screenshot: the run ended at " << runEnd << " s, before --at " << *options_.screenshotAt
             << "\n";
      } else {
        err_ << "korvin: --screenshot: the window was closed before a frame was shown\n";
      }
      return 1;
    }
    return failed_ ? 1 : 0;
  }

 private:
  void Take(window::GameWindow& shown) {
    pending_ = false;
    std::string error;
    if (!shown.WriteScreenshot(options_.screenshot, &error)) {
      err_ << "korvin: --screenshot: " << error << "\n";
      failed_ = true;
    }
  }

  const Options& options_;
  std::ostream& err_;
  bool pending_;
  bool failed_ = false;
};

struct WindowChoice {
  std::unique_ptr<window::GameWindow> window;
  bool unusable = false;  // a screenshot was asked for and no window can be had
};

// A window unless the run is headless by choice or of necessity; the player is told which.
WindowChoice OpenWindow(const Options& options, std::ostream& out, std::ostream& err) {
  WindowChoice choice;
  if (options.headless) return choice;
  std::string why = window::NoDisplayReason();
  if (window::DisplayAvailable()) {
    window::WindowOptions windowOptions;
    // A screenshot run is a tool's run: it makes no sound. Only it keeps copies of the frames.
    windowOptions.sound = options.screenshot.empty();
    windowOptions.screenshots = !options.screenshot.empty();
    // Only a person's play stops for the focus: a timed run plays the same in any window.
    windowOptions.holdWhenUnfocused = IsInteractive(options);
    choice.window = window::GameWindow::Open(windowOptions, &why);
    if (choice.window) return choice;
    why = "cannot open a window: " + why;
  }
  if (!options.screenshot.empty()) {
    err << "korvin: --screenshot: needs a window: " << why << "\n";
    choice.unusable = true;
  } else {
    out << "korvin: " << why << ", running headless\n";
  }
  return choice;
}

// Plays the run in an engine that the caller owns, so its last save (when it goes) is heard too.
int Play(engine::Engine& engine, const Options& options, const Script& script, std::ostream& out,
         std::ostream& err, const SceneRegistrar& registerScenes) {
  registerScenes(engine);
  // Nothing is written before the scene loads, so a bad name leaves no data folder behind.
  if (!engine.HasScene(options.scene)) {
    err << "korvin: --scene: there is no scene named \"" << options.scene << "\"\n";
    return 2;
  }
  // Declared after the engine, so it is closed before the engine goes.
  WindowChoice choice = OpenWindow(options, out, err);
  if (choice.unusable) return 1;
  window::GameWindow* const shown = choice.window.get();
  const bool interactive = shown && IsInteractive(options);
  engine.Service<scenes::RunSettings>().loadingCover = options.loadingCover.value_or(interactive);
  if (!engine.LoadSceneNow(options.scene)) {
    err << "korvin: --scene: could not load \"" << options.scene << "\"\n";
    return 1;
  }

  const std::optional<std::int64_t> frameLimit = FrameLimit(options, shown != nullptr);
  Screenshot screenshot(options, err);
  ScriptPlayer player(script, options, err);
  FrameClock clock;
  bool presented = false;
  for (std::int64_t frame = 0; !frameLimit || frame < *frameLimit; ++frame) {
    if (shown && !shown->PumpEvents(engine)) break;  // the player closed the window
    const float delta = interactive ? clock.NextDelta() : kFrameStep;
    player.ApplyDue(engine, engine.time().realtimeSinceStartup + delta);
    if (player.dumpFailed()) return 1;
    engine.RunFrame(delta);
    if (shown) {
      shown->Present(engine, delta);
      presented = true;
      screenshot.AfterFrame(*shown, engine.time().realtimeSinceStartup);
    }
    if (player.quitRequested() || engine.app().quitRequested()) break;
    if (!frameLimit && !options.script.empty() && player.finished()) break;
    if (interactive) clock.Pace(engine.app().targetFrameRate());
  }
  screenshot.AtEnd(shown, presented);

  if (!options.dump.empty()) {
    std::string error;
    if (!WriteDumpFile(options.dump, DumpText(DumpState(engine)), error)) {
      err << "korvin: --dump: " << error << "\n";
      return 1;
    }
  }
  return screenshot.Status(engine.time().realtimeSinceStartup);
}

int Run(const Options& options, const Script& script, const std::filesystem::path& dataFolder, std::ostream& out,
        std::ostream& err, const SceneRegistrar& registerScenes) {
  std::optional<engine::Engine> engine;
  std::vector<engine::LogLine> startLines;
  {
    const engine::LogCapture start;
    engine.emplace(engine::EngineOptions{dataFolder, kFrameStep, options.seed});
    startLines = start.lines();
  }
  // A preference file that is there but cannot be read may hold all the player's progress: the
  // game does not start over it. Said once, as the program's own word.
  const std::string& refusal = engine->prefs().refusal();
  for (const engine::LogLine& line : startLines) {
    if (refusal.empty() || line.text != refusal) engine::Log::Write(line.level, line.text);
  }
  if (!refusal.empty()) {
    err << "korvin: " << refusal << "\n";
    return 2;
  }
  engine->prefs().RemoveStaleTemporaryFiles();
  bool saveFailed = false;
  std::string lastFailure;
  engine->prefs().SetSaveFailureHandler([&](std::string_view why) {
    saveFailed = true;
    // Saves come at every payout and scene load: one line for as long as the reason holds.
    if (why == lastFailure) return;
    lastFailure = why;
    err << "korvin: " << why << "\n";
  });
  const int status = Play(*engine, options, script, out, err, registerScenes);
  engine.reset();  // quitting saves once more
  return status == 0 && saveFailed ? 1 : status;
}

// How the run's messages name the data folder: by the option that chose it, when one did.
const char* DataFolderWord(const Options& options) {
  return options.dataFolder.empty() ? "the data folder: " : "--data: ";
}

std::string Quoted(const std::filesystem::path& path) { return "\"" + path.string() + "\""; }

// The nearest folder on the way up that exists; "." for a relative path that has none.
std::filesystem::path NearestExisting(std::filesystem::path path, std::error_code& ec) {
  while (!path.empty() && !std::filesystem::exists(std::filesystem::symlink_status(path, ec))) {
    if (!path.has_relative_path()) break;
    path = path.parent_path();
  }
  return path.empty() ? std::filesystem::path(".") : path;
}

bool Writable(const std::filesystem::path& folder) { return ::access(folder.c_str(), W_OK | X_OK) == 0; }

// Why the saved data cannot live in `folder` (made on the first save), or empty when it can.
std::string DataFolderProblem(const std::filesystem::path& folder) {
  std::error_code ec;
  if (std::filesystem::exists(folder, ec)) {
    if (!std::filesystem::is_directory(folder, ec)) return Quoted(folder) + " is not a folder";
    if (!Writable(folder)) return "cannot write in " + Quoted(folder);
    return {};
  }
  const std::filesystem::path existing = NearestExisting(folder.parent_path(), ec);
  if (!std::filesystem::is_directory(existing, ec)) {
    return "cannot make " + Quoted(folder) + ": " + Quoted(existing) + " is not a folder";
  }
  if (!Writable(existing)) return "cannot make " + Quoted(folder) + ": cannot write in " + Quoted(existing);
  return {};
}

// Why a dump cannot be written to `file` (its folder is not made for it), or empty when it can.
std::string OutputFileProblem(const std::filesystem::path& file) {
  std::error_code ec;
  if (std::filesystem::is_directory(file, ec)) return Quoted(file) + " is a folder";
  const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
  if (!std::filesystem::exists(folder, ec)) return "there is no folder " + Quoted(folder);
  if (!std::filesystem::is_directory(folder, ec)) return Quoted(folder) + " is not a folder";
  if (!Writable(folder)) return "cannot write in " + Quoted(folder);
  return {};
}

// Every place a run will write, checked before it starts: a bad one stops it with nothing written.
std::string WhereItWritesProblem(const Options& options, const Script& script,
                                 const std::filesystem::path& dataFolder) {
  if (std::string problem = DataFolderProblem(dataFolder); !problem.empty()) {
    return DataFolderWord(options) + problem;
  }
  if (!options.dump.empty()) {
    if (std::string problem = OutputFileProblem(options.dump); !problem.empty()) return "--dump: " + problem;
  }
  for (const ScriptEntry& entry : script.entries) {
    const auto* dump = std::get_if<command::Dump>(&entry.command);
    if (!dump) continue;
    if (std::string problem = OutputFileProblem(dump->file); !problem.empty()) {
      return Where(entry, options) + "dump: " + problem;
    }
  }
  return {};
}

// A run refused once it held the lock leaves no folder behind: the lock's file, then the data
// folder and the folders above it that taking the lock made, up to `existing`, the nearest that
// was there before. Called while the lock is still held, so no other game can have taken the
// folder meanwhile.
void RemoveMadeFolders(const std::filesystem::path& dataFolder, const std::filesystem::path& existing) {
  std::error_code ec;
  std::filesystem::remove(dataFolder / engine::DataFolderLock::kFileName, ec);
  for (std::filesystem::path made = dataFolder; made != existing && made.has_relative_path(); made = made.parent_path()) {
    if (!std::filesystem::remove(made, ec)) break;  // not empty: not only ours
  }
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
  const std::filesystem::path dataFolder =
      options.dataFolder.empty() ? engine::AppServices::DefaultDataFolder() : options.dataFolder;
  if (std::string problem = WhereItWritesProblem(options, script, dataFolder); !problem.empty()) {
    err << "korvin: " << problem << "\n";
    return 2;
  }
  // Taking the lock makes the folder; a run refused before it starts leaves none behind.
  std::error_code ec;
  const std::filesystem::path existing = NearestExisting(dataFolder, ec);
  // Held to the end of the run, past the last save.
  engine::DataFolderLock::Result locked = engine::DataFolderLock::Acquire(dataFolder);
  if (!locked.lock) {
    err << "korvin: " << DataFolderWord(options) << locked.error << "\n";
    return 2;
  }
  const int status = Run(options, script, dataFolder, out, err, registerScenes);
  if (status == 2 && existing != dataFolder) RemoveMadeFolders(dataFolder, existing);
  return status;
}

}  // namespace app
