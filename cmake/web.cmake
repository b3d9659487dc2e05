# Builds for phones' browsers: WebAssembly and WebGL2 through Debian's
# emscripten, against the libraries scripts/web builds into build/web-deps.
include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)

# scripts/web passes QV_WEB_DEPS when the libraries live elsewhere.
if(DEFINED ENV{QV_WEB_DEPS})
  set(QV_WEB_DEPS $ENV{QV_WEB_DEPS})
else()
  get_filename_component(QV_WEB_DEPS ${CMAKE_CURRENT_LIST_DIR}/../build/web-deps ABSOLUTE)
endif()
list(APPEND CMAKE_FIND_ROOT_PATH ${QV_WEB_DEPS})
list(APPEND CMAKE_PREFIX_PATH ${QV_WEB_DEPS})
# Only the web libraries' descriptions, never the build machine's.
set(ENV{PKG_CONFIG_LIBDIR} ${QV_WEB_DEPS}/lib/pkgconfig)
set(ENV{PKG_CONFIG_PATH} "")

# Threads share the page's memory: the scene loader, the storage writer and
# the navmesh bake run as they do on a phone.
set(CMAKE_C_FLAGS_INIT "-pthread")
set(CMAKE_CXX_FLAGS_INIT "-pthread -Wno-deprecated-experimental-coroutine")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-pthread")
# emscripten's own SDL2 description names its port, which downloads.
set(SDL2_DIR ${QV_WEB_DEPS}/lib/cmake/SDL2 CACHE PATH "SDL2 built from Debian's source")
