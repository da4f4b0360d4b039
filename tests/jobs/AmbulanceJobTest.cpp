#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/hub/KorvinController.h"
#include "core/hub/MGameManager.h"
#include "core/hud/MessageDialog.h"
#include "core/hud/MissionDialogs.h"
#include "core/hud/PathGuider.h"
#include "core/hud/PoliceRadio.h"
#include "core/hud/ScreenIndicator.h"
#include "jobs/AmbulanceDealer.h"
#include "jobs/AmbulanceParkingPoint.h"
#include "jobs/AmbulanceStretcher.h"
#include "jobs/IAmbulance.h"
#include "jobs/MDealers.h"
#include "platform/carphysics/CarController.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Random.h"
#include "platform/engine/Ui.h"
#include "platform/navigation/NavMeshAgent.h"
#include "tests/jobs/JobRideSteps.h"
#include "tests/support/CityFixture.h"
#include "vehicles/CarDriveSource.h"

namespace {

using engine::GameObject;
using engine::Vector3;

// The city with the ambulance job and what it stands on, and a player who is a bare figure: the
// tests get him in and out of the ambulance through its drive source, as his drive ability would.
class AmbulanceJobTest : public testsupport::CityFixture {
 protected:
  AmbulanceJobTest() {
    engine->prefs().SetInt("TrafficDenisty", 0);
    engine->RegisterTemplate("BoyPlayer", [](GameObject& root) { root.SetTag("Player"); });
    hub = &LoadCityWith({"Ambulance", "Guidance", "SoundsAndDialogs", "HubHooks"});
    dealer = hub->ambulanceDealer.As<AmbulanceDealer>().get();
    registry = MDealers::Instance.get();
    GameObject* found = engine->Find("JobAmbulance");
    ambulance = found ? found->GetComponent<CarDriveSource>() : nullptr;
    hook = found ? found->GetComponent<IAmbulance>() : nullptr;
    player = &hub->player->gameObject();
    crew = dealer ? dealer->passenger.get() : nullptr;
    Run(1);  // the ambulance settles on its wheels
  }

  void SetUp() override {
    ASSERT_NE(dealer, nullptr);
    ASSERT_NE(registry, nullptr);
    ASSERT_NE(ambulance, nullptr);
    ASSERT_NE(hook, nullptr);
    ASSERT_NE(crew, nullptr);
  }

  void Run(float seconds) { engine->RunFor(seconds); }
  template <class Condition>
  bool RunUntil(float seconds, Condition condition) {
    return testsupport::RunFramesUntil(*engine, seconds, condition);
  }

  void GetIn() { testsupport::RideIn(*engine, *ambulance, *player); }
  void GetOut() { testsupport::RideOut(*engine, *ambulance, *player); }
  void Press(const std::string& path) { testsupport::PressAt(*engine, path); }
  void StartInAmbulance() {
    GetIn();
    Press("HUD/AmbulanceStartPanel/AcceptButton");
    engine->RunFrame();
  }
  // Puts the ambulance where a point is, facing the way it does, so it meets the trigger there;
  // the bare figure goes along, as a driver would.
  void DriveInto(engine::Transform& point) {
    const Vector3 at = point.position() + Vector3{0, ambulance->transform().position().y, 0};
    ambulance->transform().SetPositionAndRotation(at, point.rotation());
    player->transform().SetPosition(point.position());
  }
  // In the job, parked at the first patient: the crew is on its way to the back door.
  void ParkAtPatient() {
    StartInAmbulance();
    DriveInto(*dealer->PointAt(dealer->startClosestIndex));
    ASSERT_TRUE(RunUntil(1, [&] { return Trigger().picked; }));
  }
  // Loaded and driven to the hospital: the crew is getting out under the fade.
  void DropAtHospital() {
    ParkAtPatient();
    ASSERT_TRUE(RunUntil(20, [&] { return Trigger().drop; }));
    Run(0.5f);  // the trigger left for the hospital, and the ambulance left it behind
    DriveInto(*dealer->HospitalParkingPoint);
    ASSERT_TRUE(RunUntil(1, [&] { return !Trigger().gameObject().activeSelf(); }));
  }

  AmbulanceParkingPoint& Trigger() const { return *dealer->Trigger(); }
  float CrewToDoor() const {
    return Vector3::Distance(crew->transform().position(), hook->passengerEnterPosition->position());
  }
  bool TakesInput() const { return ambulance->gameObject().GetComponent<carphysics::CarController>()->canControl; }
  bool ObstacleOn() const {
    return ambulance->gameObject().GetComponent<navigation::NavMeshObstacle>()->enabled();
  }
  bool FadeShown() const { return hub->blendImage->gameObject().activeSelf(); }
  bool Shown(const char* path) const {
    GameObject* object = engine->activeScene()->FindByPath(path);
    return object && object->activeInHierarchy();
  }
  std::string Toast() const { return MessageDialog::Instance->message->text; }
  int Coins() const { return engine->prefs().GetInt("coins", 0); }

  KorvinController* hub = nullptr;
  AmbulanceDealer* dealer = nullptr;
  MDealers* registry = nullptr;
  CarDriveSource* ambulance = nullptr;
  IAmbulance* hook = nullptr;
  AmbulanceStretcher* crew = nullptr;
  GameObject* player = nullptr;
};

// The police radio's offer of job 2 (the map's goes to the registry the same way).
TEST_F(AmbulanceJobTest, AnOfferOfTheJobLeadsToTheAmbulanceAndAsksAtOnceWhenThePlayerSitsInIt) {
  hub->ActivePoliceRadio();
  auto* radio = hub->korvinPolice_Radio->GetComponent<PoliceRadio>();
  ASSERT_NE(radio, nullptr);
  {
    // The radio's draw lands on the ambulance.
    engine::ScopedRandomSource scripted(
        std::make_unique<engine::SequenceRandomSource>(std::vector<std::uint64_t>{MDealers::Ambulance}));
    radio->AcceptCall();
  }
  EXPECT_EQ(engine->prefs().GetInt("RecentJob", -1), MDealers::Ambulance);
  EXPECT_TRUE(MGameManager::Instance().isGoingToJob);
  EXPECT_TRUE(hub->pathGuider->myLineRenderer->enabled());
  ASSERT_FALSE(hub->indicatorHolder.empty());
  auto* arrow = hub->indicatorHolder.back()->GetComponentInChildren<ScreenIndicator>(true);
  ASSERT_NE(arrow, nullptr);
  EXPECT_EQ(arrow->target.get(), &ambulance->transform());
  EXPECT_EQ(Toast(), "Follow Path On Minimap and reach at Job Point");
  EXPECT_TRUE(registry->LeaveJobButton->activeSelf());

  // In it, the start panel asks; closing it gives the registry back as it was.
  GetIn();
  EXPECT_TRUE(Shown("HUD/AmbulanceStartPanel"));
  EXPECT_FALSE(dealer->_mapMarker->activeSelf());
  Press("HUD/AmbulanceStartPanel/CloseButton");
  EXPECT_FALSE(Shown("HUD/AmbulanceStartPanel"));
  EXPECT_FALSE(registry->LeaveJobButton->activeSelf());
  EXPECT_FALSE(MGameManager::Instance().isGoingToJob);
  EXPECT_FALSE(MGameManager::Instance().isInMission);

  // Offered while he sits in it, the job asks straight away.
  registry->ActiveMissionManual(MDealers::Ambulance);
  EXPECT_TRUE(Shown("HUD/AmbulanceStartPanel"));
  Press("HUD/AmbulanceStartPanel/AcceptButton");
  EXPECT_TRUE(MGameManager::Instance().isInMission);
  EXPECT_EQ(dealer->hold(), AmbulanceDealer::Hold::Running);
  EXPECT_FALSE(LeaveJobDialog::OnJobLeaveEvent.empty());
  EXPECT_EQ(Toast(), "Go and Get The Patiet");
}

TEST_F(AmbulanceJobTest, TheFadeStartsOnceAndOnlyWhenTheCrewIsWithinThreeMetresOfTheBackDoor) {
  ParkAtPatient();
  EXPECT_FALSE(TakesInput());
  EXPECT_TRUE(ObstacleOn());
  EXPECT_TRUE(crew->enabled());
  EXPECT_EQ(crew->target.get(), hook->passengerEnterPosition.get());

  // Held just outside the reach: the crew waits there and nothing fades.
  crew->agent->SetEnabled(false);
  const Vector3 door = hook->passengerEnterPosition->position();
  crew->transform().SetPosition(door + Vector3{3.05f, 0, 0});
  Run(2);
  EXPECT_FALSE(crew->blendAnim);
  EXPECT_FALSE(crew->isEnter);
  EXPECT_FALSE(FadeShown());

  // Let go, it walks on, and the fade begins the frame it comes within 3 m.
  crew->agent->SetEnabled(true);
  crew->agent->SetIsStopped(false);
  ASSERT_TRUE(RunUntil(10, [&] { return crew->blendAnim; }));
  EXPECT_LT(CrewToDoor(), AmbulanceStretcher::kLoadDistance);
  EXPECT_TRUE(crew->isEnter);
  EXPECT_TRUE(FadeShown());

  // Once, for the whole pickup: the image goes at 2.5 s and is not shown again before the drop.
  int shows = 0;
  bool was = true;
  for (int frame = 0; frame < 10 * 30; ++frame) {
    engine->RunFrame();
    if (FadeShown() && !was) ++shows;
    was = FadeShown();
  }
  EXPECT_EQ(shows, 0);
  EXPECT_FALSE(FadeShown());
  EXPECT_FALSE(crew->gameObject().activeSelf());  // loaded
  EXPECT_TRUE(Trigger().drop);
  EXPECT_TRUE(TakesInput());
  EXPECT_FALSE(ObstacleOn());
  EXPECT_EQ(Vector3::Distance(Trigger().transform().position(), dealer->HospitalParkingPoint->position()), 0.f);
  EXPECT_EQ(Toast(), "Go To Hospital");
}

TEST_F(AmbulanceJobTest, DrivingOutOfThePickupAndBackInDoesNothingWhilePicked) {
  ParkAtPatient();
  const Vector3 pickup = ambulance->transform().position();
  for (const bool fading : {false, true}) {
    SCOPED_TRACE(fading ? "after the fade began" : "while the crew walks up");
    if (fading) {
      ASSERT_TRUE(RunUntil(10, [&] { return crew->blendAnim; }));
    }
    ambulance->transform().SetPosition(pickup + Vector3{0, 0, 30});
    Run(0.2f);
    ambulance->transform().SetPosition(pickup);
    Run(0.2f);
    EXPECT_TRUE(Trigger().picked);
    EXPECT_FALSE(Trigger().drop);
    EXPECT_EQ(crew->isEnter, fading);  // a second pickup would have cleared it
    EXPECT_EQ(crew->blendAnim, fading);
    EXPECT_FALSE(TakesInput());
  }
  // The one load still goes ahead, to the hospital.
  ASSERT_TRUE(RunUntil(3, [&] { return Trigger().drop; }));
  EXPECT_EQ(Toast(), "Go To Hospital");
}

TEST_F(AmbulanceJobTest, EveryPatientRedrawsItsMinimumDistanceAndTakesTheNearestPointBeyondIt) {
  // Each raw number gives a distance of 100 + raw % 900 (and the crew's place beside the point).
  struct Step {
    std::uint64_t raw;
    int distance;
    int point;  // from where the ambulance stands
    bool atHospital;
  };
  const Step steps[] = {
      {0, 100, 6, false},    // from its place: the nearest beyond 100 m is 110 m away
      {899, 999, 6, false},  // nothing lies beyond 999 m: the last patient's point again
      {100, 200, 1, true},   // far across the city right after a short one
      {50, 150, 3, true},
  };
  StartInAmbulance();  // draws with the city's own numbers
  EXPECT_GE(dealer->patientDistance(), AmbulanceDealer::kPatientDistanceMin);
  EXPECT_LE(dealer->patientDistance(), AmbulanceDealer::kPatientDistanceMax);
  dealer->startClosestIndex = -1;
  bool first = true;
  for (const Step& step : steps) {
    SCOPED_TRACE(step.distance);
    engine::Transform* at = step.atHospital ? dealer->HospitalParkingPoint.get() : hook->fixedPosition.get();
    ambulance->transform().SetPosition(at->position());
    engine::ScopedRandomSource scripted(
        std::make_unique<engine::SequenceRandomSource>(std::vector<std::uint64_t>{step.raw}));
    if (first) {
      dealer->FindStartClosestIndex(static_cast<float>(step.distance));  // as the start would
      dealer->SetPassengerEnterPoint();
      first = false;
    } else {
      dealer->MissionComplete();
      EXPECT_EQ(dealer->patientDistance(), step.distance);
      EXPECT_EQ(Toast(), "Go and Get The Patiet");
    }
    EXPECT_EQ(dealer->startClosestIndex, step.point);
    EXPECT_TRUE(Trigger().gameObject().activeSelf());
    EXPECT_EQ(Vector3::Distance(Trigger().transform().position(), dealer->PointAt(step.point)->position()), 0.f);
  }
}

TEST_F(AmbulanceJobTest, AJobStartedWhereNoPointLiesBeyondTheDrawStillPlacesAPatient) {
  engine::ScopedRandomSource scripted(std::make_unique<engine::SequenceRandomSource>(std::vector<std::uint64_t>{899}));
  StartInAmbulance();
  EXPECT_EQ(dealer->patientDistance(), 999);
  EXPECT_EQ(dealer->startClosestIndex, 0);  // the farthest point
  EXPECT_TRUE(Trigger().gameObject().activeSelf());
  EXPECT_TRUE(crew->gameObject().activeSelf());
}

TEST_F(AmbulanceJobTest, NoPermissionIsAskedWhileAMissionRunsAndLeavingTheAmbulanceLeavesItRunning) {
  MGameManager::Instance().isInMission = true;  // as a story mission or another job sets it
  const bool markerShown = dealer->_mapMarker->activeSelf();
  GetIn();
  EXPECT_TRUE(MGameManager::Instance().Isin_Ambulance);
  EXPECT_FALSE(Shown("HUD/AmbulanceStartPanel"));
  EXPECT_EQ(dealer->hold(), AmbulanceDealer::Hold::None);
  EXPECT_EQ(dealer->_mapMarker->activeSelf(), markerShown);
  MessageDialog::Instance->message->SetText("");
  GetOut();
  EXPECT_FALSE(MGameManager::Instance().Isin_Ambulance);
  EXPECT_TRUE(MGameManager::Instance().isInMission);
  EXPECT_EQ(Toast(), "");
  // Nor does the ambulance going home meanwhile.
  hook->GoBackToJobPoint();
  EXPECT_TRUE(MGameManager::Instance().isInMission);
  EXPECT_EQ(Toast(), "");
  EXPECT_TRUE(LeaveJobDialog::OnJobLeaveEvent.empty());
}

// Each way out of the job at each moment of a patient: nothing pending loads, drops, pays or
// places a patient afterwards, and the ambulance is given back to the player.
TEST_F(AmbulanceJobTest, LeavingOrFailingCancelsEveryPendingStepOfThePatient) {
  enum class Moment { LoadFade, DropFade, WalkingOff };
  enum class Way { LeaveButton, GetOut };
  struct Case {
    const char* name;
    Moment moment;
    Way way;
  };
  const Case cases[] = {
      {"left during the load fade", Moment::LoadFade, Way::LeaveButton},
      {"got out during the load fade", Moment::LoadFade, Way::GetOut},
      {"left during the drop fade", Moment::DropFade, Way::LeaveButton},
      {"got out while the crew walks off", Moment::WalkingOff, Way::GetOut},
      {"left while the crew walks off", Moment::WalkingOff, Way::LeaveButton},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.moment == Moment::LoadFade) {
      ParkAtPatient();
      ASSERT_TRUE(RunUntil(10, [&] { return crew->blendAnim; }));
    } else {
      DropAtHospital();
      if (c.moment == Moment::WalkingOff) {
        ASSERT_TRUE(RunUntil(3, [&] { return crew->isDrop; }));
      }
    }
    ASSERT_TRUE(FadeShown() || c.moment == Moment::WalkingOff);
    const int coins = Coins();
    if (c.way == Way::LeaveButton) {
      Press("HUD/LeaveJobButton");
      engine->RunFrame();
    } else {
      GetOut();
    }
    EXPECT_FALSE(MGameManager::Instance().isInMission);
    EXPECT_EQ(dealer->hold(), AmbulanceDealer::Hold::None);
    EXPECT_TRUE(LeaveJobDialog::OnJobLeaveEvent.empty());
    EXPECT_EQ(Toast(), "You Left the Job");
    EXPECT_FALSE(FadeShown());

    Run(8);
    EXPECT_EQ(Coins(), coins);
    EXPECT_EQ(Toast(), "You Left the Job");
    EXPECT_FALSE(Trigger().gameObject().activeSelf());
    EXPECT_FALSE(crew->gameObject().activeSelf());
    EXPECT_FALSE(crew->enabled());
    EXPECT_FALSE(FadeShown());
    EXPECT_TRUE(TakesInput());
    EXPECT_FALSE(ObstacleOn());
    EXPECT_TRUE(dealer->gameObject().activeSelf());

    // Back home with the player beside it, as if he walked back to it.
    if (c.way == Way::LeaveButton) GetOut();
    ambulance->transform().SetPositionAndRotation(hook->fixedPosition->position(), hook->fixedPosition->rotation());
    player->transform().SetPosition(hook->fixedPosition->position() + Vector3{3, 0, 0});
    Run(1.5f);
  }
  // And the next job runs a whole patient again.
  DropAtHospital();
  const int coins = Coins();
  Run(8);
  EXPECT_EQ(Coins(), coins + 50);
  EXPECT_TRUE(Trigger().gameObject().activeSelf());
}

}  // namespace
