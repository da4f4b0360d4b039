/*
 * Turns two GLSL source strings into one linked program: CompileStage makes a shader per stage,
 * LinkShaderProgram attaches both, links them and lets the shader objects go. Failures go to the
 * log, not to the caller, who owns the id returned.
 */
#include "platform/window/GlShaders.h"

#include <array>
#include <string>

#include "platform/engine/Log.h"

namespace window {
namespace {

GLuint CompileStage(std::string_view owner, GLenum kind, const char* source) {
  GLuint shader = glCreateShader(kind);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok != GL_TRUE) {
    // Zero-filled, so the text ends properly even when the driver writes nothing; a message past
    // 2047 characters is cut short.
    std::array<char, 2048> log{};
    glGetShaderInfoLog(shader, static_cast<GLsizei>(log.size()), nullptr, log.data());
    engine::Log::Error(std::string(owner) + ": a shader does not compile: " + log.data());
  }
  return shader;
}

}  // namespace

GLuint LinkShaderProgram(std::string_view owner, const char* vertex, const char* fragment) {
  GLuint program = glCreateProgram();
  GLuint vs = CompileStage(owner, GL_VERTEX_SHADER, vertex);
  GLuint fs = CompileStage(owner, GL_FRAGMENT_SHADER, fragment);
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  glLinkProgram(program);
  // Both are still attached, so this just marks them: GL frees them along with the program.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = GL_FALSE;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (ok != GL_TRUE) {
    std::array<char, 2048> log{};
    glGetProgramInfoLog(program, static_cast<GLsizei>(log.size()), nullptr, log.data());
    engine::Log::Error(std::string(owner) + ": the shaders do not link: " + log.data());
  }
  return program;
}

}  // namespace window
