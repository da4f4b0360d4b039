/*
 * Plays the car door around a driver's seating: each enable sounds and triggers the door, and
 * CloseDoor, invoked by name a second later, fires the same trigger again.
 */
#include "vehicles/CarDriver.h"

#include "core/hub/MAudioManager.h"

void CarDriver::Describe(engine::ClassBuilder<CarDriver>& c) { c.Method("CloseDoor", &CarDriver::CloseDoor); }

void CarDriver::Awake() { anim = gameObject().GetComponent<engine::Animator>(); }

void CarDriver::OnEnable() {
  if (MAudioManager* sounds = MAudioManager::Instance.get()) sounds->OpenCarDoorClip();
  engine::Transform* car = transform().parent();
  // Without a parent or an animator on it, carAnim is empty and only the sounds play.
  carAnim = car ? car->gameObject().GetComponent<engine::Animator>() : nullptr;
  if (engine::Animator* door = carAnim.get()) door->SetTrigger("OpenCloseDoor");
  Invoke("CloseDoor", 1);
}

void CarDriver::CloseDoor() {
  if (MAudioManager* sounds = MAudioManager::Instance.get()) sounds->CloseCarDoorClip();
  if (engine::Animator* door = carAnim.get()) door->SetTrigger("OpenCloseDoor");
}

void CarDriver::OnDisable() {
  if (engine::Animator* own = anim.get()) own->SetTrigger("CarExit");
}
