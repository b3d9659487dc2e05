# Cross-builds for 64-bit ARM phones with Debian's multiarch: the
# aarch64-linux-gnu compilers and the arm64 -dev packages (scripts/test
# --arm64 installs them). Tests run under user-mode qemu.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)
# Plain pkg-config answers with the build machine's libraries, which link
# without a complaint until the program runs.
set(PKG_CONFIG_EXECUTABLE aarch64-linux-gnu-pkg-config CACHE FILEPATH "")
# No -L: the cross toolchain's own loader, meeting the multiarch C library,
# hangs in pthread_create; the multiarch loader finds everything itself.
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64-static)
