/*
 * Enabling the panel marks the player as in a call, starts one random entry of wirelessClip and
 * begins a wait that deactivates the object. Disabling undoes all of this however the panel came
 * to close, and zeroes the radio timer. Accepting passes a job index to the job board; that index
 * is saved so that the next draw can avoid it.
 */
#include "core/hud/PoliceRadio.h"

#include <cstddef>

#include "core/hub/JobBoard.h"
#include "core/hub/MGameManager.h"
#include "core/hub/SavedKeys.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Random.h"
#include "platform/tween/Tween.h"

namespace {

constexpr int kMaxDraws = 10;
const engine::Vector3 kPulseScale = {1.2f, 1.2f, 0};
const engine::Vector3 kRestScale = {1, 1, 0};
constexpr float kPulseSeconds = 0.3f;

}  // namespace

void PoliceRadio::Describe(engine::ClassBuilder<PoliceRadio>& c) {
  c.Method("AcceptCall", &PoliceRadio::AcceptCall);
}

void PoliceRadio::OnEnable() {
  MGameManager::Instance().isInCall = true;
  rand = engine::Random::Range(0, static_cast<int>(wirelessClip.size()));
  // A panel set up without calls still opens and closes; it just has nothing to play.
  if (rand >= 0 && static_cast<std::size_t>(rand) < wirelessClip.size()) {
    const Clips& call = wirelessClip[static_cast<std::size_t>(rand)];
    if (engine::AudioSource* source = audioSource.get()) {
      source->SetClip(call.clip);
      source->Play();
    }
    if (engine::Text* caption = text.get()) caption->SetText(call.text);
  }
  // The id is kept so that OnDisable can cancel the wait when the panel closes early.
  closing_ = StartRoutine(DisableAfterTime());
  if (engine::RectTransform* button = acceptButton.get()) {
    tween::Scale(button->transform(), kPulseScale, kPulseSeconds).SetLoops(tween::kInfinite, tween::LoopType::Yoyo);
  }
}

void PoliceRadio::OnDisable() {
  if (engine::RectTransform* button = acceptButton.get()) {
    // The endless pulse has to end first, or its next step would overwrite the rest scale.
    tween::KillAll(button->gameObject());
    button->transform().SetLocalScale(kRestScale);
  }
  MGameManager& game = MGameManager::Instance();
  game.isInCall = false;
  game.radioTimer = 0;
  if (engine::AudioSource* source = audioSource.get()) source->Stop();
  if (closing_ != 0) StopRoutine(closing_);
  closing_ = 0;
}

engine::Routine<> PoliceRadio::DisableAfterTime() {
  co_await engine::WaitForSeconds(kCallSeconds);
  // Cleared before deactivating, since that leads to OnDisable, which would otherwise stop the
  // very routine that is running.
  closing_ = 0;
  gameObject().SetActive(false);
}

void PoliceRadio::AcceptCall() {
  if (!JobBoard::Current()) return;
  const int job = GetRandomDealerIndex();
  if (JobBoard* registry = JobBoard::Current()) registry->OfferJob(job);
}

int PoliceRadio::GetRandomDealerIndex() {
  const JobBoard* registry = JobBoard::Current();
  const int count = registry ? registry->JobCount() : 0;
  // With no choice to make the answer is 0, and the stored job stays as it was.
  if (count < 2) return 0;
  engine::PreferenceStore& prefs = engine().prefs();
  const int recent = prefs.GetInt(saved_keys::kRecentJob, -1);
  int job = engine::Random::Range(0, count);
  // Ten draws at most, counting the first; if the tenth still matches the recent job, the repeat
  // is accepted.
  for (int draw = 1; draw < kMaxDraws && job == recent; ++draw) job = engine::Random::Range(0, count);
  prefs.SetInt(saved_keys::kRecentJob, job);
  prefs.Save();
  return job;
}
