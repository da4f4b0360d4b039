/*
 * Makes no change to the city; the step returns at once.
 */
#include "scenes/MainPlayContent.h"

namespace scenes::mainplay {

void BuildHubHooks(CityBuild&) {}

}  // namespace scenes::mainplay
