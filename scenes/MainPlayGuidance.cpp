/*
 * Leaves the city as it is: this build step has an empty body.
 */
#include "scenes/MainPlayContent.h"

namespace scenes::mainplay {

void BuildGuidance(CityBuild&) {}

}  // namespace scenes::mainplay
