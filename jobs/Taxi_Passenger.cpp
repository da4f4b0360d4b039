/*
 * Moves a fare through its ride with two flags: until isEnter is set, Update walks it to the door,
 * and once isDrop is set, to the walk-off point. Between the two it sits parented to the taxi with
 * its component disabled. The dealer starts each half through GetIn and GetOut, and the fare
 * answers with DriveAgain and MissionComplete.
 */
#include "jobs/Taxi_Passenger.h"

#include "jobs/JobKit.h"
#include "jobs/TaxiCalling.h"
#include "jobs/TaxiDealer.h"
#include "jobs/TaxiParkingPoint.h"
#include "platform/engine/Engine.h"

void Taxi_Passenger::Describe(engine::ClassBuilder<Taxi_Passenger>& c) {
  // These names must match the strings GetOut passes to Invoke.
  c.Method("GetOut", &Taxi_Passenger::GetOut);
  c.Method("MoveToDropTarget", &Taxi_Passenger::MoveToDropTarget);
  c.Method("Reached", &Taxi_Passenger::Reached);
}

// Runs again when the dealer enables the fare at the drop; the null checks cover what the first
// run removed.
void Taxi_Passenger::OnEnable() {
  if (physics::Collider* body = cc.get()) body->SetEnabled(false);
  if (physics::Rigidbody* body = rigid.get()) engine().Destroy(*body);
  if (auto* calling = gameObject().GetComponent<TaxiCalling>()) engine().Destroy(*calling);
}

void Taxi_Passenger::Update() {
  engine::Transform* to = target.get();
  navigation::NavMeshAgent* walker = agent.get();
  if (!to || !walker) return;
  if (!isEnter) {
    walker->SetDestination(to->position());
    if (engine::Vector3::Distance(transform().position(), to->position()) <= kEnterDistance) WalkIn();
  } else if (isDrop) {
    walker->SetDestination(to->position());
  }
}

void Taxi_Passenger::WalkIn() {
  engine::Transform& door = *target;
  if (engine::Animator* doorAnim = taxiDoorAnim.get()) doorAnim->SetTrigger("DoorOpen");
  PlayDoor();
  // The agent lets go first, or it would hold the fare on the pavement instead of in the taxi.
  if (navigation::NavMeshAgent* walker = agent.get()) {
    walker->SetIsStopped(true);
    walker->SetEnabled(false);
  }
  transform().SetPositionAndRotation(door.position(), door.rotation());
  if (engine::Animator* body = anim.get()) body->SetTrigger("Enter");
  isEnter = true;
  // Hung on the door's parent, the fare travels with the taxi until MoveToDropTarget detaches it.
  transform().SetParent(door.parent());
  engine::Handle<TaxiDealer> dealer = taxiDealer;
  if (dealer) dealer->DriveAgain();
  SetEnabled(false);
  if (TaxiDealer* kept = dealer.get()) {
    engine::Transform* trigger = kept->taxiParkingPoint.get();
    // Marked after DriveAgain has placed the trigger, because enabling the trigger resets its
    // state.
    if (auto* point = jobs::ComponentOn<TaxiParkingPoint>(trigger)) point->drop = true;
  }
}

void Taxi_Passenger::PlayDoor() {
  TaxiDealer* dealer = taxiDealer.get();
  if (engine::AudioSource* door = dealer ? dealer->doorOpenSource.get() : nullptr) door->Play();
}

void Taxi_Passenger::GetIn(TaxiDealer& td, engine::Animator* taxiAnim) {
  taxiDealer = td;
  taxiDoorAnim = taxiAnim;
  if (engine::Animator* body = anim.get()) body->SetTrigger("Walk");
}

void Taxi_Passenger::GetOut() {
  // Keeps Update from treating the walk-off point as a door to enter.
  isEnter = true;
  if (engine::Animator* doorAnim = taxiDoorAnim.get()) doorAnim->SetTrigger("DoorOpen");
  PlayDoor();
  if (engine::Animator* body = anim.get()) body->SetTrigger("Exit");
  Invoke("MoveToDropTarget", kWalkOffDelay);
  // Counted from the same moment as the walk-off, so the fare walks for three seconds and the job
  // completes wherever it has got to.
  Invoke("Reached", kReachedDelay);
}

void Taxi_Passenger::MoveToDropTarget() {
  if (engine::AudioSource* voice = audioSource.get(); voice && !thanksClip.empty()) voice->PlayOneShot(thanksClip);
  transform().SetParent(nullptr);
  if (navigation::NavMeshAgent* walker = agent.get()) {
    walker->SetEnabled(true);
    walker->SetIsStopped(false);
  }
  if (engine::Animator* body = anim.get()) body->SetTrigger("Walk");
  isDrop = true;
  TaxiDealer* dealer = taxiDealer.get();
  engine::Transform* taxi = dealer ? dealer->currentTaxi.get() : nullptr;
  jobs::VehicleInput(taxi, true);
}

void Taxi_Passenger::Reached() {
  if (TaxiDealer* dealer = taxiDealer.get()) dealer->MissionComplete();
}
