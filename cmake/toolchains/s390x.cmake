# Cross build for 64-bit IBM Z Linux (g++-s390x-linux-gnu, qemu-s390x): the big-endian
# machine of the determinism check.
set(CARROM_CROSS_TRIPLE s390x-linux-gnu)
set(CARROM_CROSS_PROCESSOR s390x)
set(CARROM_CROSS_QEMU qemu-s390x)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
