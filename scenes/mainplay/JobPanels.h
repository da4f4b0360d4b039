#pragma once

#include "scenes/mainplay/CityBuild.h"

class JobDealer;

namespace scenes::mainplay {

// The paying jobs' pay display on the HUD, named name: the dealer writes a pay into its text and
// shows it; it plays its 2.5 s clip and hides itself. Sets the dealer's panel and text.
void BuildJobPayPanel(CityBuild& city, JobDealer& dealer, const char* name);

}  // namespace scenes::mainplay
