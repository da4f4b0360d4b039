// The OpenGL driver stays loaded to the end under the address sanitizer (see the header).
#include "tests/support/KeepGraphicsLibraries.h"
