/*
 * Keeps the registered board as a component handle and cross-casts it back.
 */
#include "core/hub/JobBoard.h"

engine::Handle<engine::Component> JobBoard::current_;

JobBoard* JobBoard::Current() { return dynamic_cast<JobBoard*>(current_.get()); }
