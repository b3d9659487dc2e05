/*
 * Resolves the GL function pointers through the given lookup; returns the first missing name, or
 * null when all resolve.
 */
#include "platform/render/detail/gl_api.h"

namespace qv {

const char* GlApi::load(void* (*lookup)(const char*)) {
#define QV_GL_LOAD(type, name)                       \
  name = reinterpret_cast<type>(lookup("gl" #name)); \
  if (!name)                                         \
    return "gl" #name;
  QV_GL_FUNCTIONS(QV_GL_LOAD)
#undef QV_GL_LOAD
  return nullptr;
}

}  // namespace qv
