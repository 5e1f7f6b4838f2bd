// A linked GL program from vertex and fragment sources written as "#version 300 es". On a
// desktop core context the version line becomes "#version 330 core"; the rest of the
// sources is the common subset of both.
#pragma once

#include <string>

#include "backends/gl/gl_api.h"

namespace zd {

class GlShader {
 public:
  GlShader() = default;
  ~GlShader();
  GlShader(const GlShader&) = delete;
  GlShader& operator=(const GlShader&) = delete;

  // False (logged with the compiler's message) when a stage does not compile or link.
  bool Build(const char* name, const char* vertex, const char* fragment, bool desktopGlsl);
  void Use() const { glUseProgram(program_); }
  GLint Uniform(const char* name) const { return glGetUniformLocation(program_, name); }
  GLuint program() const { return program_; }

  static std::string Adapt(const char* source, bool desktopGlsl);

 private:
  GLuint program_ = 0;
};

}  // namespace zd
