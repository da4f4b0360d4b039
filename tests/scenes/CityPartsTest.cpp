/*
 * Checks the table of city parts, in which a part lists the slots it needs filled before it runs
 * and the slots it promises to fill. The first tests treat the table as data: they ask which needs
 * are unmet in a given order and which parts a request pulls in, without building a scene. The
 * later ones run parts inside an engine scene, either on a bare frame, where a broken rule comes
 * back as the error's text, or in the fixture's slim city. Expected lists and messages are matched
 * exactly, so reordering the table or rewording an error shows up here.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/hub/KorvinController.h"
#include "platform/engine/Engine.h"
#include "scenes/SceneKit.h"
#include "scenes/mainplay/CityParts.h"
#include "tests/support/CityFixture.h"

namespace {

using scenes::mainplay::CityBuild;
using scenes::mainplay::CityPart;
using scenes::mainplay::CityPartError;
using scenes::mainplay::CitySlot;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

std::vector<std::string> Names(const std::vector<CityPart>& parts) {
  std::vector<std::string> names;
  for (const CityPart& part : parts) names.emplace_back(part.name);
  return names;
}

// Erases from a copy, so the shared table stays whole for the other tests.
std::vector<CityPart> TableWithout(const std::string& name) {
  std::vector<CityPart> parts = scenes::mainplay::CityParts();
  std::erase_if(parts, [&](const CityPart& part) { return part.name == name; });
  return parts;
}

TEST(CityPartsTable, ItsOrderMeetsEveryNeed) {
  EXPECT_THAT(scenes::mainplay::UnmetNeeds(scenes::mainplay::CityParts()), IsEmpty());
}

TEST(CityPartsTable, AMissingPartShowsAsTheNeedsItLeavesUnmet) {
  // One entry appears for each pair of part and unmet need, parts in table order: StoryMissions
  // has a single line because, of the two slots Jobs fills, it needs only the registry.
  EXPECT_THAT(scenes::mainplay::UnmetNeeds(TableWithout("Jobs")),
              ElementsAre("Taxi needs the job registry", "Taxi needs the big map", "Ambulance needs the job registry",
                          "Ambulance needs the big map", "Crane needs the job registry",
                          "Crane needs the big map", "Forklift needs the job registry",
                          "Forklift needs the big map", "Bus needs the job registry", "Bus needs the big map",
                          "Pizza needs the job registry", "Pizza needs the big map",
                          "StoryMissions needs the job registry"));
  // Filled too late counts as not filled.
  std::vector<CityPart> parts = scenes::mainplay::CityParts();
  // Rotating by one keeps the other parts in their order, so the only needs that become unmet are
  // those the moved part fills.
  std::rotate(parts.begin(), parts.begin() + 1, parts.end());  // the hub's hooks last
  EXPECT_THAT(scenes::mainplay::UnmetNeeds(parts),
              ElementsAre("Vehicles needs the vehicle mode cameras", "Bikes needs the vehicle mode cameras",
                          "GameplayCameras needs the vehicle mode cameras", "Airfield needs the vehicle mode cameras",
                          "HoverFlight needs the vehicle mode cameras"));
}

TEST(CityPartsTable, NamedPartsBringTheirNeedsInTableOrder) {
  const std::vector<std::string> taxi = {"Taxi"};
  // Needs are followed through other parts: Taxi needs what Jobs fills, and Vehicles needs the
  // cameras that HubHooks fills.
  EXPECT_THAT(Names(scenes::mainplay::PartsFor(taxi)), ElementsAre("HubHooks", "Vehicles", "Jobs", "Taxi"));
  const std::vector<std::string> both = {"Environment", "Guidance"};
  // Guidance was asked for second yet comes out before Environment, since the table's order
  // decides.
  EXPECT_THAT(Names(scenes::mainplay::PartsFor(both)),
              ElementsAre("HubHooks", "Guidance", "Vehicles", "Traffic", "Environment"));
  const std::vector<std::string> unknown = {"Guidance", "Taxis"};
  try {
    scenes::mainplay::PartsFor(unknown);
    ADD_FAILURE() << "an unknown part was accepted";
  } catch (const CityPartError& error) {
    EXPECT_THAT(error.what(), HasSubstr("\"Taxis\""));
  }
}

// A city frame of its own: the hub and the two canvases, and whatever the test runs on them.
class CityPartsBuild : public testsupport::CityFixture {
 protected:
  // Runs `parts` on a bare frame; returns the error it ended with, empty when none.
  std::string BuildBare(std::vector<CityPart> parts) {
    // The scene's builder captures this and the parts by reference, so the scene has to be loaded
    // before this method returns.
    std::string error;
    engine->RegisterScene("BareCity", [&](engine::Scene& scene) {
      auto& hub = scene.CreateObject("Hub").AddComponent<KorvinController>();
      engine::GameObject& hud = scenes::kit::Canvas(scene, "HUD");
      engine::GameObject& dialogs = scenes::kit::Canvas(scene, "DialogCanvas", 10);
      CityBuild city{scene, hub, hud.transform(), dialogs.transform()};
      // Catching inside the builder lets the scene load finish, so a test can still search the
      // scene after a failed build.
      try {
        scenes::mainplay::BuildCityParts(city, parts);
      } catch (const CityPartError& thrown) {
        error = thrown.what();
      }
    });
    engine->LoadSceneNow("BareCity");
    return error;
  }
};

TEST_F(CityPartsBuild, APartWhoseNeedIsMissingStopsTheBuildNamingBoth) {
  const std::vector<CityPart>& table = scenes::mainplay::CityParts();
  // The std::string makes this a comparison of text; two plain char pointers would be compared by
  // address.
  const auto taxi = std::find_if(table.begin(), table.end(), [](const CityPart& part) { return part.name == std::string("Taxi"); });
  ASSERT_NE(taxi, table.end());
  EXPECT_EQ(BuildBare({*taxi}), "the city's part Taxi needs the job registry, which no part before it built");
  EXPECT_EQ(engine->Find("TaxiDealer"), nullptr);  // it never ran
}

TEST_F(CityPartsBuild, APartThatLeavesOutWhatItPromisedStopsTheBuild) {
  // With no needs and an empty build function, it gets past the check before running and fails
  // only on the promised slot.
  const CityPart promiser{"Promiser", [](CityBuild&) {}, {}, {CitySlot::MissionTimer}};
  EXPECT_EQ(BuildBare({promiser}), "the city's part Promiser did not build the mission timer");
}

TEST_F(CityPartsBuild, TheFrameAloneLacksWhatItsPartsWouldFill) {
  // The whole table on a frame without the sun, the buildings, the spawn points or the on-foot
  // camera: the first part that needs one of them stops.
  EXPECT_EQ(BuildBare(scenes::mainplay::CityParts()),
            "the city's part Guidance needs the on-foot camera, which no part before it built");
}

TEST_F(CityPartsBuild, ASlimCityHoldsItsPartsAndNotTheOthers) {
  KorvinController& hub = LoadCityWith({"Guidance"});
  EXPECT_TRUE(hub.Camera_Player);
  EXPECT_NE(engine->Find("NavObstacles"), nullptr);
  EXPECT_EQ(engine->Find("JobRegistry"), nullptr);
  EXPECT_EQ(engine->Find("TrafficSpawner"), nullptr);
  EXPECT_FALSE(hub.playerCarPool);
  engine->RunFor(1);  // and it runs
}

}  // namespace
