/*
 * Adds nothing to the city when the build calls this step.
 */
#include "scenes/MainPlayContent.h"

namespace scenes::mainplay {

void BuildSettingsAndRewards(CityBuild&) {}

}  // namespace scenes::mainplay
