/*
 * Logs the name of any object tagged Player that enters the trigger.
 */
#include "vehicles/MJetPack.h"

#include "platform/engine/Log.h"
#include "platform/physics/Collider.h"

void MJetPack::OnTriggerEnter(physics::Collider& other) {
  if (other.gameObject().CompareTag("Player")) engine::Log::Info("Player   " + other.gameObject().name());
}
