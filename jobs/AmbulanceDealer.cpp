/*
 * Runs the ambulance job as a loop over one crew object and one trigger, both reused for each
 * patient. StartMission chooses and places a patient, OnParked stops the ambulance and sends the
 * crew walking, and the crew calls DriveAgain once loaded, which moves the trigger to the
 * hospital. OnExit then lets the crew out, and the crew calls MissionComplete, which pays and
 * places the next patient. OnParked, OnExit and MissionComplete do nothing unless hold_ is
 * Running. MissionDrop ends the loop at whatever stage it has reached.
 */
#include "jobs/AmbulanceDealer.h"

#include <cstddef>

#include "core/hub/Hub.h"
#include "core/hub/MAudioManager.h"
#include "core/hub/MGameManager.h"
#include "core/hud/MissionDialogs.h"
#include "jobs/AmbulanceParkingPoint.h"
#include "jobs/AmbulanceStretcher.h"
#include "jobs/IAmbulance.h"
#include "jobs/JobKit.h"
#include "jobs/MDealers.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Random.h"
#include "platform/navigation/NavMeshAgent.h"

namespace {

constexpr const char* kPatientMessage = "Go and Get The Patiet";
constexpr const char* kHospitalMessage = "Go To Hospital";
constexpr const char* kLeftMessage = "You Left the Job";
constexpr float kMessageTime = 5;
constexpr float kLimitAfterLeave = 100;
// How far beside a patient point, in whole metres to its left, the crew waits.
constexpr int kBesideMin = 7;
constexpr int kBesideMax = 14;
// The same beside a drop point, for the drop-point search kept from the taxi.
constexpr int kDropBesideMin = 3;
constexpr int kDropBesideMax = 9;

}  // namespace

void AmbulanceDealer::Describe(engine::ClassBuilder<AmbulanceDealer>& c) {
  c.Method("StartMission", &AmbulanceDealer::StartMission);
  c.Method("CloseDialog", &AmbulanceDealer::CloseDialog);
  c.Method("MissionDrop", &AmbulanceDealer::MissionDrop);
  c.Method("OnParked", &AmbulanceDealer::OnParked);
  c.Method("OnExit", &AmbulanceDealer::OnExit);
  c.Method("DriveAgain", &AmbulanceDealer::DriveAgain);
  c.Method("MissionComplete", &AmbulanceDealer::MissionComplete);
  c.Method("FindStartClosestIndex", &AmbulanceDealer::FindStartClosestIndex);
  c.Method("SetPassengerEnterPoint", &AmbulanceDealer::SetPassengerEnterPoint);
  c.Method("GetTargetPoint", &AmbulanceDealer::GetTargetPoint);
}

bool AmbulanceDealer::PlayerInJobVehicle() const { return MGameManager::Instance().Isin_Ambulance; }

void AmbulanceDealer::AskCurrentVehicleForPermission() {
  if (IAmbulance* hook = Hook()) hook->AskForPermission();
}

IAmbulance* AmbulanceDealer::Hook() { return jobs::HookOn(currentAmbulance.get(), i_Ambulance); }

// Looks the component up on first use and keeps it in passenger. The result is null while there is
// no crew object or it has no such component, so callers test it.
AmbulanceStretcher* AmbulanceDealer::Crew() {
  if (!passenger && activePassenger) passenger = activePassenger->GetComponent<AmbulanceStretcher>();
  return passenger.get();
}

AmbulanceParkingPoint* AmbulanceDealer::Trigger() const {
  return jobs::ComponentOn<AmbulanceParkingPoint>(ambulanceParkingPoint.get());
}

engine::Transform* AmbulanceDealer::PointAt(int index) const { return jobs::EntryAt(passengerSpawnPoints, index); }

// A running job stays Running. Lowered to Asked, it would be ignored by OnParked, OnExit and
// MissionComplete, and StartMission would add its leave listener a second time.
void AmbulanceDealer::AskedBy(IAmbulance& ambulance) {
  currentAmbulance = ambulance.transform();
  i_Ambulance = ambulance;
  if (hold_ != Hold::Running) hold_ = Hold::Asked;
}

// Asked and Running count alike here and in HeldByAnother: an ambulance whose start panel is still
// up already holds the job.
bool AmbulanceDealer::HeldBy(const IAmbulance& ambulance) const {
  return jobs::HeldWith(hold_ != Hold::None, currentAmbulance, ambulance.transform());
}

bool AmbulanceDealer::HeldByAnother(const IAmbulance& ambulance) const {
  return jobs::HeldWithAnother(hold_ != Hold::None, currentAmbulance, ambulance.transform());
}

// Used in pairs with AmbulanceObstacle: input off and obstacle on while the crew works at the
// ambulance, the reverse to let it drive again.
void AmbulanceDealer::AmbulanceInput(bool on) { jobs::VehicleInput(currentAmbulance.get(), on); }

void AmbulanceDealer::AmbulanceObstacle(bool on) { jobs::VehicleObstacle(currentAmbulance.get(), on); }

void AmbulanceDealer::ShowTrigger(engine::Transform* at) { jobs::PlaceTrigger(ambulanceParkingPoint.get(), at); }

void AmbulanceDealer::ChooseNextPatient() {
  // The + 1 lets the maximum itself be drawn, so the limit is a whole number from 100 to 999.
  patientDistance_ = engine::Random::Range(kPatientDistanceMin, kPatientDistanceMax + 1);
  FindStartClosestIndex(static_cast<float>(patientDistance_));
}

// Comes after SetPassengerEnterPoint, which moves the trigger that the indicator is put on.
void AmbulanceDealer::AnnouncePatient() {
  hub::Toast(kPatientMessage, kMessageTime);
  hub::PointIndicator(ambulanceParkingPoint.get());
}

void AmbulanceDealer::StartMission() {
  // A running job already listens for the leave.
  if (hold_ != Hold::Running) LeaveJobDialog::OnJobLeaveEvent.Add(this, &AmbulanceDealer::MissionDrop);
  hold_ = Hold::Running;
  MGameManager::Instance().isInMission = true;
  // Choosing comes before placing: SetPassengerEnterPoint reads the startClosestIndex that this
  // call sets.
  ChooseNextPatient();
  SetPassengerEnterPoint();
  SetActive(_mapMarker, false);
  hub::Toast(kPatientMessage, kMessageTime);
  if (MDealers* registry = MDealers::Instance.get()) registry->DeActivateDealer(DealerNumber);
  hub::PointIndicator(ambulanceParkingPoint.get());
  if (MDealers* registry = MDealers::Instance.get()) registry->ShowLeaveJobButton(true);
  MGameManager::Instance().LogEvent("AmbulanceDealer_MissionStart");
}

void AmbulanceDealer::CloseDialog() {
  if (MDealers* registry = MDealers::Instance.get()) registry->ActivateAllDealers();
  hub::ClearIndicators();
  if (MDealers* registry = MDealers::Instance.get()) registry->ShowLeaveJobButton(false);
}

// May be called at any stage, also when the job was only asked for. The flag is tested before
// hold_ is cleared, since afterwards a running job could no longer be told from a request.
void AmbulanceDealer::MissionDrop() {
  hub::StopGuide();
  // Only the ambulance job's own end clears the flag: a story mission begun while the question
  // was up keeps running.
  if (hold_ == Hold::Running) MGameManager::Instance().isInMission = false;
  LeaveJobDialog::OnJobLeaveEvent.Remove(this, &AmbulanceDealer::MissionDrop);
  hold_ = Hold::None;
  // Nothing the crew had pending may load, drop or pay for a job that was left.
  if (AmbulanceStretcher* crew = Crew()) crew->Cancel();
  // The listener, hold_ and the crew are already cleared here, so the job ends even when the
  // ambulance handle is empty.
  if (!currentAmbulance) return;
  // OnParked or OnExit may have taken the input away. Without this the player would sit in an
  // ambulance that no later step sets free.
  AmbulanceInput(true);
  AmbulanceObstacle(false);
  SetActive(activePassenger, false);
  SetActive(startTaxiMissionPanel, false);
  if (engine::Transform* trigger = ambulanceParkingPoint.get()) trigger->gameObject().SetActive(false);
  maxEndDistance = kLimitAfterLeave;
  hub::Toast(kLeftMessage, kMessageTime);
  hub::ClearIndicators();
  if (MDealers* registry = MDealers::Instance.get()) registry->ActivateAllDealers();
}

void AmbulanceDealer::OnParked() {
  if (hold_ != Hold::Running) return;
  AmbulanceStretcher* crew = Crew();
  IAmbulance* hook = Hook();
  engine::Transform* door = hook ? hook->passengerEnterPosition.get() : nullptr;
  // Without a crew or a door to walk to the ambulance would be held for good.
  if (!crew || !door) return;
  AmbulanceInput(false);
  AmbulanceObstacle(true);
  crew->ambulanceDealer = *this;
  // Set before the crew is switched on, because its OnEnable opens the door through this animator.
  // An ambulance with no door animator leaves the crew's earlier one in place.
  if (engine::Animator* backDoor = hook->taxiDoorAnim.get()) crew->amublance_BackDoor = *backDoor;
  crew->target = door;
  // WaitAt switched the agent off so that the crew would stand still. It needs to be on again
  // before Update gives it a destination.
  if (navigation::NavMeshAgent* walker = crew->agent.get()) {
    walker->SetEnabled(true);
    walker->SetIsStopped(false);
  }
  // With both flags false the crew's Update takes its first branch: walk to the target and load
  // when near.
  crew->isEnter = false;
  crew->isDrop = false;
  crew->SetEnabled(true);
}

// Called by the crew under the black screen, once it is loaded. The crew sets the trigger's drop
// flag itself after this returns.
void AmbulanceDealer::DriveAgain() {
  AmbulanceInput(true);
  AmbulanceObstacle(false);
  ShowTrigger(HospitalParkingPoint.get());
  if (AmbulanceParkingPoint* trigger = Trigger()) {
    trigger->SetMarkerColor(AmbulanceParkingPoint::kHospital);
    const engine::Color green = AmbulanceParkingPoint::kHospital;
    trigger->ChangeColor(green.r, green.g, green.b, green.a);
  }
  hub::Toast(kHospitalMessage, kMessageTime);
}

// The crew object is still hidden from loading, with isEnter true and isDrop false, so its Update
// steers nowhere until MoveToDropTarget puts it at the door.
void AmbulanceDealer::OnExit() {
  if (hold_ != Hold::Running) return;
  AmbulanceStretcher* crew = Crew();
  if (!crew) return;
  AmbulanceInput(false);
  AmbulanceObstacle(true);
  crew->target = moveToAfterDrop;
  crew->SetEnabled(true);
  crew->GetOut();
}

void AmbulanceDealer::MissionComplete() {
  if (hold_ != Hold::Running) return;
  // Only the obstacle is lifted here. The crew gave the input back when it stepped out, five
  // seconds earlier.
  AmbulanceObstacle(false);
  jobs::ShowReward(rewardPanel.get(), taxiRewardText.get(), reward);
  hub::Pay(reward);
  SetActive(activePassenger, false);
  if (MAudioManager* sounds = MAudioManager::Instance.get()) sounds->PlayMissionCompleteAudio();
  // The search starts from where the ambulance stands now. hold_ stays Running, so the job goes on
  // with the new patient until MissionDrop.
  ChooseNextPatient();
  SetPassengerEnterPoint();
  // DriveAgain gave the marker the hospital's colour, so it has to be set back for a waiting
  // patient.
  if (AmbulanceParkingPoint* trigger = Trigger()) trigger->SetMarkerColor(AmbulanceParkingPoint::kWaiting);
  AnnouncePatient();
}

// Takes the nearest point farther away than limit, and keeps the old index if there is none. With
// points at 120, 340 and 900 and a limit of 300 it takes the one at 340. With a limit of 950 the
// last patient's point is used again, or, for a first patient, the one at 900.
void AmbulanceDealer::FindStartClosestIndex(float limit) {
  engine::Transform* ambulance = currentAmbulance.get();
  if (!ambulance) return;
  startClosestIndex = jobs::NearestBeyond(passengerSpawnPoints, ambulance->position(), limit, -1, startClosestIndex);
  // No point lies beyond the draw and no patient was placed yet: the farthest point rather than
  // a job with no patient at all.
  if (!PointAt(startClosestIndex)) startClosestIndex = jobs::Farthest(passengerSpawnPoints, ambulance->position(), -1);
}

// Leaves ignoreIndex out of the search and passes -1 as the fallback, so that a failed search can
// be told from a found point. Index and reward change together or not at all.
void AmbulanceDealer::FindEndClosestIndex(float limit, int ignoreIndex) {
  engine::Transform* ambulance = currentAmbulance.get();
  if (!ambulance) return;
  float distance = 0;
  const int chosen =
      jobs::NearestBeyond(passengerSpawnPoints, ambulance->position(), limit, ignoreIndex, -1, &distance);
  if (chosen < 0) return;  // none beyond the limit: the last drop stays
  endClosestIndex = chosen;
  // The fraction is cut off before halving in whole numbers: a distance of 301.7 becomes 301, then
  // 150, and pays 200.
  reward = static_cast<std::int32_t>(distance) / 2 + 50;
}

// The crew stands beside the point, 7 to 14 metres off and facing it, while the trigger goes to
// the point itself, where the ambulance pulls in. With no valid index nothing is moved.
void AmbulanceDealer::SetPassengerEnterPoint() {
  engine::Transform* patient = PointAt(startClosestIndex);
  if (!patient) return;
  const int steps = engine::Random::Range(kBesideMin, kBesideMax + 1);
  if (AmbulanceStretcher* crew = Crew()) {
    crew->WaitAt(jobs::BesidePoint(*patient, steps), patient->position());
  } else if (engine::GameObject* crewObject = activePassenger.get()) {
    crewObject->transform().SetPosition(jobs::BesidePoint(*patient, steps));
    crewObject->transform().LookAt(patient->position());
    crewObject->SetActive(true);
  }
  ShowTrigger(patient);
}

// Moves the walk-off target beside the point that FindEndClosestIndex chose. While endClosestIndex
// is still -1 the target stays where it is.
void AmbulanceDealer::GetTargetPoint() {
  engine::Transform* dropPoint = PointAt(endClosestIndex);
  engine::Transform* walkTo = moveToAfterDrop.get();
  if (!dropPoint || !walkTo) return;
  walkTo->SetPosition(jobs::BesidePoint(*dropPoint, engine::Random::Range(kDropBesideMin, kDropBesideMax + 1)));
}

// The event is static and outlives this dealer. A listener left on it would be called on a
// destroyed object.
void AmbulanceDealer::OnDestroy() { LeaveJobDialog::OnJobLeaveEvent.Remove(this, &AmbulanceDealer::MissionDrop); }
