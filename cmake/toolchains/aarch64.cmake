# Cross build for aarch64 Linux (aarch64-linux-gnu) with Debian's cross compiler
# (g++-aarch64-linux-gnu). Only the SDL-free part of the project builds this way
# (-DCARROM_PHYSICS_ONLY=ON); scripts/cross-check uses it to compare fixed-point
# results across architectures. Programs run under qemu-user (CMAKE_CROSSCOMPILING_EMULATOR).
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)

# Libraries come from the target's own tree; header-only packages (glm, nlohmann-json,
# fmt) are found in the host's /usr, whose headers are architecture-independent.
set(CMAKE_FIND_ROOT_PATH /usr/aarch64-linux-gnu)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE BOTH)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE BOTH)
# fmt: only its header-only target is used (fmt/fmt-config.cmake next to this file).
set(fmt_DIR ${CMAKE_CURRENT_LIST_DIR}/fmt CACHE PATH "fmt package (header-only use)")
# Keep pkg-config away from the host's libraries (libsecret would be x86-64).
set(ENV{PKG_CONFIG_LIBDIR} /usr/lib/aarch64-linux-gnu/pkgconfig)

set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64 -L /usr/aarch64-linux-gnu)
