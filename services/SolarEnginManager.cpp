/*
 * Brings up the attribution service when the component starts. Start fills in a configuration with
 * two static callbacks, fetches the app key, runs the two initialisation steps in order and logs
 * the ID; the results come back through the callbacks, which write them to the log.
 */
#include "services/SolarEnginManager.h"

#include "platform/attribution/Attribution.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "services/ServiceSettings.h"

void SolarEnginManager::Start() {
  engine::Log::Info("Attribution start-up");
  attribution::AttributionConfig config;
  config.logEnabled = true;
  config.onAttribution = &SolarEnginManager::OnAttribution;
  config.onInitCompleted = &SolarEnginManager::OnInitCompleted;
  attribution::RemoteConfigOptions remoteConfig;
  remoteConfig.enabled = true;

  attribution::AttributionSdk& sdk = engine().Service<attribution::AttributionSdk>();
  const std::string& appKey = engine().Service<ServiceSettings>().AttributionAppKey;
  // Both steps take the same key, and pre-initialisation comes first.
  sdk.PreInitialize(appKey);
  sdk.Initialize(appKey, std::move(config), remoteConfig);
  engine::Log::Info("ID__         " + sdk.DistinctId());
}

// The callbacks only log: they may come after this component is gone.
void SolarEnginManager::OnInitCompleted(int code) {
  engine::Log::Info("Attribution initialised with code " + std::to_string(code));
}

void SolarEnginManager::OnAttribution(int code, const std::string& attribution) {
  // Zero is success; with another code the text is not logged.
  if (code != 0) {
    engine::Log::Warning("Attribution failed with code " + std::to_string(code));
  } else {
    engine::Log::Info("Attribution: " + attribution);
  }
}
