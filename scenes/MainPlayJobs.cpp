/*
 * None of the three functions touches the city or its other arguments.
 */
#include "scenes/MainPlayContent.h"

namespace scenes::mainplay {

void BuildJobs(CityBuild&) {}

void AddDealer(CityBuild&, int, engine::GameObject&) {}

void AddJobToMap(CityBuild&, int, engine::Transform&, const std::string&) {}

}  // namespace scenes::mainplay
