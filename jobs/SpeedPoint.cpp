/*
 * Pays the player for passing a gate faster than a required speed. The gate draws its requirement
 * when it is first needed after being enabled and compares it with the vehicle's speed on entry.
 * Too slow brings a message; fast enough writes the reward and the speed to the game manager,
 * shows the reward and rests the gate. SpeedReward reads those two values when it is enabled, so
 * they must be written before the hub's reward object is switched on.
 */
#include "jobs/SpeedPoint.h"

#include <cstdint>

#include "core/hub/KorvinController.h"
#include "core/hub/MAudioManager.h"
#include "core/hub/MGameManager.h"
#include "core/hud/MessageDialog.h"
#include "platform/engine/Random.h"
#include "platform/physics/Rigidbody.h"

namespace {

constexpr int kLowestRequired = 60;
constexpr int kHighestRequired = 119;
// From metres per second: 20 m/s is 72 km/h.
constexpr float kKilometresPerHour = 3.6f;

bool IsPlayerVehicle(const engine::GameObject& object) {
  return object.CompareTag("Player") || object.CompareTag("CarPlayer") || object.CompareTag("PolicePlayer");
}

// A whole number of km/h, cut towards zero and kept in range.
int Whole(float speed) {
  // Written as a negation so that NaN gives 0 as well.
  if (!(speed >= 0)) return 0;
  // The largest float below 2^31; anything above it would overflow the cast.
  if (speed >= 2147483520.f) return INT32_MAX;
  return static_cast<int>(speed);
}

}  // namespace

// ---- SpeedPoint ---------------------------------------------------------------------------

void SpeedPoint::Describe(engine::ClassBuilder<SpeedPoint>& c) {
  c.Method("Show", &SpeedPoint::Show);
  c.Method("RequireSpeed", &SpeedPoint::RequireSpeed);
}

std::string SpeedPoint::LowSpeedMessage(int speed, int required) {
  return "SPEED IS LOW <color>" + std::to_string(speed) + "</color>, REQUIRED SPEED <color>" +
         std::to_string(required) + "</color>";
}

// The next entry draws a new requirement, and one set through RequireSpeed is forgotten too.
void SpeedPoint::OnEnable() { drawn_ = false; }

void SpeedPoint::RequireSpeed(float speed) {
  speedToCapture = speed;
  drawn_ = true;
}

float SpeedPoint::RequiredSpeed() {
  // Drawn once and then kept, so a player who was too slow meets the same requirement on his next
  // try. The 1 is added so that 119 itself can be drawn.
  if (!drawn_) RequireSpeed(static_cast<float>(engine::Random::Range(kLowestRequired, kHighestRequired + 1)));
  return speedToCapture;
}

void SpeedPoint::OnTriggerEnter(physics::Collider& other) {
  engine::GameObject& object = other.gameObject();
  if (!enabled() || !IsPlayerVehicle(object)) return;
  // The body must be on the very object whose collider came in; a collider on a child without its
  // own body is ignored.
  const physics::Rigidbody* body = object.GetComponent<physics::Rigidbody>();
  if (!body) return;
  const float speed = body->velocity().magnitude() * kKilometresPerHour;
  const float required = RequiredSpeed();
  // Matching the requirement is not enough. With 80 required, 20 m/s (72 km/h) fails and 22.5 m/s
  // (81 km/h) passes and pays 160, twice the requirement however fast the pass.
  if (!(speed > required)) {
    if (MessageDialog* toast = MessageDialog::Instance.get()) {
      toast->ShowMessage(LowSpeedMessage(Whole(speed), Whole(required)), kLowSpeedSeconds);
    }
    return;
  }
  MGameManager& game = MGameManager::Instance();
  game.speedReward = Whole(2 * required);
  game.checkPointSpeed = Whole(speed);
  KorvinController* hub = KorvinController::manager.get();
  if (hub) SetActive(hub->speedReward, true);
  // One pass pays once: the gate rests before it can pay again.
  SwitchGate(false);
  Invoke("Show", kRestSeconds);
  // Looked up again, because showing the reward has run other code since the first look.
  hub = KorvinController::manager.get();
  if (hub) hub->UpdateScore(game.speedReward);
}

void SpeedPoint::Show() { SwitchGate(true); }

// Only the renderer and the collider are switched, not the component, so OnEnable does not run
// after a rest and the requirement stays the same.
void SpeedPoint::SwitchGate(bool on) {
  if (engine::Renderer* look = sp.get()) look->SetEnabled(on);
  if (physics::Collider* trigger = col.get()) trigger->SetEnabled(on);
}

// ---- SpeedReward --------------------------------------------------------------------------

void SpeedReward::Describe(engine::ClassBuilder<SpeedReward>& c) {
  c.Method("DisableAfterTime", &SpeedReward::DisableAfterTime);
}

void SpeedReward::OnEnable() {
  const MGameManager& game = MGameManager::Instance();
  if (engine::Text* text = rewardText.get()) {
    text->SetText("SPEED\n<color=green><size=40>" + std::to_string(game.checkPointSpeed) + "</size></color>\n$" +
                  std::to_string(game.speedReward));
  }
  if (MAudioManager* sounds = MAudioManager::Instance.get()) sounds->PlaySpeedReward();
  // A second pay while it shows keeps it up for its full time again.
  CancelInvoke("DisableAfterTime");
  Invoke("DisableAfterTime", kShownSeconds);
}

// With the object off, the next pay enables it anew, and OnEnable then refreshes the text.
void SpeedReward::DisableAfterTime() { gameObject().SetActive(false); }
