# Cross build for armhf Linux (arm-linux-gnueabihf) with Debian's cross compiler
# (g++-arm-linux-gnueabihf). Only the SDL-free part of the project builds this way
# (-DCARROM_PHYSICS_ONLY=ON); scripts/cross-check uses it to compare fixed-point
# results across architectures. Programs run under qemu-user (CMAKE_CROSSCOMPILING_EMULATOR).
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR arm)
set(CMAKE_C_COMPILER arm-linux-gnueabihf-gcc)
set(CMAKE_CXX_COMPILER arm-linux-gnueabihf-g++)

# Libraries come from the target's own tree; header-only packages (glm, nlohmann-json,
# fmt) are found in the host's /usr, whose headers are architecture-independent.
set(CMAKE_FIND_ROOT_PATH /usr/arm-linux-gnueabihf)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE BOTH)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE BOTH)
# fmt: only its header-only target is used (fmt/fmt-config.cmake next to this file).
set(fmt_DIR ${CMAKE_CURRENT_LIST_DIR}/fmt CACHE PATH "fmt package (header-only use)")
# Keep pkg-config away from the host's libraries (libsecret would be x86-64).
set(ENV{PKG_CONFIG_LIBDIR} /usr/lib/arm-linux-gnueabihf/pkgconfig)

set(CMAKE_CROSSCOMPILING_EMULATOR qemu-arm -L /usr/arm-linux-gnueabihf)
