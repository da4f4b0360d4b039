/*
 * Puts nothing into the city: the function body is empty.
 */
#include "scenes/MainPlayContent.h"

namespace scenes::mainplay {

void BuildVehicles(CityBuild&) {}

}  // namespace scenes::mainplay
