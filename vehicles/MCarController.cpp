#include "vehicles/MCarController.h"

#include "core/hub/MAudioManager.h"
#include "platform/engine/Audio.h"
#include "platform/physics/Rigidbody.h"

void MCarController::OnEngineStep() {
  const physics::Rigidbody* body = rigid();
  if (!body) return;
  const float kmh = body->velocity().magnitude() * 3.6f;
  if (handbrakeInput <= 0 || kmh * handbrakeInput / 100 <= 0.5f) return;
  MAudioManager* sounds = MAudioManager::Instance.get();
  engine::AudioSource* skid = sounds ? sounds->skidAudioSource.get() : nullptr;
  if (skid && !skid->isPlaying()) skid->Play();
}
