#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/support/CityWithoutStory.h"
#include "tests/support/ScriptedRun.h"

namespace {

using json = nlohmann::json;
using testsupport::Flat;

const std::filesystem::path kScript =
    std::filesystem::path(KORVIN_TESTS_DIR) / "jobs" / "data" / "ambulance-patient.script";

struct Dump : testsupport::SceneDump {
  int Coins() const { return root["prefs"].value("coins", 0); }
  // The patient point the trigger stands on, or -1.
  int TriggerPoint() const {
    for (int i = 0; Object("PatientPoints/PatientPoint" + std::to_string(i)); ++i) {
      if (Flat(At("AmbulanceParkingPoint"), At("PatientPoints/PatientPoint" + std::to_string(i))) < 0.01f) return i;
    }
    return -1;
  }
};

// korvin on the patient's script from a folder of its own, where the dumps land, with the
// city's traffic set to none in the saved settings, so that no car on the road decides how the
// drive goes.
class AmbulanceScriptedRunTest : public testsupport::ScriptedRunTest {
 protected:
  AmbulanceScriptedRunTest() { Seed({{"TrafficDenisty", 0}}); }
  int Run() { return ScriptedRunTest::Run(kScript, testsupport::RegisterWithoutStory); }
  static Dump Read(const std::string& name) { return Dump{testsupport::SceneDump::Read(name)}; }
};

TEST_F(AmbulanceScriptedRunTest, AWholePatientFromTheMapsAcceptToTheHospitalThePayAndTheNextPatient) {
  ASSERT_EQ(Run(), 0) << err.str();

  const Dump dispatched = Read("1-dispatched.json");
  ASSERT_FALSE(dispatched.root.is_discarded());
  EXPECT_EQ(dispatched.root["prefs"]["RecentJob"], 2);
  EXPECT_EQ(dispatched.Toast(), "Follow Path On Minimap and reach at Job Point");
  EXPECT_TRUE(dispatched.Shown("HUD/PlayerControls/ScreenIndicator(Clone)"));
  EXPECT_TRUE(dispatched.Shown("HUD/LeaveJobButton"));
  EXPECT_TRUE(dispatched.Shown("AmbulanceDealer/MapMarker"));
  EXPECT_FALSE(dispatched.Shown("TaxiDealer"));  // the other dealers give way

  const Dump asked = Read("2-asked.json");
  EXPECT_NE(asked.Object("JobAmbulance/BoyPlayer(Clone)"), nullptr);  // at the wheel
  EXPECT_TRUE(asked.Shown("HUD/AmbulanceStartPanel"));
  EXPECT_FALSE(asked.Shown("AmbulanceDealer/MapMarker"));

  // Pulled up at the first point: the crew, shown, wheels the patient to the back door.
  const Dump parked = Read("3-parked.json");
  EXPECT_EQ(parked.TriggerPoint(), 0);
  EXPECT_TRUE(parked.Shown("AmbulanceParkingPoint"));
  EXPECT_TRUE(parked.Shown("AmbulanceCrew"));
  EXPECT_FALSE(parked.Shown("HUD/AmbulanceStartPanel"));
  EXPECT_EQ(parked.Toast(), "Go and Get The Patiet");
  EXPECT_LT(Flat(parked.At("JobAmbulance"), parked.At("PatientPoints/PatientPoint0")), 15.f);

  // Loaded under the fade: the crew is put away and the trigger waits at the hospital.
  const Dump aboard = Read("4-aboard.json");
  EXPECT_FALSE(aboard.Shown("AmbulanceCrew"));
  EXPECT_TRUE(aboard.Shown("AmbulanceParkingPoint"));
  EXPECT_LT(Flat(aboard.At("AmbulanceParkingPoint"), aboard.At("HospitalParkingPoint")), 0.01f);
  EXPECT_FALSE(aboard.Shown("BlendCanvas/BlendImage"));
  EXPECT_EQ(aboard.Toast(), "Go To Hospital");
  EXPECT_EQ(aboard.Coins(), 0);

  // At the hospital the crew got out behind the ambulance and walks to the door; the trigger is done.
  const Dump dropped = Read("5-dropped.json");
  EXPECT_FALSE(dropped.Shown("AmbulanceParkingPoint"));
  EXPECT_TRUE(dropped.Shown("AmbulanceCrew"));
  EXPECT_LT(Flat(dropped.At("JobAmbulance"), dropped.At("HospitalParkingPoint")), 8.f);
  EXPECT_LT(Flat(dropped.At("AmbulanceCrew"), dropped.At("HospitalDoor")),
            Flat(dropped.At("JobAmbulance"), dropped.At("HospitalDoor")));
  EXPECT_EQ(dropped.Coins(), 0);

  // Five seconds later the patient pays the job's 50 and the next one waits beside a point.
  const Dump paid = Read("6-paid.json");
  EXPECT_EQ(paid.Coins(), 50);
  EXPECT_TRUE(paid.Shown("HUD/AmbulanceRewardPanel"));
  EXPECT_EQ(paid.Label("HUD/AmbulanceRewardPanel/RewardText"), "$50");
  EXPECT_TRUE(paid.Shown("AmbulanceParkingPoint"));
  const int next = paid.TriggerPoint();
  ASSERT_GE(next, 0);
  EXPECT_TRUE(paid.Shown("AmbulanceCrew"));
  const float beside = Flat(paid.At("AmbulanceCrew"), paid.At("PatientPoints/PatientPoint" + std::to_string(next)));
  EXPECT_GE(beside, 6.9f);
  EXPECT_LE(beside, 14.1f);
  EXPECT_EQ(paid.Toast(), "Go and Get The Patiet");
  EXPECT_TRUE(paid.Shown("HUD/LeaveJobButton"));
}

}  // namespace
