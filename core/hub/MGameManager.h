#pragma once

#include <cstdint>
#include <memory>
#include <string>

// The game state that lives for the whole run of the app and survives every scene load: the
// chosen character, the running job or mission, the police-radio idle counter, the volume, the
// mission reward and counters, the job-vehicle flags and the chosen time of day. A plain object,
// created on first use; nothing in it is saved.
class MGameManager {
 public:
  static MGameManager& Instance();

  // Ends the bookkeeping of a mission; everything else keeps its value.
  void ResetAllValues();
  // Forwards an analytics event name to the analytics start-up object when one runs; otherwise
  // the name is dropped.
  void LogEvent(const std::string& name);

  std::string youtubeLink = "https://www.youtube.com/@korvincity";
  std::int32_t stuntCapturePointCount = 0;
  std::int32_t totalPointsToCapture = 0;
  std::int32_t reward = 1000;
  std::string playerName = "BoyPlayer";
  bool isInMission = false;
  bool isGoingToJob = false;
  std::int32_t radioTimer = 0;
  std::int32_t maxRadioWait = 20;
  bool isInCall = false;
  float volume = 1.0f;
  std::int32_t speedReward = 50;
  std::int32_t checkPointSpeed = 100;
  std::int32_t TotalGangsterToKill = 0;
  std::int32_t GangsterKilledCount = 0;
  std::string MissionType;
  bool Isin_Forklifter = false;
  bool Isin_taxi = false;
  bool Isin_Pizabike = false;
  bool Isin_Bus = false;
  bool Isin_Ambulance = false;
  std::string startDay;

  // Tests start every case from a fresh app run; the game itself never calls this.
  static void DiscardForTests();

 private:
  static std::unique_ptr<MGameManager> instance;
};
