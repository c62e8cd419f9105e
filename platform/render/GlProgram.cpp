/*
 * Turns a pair of GLSL sources into one linked program. Each stage is compiled first, then both
 * are attached and linked; the first failure ends the work, puts GL's log in the error string and
 * yields 0. Shader objects are released on each path, so only the program handle outlives a call.
 */
#include "platform/render/GlProgram.h"

#include <epoxy/gl.h>

namespace ravelmoor {
namespace {

GLuint Compile(GLenum kind, const char* source, std::string& error) {
  const GLuint shader = glCreateShader(kind);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  GLint compiled = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
  if (compiled) return shader;
  // Longer logs are cut to 1023 characters; GL counts the terminator in the size it is given.
  char log[1024] = {};
  glGetShaderInfoLog(shader, sizeof(log), nullptr, log);
  error = std::string(kind == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + log;
  glDeleteShader(shader);
  return 0;
}

}  // namespace

GlProgram::~GlProgram() {
  if (program_) glDeleteProgram(program_);
}

bool GlProgram::Build(const char* vertexSource, const char* fragmentSource, std::string& error) {
  program_ = Link(vertexSource, fragmentSource, error);
  return program_ != 0;
}

unsigned GlProgram::Link(const char* vertexSource, const char* fragmentSource, std::string& error) {
  const GLuint vertex = Compile(GL_VERTEX_SHADER, vertexSource, error);
  if (!vertex) return 0;
  const GLuint fragment = Compile(GL_FRAGMENT_SHADER, fragmentSource, error);
  if (!fragment) {
    glDeleteShader(vertex);
    return 0;
  }
  const GLuint program = glCreateProgram();
  glAttachShader(program, vertex);
  glAttachShader(program, fragment);
  glLinkProgram(program);
  // Deleting an attached shader only marks it: GL keeps it until the program lets go of it, so
  // this is right whether or not the link succeeded.
  glDeleteShader(vertex);
  glDeleteShader(fragment);
  GLint linked = 0;
  glGetProgramiv(program, GL_LINK_STATUS, &linked);
  if (linked) return program;
  char log[1024] = {};
  glGetProgramInfoLog(program, sizeof(log), nullptr, log);
  error = std::string("shader link: ") + log;
  glDeleteProgram(program);
  return 0;
}

void GlProgram::Use() const { glUseProgram(program_); }

int GlProgram::Uniform(const char* name) const { return glGetUniformLocation(program_, name); }

}  // namespace ravelmoor
