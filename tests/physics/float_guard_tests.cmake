# The float guard (src/physics/float_evaluation_guard.h): a unit that turns floats into
# Fixed values must not compile with flags under which float arithmetic differs from one
# device to another. Each case compiles one such unit with the flag and expects the
# guard's own message; the plain case shows that the command line is sound without it.
set(guard_unit ${PROJECT_SOURCE_DIR}/src/physics/fixed_arithmetic.cpp)
set(guard_command ${CMAKE_CXX_COMPILER} -std=c++20 -fsyntax-only -I${PROJECT_SOURCE_DIR}/src)
add_test(NAME FloatGuard.CompilesWithPlainFlags COMMAND ${guard_command} ${guard_unit})
add_test(NAME FloatGuard.RefusesFastMath COMMAND ${guard_command} -ffast-math ${guard_unit})
set_tests_properties(FloatGuard.RefusesFastMath PROPERTIES
  PASS_REGULAR_EXPRESSION "-ffast-math \\(or -Ofast\\) changes float results")
# Only g++ can evaluate floats on the x87 unit on x86-64.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64)$")
  add_test(NAME FloatGuard.RefusesX87Floats COMMAND ${guard_command} -mfpmath=387 ${guard_unit})
  set_tests_properties(FloatGuard.RefusesX87Floats PROPERTIES
    PASS_REGULAR_EXPRESSION "FLT_EVAL_METHOD != 0.*-msse2 -mfpmath=sse")
endif()
