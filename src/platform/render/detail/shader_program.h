#pragma once

#include <string>

#include "platform/render/detail/gl_api.h"

namespace qv {

// A linked GL program. Sources are written once for both GL 3.3 core and
// GL ES 3.0; only the version line differs.
class ShaderProgram {
 public:
  ShaderProgram() = default;
  ~ShaderProgram();
  ShaderProgram(const ShaderProgram&) = delete;
  ShaderProgram& operator=(const ShaderProgram&) = delete;

  // False with the compiler's words in `error`, prefixed by `label`.
  bool build(const GlApi& gl, const char* label, const char* vertex, const char* fragment,
             std::string& error);
  GLuint id() const { return program_; }
  GLint uniform(const char* name) const { return gl_->GetUniformLocation(program_, name); }
  void use() const { gl_->UseProgram(program_); }

 private:
  const GlApi* gl_ = nullptr;
  GLuint program_ = 0;
};

}  // namespace qv
