#include "services/FirebaseInit.h"

#include "platform/engine/Log.h"

engine::Handle<FirebaseInit> FirebaseInit::Instance;

void FirebaseInit::Describe(engine::ClassBuilder<FirebaseInit>& c) { c.Method("LogEvent", &FirebaseInit::LogEvent); }

void FirebaseInit::Awake() { Instance = this; }

void FirebaseInit::LogEvent(const std::string& name) {
  loggedEvents_.push_back(name);
  engine::Log::Info("analytics event " + name);
}
