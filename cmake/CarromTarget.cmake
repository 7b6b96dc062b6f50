# 32-bit x86 evaluates float arithmetic on the x87 unit at extended precision unless told
# otherwise, and then the board and the aim compute other floats than every other device
# (src/physics/float_evaluation_guard.h refuses such a build). SSE2 rounds each operation
# to float, as x86-64 and ARM do.
if(CMAKE_SIZEOF_VOID_P EQUAL 4 AND CMAKE_SYSTEM_PROCESSOR MATCHES "^([iI][3-6]86|x86|X86|x86_64|AMD64|amd64)$")
  set(CARROM_FLOAT_MATH_OPTIONS -msse2 -mfpmath=sse)
else()
  set(CARROM_FLOAT_MATH_OPTIONS)
endif()

# One place that sets the compile options of every target of the project.
function(carrom_target_options target)
  target_compile_options(${target} PRIVATE
    -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wcast-align
    -Woverloaded-virtual -Wnull-dereference -Wdouble-promotion -Wformat=2
    -Wimplicit-fallthrough
    # Deterministic math: no fused multiply-add contraction anywhere.
    -ffp-contract=off ${CARROM_FLOAT_MATH_OPTIONS})
  if(CARROM_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
  if(CARROM_SANITIZE)
    target_compile_options(${target} PRIVATE -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
    target_link_options(${target} PRIVATE -fsanitize=address,undefined)
  endif()
endfunction()

# A library made of every .cpp file directly inside the given source folders.
function(carrom_library target)
  cmake_parse_arguments(ARG "" "" "DIRS" ${ARGN})
  set(sources)
  foreach(dir IN LISTS ARG_DIRS)
    file(GLOB dir_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp)
    list(APPEND sources ${dir_sources})
  endforeach()
  if(NOT sources)
    # A layer whose code has not been written yet still exists as a target.
    set(sources ${PROJECT_SOURCE_DIR}/cmake/empty.cpp)
  endif()
  add_library(${target} STATIC ${sources})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  carrom_target_options(${target})
endfunction()
