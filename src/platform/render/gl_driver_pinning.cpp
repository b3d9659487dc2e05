// Mesa's drivers keep allocations for the life of the process and are
// unloaded at exit, so the leak checker sees them with no module to name.
// Pinning the loaded GL libraries keeps them named, and these lines leave
// the driver's own bookkeeping out of our leak reports. They live beside
// the window code so every program that opens a GL context links them.

#include <dlfcn.h>
#include <link.h>

#include <cstring>

#include "platform/render/detail/gl_window.h"

extern "C" const char* __lsan_default_suppressions() {
  return "leak:_dri.so\n"
         "leak:libEGL_mesa\n"
         "leak:libGLX_mesa\n"
         "leak:libLLVM\n"
         "leak:libgallium\n"
         "leak:libglapi\n"
         "leak:libSDL2\n"
         "leak:libdbus\n"
         "leak:libpciaccess\n"
         "leak:libfontconfig\n";
}

namespace qv {

void pinGlDrivers() {
#ifndef __EMSCRIPTEN__  // a browser's GL is no library of the process
  dl_iterate_phdr(
      [](dl_phdr_info* info, std::size_t, void*) {
        const char* name = info->dlpi_name;
        if (name && (std::strstr(name, "_dri.so") || std::strstr(name, "mesa") ||
                     std::strstr(name, "LLVM") || std::strstr(name, "glapi") ||
                     std::strstr(name, "libEGL.so") || std::strstr(name, "libGLdispatch") ||
                     std::strstr(name, "pciaccess"))) {
          dlopen(name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
        }
        return 0;
      },
      nullptr);
#endif
}

}  // namespace qv
