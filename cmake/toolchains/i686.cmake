# Cross build for 32-bit x86 Linux (g++-i686-linux-gnu, qemu-i386). Float arithmetic on
# SSE2, never the x87 unit: the project's own options add the same flags for this
# processor, and setting them here as well covers whatever else this toolchain compiles.
set(CARROM_CROSS_TRIPLE i686-linux-gnu)
set(CARROM_CROSS_PROCESSOR i686)
set(CARROM_CROSS_QEMU qemu-i386)
set(CMAKE_CXX_FLAGS_INIT "-msse2 -mfpmath=sse")
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
