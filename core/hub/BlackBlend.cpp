/*
 * Turns the end of a blend into a static event, so listeners can subscribe without finding the
 * component.
 */
#include "core/hub/BlackBlend.h"

engine::Handle<BlackBlend> BlackBlend::Instance;
engine::StaticEvent<> BlackBlend::OnDone;

void BlackBlend::Describe(engine::ClassBuilder<BlackBlend>& c) { c.Method("OnEnd", &BlackBlend::OnEnd); }

void BlackBlend::Awake() { Instance = this; }

void BlackBlend::OnEnd() { OnDone.RaiseIfAny(); }
