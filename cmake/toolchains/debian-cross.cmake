# Shared part of the cross toolchains (aarch64, armhf, i686, s390x): Debian's cross
# compiler for CARROM_CROSS_TRIPLE, libraries from the target's tree under /usr/<triple>,
# programs run under qemu-user. Only the SDL-free part of the project builds this way
# (-DCARROM_PHYSICS_ONLY=ON); scripts/cross-check uses it to compare fixed-point results
# across architectures.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR ${CARROM_CROSS_PROCESSOR})
set(CMAKE_C_COMPILER ${CARROM_CROSS_TRIPLE}-gcc)
set(CMAKE_CXX_COMPILER ${CARROM_CROSS_TRIPLE}-g++)

# Libraries come from the target's own tree; header-only packages (glm, nlohmann-json)
# are found in the host's /usr, whose headers are architecture-independent.
set(CMAKE_FIND_ROOT_PATH /usr/${CARROM_CROSS_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE BOTH)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE BOTH)
# fmt: only its header-only target is used (fmt/fmt-config.cmake next to this file).
set(fmt_DIR ${CMAKE_CURRENT_LIST_DIR}/fmt CACHE PATH "fmt package (header-only use)")
# Keep pkg-config away from the host's libraries (libsecret would be the host's).
set(ENV{PKG_CONFIG_LIBDIR} /usr/lib/${CARROM_CROSS_TRIPLE}/pkgconfig)

set(CMAKE_CROSSCOMPILING_EMULATOR ${CARROM_CROSS_QEMU} -L /usr/${CARROM_CROSS_TRIPLE})
