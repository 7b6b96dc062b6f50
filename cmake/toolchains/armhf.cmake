# Cross build for 32-bit ARM Linux, hard-float ABI (g++-arm-linux-gnueabihf, qemu-arm).
set(CARROM_CROSS_TRIPLE arm-linux-gnueabihf)
set(CARROM_CROSS_PROCESSOR arm)
set(CARROM_CROSS_QEMU qemu-arm)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
