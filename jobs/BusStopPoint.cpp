/*
 * Runs one stop as a chain of delayed steps. OnTriggerEnter starts the fade, the filled fade calls
 * SetBusPosition, and that holds the bus and schedules OpenDoor and LetBusDriveAgain. The last
 * step releases the bus, moves the route on and has the dealer pay, and the route calls PlaceAt to
 * arm the trigger again. CancelPendingSteps can break the chain at any point, with holding_
 * telling it whether the bus must be released.
 */
#include "jobs/BusStopPoint.h"

#include "jobs/BusBlackImage.h"
#include "jobs/BusDealer.h"
#include "jobs/BusManager.h"
#include "jobs/BusRoute.h"

void BusStopPoint::Describe(engine::ClassBuilder<BusStopPoint>& c) {
  c.Method("SetBusPosition", &BusStopPoint::SetBusPosition);
  c.Method("OpenDoor", &BusStopPoint::OpenDoor);
  c.Method("LetBusDriveAgain", &BusStopPoint::LetBusDriveAgain);
}

BusManager* BusStopPoint::Bus() const {
  const BusDealer* dealer = busDealer.get();
  // The bus the dealer holds the job with comes first; busManager stands in while there is none.
  if (BusManager* held = dealer ? dealer->CurrentBusManager() : nullptr) return held;
  return busManager.get();
}

void BusStopPoint::HoldBus(bool hold) {
  BusManager* bus = Bus();
  physics::Rigidbody* body = bus ? bus->Body() : nullptr;
  if (hold) {
    if (body) body->SetIsKinematic(true);
    // Set even when no body was found, because CancelPendingSteps also reads it to decide whether
    // to close the door.
    holding_ = true;
    return;
  }
  // Only a hold of this stop is let go: the bus may be frozen for another reason.
  if (holding_ && body) body->SetIsKinematic(false);
  holding_ = false;
}

void BusStopPoint::OnTriggerEnter(physics::Collider& other) {
  if (!other.gameObject().CompareTag("Player")) return;
  if (physics::BoxCollider* trigger = box.get(); trigger && !trigger->enabled()) return;
  BusManager* bus = Bus();
  // Only the job's bus is served: the player walking through on foot holds nothing.
  if (!bus || !other.transform().IsChildOf(bus->transform())) return;
  // Added before the fade is switched on, so its signal cannot come too early to be heard.
  BusBlackImage::OnFilledOpacity.Add(this, &BusStopPoint::SetBusPosition);
  if (physics::BoxCollider* trigger = box.get()) trigger->SetEnabled(false);
  BusDealer* dealer = busDealer.get();
  engine::GameObject* fade = dealer ? dealer->busBlackImage.get() : nullptr;
  // Without a fade nothing would ever say the screen is black, and the stop would never end.
  if (!fade) {
    SetBusPosition();
    return;
  }
  fade->SetActive(true);
}

void BusStopPoint::SetBusPosition() {
  // One signal per stop: left in place, a later fade would run these steps again.
  BusBlackImage::OnFilledOpacity.Remove(this, &BusStopPoint::SetBusPosition);
  HoldBus(true);
  // Both run although the trigger is hidden below.
  Invoke("OpenDoor", kDoorDelay);
  // Both delays count from now, so the door opens after one second and closes six seconds later.
  Invoke("LetBusDriveAgain", kHoldTime);
  // Passengers' code runs in the next call; if it destroys this trigger, the members below must
  // not be touched.
  engine::Handle<BusStopPoint> self(this);
  if (BusRoute* shown = route.get()) shown->CallForPassengers(currentStopName);
  if (!self) return;
  if (BusDealer* dealer = busDealer.get()) SetActive(dealer->busBlackImage, false);
  gameObject().SetActive(false);
}

void BusStopPoint::OpenDoor() {
  BusManager* bus = Bus();
  if (!bus) return;
  if (engine::Animator* door = bus->doorAnimator.get()) door->SetTrigger("Open");
  bus->PlayDoorOpenAudio();
}

void BusStopPoint::LetBusDriveAgain() {
  if (BusManager* bus = Bus()) {
    if (engine::Animator* door = bus->doorAnimator.get()) door->SetTrigger("Close");
    HoldBus(false);
    bus->PlayDoorCloseAudio();
  } else {
    HoldBus(false);
  }
  // Copied to a local because moving the route on may destroy this object, and the pay must still
  // be given.
  const engine::Handle<BusDealer> dealer = busDealer;
  if (BusRoute* shown = route.get()) shown->ActiveNextStop();
  if (BusDealer* paying = dealer.get()) paying->MissionComplete();
}

void BusStopPoint::PlaceAt(engine::GameObject& stop) {
  currentStopName = stop.name();
  transform().SetPositionAndRotation(stop.transform().position(), stop.transform().rotation());
  gameObject().SetActive(true);
  if (physics::BoxCollider* trigger = box.get()) trigger->SetEnabled(true);
}

void BusStopPoint::CancelPendingSteps() {
  // Read first, since HoldBus(false) clears it. It is true from the moment of black, so the door
  // is told to close even if OpenDoor has not run yet.
  const bool doorMayBeOpen = holding_;
  CancelInvoke("OpenDoor");
  CancelInvoke("LetBusDriveAgain");
  BusBlackImage::OnFilledOpacity.Remove(this, &BusStopPoint::SetBusPosition);
  if (BusDealer* dealer = busDealer.get()) SetActive(dealer->busBlackImage, false);
  if (!doorMayBeOpen) return;
  BusManager* bus = Bus();
  if (engine::Animator* door = bus ? bus->doorAnimator.get() : nullptr) door->SetTrigger("Close");
  HoldBus(false);
}

// The event outlives this object and would otherwise keep a handler on a destroyed trigger.
void BusStopPoint::OnDestroy() { BusBlackImage::OnFilledOpacity.Remove(this, &BusStopPoint::SetBusPosition); }
