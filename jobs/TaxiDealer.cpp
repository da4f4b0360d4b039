/*
 * Runs the taxi job as a loop over one list of passenger points. AskedBy records the taxi,
 * StartMission picks a pickup and a drop, and the parking trigger and the fare then call back in
 * turn: OnParked, DriveAgain, OnExit, MissionComplete, which pays and sets up the next fare.
 * startClosestIndex, endClosestIndex, reward and the two fare handles carry the state between
 * these calls, so the pickup must be chosen before the drop. hold_ tells whether the job is idle,
 * asked for or running, and MissionDrop returns it to idle.
 */
#include "jobs/TaxiDealer.h"

#include <cstddef>

#include "core/hub/Hub.h"
#include "core/hub/MAudioManager.h"
#include "core/hub/MGameManager.h"
#include "core/hud/MissionDialogs.h"
#include "jobs/ITaxi.h"
#include "jobs/JobKit.h"
#include "jobs/MDealers.h"
#include "jobs/TaxiParkingPoint.h"
#include "jobs/Taxi_Passenger.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Random.h"

namespace {

constexpr const char* kLeftMessage = "You Left the Job";
constexpr float kMessageTime = 5;
constexpr float kLimitAfterLeave = 100;
// Added to the drop limit after each paid fare, so from the default of 200 the next drops lie
// beyond 300, then 400.
constexpr float kLimitStep = 100;
// How far beside a point, in whole metres to its left, somebody stands.
constexpr int kBesideMin = 3;
// The upper bound of an integer Range is exclusive, so callers pass kBesideMax + 1 to draw 3 to 9.
constexpr int kBesideMax = 9;

// What a fare pays: the distance in whole metres, halved, plus the base fare.
std::int32_t FareFor(float distance) { return static_cast<std::int32_t>(distance) / 2 + 50; }

}  // namespace

void TaxiDealer::Describe(engine::ClassBuilder<TaxiDealer>& c) {
  c.Method("StartMission", &TaxiDealer::StartMission);
  c.Method("CloseDialog", &TaxiDealer::CloseDialog);
  c.Method("MissionDrop", &TaxiDealer::MissionDrop);
  c.Method("OnParked", &TaxiDealer::OnParked);
  c.Method("OnExit", &TaxiDealer::OnExit);
  c.Method("DriveAgain", &TaxiDealer::DriveAgain);
  c.Method("MissionComplete", &TaxiDealer::MissionComplete);
  c.Method("FindStartClosestIndex", &TaxiDealer::FindStartClosestIndex);
  c.Method("SetPassengerEnterPoint", &TaxiDealer::SetPassengerEnterPoint);
  c.Method("GetTargetPoint", &TaxiDealer::GetTargetPoint);
}

bool TaxiDealer::PlayerInJobVehicle() const { return MGameManager::Instance().Isin_taxi; }

void TaxiDealer::AskCurrentVehicleForPermission() {
  if (ITaxi* hook = Hook()) hook->AskForPermission();
}

ITaxi* TaxiDealer::Hook() { return jobs::HookOn(currentTaxi.get(), i_Taxi); }

TaxiParkingPoint* TaxiDealer::Trigger() const { return jobs::ComponentOn<TaxiParkingPoint>(taxiParkingPoint.get()); }

engine::Transform* TaxiDealer::PointAt(int index) const { return jobs::EntryAt(passengerSpawnPoints, index); }

void TaxiDealer::AskedBy(ITaxi& taxi) {
  currentTaxi = taxi.transform();
  i_Taxi = taxi;
  // A running job stays Running, because MissionDrop clears the mission flag only in that state.
  if (hold_ != Hold::Running) hold_ = Hold::Asked;
}

bool TaxiDealer::HeldBy(const ITaxi& taxi) const {
  return jobs::HeldWith(hold_ != Hold::None, currentTaxi, taxi.transform());
}

bool TaxiDealer::HeldByAnother(const ITaxi& taxi) const {
  return jobs::HeldWithAnother(hold_ != Hold::None, currentTaxi, taxi.transform());
}

void TaxiDealer::TaxiInput(bool on) { jobs::VehicleInput(currentTaxi.get(), on); }

void TaxiDealer::TaxiObstacle(bool on) { jobs::VehicleObstacle(currentTaxi.get(), on); }

void TaxiDealer::ShowTrigger(engine::Transform* at) { jobs::PlaceTrigger(taxiParkingPoint.get(), at); }

void TaxiDealer::StartMission() {
  // A running job already listens for the leave.
  if (hold_ != Hold::Running) LeaveJobDialog::OnJobLeaveEvent.Add(this, &TaxiDealer::MissionDrop);
  // Set after the subscription test above, which needs the old state to avoid adding the handler
  // twice.
  hold_ = Hold::Running;
  MGameManager::Instance().isInMission = true;
  // The pickup comes first: the fare is placed at it, and the drop search leaves its index out.
  FindStartClosestIndex(minDistance);
  SetPassengerEnterPoint();
  FindEndClosestIndex(maxEndDistance, startClosestIndex);
  hub::PointIndicator(PointAt(startClosestIndex));
  MDealers* registry = MDealers::Instance.get();
  if (registry) registry->DeActivateDealer(DealerNumber);
  registry = MDealers::Instance.get();
  if (registry) registry->ShowLeaveJobButton(true);
  SetActive(_mapMarker, false);
  MGameManager::Instance().LogEvent("TaxiDealer_MissionStart");
}

void TaxiDealer::CloseDialog() {
  if (MDealers* registry = MDealers::Instance.get()) registry->ActivateAllDealers();
  hub::ClearIndicators();
  if (MDealers* registry = MDealers::Instance.get()) registry->ShowLeaveJobButton(false);
}

void TaxiDealer::MissionDrop() {
  hub::StopGuide();
  // Only the taxi job's own end clears the flag: a story mission begun while the question was
  // up keeps running.
  if (hold_ == Hold::Running) MGameManager::Instance().isInMission = false;
  LeaveJobDialog::OnJobLeaveEvent.Remove(this, &TaxiDealer::MissionDrop);
  // Reset only after the flag test above has read it.
  hold_ = Hold::None;
  if (!currentTaxi) return;
  TaxiInput(true);
  if (engine::GameObject* fare = activePassenger.get()) engine().Destroy(*fare);
  // Both handles are emptied with the fare, so that OnParked and OnExit find nobody until a new
  // one is placed.
  activePassenger.Reset();
  passenger.Reset();
  SetActive(startTaxiMissionPanel, false);
  if (engine::Transform* trigger = taxiParkingPoint.get()) trigger->gameObject().SetActive(false);
  // Undoes the growth from MissionComplete: a job left at a limit of 500 begins its next search at
  // 100.
  maxEndDistance = kLimitAfterLeave;
  hub::Toast(kLeftMessage, kMessageTime);
  hub::ClearIndicators();
  if (MDealers* registry = MDealers::Instance.get()) registry->ActivateAllDealers();
}

// Holds the taxi still and sends the fare to its door. Control returns through
// Taxi_Passenger::WalkIn, which calls DriveAgain once the fare has reached the door.
void TaxiDealer::OnParked() {
  if (!passenger && activePassenger) passenger = activePassenger->GetComponent<Taxi_Passenger>();
  Taxi_Passenger* fare = passenger.get();
  ITaxi* hook = Hook();
  engine::Transform* door = hook ? hook->passengerEnterPosition.get() : nullptr;
  // Without a fare or a door to walk to the taxi would be held for good.
  if (!fare || !door) return;
  TaxiInput(false);
  TaxiObstacle(true);
  // The target is set before the fare is enabled, since its Update walks towards whatever the
  // target is.
  fare->target = door;
  fare->SetEnabled(true);
  fare->GetIn(*this, hook->taxiDoorAnim.get());
}

void TaxiDealer::DriveAgain() {
  // The taxi is released before the drop point is looked up, so a missing point can't leave the
  // player stuck.
  TaxiInput(true);
  TaxiObstacle(false);
  engine::Transform* dropPoint = PointAt(endClosestIndex);
  if (!dropPoint) return;
  ShowTrigger(dropPoint);
  if (TaxiParkingPoint* trigger = Trigger()) {
    trigger->SetMarkerColor(TaxiParkingPoint::kDrop);
    const engine::Color green = TaxiParkingPoint::kDrop;
    trigger->ChangeColor(green.r, green.g, green.b, green.a);
  }
  hub::PointIndicator(dropPoint);
}

// Stops the taxi at the drop and lets the fare out. The player's input comes back in
// Taxi_Passenger::MoveToDropTarget, and the obstacle is lifted later, in MissionComplete.
void TaxiDealer::OnExit() {
  if (!passenger && activePassenger) passenger = activePassenger->GetComponent<Taxi_Passenger>();
  Taxi_Passenger* fare = passenger.get();
  if (!fare) return;
  TaxiInput(false);
  TaxiObstacle(true);
  // Moves the shared walk-off transform beside this drop before the fare receives it as its
  // target.
  GetTargetPoint();
  fare->target = moveToAfterDrop;
  fare->SetEnabled(true);
  fare->GetOut();
}

void TaxiDealer::MissionComplete() {
  TaxiObstacle(false);
  // Raised before the drop search below, so the very next ride already uses the longer limit.
  maxEndDistance += kLimitStep;
  jobs::ShowReward(rewardPanel.get(), taxiRewardText.get(), reward);
  // Paid before FindEndClosestIndex runs, which overwrites reward with the next ride's fare.
  hub::Pay(reward);
  if (engine::GameObject* fare = activePassenger.get()) engine().Destroy(*fare);
  activePassenger.Reset();
  passenger.Reset();
  if (MAudioManager* sounds = MAudioManager::Instance.get()) sounds->PlayMissionCompleteAudio();
  FindStartClosestIndex(minDistance);
  hub::PointIndicator(PointAt(startClosestIndex));
  SetPassengerEnterPoint();
  FindEndClosestIndex(maxEndDistance, startClosestIndex);
  if (TaxiParkingPoint* trigger = Trigger()) trigger->SetMarkerColor(TaxiParkingPoint::kWaiting);
}

void TaxiDealer::FindStartClosestIndex(float limit) {
  engine::Transform* taxi = currentTaxi.get();
  if (!taxi) return;
  // The ignored index of -1 matches no point, so each one may be the pickup; the present index is
  // handed over as the fallback.
  startClosestIndex = jobs::NearestBeyond(passengerSpawnPoints, taxi->position(), limit, -1, startClosestIndex);
}

// Chooses the drop and fixes its pay at the same moment. The distance is taken from where the taxi
// stands now, not from the pickup, and driving a longer way round changes nothing.
void TaxiDealer::FindEndClosestIndex(float limit, int ignoreIndex) {
  engine::Transform* taxi = currentTaxi.get();
  if (!taxi) return;
  float distance = 0;
  const int chosen =
      jobs::NearestBeyond(passengerSpawnPoints, taxi->position(), limit, ignoreIndex, -1, &distance);
  if (chosen >= 0) {
    endClosestIndex = chosen;
    // For example, 250.9 metres is cut to 250, halved to 125 and pays 175 with the base fare.
    reward = FareFor(distance);
    return;
  }
  if (PointAt(endClosestIndex)) return;  // none beyond the limit: the last drop stays
  // No drop chosen yet: the farthest point other than the pickup rather than none at all.
  const int farthest = jobs::Farthest(passengerSpawnPoints, taxi->position(), ignoreIndex);
  engine::Transform* point = PointAt(farthest);
  // With no usable point, the drop index and the reward both keep their values.
  if (!point) return;
  endClosestIndex = farthest;
  reward = FareFor(engine::Vector3::Distance(taxi->position(), point->position()));
}

// Places a random fare three to nine metres beside the pickup and shows the trigger there. The
// trigger appears even if no fare could be made; OnParked then returns without holding the taxi.
void TaxiDealer::SetPassengerEnterPoint() {
  engine::Transform* pickup = PointAt(startClosestIndex);
  if (!pickup) return;
  const int count = static_cast<int>(taxiPassenger.size());
  // An empty template list gives -1 and skips the draw, as there is no index to pick from.
  const int drawn = count > 0 ? engine::Random::Range(0, count) : -1;
  const int steps = engine::Random::Range(kBesideMin, kBesideMax + 1);
  if (drawn >= 0 && drawn < count) {
    const engine::Vector3 at = jobs::BesidePoint(*pickup, steps);
    engine::GameObject* fare =
        engine().Instantiate(taxiPassenger[static_cast<std::size_t>(drawn)].name, at, engine::Quaternion::identity());
    if (fare) {
      // The fare stands to the side, so it is turned to face the point where the taxi will stop.
      fare->transform().LookAt(pickup->position());
      activePassenger = fare;
      passenger = fare->GetComponent<Taxi_Passenger>();
    }
  }
  ShowTrigger(pickup);
}

void TaxiDealer::GetTargetPoint() {
  engine::Transform* dropPoint = PointAt(endClosestIndex);
  engine::Transform* walkTo = moveToAfterDrop.get();
  if (!dropPoint || !walkTo) return;
  walkTo->SetPosition(jobs::BesidePoint(*dropPoint, engine::Random::Range(kBesideMin, kBesideMax + 1)));
}

// The leave event is static and outlives this dealer; a handler left in it would be called on a
// destroyed object.
void TaxiDealer::OnDestroy() { LeaveJobDialog::OnJobLeaveEvent.Remove(this, &TaxiDealer::MissionDrop); }
