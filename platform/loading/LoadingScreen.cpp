#include "platform/loading/LoadingScreen.h"

#include "platform/engine/Log.h"

namespace loading {

LoadingScreen::LoadingScreen(engine::Engine& engine) : engine_(engine) {
  engine_.sceneLoaded.Add(this, &LoadingScreen::OnSceneLoaded);
}

// Services go before the engine's members, so the event is still there to leave.
LoadingScreen::~LoadingScreen() { engine_.sceneLoaded.Remove(this, &LoadingScreen::OnSceneLoaded); }

bool LoadingScreen::LoadScene(std::string name) {
  if (!engine_.HasScene(name)) {
    engine::Log::Error("LoadingScreen: there is no scene named \"" + name + "\"");
    return false;
  }
  target_ = std::move(name);
  pending_ = true;
  issued_ = false;
  done_ = false;
  return true;
}

bool LoadingScreen::ReloadActive() {
  const std::string active = engine_.activeSceneName();
  if (active.empty()) {
    engine::Log::Error("LoadingScreen: no active scene to reload");
    return false;
  }
  return LoadScene(active);
}

void LoadingScreen::OnEndOfFrame() {
  // Runs just before the engine processes its load requests, so this frame still loads it.
  if (!pending_ || issued_) return;
  issued_ = true;
  engine_.LoadScene(target_);
}

void LoadingScreen::OnSceneLoaded(const std::string& name) {
  // Only the build of our own request counts: not additive loads, not a build already under way
  // when the request came.
  if (!pending_ || !issued_ || name != target_) return;
  pending_ = false;
  issued_ = false;
  done_ = true;
  loaded.Raise(name);
}

}  // namespace loading
