#include "scenes/MainPlayContent.h"

namespace scenes::mainplay {

void BuildJobs(CityBuild&) {}

}  // namespace scenes::mainplay
