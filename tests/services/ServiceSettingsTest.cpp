/*
 * Checks how the service settings are read from a JSON file: an entry in its proper form replaces
 * the default, any other leaves the default in place. Problems are reported in a single log line
 * that names entries but does not quote their values. Some tests go through the running engine and
 * the AdsIDS accessors, others construct ServiceSettings from a path and compare it with a
 * default-constructed one. The last test runs a whole session with ads and searches the log for
 * the configured values.
 */
#include "services/ServiceSettings.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "services/FirebaseInit.h"
#include "services/MaxAdManager.h"
#include "services/SolarEnginManager.h"
#include "tests/services/ServicesFixture.h"
#include "tests/support/WaitingFifo.h"

namespace {

// A complete file whose every value differs from the defaults.
const char* const kCustom = R"({
  "MaxSdkKey": "ZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZ",
  "InterstitialAdUnitId": "ffffffffffff0001", "RewardedAdUnitId": "FFFFFFFFFFFF0002",
  "BannerAdUnitId": "ffffffffffff0003", "MRecAdUnitId": "ffffffffffff0004", "AppOpenUnitId": "ffffffffffff0005",
  "iosAppIdentifier": "", "AttributionAppKey": "ffffffffffff0006",
  "MediationPlatform": "Custom Mediation", "MediationMaker": "Custom Maker"})";

class ServiceSettingsTest : public servicestest::ServicesFixture {
 public:
  // Binary mode writes the text byte for byte, which keeps the file size exact on every platform.
  // An existing file is replaced.
  std::filesystem::path Write(const std::string& text) {
    const std::filesystem::path file = folder.path() / ServiceSettings::kFileName;
    std::ofstream(file, std::ios::binary) << text;
    return file;
  }
};

TEST_F(ServiceSettingsTest, AFileReplacesTheDefaultsAndTheRunningGameReadsIt) {
  // The file is in place before the first value is asked for.
  Write(kCustom);
  const ServiceSettings defaults;
  EXPECT_EQ(AdsIDS::RewardedAdUnitId(), "FFFFFFFFFFFF0002");
  // Guards the test itself: if the custom value equalled the default, the check above would prove
  // nothing.
  EXPECT_NE(AdsIDS::RewardedAdUnitId(), defaults.RewardedAdUnitId);
  EXPECT_EQ(AdsIDS::MaxSdkKey().size(), 86u);
  EXPECT_EQ(engine->Service<ServiceSettings>().MediationMaker, "Custom Maker");
  // An empty text is accepted for this entry, whereas an empty MediationMaker is refused in the
  // next test.
  EXPECT_EQ(AdsIDS::iosAppIdentifier(), "");
  EXPECT_TRUE(log.lines().empty());
}

TEST_F(ServiceSettingsTest, AMissingOrBadFileKeepsTheDefaultsWithOneLogLineAndNoValues) {
  struct Case {
    std::string text;  // empty: no file at all
    std::string logged;
    std::string kept;  // an entry that must keep its default
  };
  // The rows are no file, JSON that breaks off, valid JSON that is no object, and an object with
  // single bad entries. In the last one the key is a number, the unit identifier is too short and
  // the attribution key is in capitals, though a unit identifier may be. Bad entries do not stop
  // the rest from being read.
  const Case cases[] = {
      {"", "not found; using the defaults", "MaxSdkKey"},
      {"{\"RewardedAdUnitId\": ", "is not a JSON object", "RewardedAdUnitId"},
      {"\"RewardedAdUnitId\"", "is not a JSON object", "RewardedAdUnitId"},
      {R"({"RewardedAdUnitId": "12345", "AttributionAppKey": "FFFFFFFFFFFF0006", "MaxSdkKey": 7,
           "MediationMaker": "", "Bogus": "secret-value"})",
       "defaults kept for MaxSdkKey, RewardedAdUnitId, AttributionAppKey, MediationMaker; unknown entries Bogus",
       "AttributionAppKey"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::filesystem::remove(folder.path() / ServiceSettings::kFileName);
    if (!c.text.empty()) Write(c.text);
    // Cleared right before the read, so that the one expected line can only come from it.
    log.Clear();
    const ServiceSettings read(folder.path() / ServiceSettings::kFileName);
    const ServiceSettings defaults;
    EXPECT_EQ(read.MaxSdkKey, defaults.MaxSdkKey);
    EXPECT_EQ(read.RewardedAdUnitId, defaults.RewardedAdUnitId);
    EXPECT_EQ(read.AttributionAppKey, defaults.AttributionAppKey);
    EXPECT_EQ(read.MediationMaker, defaults.MediationMaker);
    const auto lines = log.lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].text.find(c.logged), std::string::npos) << lines[0].text;
    // The line may name the entry at fault, but none of the values given in the file.
    for (const char* value : {"12345", "FFFFFFFFFFFF0006", "secret-value"}) {
      EXPECT_EQ(lines[0].text.find(value), std::string::npos) << value;
    }
  }
}

// Only a plain file of a settings file's size is read: a FIFO would block the start for good
// and a link to a device would fill the memory.
TEST_F(ServiceSettingsTest, AFileThatIsNoPlainSettingsFileIsNotReadAndKeepsTheDefaults) {
  const std::filesystem::path file = folder.path() / ServiceSettings::kFileName;
  struct Case {
    const char* name;
    std::function<void()> make;
    std::string logged;
  };
  // The oversized file is the valid custom text followed by spaces, which JSON allows at the end.
  // Only its size can be the reason for refusing it.
  const Case cases[] = {
      {"a link to a device", [&] { std::filesystem::create_symlink("/dev/zero", file); }, "is not a regular file"},
      {"a folder", [&] { std::filesystem::create_directory(file); }, "is a folder"},
      {"larger than a settings file",
       [&] { Write(std::string(kCustom) + std::string(ServiceSettings::kMaxFileBytes, ' ')); },
       "is larger than 1024 KB"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Removes whatever the previous row made, be it link or folder; for a link only the link goes,
    // not the device behind it.
    std::filesystem::remove_all(file);
    c.make();
    log.Clear();
    const ServiceSettings read(file);
    // The default identifier shows that nothing was taken from the file, even in the row that
    // holds valid custom values.
    EXPECT_EQ(read.RewardedAdUnitId, ServiceSettings().RewardedAdUnitId);
    const auto lines = log.lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].text.find(c.logged), std::string::npos) << lines[0].text;
  }

  std::filesystem::remove_all(file);
  log.Clear();
  {
    // Kept out of the table because the FIFO has to exist during the read; the block ends its life
    // straight after.
    testsupport::WaitingFifo fifo(file);
    ASSERT_TRUE(fifo.made());
    const ServiceSettings read(file);
    EXPECT_EQ(read.RewardedAdUnitId, ServiceSettings().RewardedAdUnitId);
  }
  const auto lines = log.lines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].text.find("is not a regular file"), std::string::npos) << lines[0].text;
}

TEST_F(ServiceSettingsTest, MailAndPromotionSettingsAreReadOnlyInTheirForm) {
  Write(R"({"MailHost": "smtp.korvin.test", "MailPort": 2525, "MailTls": false, "mailFrom": "game@korvin.test",
            "mailFromPassword": "s3cret pass", "mailTo": "team@korvin.test", "AppIdentifier": "com.korvin.other",
            "cpNativeLink": "https://korvin.test/native.json", "cpLandScapeLink": "http://korvin.test/r.json"})");
  const ServiceSettings good(folder.path() / ServiceSettings::kFileName);
  EXPECT_EQ(good.MailHost, "smtp.korvin.test");
  EXPECT_EQ(good.MailPort, 2525);
  EXPECT_FALSE(good.MailTls);
  EXPECT_EQ(good.mailFromPassword, "s3cret pass");
  EXPECT_EQ(good.AppIdentifier, "com.korvin.other");
  EXPECT_EQ(good.cpLandScapeLink, "http://korvin.test/r.json");
  EXPECT_TRUE(log.lines().empty());

  // Each value breaks the form of its entry: a host with a path, a port above 65535, a text
  // instead of a flag, a sender with a line break, a recipient without @, an identifier with an
  // empty part, and links that are neither http nor https. The raw string needs its own delimiter
  // because the last link contains a bracket followed by a quote. The \r\n in it is a JSON escape
  // and becomes a real line break on parsing.
  Write(R"json({"MailHost": "smtp.test/../x", "MailPort": 70000, "MailTls": "no", "mailFrom": "game\r\nBcc: x@y.z",
            "mailFromPassword": "hunter2", "mailTo": "nobody", "AppIdentifier": "com..x",
            "cpNativeLink": "file:///etc/passwd", "cpLandScapeLink": "javascript:alert(1)"})json");
  log.Clear();
  const ServiceSettings bad(folder.path() / ServiceSettings::kFileName);
  const ServiceSettings defaults;
  EXPECT_EQ(bad.MailHost, "");
  EXPECT_EQ(bad.MailPort, 587);
  EXPECT_TRUE(bad.MailTls);
  EXPECT_EQ(bad.mailFrom, "");
  EXPECT_EQ(bad.mailTo, "");
  EXPECT_EQ(bad.AppIdentifier, defaults.AppIdentifier);
  EXPECT_EQ(bad.cpNativeLink, "");
  EXPECT_EQ(bad.cpLandScapeLink, "");
  // A password has no form to check, so it is taken as it stands, and it must not appear in the
  // line about the other entries.
  EXPECT_EQ(bad.mailFromPassword, "hunter2");
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_EQ(log.lines()[0].text.find("hunter2"), std::string::npos);
  // The names follow the reader's own order, texts first and then port and TLS flag, not the order
  // in the file. They are matched as one text, so reordering the reader changes this line.
  EXPECT_NE(log.lines()[0].text.find("defaults kept for AppIdentifier, MailHost, mailFrom, mailTo, cpNativeLink, cpLandScapeLink, MailPort, MailTls"), std::string::npos)
      << log.lines()[0].text;
  EXPECT_EQ(defaults.mailFromPassword, "") << "no password is built in";
}

// A whole start-up with ads shown and paid: no log line holds a key or a unit identifier.
TEST_F(ServiceSettingsTest, KeysAndIdentifiersNeverReachTheLog) {
  Write(kCustom);
  const ServiceSettings& settings = engine->Service<ServiceSettings>();
  // Adds the analytics and attribution components to the scene, so that their log lines are
  // searched as well.
  StartAdsReady(Quick(), [](engine::Scene& scene) {
    scene.CreateObject("FirebaseInit").AddComponent<FirebaseInit>();
    scene.CreateObject("SolarEngin").AddComponent<SolarEnginManager>();
  });
  MaxAdManager::Instance->ShowRewardedAd();
  MaxAdManager::Instance->ToggleBannerVisibility();
  Ads().ShowInterstitial(settings.InterstitialAdUnitId);
  engine->RunFor(10);
  // Proves that paid ads were really reported; without any activity the search below would pass
  // for nothing.
  ASSERT_FALSE(servicestest::ReadJsonLines(Analytics().eventFilePath()).empty());
  for (const std::string* value :
       {&settings.MaxSdkKey, &settings.InterstitialAdUnitId, &settings.RewardedAdUnitId, &settings.BannerAdUnitId,
        &settings.MRecAdUnitId, &settings.AppOpenUnitId, &settings.AttributionAppKey}) {
    for (const engine::LogLine& line : log.lines()) EXPECT_EQ(line.text.find(*value), std::string::npos) << line.text;
  }
  // Rules out a pass over an almost empty log for the same reason.
  EXPECT_GT(log.lines().size(), 10u);
}

}  // namespace
