# Cross build for 64-bit ARM Linux (g++-aarch64-linux-gnu, qemu-aarch64).
set(CARROM_CROSS_TRIPLE aarch64-linux-gnu)
set(CARROM_CROSS_PROCESSOR aarch64)
set(CARROM_CROSS_QEMU qemu-aarch64)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
