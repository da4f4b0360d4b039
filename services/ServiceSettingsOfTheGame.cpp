// The settings of the running game, apart from the file's reading, which needs no engine.
#include "platform/engine/Engine.h"
#include "services/ServiceSettings.h"

// The file sits in the engine's persistent data folder; the path constructor this hands over to
// needs no engine.
ServiceSettings::ServiceSettings(engine::Engine& engine)
    : ServiceSettings(engine.app().persistentDataPath() / kFileName) {}

namespace {
// Asks whichever engine is current at the time of the call, so there has to be one before an ID is
// read.
const ServiceSettings& Current() { return engine::Engine::current().Service<ServiceSettings>(); }
}  // namespace

// The accessors hand out references into the settings service, not copies.
const std::string& AdsIDS::MaxSdkKey() { return Current().MaxSdkKey; }
const std::string& AdsIDS::InterstitialAdUnitId() { return Current().InterstitialAdUnitId; }
const std::string& AdsIDS::RewardedAdUnitId() { return Current().RewardedAdUnitId; }
const std::string& AdsIDS::BannerAdUnitId() { return Current().BannerAdUnitId; }
const std::string& AdsIDS::MRecAdUnitId() { return Current().MRecAdUnitId; }
const std::string& AdsIDS::AppOpenUnitId() { return Current().AppOpenUnitId; }
const std::string& AdsIDS::iosAppIdentifier() { return Current().iosAppIdentifier; }
