/*
 * Compiles a vertex and a fragment body and links them into one GL program. Each body gets its
 * version header from the kind of GL in use, so callers pass source without a version line. A
 * fault at any stage stops the build and comes back as text that starts with the caller's label.
 */
#include "platform/render/detail/shader_program.h"

#include <vector>

namespace qv {

namespace {

GLuint compile(const GlApi& gl, GLenum kind, const char* body, std::string& error) {
  const char* header = gl.es ? "#version 300 es\nprecision highp float;\nprecision highp int;\n"
                             : "#version 330 core\n";
  const char* parts[2] = {header, body};
  GLuint s = gl.CreateShader(kind);
  gl.ShaderSource(s, 2, parts, nullptr);
  gl.CompileShader(s);
  GLint ok = 0;
  gl.GetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    GLint length = 0;
    gl.GetShaderiv(s, GL_INFO_LOG_LENGTH, &length);
    // The extra byte keeps the text terminated, even when the reported length is 0.
    std::vector<char> log(std::size_t(length) + 1, '\0');
    gl.GetShaderInfoLog(s, length, nullptr, log.data());
    error =
        std::string(kind == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + log.data();
    gl.DeleteShader(s);
    return 0;
  }
  return s;
}

}  // namespace

ShaderProgram::~ShaderProgram() {
  if (program_)
    gl_->DeleteProgram(program_);
}

bool ShaderProgram::build(const GlApi& gl, const char* label, const char* vertex,
                          const char* fragment, std::string& error) {
  gl_ = &gl;
  GLuint vs = compile(gl, GL_VERTEX_SHADER, vertex, error);
  // Skipped after a vertex fault, so `error` still holds that fault's log.
  GLuint fs = vs ? compile(gl, GL_FRAGMENT_SHADER, fragment, error) : 0;
  if (!vs || !fs) {
    if (vs)
      gl.DeleteShader(vs);
    error = std::string(label) + ": " + error;
    return false;
  }
  program_ = gl.CreateProgram();
  gl.AttachShader(program_, vs);
  gl.AttachShader(program_, fs);
  gl.LinkProgram(program_);
  // GL keeps attached shaders alive until the program goes, so these handles can be released now.
  gl.DeleteShader(vs);
  gl.DeleteShader(fs);
  GLint ok = 0;
  gl.GetProgramiv(program_, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    gl.GetProgramInfoLog(program_, sizeof log - 1, nullptr, log);
    error = std::string(label) + ": link: " + log;
    // `program_` stays set here; the destructor deletes it.
    return false;
  }
  return true;
}

}  // namespace qv
