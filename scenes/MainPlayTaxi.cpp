/*
 * The step is empty, so calling it leaves the city unchanged.
 */
#include "scenes/MainPlayContent.h"

namespace scenes::mainplay {

void BuildTaxiJob(CityBuild&) {}

}  // namespace scenes::mainplay
