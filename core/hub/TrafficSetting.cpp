#include "core/hub/TrafficSetting.h"

#include "core/hub/SavedKeys.h"
#include "platform/engine/Engine.h"

bool TrafficSetting::IsStored() { return engine::Prefs().HasKey(saved_keys::kTrafficDensity); }

std::int32_t TrafficSetting::Read() { return engine::Prefs().GetInt(saved_keys::kTrafficDensity, kDefault); }

void TrafficSetting::Write(std::int32_t amount) { engine::Prefs().SetInt(saved_keys::kTrafficDensity, amount); }
