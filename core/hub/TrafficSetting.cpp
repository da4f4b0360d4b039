/*
 * Keeps the traffic amount under one preference key: Write stores it as given and Read clamps it,
 * so a stored 40 reads as 25.
 */
#include "core/hub/TrafficSetting.h"

#include <algorithm>

#include "core/hub/SavedKeys.h"
#include "platform/engine/Engine.h"

bool TrafficSetting::IsStored() { return engine::Prefs().HasKey(saved_keys::kTrafficDensity); }

std::int32_t TrafficSetting::Read() {
  return std::clamp(engine::Prefs().GetInt(saved_keys::kTrafficDensity, kDefault), 0, kMost);
}

void TrafficSetting::Write(std::int32_t amount) { engine::Prefs().SetInt(saved_keys::kTrafficDensity, amount); }
