/*
 * Drives the oil-tanker mission from its start through the hook-up and parking to the win, and
 * checks what a given-up run leaves behind. The fixture builds one mission object, and each start
 * of it spawns a content tree from which the truck and trailer are looked up. The tests then push
 * rigidbodies into trigger points frame by frame, or switch pieces on by hand to skip earlier
 * steps. Results are read from the scene tree, the toast text and the saved prefs, so every check
 * depends on enough frames having run first.
 */
#include "jobs/OilTanker.h"

#include <gtest/gtest.h>

#include <string>

#include "core/hud/MessageDialog.h"
#include "jobs/MDealers.h"
#include "platform/carphysics/TruckTrailer.h"
#include "jobs/DockMission.h"
#include "platform/minimap/Minimap.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "scenes/mainplay/OilTanker.h"
#include "tests/jobs/StoryFixture.h"

namespace {

using engine::Vector3;

constexpr Vector3 kTruckAt{120, 0, -150};
constexpr const char* kContent = "OilMission/OilTankerScene(Clone)";

// The story city with a bare oil-tanker mission: its body and its content, nothing else of the
// port. The mission's intro is skipped at once.
class OilTankerTest : public testsupport::StoryFixture {
 protected:
  OilTankerTest() {
    LoadStoryCity();
    scenes::mainplay::RegisterOilTankerTemplate(*engine);
    engine->BeginConstruction();
    mission = &scene().CreateObject("OilMission");
    body = &mission->AddComponent<OilTankerRecover>();
    auto& place = scene().CreateObject("TruckPlace", &mission->transform());
    place.transform().SetPosition(kTruckAt);
    mission->AddComponent<OilTankerContent>().place = place.transform();
    // Switched off before construction ends, so the first run begins by activation in StartRun,
    // just as a retry does.
    mission->SetActive(false);
    engine->EndConstruction();
    StartRun();
  }

  // Expects the mission to be inactive. ASSERT_NE needs a void function, so the check can stand
  // here but not in the constructor itself.
  void StartRun() {
    mission->SetActive(true);
    body->SkipIntro();
    engine->RunFor(1);
    content = Find(kContent);
    ASSERT_NE(content, nullptr);
    truck = content->transform().Find("OilTruck")->gameObject().GetComponent<physics::Rigidbody>();
    trailer = content->transform().Find("OilTrailer")->gameObject().GetComponent<carphysics::TruckTrailer>();
  }
  // Gives null for a piece that is gone, which the parking loop uses as its stop condition.
  engine::GameObject* Piece(const std::string& path) const { return Find(std::string(kContent) + "/" + path); }

  std::string Toast() const {
    const MessageDialog* toast = MessageDialog::Instance.get();
    return toast && toast->message ? toast->message->text : std::string();
  }

  // A walker of the player's tag, a box pushed along the ground.
  physics::Rigidbody& Mover(const std::string& name, const std::string& tag, const Vector3& at) {
    // Tag, position, collider and body are all set before construction ends. The local body hides
    // the fixture's member of that name.
    engine->BeginConstruction();
    engine::GameObject& object = scene().CreateObject(name);
    object.SetTag(tag);
    object.transform().SetPosition(at);
    object.AddComponent<physics::BoxCollider>().SetSize({1.8f, 1.2f, 3.8f});
    auto& body = object.AddComponent<physics::Rigidbody>();
    body.SetMass(1000);
    engine->EndConstruction();
    return body;
  }

  // Pushes a body forward along the truck's heading for a while.
  void Roll(physics::Rigidbody& body, float seconds, float speed = 4) {
    // Velocity is set anew each frame, keeping the vertical part so that falling is left to the
    // physics. Four seconds make about 120 frames.
    for (float t = 0; t < seconds; t += 1.f / 30) {
      body.SetVelocity({0, body.velocity().y, speed});
      engine->RunFrame();
    }
  }

  // The player walks into the point by the truck's door.
  void WalkToTheTruck() {
    // Read first, because the point is gone once the player has reached it.
    const Vector3 door = Piece("ConnectPoint")->transform().position();
    physics::Rigidbody& walker = Mover("Walker", "Player", door + Vector3{0, 1, 5});
    walker.SetPosition(door + Vector3{0, 1, 0});
    engine->RunFor(0.5);
    // Otherwise a box tagged Player would still stand by the truck in the later steps.
    engine->Destroy(walker.gameObject());
  }

  engine::GameObject* mission = nullptr;
  OilTankerRecover* body = nullptr;
  // These three point into the current run's content and are stale once it ends, until StartRun
  // sets them again.
  engine::GameObject* content = nullptr;
  physics::Rigidbody* truck = nullptr;
  carphysics::TruckTrailer* trailer = nullptr;
};

TEST_F(OilTankerTest, TheTruckPointTellsEveryOtherArrivalWhatToBringAndOnlyThePlayersOilTruckParks) {
  Piece("TruckParkingPoint")->SetActive(true);
  engine->RunFor(1);
  // Twelve units out on x: at 4 units a second for 4 seconds a car covers 16, enough to cross the
  // point.
  const Vector3 before = (kTruckAt + scenes::mainplay::kOilTruckParkingPoint) + Vector3{12, 1, 0};

  struct Case {
    const char* what;
    const char* tag;
    bool oilTruck;
  };
  // Parking needs both the Player tag and an OilTruck component. The first case has neither, the
  // second only the tag, the third only the component.
  for (const Case& c : {Case{"traffic car rolling in", "TrafficCar", false}, Case{"the player's other car", "Player", false},
                        Case{"the oil truck driven by someone else", "TrafficCar", true}}) {
    SCOPED_TRACE(c.what);
    // Cleared so that a message left by the previous case cannot satisfy this one.
    MessageDialog::Instance->message->SetText("");
    physics::Rigidbody& car = Mover("Arrival", c.tag, before);
    if (c.oilTruck) car.gameObject().AddComponent<OilTruck>();
    for (float t = 0; t < 4; t += 1.f / 30) {
      car.SetVelocity({-4, car.velocity().y, 0});
      engine->RunFrame();
    }
    EXPECT_EQ(Toast(), TruckParkingPoint::kWrongVehicle);
    EXPECT_TRUE(Piece("TruckParkingPoint")->activeSelf());
    EXPECT_FALSE(Piece("EndCutScene")->activeSelf());
    engine->Destroy(car.gameObject());
    engine->RunFrame();
  }

  physics::Rigidbody& oilTruck = Mover("Arrival", "Player", before);
  oilTruck.gameObject().AddComponent<OilTruck>();
  for (float t = 0; t < 4 && Piece("TruckParkingPoint"); t += 1.f / 30) {
    oilTruck.SetVelocity({-4, oilTruck.velocity().y, 0});
    engine->RunFrame();
  }
  EXPECT_EQ(Find(std::string(kContent) + "/TruckParkingPoint"), nullptr);
  EXPECT_TRUE(Shown(std::string(kContent) + "/EndCutScene"));
}

TEST_F(OilTankerTest, FromTheTrucksDoorThroughTheHookUpToTheParkingPointTheCutSceneWinsTheMission) {
  // Turned off here so that finding it active after the win proves the mission restored it.
  MDealers::Instance->EnableOrDisableDealer(false);
  EXPECT_FALSE(trailer->enabled());
  EXPECT_FALSE(Piece("OilTrailer/AttachPoint")->activeSelf());

  // The player at the truck's door: the trailer is readied and its attach point shows.
  WalkToTheTruck();
  EXPECT_EQ(Find(std::string(kContent) + "/ConnectPoint"), nullptr);
  EXPECT_TRUE(trailer->enabled());
  EXPECT_TRUE(Piece("OilTrailer/AttachPoint")->activeInHierarchy());
  EXPECT_EQ(Toast(), OilTrailerAttachPoint::kAttachMessage);

  // The truck, the player's now (tagged and no longer parked), backs its hitch into the attach point.
  truck->gameObject().SetTag("Player");
  truck->SetIsKinematic(false);
  // At 2 units a second this backs up at most 6 units, and stops as soon as the trailer is
  // attached.
  for (float t = 0; t < 3 && !trailer->isAttached(); t += 1.f / 30) {
    truck->SetVelocity({0, truck->velocity().y, -2});
    engine->RunFrame();
  }
  ASSERT_TRUE(trailer->isAttached());
  engine->RunFrame();
  EXPECT_EQ(Find(std::string(kContent) + "/OilTrailer/AttachPoint"), nullptr);
  EXPECT_FALSE(truck->gameObject().transform().Find("Hitch")->gameObject().activeSelf());
  EXPECT_TRUE(Piece("TruckParkingPoint")->activeSelf());
  EXPECT_TRUE(Piece("TruckParkingPoint")->GetComponent<minimap::MinimapMarker>()->enabled());
  EXPECT_EQ(Toast(), OilTrailerAttachPoint::kParkingMessage);

  // Towing it forward into the parking point starts the end cut-scene, whose end wins.
  Roll(*truck, 4);
  EXPECT_TRUE(Shown(std::string(kContent) + "/EndCutScene"));
  // The trailer was reached by backing toward smaller z; it must now be beyond -150 - 3 = -153.
  EXPECT_GT(trailer->transform().position().z, kTruckAt.z - 3);  // it came along
  engine->RunFor(4.5);
  EXPECT_EQ(Pref("TotalMissionDone"), 1);
  EXPECT_EQ(Pref("DockDealerMission"), 1);
  EXPECT_TRUE(hub->currentActiveMisson.empty());
  EXPECT_TRUE(MDealers::Instance->gameObject().activeSelf());  // the registry is back
  EXPECT_EQ(Find(kContent), nullptr);
  // The mission object outlives its content, which is what allows another run.
  EXPECT_NE(Find("OilMission"), nullptr);
}

TEST_F(OilTankerTest, AnEndedRunLeavesNothingThatActsAndTheRetryStartsAfresh) {
  WalkToTheTruck();
  ASSERT_TRUE(trailer->enabled());
  // Started by hand and left partly played, so its win is still pending when the mission is
  // switched off.
  Piece("EndCutScene")->SetActive(true);
  engine->RunFor(1);

  mission->SetActive(false);  // given up: the body's end, as the death dialog takes it
  engine->RunFrame();
  EXPECT_EQ(Find(kContent), nullptr);
  EXPECT_TRUE(MDealers::Instance->gameObject().activeSelf());
  engine->RunFor(5);  // past the cut-scene's end
  // A win writes 1 to both keys, so -1 shows that the pending cut-scene recorded nothing.
  EXPECT_EQ(Pref("TotalMissionDone"), -1);
  EXPECT_EQ(Pref("DockDealerMission"), -1);

  // Also refreshes trailer, so the checks below look at the new run's trailer and not the one
  // enabled earlier.
  StartRun();
  EXPECT_NE(Piece("ConnectPoint"), nullptr);
  EXPECT_FALSE(trailer->enabled());
  EXPECT_FALSE(Piece("OilTrailer/AttachPoint")->activeSelf());
  EXPECT_FALSE(Piece("TruckParkingPoint")->activeSelf());
  EXPECT_FALSE(Piece("EndCutScene")->activeSelf());
}

}  // namespace
