/*
 * Plays the city's sound effects through a handful of shared audio sources. A public call names a
 * source and a clip or list, and the helpers below do the rest: SetAndPlay replaces what the
 * source plays, OneShot adds to it, and PlayRandomUnlessPlaying gives up when the source is busy.
 * Since many effects share a source, the choice of helper decides which sound may cut off another.
 * A missing source or an empty list leaves the call silent. Awake has to run before callers can
 * reach the manager through Instance.
 */
#include "core/hub/MAudioManager.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Random.h"

engine::Handle<MAudioManager> MAudioManager::Instance;

namespace {

// Makes the clip the source's own and starts it from the beginning.
void SetAndPlay(const MAudioManager::Source& source, const std::string& clip) {
  engine::AudioSource* playing = source.get();
  if (!playing) return;
  playing->SetClip(clip);
  playing->Play();
}

// Over whatever the source plays.
void OneShot(const MAudioManager::Source& source, const std::string& clip) {
  if (engine::AudioSource* playing = source.get()) playing->PlayOneShot(clip);
}

// A clip of the list, each as likely; none from an empty list.
const std::string* RandomPick(const MAudioManager::Clips& clips) {
  if (clips.empty()) return nullptr;
  const int index = engine::Random::Range(0, static_cast<int>(clips.size()));
  // With three clips only 0, 1 and 2 pass; any other draw gives no clip instead of a read past the
  // list.
  if (index < 0 || static_cast<std::size_t>(index) >= clips.size()) return nullptr;
  return &clips[static_cast<std::size_t>(index)];
}

// The clip is drawn before the source is touched, so with an empty list the old sound plays on.
void SetAndPlayRandom(const MAudioManager::Source& source, const MAudioManager::Clips& clips) {
  if (const std::string* clip = RandomPick(clips)) SetAndPlay(source, *clip);
}

// A missing source counts as silent; the null check that matters is then the one in the helper
// that plays.
bool IsPlaying(const MAudioManager::Source& source) {
  const engine::AudioSource* playing = source.get();
  return playing && playing->isPlaying();
}

// A clip of the list, unless the source still plays one: a new call never cuts a clip off.
void PlayRandomUnlessPlaying(const MAudioManager::Source& source, const MAudioManager::Clips& clips) {
  if (!IsPlaying(source)) SetAndPlayRandom(source, clips);
}

}  // namespace

// Each string is tied to its method by hand: the compiler catches a wrong method, not a misspelt
// string.
void MAudioManager::Describe(engine::ClassBuilder<MAudioManager>& c) {
  c.Method("PlayCarHorn", &MAudioManager::PlayCarHorn);
  c.Method("PlayMenDieAudio", &MAudioManager::PlayMenDieAudio);
  c.Method("PlayWomenDieAudio", &MAudioManager::PlayWomenDieAudio);
  c.Method("PlayMenHurtAudio", &MAudioManager::PlayMenHurtAudio);
  c.Method("PlayWomenHurtAudio", &MAudioManager::PlayWomenHurtAudio);
  c.Method("PlayBarrierOpenAudio", &MAudioManager::PlayBarrierOpenAudio);
  c.Method("PlayCarExplosionClip", &MAudioManager::PlayCarExplosionClip);
  c.Method("DialogOpenAudio", &MAudioManager::DialogOpenAudio);
  c.Method("RewardAudio", &MAudioManager::RewardAudio);
  c.Method("PlaySpeedReward", &MAudioManager::PlaySpeedReward);
  c.Method("OpenCarDoorClip", &MAudioManager::OpenCarDoorClip);
  c.Method("CloseCarDoorClip", &MAudioManager::CloseCarDoorClip);
  c.Method("CheatClipPlay", &MAudioManager::CheatClipPlay);
  c.Method("PlayExitCarFrictionClip", &MAudioManager::PlayExitCarFrictionClip);
  c.Method("PlayObjectCollectedAudio", &MAudioManager::PlayObjectCollectedAudio);
  c.Method("PlayMissionCompleteAudio", &MAudioManager::PlayMissionCompleteAudio);
  c.Method("StopRadio", &MAudioManager::StopRadio);
  c.Method("PlayerCrashAudio", &MAudioManager::PlayerCrashAudio);
  c.Method("PlayerWasted", &MAudioManager::PlayerWasted);
  c.Method("ShootPistol", &MAudioManager::ShootPistol);
  c.Method("ReloadPistol", &MAudioManager::ReloadPistol);
  c.Method("ShootRifle", &MAudioManager::ShootRifle);
}

void MAudioManager::Awake() { Instance = this; }

void MAudioManager::OnEnable() { activeScene = engine().activeSceneName(); }

void MAudioManager::PlayCarHorn() { PlayRandomUnlessPlaying(hornAudioSource, hornClips); }

// A death takes the voices' source over at once, cutting off a hurt cry that is still playing.
void MAudioManager::PlayMenDieAudio() { SetAndPlayRandom(dieAudioSource, menDieClips); }
void MAudioManager::PlayWomenDieAudio() { SetAndPlayRandom(dieAudioSource, womenDieClips); }

// Men and women share this source, so a cry of either holds back the next hurt cry until it ends.
void MAudioManager::PlayMenHurtAudio() { PlayRandomUnlessPlaying(dieAudioSource, menHurtClips); }
void MAudioManager::PlayWomenHurtAudio() { PlayRandomUnlessPlaying(dieAudioSource, womeHurtClips); }

void MAudioManager::PlayBarrierOpenAudio() { OneShot(dieAudioSource, barrierOpenClip); }
// The calls that set a clip on audioSource replace one another: a dialog opened during an
// explosion ends the explosion's sound.
void MAudioManager::PlayCarExplosionClip() { SetAndPlayRandom(audioSource, explosionClips); }
void MAudioManager::DialogOpenAudio() { SetAndPlay(audioSource, dialogClip); }
void MAudioManager::RewardAudio() { SetAndPlay(audioSource, rewardClip); }
void MAudioManager::PlaySpeedReward() { SetAndPlay(audioSource, speedRewardClip); }
void MAudioManager::OpenCarDoorClip() { SetAndPlayRandom(audioSource, doorCarOpenClips); }
void MAudioManager::CloseCarDoorClip() { SetAndPlayRandom(audioSource, doorCarCloseClips); }
void MAudioManager::CheatClipPlay() { SetAndPlay(audioSource, cheatClip); }
// Takes the extra source over, while the two one-shots after it leave its clip playing.
void MAudioManager::PlayExitCarFrictionClip() { SetAndPlay(extraAudioSource, exitCarFrictionClip); }
void MAudioManager::PlayObjectCollectedAudio() { OneShot(extraAudioSource, objectCollectClip); }
void MAudioManager::PlayMissionCompleteAudio() { OneShot(extraAudioSource, missionCompleteClip); }

void MAudioManager::StopRadio() {
  if (engine::AudioSource* radio = radioAudioSource.get()) radio->Stop();
}

void MAudioManager::PlayerCrashAudio() {
  if (carCrashSource) PlayRandomUnlessPlaying(carCrashSource, crashClips);
}

void MAudioManager::PlayerWasted() {
  engine::AudioSource* voices = dieAudioSource.get();
  if (!voices) return;
  // For good: the death sting and every later voice are heard through the dialogs' muted listener.
  voices->ignoreListenerVolume = true;
  voices->PlayOneShot(wastedClip);
}

void MAudioManager::ShootPistol() {
  // Asks the shared effects source, not the pistol's own: shots may overlap one another, but none
  // sounds during a dialog or explosion clip.
  if (IsPlaying(audioSource)) return;
  OneShot(pistolAudioSource, pistolShootClip);
}

void MAudioManager::ReloadPistol() {
  if (IsPlaying(audioSource)) return;
  OneShot(pistolAudioSource, pistolReloadClip);
}

// Waits for no source, so in rapid fire each shot sounds over the one before.
void MAudioManager::ShootRifle() { OneShot(rifleAudioSource, rifleShootClip); }
