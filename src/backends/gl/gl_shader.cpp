/*
 * Compiles two shader stages and links them into a program that the GlShader object owns. Build
 * adapts both sources, compiles them and replaces program_ only when linking succeeds, so a failed
 * rebuild keeps the previous program usable.
 */
#include "backends/gl/gl_shader.h"

#include <string_view>
#include <vector>

#include "platform/log.h"

namespace zd {

namespace {

constexpr std::string_view kEsVersion = "#version 300 es";

// Returns 0 after logging the compiler's message. The caller owns a non-zero result.
GLuint Compile(const char* name, GLenum stage, const std::string& source) {
  GLuint s = glCreateShader(stage);
  const char* text = source.c_str();
  glShaderSource(s, 1, &text, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    GLint length = 0;
    glGetShaderiv(s, GL_INFO_LOG_LENGTH, &length);
    // The reported length includes the closing zero and may be 0, so at least one zeroed character
    // is kept for printing.
    std::vector<char> log(static_cast<size_t>(length > 1 ? length : 1), '\0');
    glGetShaderInfoLog(s, length, nullptr, log.data());
    Log::Error(std::string("shader ") + name +
               (stage == GL_VERTEX_SHADER ? " (vertex)" : " (fragment)") + ": " + log.data());
    glDeleteShader(s);
    return 0;
  }
  return s;
}

}  // namespace

std::string GlShader::Adapt(const char* source, bool desktopGlsl) {
  std::string s(source);
  // Matches only at the very start of the text; a source with anything before the version line
  // passes unchanged.
  if (desktopGlsl && s.compare(0, kEsVersion.size(), kEsVersion) == 0)
    s.replace(0, kEsVersion.size(), "#version 330 core");
  return s;
}

GlShader::~GlShader() {
  if (program_) glDeleteProgram(program_);
}

bool GlShader::Build(const char* name, const char* vertex, const char* fragment, bool desktopGlsl) {
  GLuint vs = Compile(name, GL_VERTEX_SHADER, Adapt(vertex, desktopGlsl));
  GLuint fs = Compile(name, GL_FRAGMENT_SHADER, Adapt(fragment, desktopGlsl));
  // One stage may have compiled although the other did not, so the survivor is freed here.
  if (!vs || !fs) {
    if (vs) glDeleteShader(vs);
    if (fs) glDeleteShader(fs);
    return false;
  }
  GLuint p = glCreateProgram();
  glAttachShader(p, vs);
  glAttachShader(p, fs);
  glLinkProgram(p);
  // GL only marks attached shaders for deletion; they go away together with the program.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    GLint length = 0;
    glGetProgramiv(p, GL_INFO_LOG_LENGTH, &length);
    std::vector<char> log(static_cast<size_t>(length > 1 ? length : 1), '\0');
    glGetProgramInfoLog(p, length, nullptr, log.data());
    Log::Error(std::string("shader ") + name + " (link): " + log.data());
    glDeleteProgram(p);
    return false;
  }
  if (program_) glDeleteProgram(program_);
  program_ = p;
  return true;
}

}  // namespace zd
