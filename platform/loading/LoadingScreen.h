#pragma once

#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/Events.h"

namespace loading {

// Moves the game from one scene to the next. Requests are handed to the engine at the end of the
// frame, so of several requests in one frame only the last is built.
class LoadingScreen : public engine::System {
 public:
  explicit LoadingScreen(engine::Engine& engine);
  ~LoadingScreen() override;
  LoadingScreen(const LoadingScreen&) = delete;
  LoadingScreen& operator=(const LoadingScreen&) = delete;

  // Replaces the loaded scenes at the end of the frame. An unknown name is logged and changes
  // nothing; false then.
  bool LoadScene(std::string name);
  // Rebuilds the active scene from scratch (restarts).
  bool ReloadActive();

  bool isLoading() const { return pending_; }
  // 0 from a request until its scene has been built, then 1. 0 before any request.
  float progress() const { return done_ ? 1.f : 0.f; }
  // The last accepted request, empty before any.
  const std::string& requestedScene() const { return target_; }

  // Raised with the scene's name once a requested scene has been built.
  engine::StaticEvent<const std::string&> loaded;

  void OnEndOfFrame() override;

 private:
  void OnSceneLoaded(const std::string& name);

  engine::Engine& engine_;
  std::string target_;
  bool pending_ = false;
  bool issued_ = false;  // the engine holds a request for target_
  bool done_ = false;
};

}  // namespace loading
