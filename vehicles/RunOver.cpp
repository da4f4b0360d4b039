#include "vehicles/RunOver.h"

#include <string_view>

#include "core/hub/KorvinController.h"
#include "core/hub/MAudioManager.h"
#include "platform/character/Health.h"
#include "platform/engine/Audio.h"
#include "platform/physics/PhysicsTypes.h"
#include "vehicles/TrafficDrivers.h"

namespace run_over {

namespace {

enum class Voice { Man, Woman };

struct PersonKind {
  std::string_view tag;
  bool ofTheStreet;  // counted when a car runs him over
  Voice voice;
  bool toDriverPool;
};

constexpr PersonKind kPeople[] = {
    {"Pedestrain", true, Voice::Man, false},
    {"FemalePedestrain", true, Voice::Woman, false},
    {"TDriverMale", true, Voice::Man, true},
    {"Enemy", false, Voice::Man, false},
};

const PersonKind* KindOf(std::string_view tag) {
  for (const PersonKind& kind : kPeople) {
    if (kind.tag == tag) return &kind;
  }
  return nullptr;
}

}  // namespace

bool Person(engine::GameObject& object, Counting counting) {
  const PersonKind* kind = KindOf(object.tag());
  if (!kind) return false;
  KorvinController* hub = KorvinController::manager.get();
  if (kind->ofTheStreet && counting == Counting::Counted && hub) hub->StartTimer();
  if (auto* health = object.GetComponent<character::Health>()) health->Damage(100);
  if (kind->toDriverPool) {
    // A car driver on his run is parked now, as his run's end would: left running in the pool, a
    // car seated him from it still running, and his run's park took him out of that seat later.
    if (auto* runner = object.GetComponent<MTrafficDriver>(); runner && runner->enabled()) runner->DisableMe();
    if (engine::Transform* pool = hub ? hub->trafficDriverPool.get() : nullptr) object.transform().SetParent(pool);
  }
  if (MAudioManager* sounds = MAudioManager::Instance.get()) {
    if (kind->voice == Voice::Woman) {
      sounds->PlayWomenDieAudio();
    } else {
      sounds->PlayMenDieAudio();
    }
  }
  return true;
}

void OnMotorbikeCollision(const engine::Transform& bike, const physics::Collision& collision,
                          engine::AudioSource* lowCrash) {
  engine::GameObject* hit = collision.gameObject();
  if (!hit || hit->transform().IsChildOf(bike)) return;
  if (lowCrash) lowCrash->Play();
  Person(*hit, Counting::Uncounted);
}

}  // namespace run_over
