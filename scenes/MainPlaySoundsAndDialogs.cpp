/*
 * Returns without reading or changing the city it is given.
 */
#include "scenes/MainPlayContent.h"

namespace scenes::mainplay {

void BuildSoundsAndDialogs(CityBuild&) {}

}  // namespace scenes::mainplay
