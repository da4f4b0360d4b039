#include "city/TrafficCarBrake.h"

#include "core/hub/MAudioManager.h"
#include "platform/physics/Collider.h"
#include "platform/traffic/SimpleCar.h"

void TrafficCarBrake::OnTriggerEnter(physics::Collider& other) {
  if (!other.gameObject().CompareTag("Player")) return;
  holder_ = other;
  if (traffic::SimpleCar* car = tsSimpleCar.get()) car->addBrake = true;
  if (MAudioManager* sounds = MAudioManager::Instance.get()) sounds->PlayCarHorn();
}

void TrafficCarBrake::OnTriggerExit(physics::Collider& other) {
  if (!other.gameObject().CompareTag("Player") && &other != holder_.get()) return;
  holder_.Reset();
  if (traffic::SimpleCar* car = tsSimpleCar.get()) car->addBrake = false;
}
