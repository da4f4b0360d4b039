#pragma once

#include <epoxy/gl.h>

#include <string_view>

namespace window {

// Compiles a vertex and a fragment shader and links them into a program. A stage that does not
// compile or a program that does not link is logged with the driver's message, prefixed by
// `owner`; the program is returned either way (drawing with a broken one draws nothing).
GLuint LinkShaderProgram(std::string_view owner, const char* vertex, const char* fragment);

}  // namespace window
