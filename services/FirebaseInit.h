#pragma once

#include <string>
#include <vector>

#include "platform/engine/Object.h"

// The analytics start-up object. It registers itself while it exists; the game's event names
// reach it through MGameManager::LogEvent.
class FirebaseInit : public engine::Component {
  KORVIN_COMPONENT(FirebaseInit, engine::Component)
  static void Describe(engine::ClassBuilder<FirebaseInit>& c);

  static engine::Handle<FirebaseInit> Instance;

  void Awake() override;
  void LogEvent(const std::string& name);

  // The names logged in this run, oldest first.
  const std::vector<std::string>& loggedEvents() const { return loggedEvents_; }

 private:
  std::vector<std::string> loggedEvents_;
};
