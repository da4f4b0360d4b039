/*
 * Shows a splash object while the trigger touches water, going by collider tag.
 */
#include "vehicles/WaterDetector.h"

#include "platform/physics/Collider.h"

void WaterDetector::OnTriggerEnter(physics::Collider& other) {
  if (other.gameObject().CompareTag("Water")) Show(true);
}

void WaterDetector::OnTriggerExit(physics::Collider& other) {
  if (other.gameObject().CompareTag("Water")) Show(false);
}

// Hides the splash without waiting for a trigger exit.
void WaterDetector::OnDisable() { Show(false); }

void WaterDetector::Show(bool on) {
  if (engine::GameObject* splash = particle.get()) splash->SetActive(on);
}
