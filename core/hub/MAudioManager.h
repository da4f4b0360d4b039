#pragma once

#include <string>
#include <vector>

#include "platform/engine/Audio.h"
#include "platform/engine/Object.h"

// The city's one place for sound effects. Every component plays its effects through Instance;
// each operation picks a source and a clip, some a random clip of a list, and some stay quiet
// while their source still plays.
class MAudioManager : public engine::Component {
  KORVIN_COMPONENT(MAudioManager, engine::Component)
  static void Describe(engine::ClassBuilder<MAudioManager>& c);

  using Clips = std::vector<std::string>;
  using Source = engine::Handle<engine::AudioSource>;

  // The scene's sound manager, set when it is created; the last one created wins.
  static engine::Handle<MAudioManager> Instance;

  Clips menDieClips;
  Clips womenDieClips;
  Clips menHurtClips;
  Clips womeHurtClips;
  Clips explosionClips;
  Clips doorCarOpenClips;
  Clips doorCarCloseClips;
  Clips hornClips;
  Clips crashClips;

  std::string missionCompleteClip;
  std::string exitCarFrictionClip;
  std::string objectCollectClip;
  std::string barrierOpenClip;
  std::string cheatClip;
  std::string rewardClip;
  std::string dialogClip;
  std::string speedRewardClip;
  std::string wastedClip;
  std::string pistolShootClip;
  std::string rifleShootClip;
  std::string pistolReloadClip;
  std::string assaultShootClip;
  std::string assaultReloadClip;

  Source audioSource;
  Source rifleAudioSource;
  Source dieAudioSource;
  Source extraAudioSource;
  Source radioAudioSource;
  Source trafficLoopSource;
  Source skidAudioSource;
  Source hornAudioSource;
  Source carCrashSource;
  Source pistolAudioSource;
  Source assaultAudioSource;

  // The active scene's name, taken each time the manager is enabled.
  std::string activeScene;

  void Awake() override;
  void OnEnable() override;

  void PlayCarHorn();
  void PlayMenDieAudio();
  void PlayWomenDieAudio();
  void PlayMenHurtAudio();
  void PlayWomenHurtAudio();
  void PlayBarrierOpenAudio();
  void PlayCarExplosionClip();
  void DialogOpenAudio();
  void RewardAudio();
  void PlaySpeedReward();
  void OpenCarDoorClip();
  void CloseCarDoorClip();
  void CheatClipPlay();
  void PlayExitCarFrictionClip();
  void PlayObjectCollectedAudio();
  void PlayMissionCompleteAudio();
  void StopRadio();
  void PlayerCrashAudio();
  // The death sting; from now on the voices' source is heard whatever the listener volume.
  void PlayerWasted();
  void ShootPistol();
  void ReloadPistol();
  void ShootRifle();
};
