#include "jobs/TaxiCalling.h"

#include "core/hub/Hub.h"
#include "platform/engine/Random.h"

void TaxiCalling::Start() { StartRoutine(Calling()); }

engine::Routine<> TaxiCalling::Calling() {
  for (;;) {
    co_await engine::WaitForSeconds(kPeriod);
    // The first call comes as soon as the player is near; after that one time in five.
    if (isPlayed && engine::Random::Range(0, 5) != 2) continue;
    engine::Transform* player = hub::Player();
    if (!player || engine::Vector3::Distance(player->position(), transform().position()) > kHearingDistance) continue;
    if (engine::AudioSource* voice = audioSource.get()) voice->Play();
    isPlayed = true;
  }
}
