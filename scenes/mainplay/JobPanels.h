#pragma once

#include "scenes/mainplay/CityBuild.h"

class JobDealer;

namespace scenes::mainplay {

// The paying jobs' pay display on the HUD, named name: the dealer writes a pay into its text and
// shows it; it plays its 2.5 s clip and hides itself. Sets the dealer's panel and text.
void BuildJobPayPanel(CityBuild& city, JobDealer& dealer, const char* name);

// What tells one job's start panel from another's.
struct JobStartLook {
  const char* name;      // the panel's object
  const char* backName;  // its backdrop's sprite
  engine::Color back;
  const char* title;
  engine::Color titleColor;
  const char* info;  // what the job asks of the player
};

// The start panel on the HUD that asks whether the player takes the job: START calls the
// dealer's "StartMission", CLOSE its "CloseDialog", and either hides the panel. Made hidden.
GameObject& BuildJobStartPanel(CityBuild& city, JobDealer& dealer, const JobStartLook& look);

}  // namespace scenes::mainplay
